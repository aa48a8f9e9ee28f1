// EUC-JP and ISO-2022-JP are computed from the code-page bytes by the row-and-cell arithmetic
// that relates the two, so every character of the code page's JIS range converts both ways.
#include "base/encodings.h"

#include <cmath>
#include <new>
#include <vector>

#include "base/codec.h"
#include "base/kana_width.h"
#include "base/number_text.h"
#include "base/text_routines.h"

namespace vesko {
namespace {

// Starts each ISO-2022-JP mode switch: JisToText reads, and TextToJis writes, three-byte escapes
// beginning with it.
constexpr char kEscape = 0x1B;

// The constant of "簡易符号化": with the key 0 it maps the 128 ASCII codes onto each other.
constexpr int kCipherConstant = 0x7F;

// The first byte of a double-byte character in the code page; TextToEuc skips its partner, and
// SimpleCipher refuses codes that would start or split such a pair.
bool IsLeadByte(int b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// A JIS row and cell (each 0x21-0x7E) as the code page's two bytes.
void AppendJisPair(QByteArray& out, int row, int cell) {
  // Two rows share one lead byte, and rows past 0x5E start 0x40 higher so the leads skip
  // 0xA0-0xDF. Row 0x30, cell 0x21: lead (0x31 / 2) + 0x70 = 0x88.
  const int lead = (row + 1) / 2 + (row <= 0x5E ? 0x70 : 0xB0);
  // Even rows take the upper trail range, so cell 0x21 of row 0x30 gives 0x9F (pair 0x88 0x9F);
  // odd rows take 0x40-0x7E and then, skipping 0x7F, continue from 0x80.
  const int trail = row % 2 == 0 ? cell + 0x7E : cell < 0x60 ? cell + 0x1F : cell + 0x20;
  out += static_cast<char>(lead & 0xFF);
  out += static_cast<char>(trail & 0xFF);
}

// These are compared with the output of FoldEncodingWord, so only the full-width upper-case forms
// match.
const QString kWordEuc = QStringLiteral("ＥＵＣ");
const QString kWordJis = QStringLiteral("ＪＩＳ");
const QString kWordUtf8 = QStringLiteral("ＵＴＦ８");

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// -1 marks a character outside the alphabet, which Base64Decode skips.
int Base64Value(char16_t c) {
  if (c >= u'A' && c <= u'Z') return c - u'A';
  if (c >= u'a' && c <= u'z') return c - u'a' + 26;
  if (c >= u'0' && c <= u'9') return c - u'0' + 52;
  if (c == u'+') return 62;
  if (c == u'/') return 63;
  return -1;
}

}  // namespace

char ByteOfItem(const QString& item) {
  if (!IsNumeric(item)) return 0;
  const double v = NumericValue(item);
  if (!std::isfinite(v)) return 0;
  // fmod keeps the sign and the mask wraps it: -1 gives 255, 300 gives 44, and 2.5 rounds to even,
  // giving 2.
  return static_cast<char>(static_cast<long long>(std::nearbyint(std::fmod(v, 256.0))) & 0xFF);
}

QString FoldEncodingWord(const QString& word) { return ToFullWidth(ToUpperCase(word)); }

std::optional<TextEncoding> EncodingOfWord(const QString& folded) {
  if (folded == kWordEuc) return TextEncoding::Euc;
  if (folded == kWordJis) return TextEncoding::Jis;
  if (folded == kWordUtf8) return TextEncoding::Utf8;
  return std::nullopt;
}

// ---- EUC-JP --------------------------------------------------------------------------------

QString EucToText(const QByteArray& bytes) {
  QByteArray out;
  out.reserve(bytes.size() + bytes.size() / 16);
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData());
  const qsizetype n = bytes.size();
  for (qsizetype i = 0; i < n; ++i) {
    const int b = p[i];
    if (b == 0) break;
    if (b < 0x80) {
      // Each LF is written as CR LF.
      if (b == '\n') out += '\r';
      out += static_cast<char>(b);
      continue;
    }
    if (i + 1 >= n) break;  // a first byte without its partner
    const int second = p[++i];
    // 0x8E introduces a half-width katakana, whose next byte is already its single code-page byte.
    if (b == 0x8E) {
      out += static_cast<char>(second);
    } else {
      // Any other pair is a JIS row and cell with the top bit set: 0xB0 0xA1 is row 0x30, cell
      // 0x21, and becomes 0x88 0x9F.
      AppendJisPair(out, b - 0x80, second - 0x80);
    }
  }
  // The collected bytes are code-page bytes, so the code page's decoder makes the text.
  return DecodeCp932(out);
}

QByteArray TextToEuc(const QString& text) {
  const QByteArray bytes = EncodeCp932(text);
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData());
  const qsizetype n = bytes.size();
  QByteArray out;
  out.reserve(n + n / 8);
  for (qsizetype i = 0; i < n; ++i) {
    const int b = p[i];
    // Single-byte half-width katakana get the 0x8E prefix that EucToText removes.
    if (b >= 0xA0 && b <= 0xDF) {
      out += static_cast<char>(0x8E);
      out += static_cast<char>(b);
      continue;
    }
    const int next = i + 1 < n ? p[i + 1] : 0;
    // Bytes up to 0x80 are copied as one byte, and so is a higher byte followed by something below
    // 0x40 or by nothing (read as 0).
    if (b <= 0x80 || next < 0x40) {
      out += static_cast<char>(b);
      continue;
    }
    if (!(b <= 0x9F || (b >= 0xE0 && b <= 0xEF))) {
      // User-defined and extension rows have no EUC form.
      out += '?';
      // Its trail byte is consumed too, so it is not read as a character of its own.
      if (IsLeadByte(b)) ++i;
      continue;
    }
    const int t = next;
    ++i;
    // Twice the JIS row with the top bit set, before the odd-or-even adjustment: lead 0x88 gives
    // 0xAF.
    const int twice = b < 0xA0 ? 2 * b - 0x61 : 2 * b - 0xE1;
    // Trails up to 0x9E belong to the odd row, so 0x88 0x40 becomes 0xAF 0xA1; higher trails
    // belong to the next, even row, so 0x88 0x9F becomes 0xB0 0xA1.
    if (t <= 0x9E) {
      out += static_cast<char>(twice & 0xFF);
      out += static_cast<char>((t < 0x80 ? t + 0x61 : t + 0x60) & 0xFF);
    } else {
      out += static_cast<char>((twice + 1) & 0xFF);
      out += static_cast<char>((t + 2) & 0xFF);
    }
  }
  return out;
}

