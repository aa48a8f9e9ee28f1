// The shared text routines. Brackets are tested by counting pairs up to a position, which is
// how the language has always decided "inside": only the counts up to the position matter.
// For a long text those counts are taken once, in one pass, and kept for the searches that follow.
#include "base/text_routines.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "base/codec.h"
#include "base/number_text.h"

namespace vesko {

const QString kOpenParenQuote = QStringLiteral("（「");
const QString kCloseParenQuote = QStringLiteral("）」");
const QString kOpenAll = QStringLiteral("（(［「");
const QString kCloseAll = QStringLiteral("）)］」");

namespace {

// Index (1-based) of `search` at or after `from` (1-based); 0 when absent.
int IndexFrom(const QString& text, const QString& search, int from) {
  if (search.isEmpty()) return 0;
  from = std::max(from, 1);
  qsizetype i = text.indexOf(search, from - 1);
  return i < 0 ? 0 : static_cast<int>(i) + 1;
}
}  // namespace

namespace {

// A kind of bracket counts only when its openings and closings are equally many (and present).
bool KindCounts(const QString& text, QChar open, QChar close) {
  const qsizetype opened = text.count(open);
  return opened > 0 && opened == text.count(close);
}

// The counting rule for one position, straight from the text: fine for short texts.
bool InsideByCounting(const QString& text, int position, const QString& opens, const QString& closes) {
  const int upto = std::min<int>(position, static_cast<int>(text.size()));
  for (int k = 0; k < opens.size() && k < closes.size(); ++k) {
    const QChar open = opens[k], close = closes[k];
    if (!KindCounts(text, open, close)) continue;
    int depth = 0;
    for (int i = 0; i < upto; ++i) {
      if (text[i] == open) ++depth;
      else if (text[i] == close) --depth;
    }
    if (depth != 0) return true;
  }
  return false;
}

// Inside[i]: the character at index i (position i + 1) lies inside a pair of the given kinds.
struct BracketMap {
  QString Text;  // a copy that shares the text's storage: a change to the text detaches it
  QString Opens, Closes;
  std::vector<char> Inside;
};

BracketMap BuildBracketMap(const QString& text, const QString& opens, const QString& closes) {
  const qsizetype size = text.size();
  BracketMap map{text, opens, closes, std::vector<char>(static_cast<size_t>(size), 0)};
  struct Kind {
    char16_t Open, Close;
    int Depth;
  };
  std::array<Kind, 8> kinds{};
  size_t counted = 0;
  for (int k = 0; k < opens.size() && k < closes.size() && counted < kinds.size(); ++k)
    if (KindCounts(text, opens[k], closes[k])) kinds[counted++] = {opens[k].unicode(), closes[k].unicode(), 0};
  if (counted == 0) return map;
  const char16_t* chars = reinterpret_cast<const char16_t*>(text.constData());
  char* inside = map.Inside.data();
  int unbalanced = 0;  // kinds whose depth is not zero
  for (qsizetype i = 0; i < size; ++i) {
    const char16_t c = chars[i];
    for (size_t k = 0; k < counted; ++k) {
      Kind& kind = kinds[k];
      const int step = c == kind.Open ? 1 : c == kind.Close ? -1 : 0;
      if (step == 0) continue;
      const int before = kind.Depth;
      kind.Depth += step;
      unbalanced += (kind.Depth != 0) - (before != 0);
    }
    inside[i] = unbalanced > 0;
  }
  return map;
}

// Texts shorter than this are counted directly; a map costs more than it saves there.
constexpr qsizetype kShortestMapped = 256;

// The map of a long text, from the few kept or made now. Separator and particle searches ask for
// the same text many times in a row, so the whole scan stays linear in the text's length.
const BracketMap& MapOf(const QString& text, const QString& opens, const QString& closes) {
  static std::array<BracketMap, 4> kept;
  static size_t next = 0;
  for (const BracketMap& m : kept)
    if (m.Text.constData() == text.constData() && m.Text.size() == text.size() && m.Opens == opens &&
        m.Closes == closes)
      return m;
  BracketMap& slot = kept[next];
  next = (next + 1) % kept.size();
  slot = BuildBracketMap(text, opens, closes);
  return slot;
}

}  // namespace

bool IsInsideBrackets(const QString& text, int position, const QString& opens, const QString& closes) {
  if (position <= 0) return false;
  if (text.size() < kShortestMapped) return InsideByCounting(text, position, opens, closes);
  // Past the end every counted pair is closed.
  if (position > text.size()) return false;
  return MapOf(text, opens, closes).Inside[static_cast<size_t>(position - 1)];
}

int FindNextOutsideOf(const QString& text, const QString& search, int position, const QString& opens,
                      const QString& closes) {
  int p = IndexFrom(text, search, position + 1);
  while (p > 0 && IsInsideBrackets(text, p, opens, closes)) p = IndexFrom(text, search, p + 1);
  return p;
}

int FindNextOutside(const QString& text, const QString& search, int position) {
  return FindNextOutsideOf(text, search, position, kOpenParenQuote, kCloseParenQuote);
}

int FindLastOutside(const QString& text, const QString& search, int position) {
  if (search.isEmpty() || text.isEmpty()) return 0;
  qsizetype from = position < 0 ? text.size() - 1 : std::min<qsizetype>(position - 1, text.size() - 1);
  if (from < 0) return 0;
  while (from >= 0) {
    qsizetype i = text.lastIndexOf(search, from);
    if (i < 0) return 0;
    if (!IsInsideBrackets(text, static_cast<int>(i) + 1, kOpenAll, kCloseAll)) return static_cast<int>(i) + 1;
    from = i - 1;
  }
  return 0;
}

void NormalizeCommas(QString& text) {
  // A text without them stays shared rather than copied.
  if (!text.contains(u'、') && !text.contains(u'，')) return;
  for (QChar& c : text)
    if (c == u'、' || c == u'，') c = u',';
}

int NextSeparator(const QString& text, int position, bool normalise) {
  if (!normalise) return FindNextOutside(text, QStringLiteral(","), position);
  QString copy = text;
  NormalizeCommas(copy);
  return FindNextOutside(copy, QStringLiteral(","), position);
}

QStringList SplitOutside(const QString& text, const QString& separator) {
  QStringList pieces;
  int start = 1;
  for (;;) {
    int p = FindNextOutside(text, separator, start - 1);
    QString piece = p == 0 ? text.mid(start - 1) : text.mid(start - 1, p - start);
    pieces << piece;
    if (p == 0) break;
    start = p + static_cast<int>(separator.size());
  }
  return pieces;
}

// Only the first search counts "、" and "，" as separators; later ones look for "," alone.
QStringList SplitListPieces(const QString& text) {
  QStringList pieces;
  int start = 1;
  for (bool first = true;; first = false) {
    int p = NextSeparator(text, start - 1, first);
    pieces << (p == 0 ? text.mid(start - 1) : text.mid(start - 1, p - start));
    if (p == 0) break;
    start = p + 1;
  }
  return pieces;
}

QStringList AsListItems(QStringList pieces) {
  if (pieces.size() == 1) return pieces;
  for (QString& piece : pieces) piece = EscapeListItem(piece);
  return pieces;
}

QStringList SplitToList(const QString& text) { return AsListItems(SplitListPieces(text)); }

QString TextBetween(const QString& text, const QString& opening, const QString& closing, int position) {
  static const QString opens = QStringLiteral("「（("), closes = QStringLiteral("」）)");
  if (position < 1) position = 1;
  int a = FindNextOutsideOf(text, opening, position - 1, opens, closes);
  if (a == 0) return text;
  int b = FindNextOutsideOf(text, closing, a, opens, closes);
  if (b == 0) return text;
  int start = a + static_cast<int>(opening.size());
  if (b < start) return QString();
  return text.mid(start - 1, b - start);
}

QString SliceBetween(const QString& text, int position, const QString& opening, const QString& closing,
                     bool always) {
  Q_UNUSED(always);
  if (position < 1) position = 1;
  int a = IndexFrom(text, opening, position);
  if (a == 0) return text;
  int start = a + static_cast<int>(opening.size());
  int b = IndexFrom(text, closing, start);
  if (b == 0) return QString();
  return text.mid(start - 1, b - start);
}

int CountOf(const QString& text, const QString& search) {
  if (search.isEmpty()) return 0;
  int n = 0;
  for (qsizetype i = text.indexOf(search); i >= 0; i = text.indexOf(search, i + 1)) ++n;
  return n;
}

int NthPosition(const QString& text, const QString& search, int n) {
  if (n < 1 || search.isEmpty()) return 0;
  qsizetype i = text.indexOf(search);
  for (int k = 1; i >= 0 && k < n; ++k) i = text.indexOf(search, i + 1);
  return i < 0 ? 0 : static_cast<int>(i) + 1;
}

QString DropRight(const QString& text, int n) {
  if (n <= 0) return text;
  if (n >= text.size()) return QString();
  return text.left(text.size() - n);
}

QString StripPair(const QString& text, QChar opening, QChar closing) {
  if (text.size() >= 2 && text.front() == opening && text.back() == closing) return text.mid(1, text.size() - 2);
  return text;
}

QString EscapeListItem(const QString& text) {
  if (!text.contains(u'、') && !text.contains(u',') && !text.contains(u'，') && !text.contains(u'\r')) return text;
  QString s = text;
  s.replace(u'、', QStringLiteral("{//}"));
  s.replace(u',', QStringLiteral("{**}"));
  s.replace(u'，', QStringLiteral("{*/}"));
  s.replace(QStringLiteral("\r\n"), QStringLiteral("{*n}"));
  return s;
}

QString UnescapeListItem(const QString& text) {
  if (!text.contains(u'{')) return text;
  QString s = text;
  s.replace(QStringLiteral("{//}"), QStringLiteral("、"));
  s.replace(QStringLiteral("{**}"), QStringLiteral(","));
  s.replace(QStringLiteral("{*/}"), QStringLiteral("，"));
  s.replace(QStringLiteral("{*n}"), QStringLiteral("\r\n"));
  return s;
}

QString JoinList(const QStringList& items, const QString& separator) {
  QString out;
  for (qsizetype i = 0; i < items.size(); ++i) {
    if (i) out += separator;
    // A number with thousands commas holds separators too, so every item is escaped.
    out += EscapeListItem(items[i]);
  }
  return out;
}

QStringList SplitNumberList(const QString& text) {
  QString s = text;
  NormalizeCommas(s);
  QStringList items = s.split(u',');
  for (QString& item : items)
    if (!IsNumeric(item)) item = UnescapeListItem(item);
  return items;
}

double ToNumber(const QString& text) {
  if (IsNumeric(text)) return NumericValue(text);
  return LeadingNumber(ToHalfWidthAscii(text));
}

int IndexByName(const QString& text, const QStringList& names) {
  qsizetype i = names.indexOf(text);
  if (i >= 0) return static_cast<int>(i);
  const double v = std::nearbyint(ToNumber(text));
  return static_cast<int>(std::clamp(v, -2147483648.0, 2147483647.0));
}

QString NameByIndex(const QString& number, const QStringList& names) {
  const double v = std::nearbyint(ToNumber(number));
  if (v >= 0 && v < names.size()) return names[static_cast<qsizetype>(v)];
  return number;
}

bool AllInRange(const QString& text, CharRange kind) {
  const int low = kind == CharRange::Hiragana ? 0x829F : 0x8340;
  const int high = kind == CharRange::Hiragana ? 0x82F1 : 0x8396;
  for (QChar c : text) {
    int code = Cp932Code(c);
    if (code < low || code > high) return false;
  }
  return true;
}

// Both "\\" and "/" separate folders; a path keeps the separators it was given.
QString FolderOf(const QString& path) {
  qsizetype i = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
  return i < 0 ? QString() : path.left(i + 1);
}

QString WithBackslash(const QString& path) {
  if (path.endsWith(u'\\') || path.endsWith(u'/')) return path;
  const bool slashes = path.contains(u'/') && !path.contains(u'\\');
  return path + (slashes ? u'/' : u'\\');
}

QString FileNameOf(const QString& path) {
  qsizetype i = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
  return i < 0 ? path : path.mid(i + 1);
}

QString ExtensionOf(const QString& path) {
  qsizetype i = path.lastIndexOf(u'.');
  return i < 0 ? QString() : path.mid(i + 1).toLower();
}

QString CutAtNul(const QString& text) {
  qsizetype i = text.indexOf(QChar(0));
  return i < 0 ? text : text.left(i);
}

QString TrimBlanks(const QString& text) {
  qsizetype a = 0, b = text.size();
  while (a < b && text[a] == u' ') ++a;
  while (b > a && text[b - 1] == u' ') --b;
  if (a == 0 && b == text.size()) return text;
  return text.mid(a, b - a);
}

QString ToHalfWidthAscii(const QString& text) {
  QString s = text;
  for (QChar& c : s) {
    char16_t u = c.unicode();
    if (u >= 0xFF01 && u <= 0xFF5E) c = QChar(u - 0xFEE0);
    else if (u == 0x3000) c = u' ';
  }
  return s;
}

bool WordIs(const QString& text, QStringView word) {
  if (text.size() == word.size()) return text == word;
  return text.size() == word.size() + 2 && text.front() == u'「' && text.back() == u'」' &&
         QStringView(text).mid(1, word.size()) == word;
}

}  // namespace vesko
