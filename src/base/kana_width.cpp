// Width, kana and letter-case conversions. Half-width katakana carry voicing as a separate mark
// (ｶﾞ), full-width katakana as one character (ガ), so width conversion joins and splits them.
#include "base/kana_width.h"

#include <array>
#include <string_view>

namespace vesko {
namespace {

constexpr char16_t kHalfKanaFirst = 0xFF61, kHalfKanaLast = 0xFF9F;
constexpr char16_t kHalfVoiced = 0xFF9E, kHalfSemiVoiced = 0xFF9F;
constexpr char16_t kFullAsciiFirst = 0xFF01, kFullAsciiLast = 0xFF5E;
constexpr char16_t kAsciiToFull = 0xFEE0;  // distance from "!" to "！"
constexpr char16_t kYen = 0xFFE5, kIdeographicSpace = 0x3000;
constexpr char16_t kKanaDistance = 0x60;    // distance from "ぁ" to "ァ"

// Full-width counterpart of each half-width katakana character ｡ … ﾟ.
constexpr char16_t kHalfKanaToFull[] = {
    u'。', u'「', u'」', u'、', u'・', u'ヲ', u'ァ', u'ィ', u'ゥ', u'ェ', u'ォ', u'ャ', u'ュ', u'ョ', u'ッ', u'ー',
    u'ア', u'イ', u'ウ', u'エ', u'オ', u'カ', u'キ', u'ク', u'ケ', u'コ', u'サ', u'シ', u'ス', u'セ', u'ソ', u'タ',
    u'チ', u'ツ', u'テ', u'ト', u'ナ', u'ニ', u'ヌ', u'ネ', u'ノ', u'ハ', u'ヒ', u'フ', u'ヘ', u'ホ', u'マ', u'ミ',
    u'ム', u'メ', u'モ', u'ヤ', u'ユ', u'ヨ', u'ラ', u'リ', u'ル', u'レ', u'ロ', u'ワ', u'ン', u'゛', u'゜',
};
static_assert(std::size(kHalfKanaToFull) == kHalfKanaLast - kHalfKanaFirst + 1);

bool IsHalfKana(char16_t c) { return c >= kHalfKanaFirst && c <= kHalfKanaLast; }

// The katakana that take a voiced mark; each voiced form is the next code point (カ, ガ).
constexpr std::u16string_view kVoicable = u"カキクケコサシスセソタチツテトハヒフヘホ";
// The ones that take a semi-voiced mark; each semi-voiced form is two code points on (ハ, パ).
constexpr std::u16string_view kSemiVoicable = u"ハヒフヘホ";

// The voiced (ガ) or semi-voiced (パ) form of a full-width katakana; 0 when the code page has none.
char16_t Voiced(char16_t kana) {
  if (kana == u'ウ') return u'ヴ';
  return kVoicable.find(kana) != std::u16string_view::npos ? kana + 1 : 0;
}

char16_t SemiVoiced(char16_t kana) { return kSemiVoicable.find(kana) != std::u16string_view::npos ? kana + 2 : 0; }

// Half-width spelling (one or two characters) of each full-width character in U+3000…U+30FF.
using HalfSpelling = std::array<char16_t, 2>;
const std::array<HalfSpelling, 256>& FullKanaToHalf() {
  static const std::array<HalfSpelling, 256> table = [] {
    std::array<HalfSpelling, 256> t{};
    for (char16_t half = kHalfKanaFirst; half <= kHalfKanaLast; ++half) {
      const char16_t full = kHalfKanaToFull[half - kHalfKanaFirst];
      t[full - 0x3000] = {half, 0};
      if (char16_t v = Voiced(full)) t[v - 0x3000] = {half, kHalfVoiced};
      if (char16_t s = SemiVoiced(full)) t[s - 0x3000] = {half, kHalfSemiVoiced};
    }
    return t;
  }();
  return table;
}

}  // namespace

QString ToFullWidth(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c == u'\\') {
      out += QChar(kYen);
    } else if (c == u' ') {
      out += QChar(kIdeographicSpace);
    } else if (c >= 0x21 && c <= 0x7E) {
      out += QChar(static_cast<char16_t>(c + kAsciiToFull));
    } else if (IsHalfKana(c)) {
      const char16_t full = kHalfKanaToFull[c - kHalfKanaFirst];
      const char16_t mark = i + 1 < text.size() ? text[i + 1].unicode() : 0;
      const char16_t joined = mark == kHalfVoiced ? Voiced(full) : mark == kHalfSemiVoiced ? SemiVoiced(full) : 0;
      out += QChar(joined ? joined : full);
      if (joined) ++i;
    } else {
      out += QChar(c);
    }
  }
  return out;
}

QString ToHalfWidth(const QString& text) {
  const auto& kana = FullKanaToHalf();
  QString out;
  out.reserve(text.size());
  for (const QChar ch : text) {
    const char16_t c = ch.unicode();
    if (c >= kFullAsciiFirst && c <= kFullAsciiLast) {
      out += QChar(static_cast<char16_t>(c - kAsciiToFull));
    } else if (c == kYen) {
      out += u'\\';
    } else if (c == kIdeographicSpace) {
      out += u' ';
    } else if (c > 0x3000 && c <= 0x30FF && kana[c - 0x3000][0] != 0) {
      const HalfSpelling& half = kana[c - 0x3000];
      out += QChar(half[0]);
      if (half[1]) out += QChar(half[1]);
    } else {
      out += ch;
    }
  }
  return out;
}

QString ToHiragana(const QString& text) {
  QString out = text;
  for (QChar& ch : out) {
    const char16_t c = ch.unicode();
    if ((c >= u'ァ' && c <= u'ン') || c == u'ヽ' || c == u'ヾ') ch = QChar(static_cast<char16_t>(c - kKanaDistance));
  }
  return out;
}

QString ToKatakana(const QString& text) {
  QString out = text;
  for (QChar& ch : out) {
    const char16_t c = ch.unicode();
    if ((c >= u'ぁ' && c <= u'ん') || c == u'ゝ' || c == u'ゞ') ch = QChar(static_cast<char16_t>(c + kKanaDistance));
  }
  return out;
}

QString ToUpperCase(const QString& text) {
  QString out = text;
  for (QChar& ch : out) ch = ch.toUpper();
  return out;
}

QString ToLowerCase(const QString& text) {
  QString out = text;
  for (QChar& ch : out) ch = ch.toLower();
  return out;
}

}  // namespace vesko