// ---- ISO-2022-JP ---------------------------------------------------------------------------

QString JisToText(const QByteArray& bytes) {
  QByteArray out;
  out.reserve(bytes.size());
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData());
  const qsizetype n = bytes.size();
  bool twoByte = false;
  for (qsizetype i = 0; i < n;) {
    const int b = p[i];
    if (b == 0) break;
    // An ESC switches to two-byte mode when "$" follows it, and to single-byte mode otherwise; the
    // escape is taken as three bytes and skipped whole.
    if (b == kEscape) {
      twoByte = i + 1 < n && p[i + 1] == '$';
      i += 3;
      continue;
    }
    if (!twoByte) {
      if (b == '\n') out += '\r';
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    // A lone last byte in two-byte mode is dropped.
    if (i + 1 >= n) break;
    // In two-byte mode the bytes are the JIS row and cell as they stand.
    AppendJisPair(out, b, p[i + 1]);
    i += 2;
  }
  return DecodeCp932(out);
}

QByteArray TextToJis(const QString& text) {
  QByteArray out;
  out.reserve(text.size() * 2 + 8);
  bool first = true, twoByte = false;
  for (QChar c : text) {
    // A character outside the code page is written as "?"; code 0 ends the output.
    int code = Cp932Code(c);
    if (code < 0) code = '?';
    if (code == 0) break;
    if (code > 0xFF) {
      // The first character always gets an escape, later ones only when the mode changes; nothing
      // is added after the last character.
      if (first || !twoByte) out += "\x1B$B";
      twoByte = true;
      const int a = code >> 8, b = code & 0xFF;
      // The inverse of AppendJisPair. For 0x88 0x9F: 2*0x88 - 0xE0 = 0x30, with 1 subtracted only
      // for trails up to 0x9E (odd rows), and the trail gives 0x9F - 0x7E = 0x21.
      const int j1 = (a < 0xA0 ? 2 * a - 0xE0 : 2 * a - 0x160) - (b <= 0x9E ? 1 : 0);
      const int j2 = b > 0x9E ? b - 0x7E : b < 0x80 ? b - 0x1F : b - 0x20;
      out += static_cast<char>(j1 & 0xFF);
      out += static_cast<char>(j2 & 0xFF);
    } else {
      if (first || twoByte) out += "\x1B(B";
      twoByte = false;
      out += static_cast<char>(code);
    }
    first = false;
  }
  return out;
}

