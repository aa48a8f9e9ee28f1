// CP932 through iconv, with a per-character code table built once for the fast byte-level queries.
#include "base/codec.h"

#include <iconv.h>
#include <array>
#include <mutex>

namespace vesko {
namespace {

// Runs one iconv conversion over a whole buffer; on an invalid sequence writes `bad`
// (already in the target encoding) and skips `skip` input bytes.
QByteArray Convert(const char* to, const char* from, const QByteArray& in, const QByteArray& bad,
                   size_t skip) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  QByteArray out;
  // A first guess of twice the input plus slack; E2BIG doubles it later.
  out.resize(in.size() * 2 + 16);
  char* inp = const_cast<char*>(in.constData());
  size_t inleft = in.size();
  size_t outpos = 0;
  while (inleft > 0) {
    // Recomputed each round because a resize may move the buffer.
    char* outp = out.data() + outpos;
    size_t outleft = out.size() - outpos;
    size_t r = iconv(cd, &inp, &inleft, &outp, &outleft);
    outpos = outp - out.data();
    // Any result other than -1 means all the input was converted.
    if (r != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) {
      out.resize(out.size() * 2);
      continue;
    }
    // EILSEQ or EINVAL: replace and skip the offending unit.
    if (static_cast<size_t>(out.size()) < outpos + bad.size() + 4) out.resize(out.size() * 2);
    memcpy(out.data() + outpos, bad.constData(), bad.size());
    outpos += bad.size();
    // The skip is one byte for CP932 input and one UTF-16 unit (two bytes) for UTF-16LE input,
    // clamped so a truncated tail cannot overrun.
    size_t step = std::min(skip, inleft);
    inp += step;
    inleft -= step;
    // Resets the conversion state after an error before going on.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(cd);
  // Trims to the bytes written; a conversion that cannot be opened returns an empty array.
  out.resize(outpos);
  return out;
}

// Code of every BMP character in CP932 (0xFFFF = none), built on first use.
const std::array<uint16_t, 65536>& CodeTable() {
  static std::array<uint16_t, 65536> table;
  static std::once_flag once;
  std::call_once(once, [] {
    table.fill(0xFFFF);
    iconv_t enc = iconv_open("CP932", "UTF-16LE");
    if (enc == reinterpret_cast<iconv_t>(-1)) return;
    for (uint32_t u = 0; u < 65536; ++u) {
      // Lone surrogate units are not characters, so they stay 0xFFFF.
      if (u >= 0xD800 && u <= 0xDFFF) continue;
      // Little-endian order: u = 0x3042 is fed as bytes 0x42, 0x30.
      char in[2] = {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
      char out[8];
      char* inp = in;
      char* outp = out;
      size_t inleft = 2, outleft = sizeof out;
      if (iconv(enc, &inp, &inleft, &outp, &outleft) == static_cast<size_t>(-1)) {
        iconv(enc, nullptr, nullptr, nullptr, nullptr);
        continue;
      }
      size_t n = outp - out;
      // A two-byte result is stored as lead << 8 | trail; bytes 0x82, 0xA0 give 0x82A0.
      if (n == 1) table[u] = static_cast<uint8_t>(out[0]);
      else if (n == 2) table[u] = static_cast<uint16_t>((static_cast<uint8_t>(out[0]) << 8) | static_cast<uint8_t>(out[1]));
    }
    iconv_close(enc);
  });
  return table;
}

}  // namespace

QString DecodeCp932(const QByteArray& bytes) {
  QByteArray utf16 = Convert("UTF-16LE", "CP932", bytes, QByteArray("\xFD\xFF", 2), 1);
  // Two bytes make one UTF-16 unit.
  return QString(reinterpret_cast<const QChar*>(utf16.constData()), utf16.size() / 2);
}

QByteArray EncodeCp932(const QString& text) {
  QByteArray in(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
  return Convert("CP932", "UTF-16LE", in, QByteArray("?"), 2);
}

int Cp932Code(QChar c) {
  // c.unicode() cannot exceed 0xFFFF, so it always indexes inside the table.
  uint16_t code = CodeTable()[c.unicode()];
  return code == 0xFFFF ? -1 : code;
}

int Cp932ByteLength(const QString& text) {
  const auto& table = CodeTable();
  int n = 0;
  for (QChar c : text) {
    uint16_t code = table[c.unicode()];
    // Codes up to 0xFF take one byte, and an unmappable character counts one byte, as its "?".
    n += (code != 0xFFFF && code > 0xFF) ? 2 : 1;
  }
  return n;
}

bool LooksLikeUtf8(const QByteArray& bytes) {
  bool nonAscii = false;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
  qsizetype n = bytes.size();
  for (qsizetype i = 0; i < n;) {
    unsigned char c = p[i];
    if (c < 0x80) { ++i; continue; }
    // 0xC0, 0xC1 and bytes above 0xF4 cannot start a sequence, so len stays 0 and the text is
    // rejected.
    int len = (c >= 0xC2 && c <= 0xDF) ? 2 : (c >= 0xE0 && c <= 0xEF) ? 3 : (c >= 0xF0 && c <= 0xF4) ? 4 : 0;
    if (len == 0 || i + len > n) return false;
    for (int k = 1; k < len; ++k)
      if ((p[i + k] & 0xC0) != 0x80) return false;
    // Overlong and surrogate forms are not UTF-8.
    if (c == 0xE0 && p[i + 1] < 0xA0) return false;
    // 0xED followed by 0xA0 or more encodes a surrogate; 0xF4 followed by 0x90 or more is past
    // U+10FFFF.
    if (c == 0xED && p[i + 1] >= 0xA0) return false;
    if (c == 0xF0 && p[i + 1] < 0x90) return false;
    if (c == 0xF4 && p[i + 1] >= 0x90) return false;
    nonAscii = true;
    i += len;
  }
  // All-ASCII input returns false and so goes on to the CP932 path.
  return nonAscii;
}

QString DecodeScriptText(const QByteArray& bytes) {
  // The byte-order mark is dropped before decoding.
  if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
  if (LooksLikeUtf8(bytes)) return QString::fromUtf8(bytes);
  return DecodeCp932(bytes);
}

}  // namespace vesko