// ---- UTF-8 ---------------------------------------------------------------------------------

QString Utf8ToText(const QByteArray& bytes, const QString& replacement) {
  QString out;
  out.reserve(bytes.size());
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData());
  const qsizetype n = bytes.size();
  // True for a byte of the form 10xxxxxx that lies inside the input, so a sequence cut off at the
  // end fails.
  auto continuation = [&](qsizetype k) { return k < n && (p[k] & 0xC0) == 0x80; };
  for (qsizetype i = 0; i < n;) {
    const int b = p[i];
    if (b < 0x80) {
      out += QChar(static_cast<char16_t>(b));
      ++i;
    } else if (b >= 0xC2 && b <= 0xDF && continuation(i + 1)) {
      out += QChar(static_cast<char16_t>(((b & 0x1F) << 6) | (p[i + 1] & 0x3F)));
      i += 2;
    } else if (b >= 0xE0 && b <= 0xEF && continuation(i + 1) && continuation(i + 2)) {
      out += QChar(static_cast<char16_t>(((b & 0x0F) << 12) | ((p[i + 1] & 0x3F) << 6) | (p[i + 2] & 0x3F)));
      i += 3;
    } else {
      // Anything else, four-byte leads included, uses up one byte and adds one replacement; the
      // bytes after it are then tried as new starts.
      out += replacement;
      ++i;
    }
  }
  return out;
}

QByteArray TextToUtf8(const QString& text) {
  QByteArray out;
  out.reserve(text.size() * 3);
  for (QChar c : text) {
    const char16_t u = c.unicode();
    // Each UTF-16 unit is encoded on its own, so a character outside the basic plane becomes two
    // three-byte sequences, one per surrogate.
    if (u < 0x80) {
      out += static_cast<char>(u);
    } else if (u < 0x800) {
      out += static_cast<char>(0xC0 | (u >> 6));
      out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (u >> 12));
      out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return out;
}

QString DecodeBytes(const QByteArray& bytes, TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Euc: return EucToText(bytes);
    case TextEncoding::Jis: return JisToText(bytes);
    case TextEncoding::Utf8: return Utf8ToText(bytes, QString());
    case TextEncoding::CodePage: break;
  }
  return DecodeCp932(bytes);
}

QByteArray EncodeText(const QString& text, TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Euc: return TextToEuc(text);
    case TextEncoding::Jis: return TextToJis(text);
    case TextEncoding::Utf8: return TextToUtf8(text);
    case TextEncoding::CodePage: break;
  }
  return EncodeCp932(text);
}

// ---- Base64 --------------------------------------------------------------------------------

QString Base64Encode(const QByteArray& bytes) {
  constexpr int kLine = 72;
  QString out;
  const qsizetype n = bytes.size();
  // Four characters for each started group of three bytes, plus room for a CR LF after each line.
  const qsizetype chars = (n + 2) / 3 * 4;
  out.reserve(chars + (chars / kLine + 1) * 2);
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData());
  int column = 0;
  auto put = [&](char c) {
    out += QLatin1Char(c);
    if (++column == kLine) {
      out += QLatin1String("\r\n");
      column = 0;
    }
  };
  for (qsizetype i = 0; i < n; i += 3) {
    const qsizetype left = n - i;
    // Missing bytes of the last group count as 0, and their characters become "=": the single byte
    // 0x4D gives "TQ==" (indexes 0x13 and 0x10).
    const uint32_t group = (uint32_t{p[i]} << 16) | (left > 1 ? uint32_t{p[i + 1]} << 8 : 0) | (left > 2 ? p[i + 2] : 0);
    put(kBase64Alphabet[(group >> 18) & 63]);
    put(kBase64Alphabet[(group >> 12) & 63]);
    put(left > 1 ? kBase64Alphabet[(group >> 6) & 63] : '=');
    put(left > 2 ? kBase64Alphabet[group & 63] : '=');
  }
  // A final partial line is closed too; empty input leaves the text empty.
  if (column > 0) out += QLatin1String("\r\n");
  return out;
}

QByteArray Base64Decode(const QString& text) {
  QByteArray out;
  out.reserve(text.size() * 3 / 4);
  uint32_t group = 0;
  int count = 0;
  for (QChar c : text) {
    // Padding ends the data: anything after the first "=" is ignored.
    if (c == u'=') break;
    const int v = Base64Value(c.unicode());
    // Line breaks and other characters outside the alphabet are skipped without breaking the
    // group.
    if (v < 0) continue;
    group = (group << 6) | static_cast<uint32_t>(v);
    if (++count == 4) {
      out += static_cast<char>((group >> 16) & 0xFF);
      out += static_cast<char>((group >> 8) & 0xFF);
      out += static_cast<char>(group & 0xFF);
      group = 0;
      count = 0;
    }
  }
  // Two characters complete one byte, three complete two.
  if (count == 2) {
    // Two characters hold 12 bits and the top 8 are the byte: "TQ" is 19<<6 | 16 = 0x4D0, and
    // 0x4D0 >> 4 = 0x4D. A single leftover character gives nothing.
    out += static_cast<char>((group >> 4) & 0xFF);
  } else if (count == 3) {
    out += static_cast<char>((group >> 10) & 0xFF);
    out += static_cast<char>((group >> 2) & 0xFF);
  }
  return out;
}

// ---- URL -----------------------------------------------------------------------------------

QString UrlEncode(const QByteArray& bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  QString out;
  out.reserve(bytes.size() * 3);
  auto escape = [&](uint8_t b) {
    out += u'%';
    out += QLatin1Char(kHex[b >> 4]);
    out += QLatin1Char(kHex[b & 15]);
  };
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData());
  const qsizetype n = bytes.size();
  for (qsizetype i = 0; i < n; ++i) {
    const uint8_t b = p[i];
    if (b == ' ') {
      out += u'+';
    } else if ((b >= '@' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '*' || b == '-' ||
               b == '.' || b == '_') {
      // '@' through 'Z', lower-case letters, digits and "*-._" are written as they are.
      out += QLatin1Char(static_cast<char>(b));
    } else {
      // Everything else becomes "%" and two upper-case hexadecimal digits, so "/" becomes "%2F".
      escape(b);
      // The second byte of a double-byte character is escaped whatever it is.
      if (b >= 0x80 && i + 1 < n) escape(p[++i]);
    }
  }
  return out;
}

// ---- byte lists ----------------------------------------------------------------------------

QString BytesToList(const QByteArray& bytes) {
  // Up to four characters per byte: beyond this the list outgrows any memory a script may take
  // (⟦バイナリ配列（バイナリ配列（…⟧ triples at each level), and the statement ends with the memory report.
  constexpr qsizetype kLongestByteList = qsizetype{4} << 20;
  if (bytes.size() > kLongestByteList) throw std::bad_alloc();
  QString out;
  out.reserve(bytes.size() * 4);
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData());
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    if (i) out += u',';
    const int b = p[i];
    // Digits are written without leading zeros: 7, 45 and 200 become "7", "45" and "200".
    if (b >= 100) out += QChar(u'0' + b / 100);
    if (b >= 10) out += QChar(u'0' + b / 10 % 10);
    out += QChar(u'0' + b % 10);
  }
  return out;
}

QByteArray ListToBytes(const QString& list) {
  QByteArray out;
  if (list.isEmpty()) return out;
  const QStringList items = SplitNumberList(list);
  out.reserve(items.size());
  for (const QString& item : items) out += ByteOfItem(item);
  return out;
}

// ---- CSV -----------------------------------------------------------------------------------

QString FromCsv(const QString& text) {
  const QString lineBreak = QStringLiteral("\r\n");
  const QStringList lines = text.split(lineBreak);
  QStringList rows;
  rows.reserve(lines.size());
  bool quoted = false;  // carried across lines, so a quoted field may hold a line break
  for (const QString& line : lines) {
    const QStringList pieces = line.split(u',');
    QString rebuilt;
    rebuilt.reserve(line.size() + 8);
    // Every piece but the last is followed by a separator: "," outside a quoted field and "{**}"
    // inside one, so the later split on "," does not cut the field.
    for (qsizetype i = 0; i + 1 < pieces.size(); ++i) {
      const QString& piece = pieces[i];
      rebuilt += EscapeListItem(piece);
      // Only a piece with exactly one quote opens or closes a field. For the line "x,y",z the
      // pieces "x and y" each flip the state, so x and y stay one item.
      if (piece.count(u'"') == 1) quoted = !quoted;
      rebuilt += quoted ? QStringLiteral("{**}") : QStringLiteral(",");
    }
    rebuilt += pieces.back();
    QStringList items = rebuilt.split(u',');
    // Each item goes through StripPair with the quote character on both sides.
    for (QString& item : items) item = StripPair(item, u'"', u'"');
    rows << items.join(u',');
  }
  return rows.join(lineBreak);
}

QString ToCsv(const QString& text) {
  const QString lineBreak = QStringLiteral("\r\n");
  const QStringList lines = text.split(lineBreak);
  QStringList rows;
  rows.reserve(lines.size());
  for (const QString& line : lines) {
    QStringList items = SplitNumberList(line);
    for (QString& item : items)
      if (!IsNumeric(item) || UnescapeListItem(item) != item) item = u'"' + item + u'"';
    rows << items.join(u',');
  }
  return rows.join(lineBreak);
}

// ---- the simple cipher ---------------------------------------------------------------------

std::optional<QString> SimpleCipher(const QString& text, int key) {
  // The empty text gives the empty text, not nullopt.
  if (text.isEmpty()) return QString();
  QByteArray bytes;
  bytes.reserve(text.size() * 2);
  std::vector<int> codes;
  codes.reserve(static_cast<size_t>(text.size()));
  for (QChar c : text) {
    const int unsignedCode = Cp932Code(c);
    if (unsignedCode < 0) return std::nullopt;
    // Codes above 0x7FFF count as negative 16-bit values. With key 0, 'A' (0x41) gives 0 - 0x41 +
    // 0x7F = 0x3E, and 0x3E gives 0x41 back.
    const int x = unsignedCode > 0x7FFF ? unsignedCode - 0x10000 : unsignedCode;
    int y = key - x + kCipherConstant;
    // Results beyond 16 bits fail, and negative ones wrap into 0x8000-0xFFFF.
    if (y < -0x8000 || y > 0xFFFF) return std::nullopt;
    if (y < 0) y += 0x10000;
    // Each code must stand for exactly one character, so the bytes cannot run into each other.
    if (y > 0xFF) {
      if (!IsLeadByte(y >> 8)) return std::nullopt;
      bytes += static_cast<char>(y >> 8);
    } else if (IsLeadByte(y)) {
      return std::nullopt;
    }
    bytes += static_cast<char>(y & 0xFF);
    codes.push_back(y);
  }
  const QString result = DecodeCp932(bytes);
  // A length different from the input's means the bytes did not decode one code to one character.
  if (result.size() != text.size()) return std::nullopt;
  // A code whose character encodes as another code (the duplicated extension rows) would not
  // come back on the second application.
  for (qsizetype i = 0; i < result.size(); ++i)
    if (Cp932Code(result[i]) != codes[static_cast<size_t>(i)]) return std::nullopt;
  return result;
}

}  // namespace vesko
