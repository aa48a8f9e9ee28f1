// Character-kind conversions of the string functions: half-width and full-width forms, hiragana
// and katakana, letter case. Width and kana conversions use only pairs whose both sides exist in
// the Japanese code page (CP932), so a converted text survives a round trip through that code page.
#pragma once
#include <QString>

namespace vesko {

// Half-width Latin letters, digits, signs, the blank and half-width katakana become full-width;
// a half-width katakana followed by a voiced mark (ﾞ ﾟ) becomes one voiced character; "\" becomes "￥".
QString ToFullWidth(const QString& text);

// The reverse: full-width forms become half-width ("ガ" becomes "ｶﾞ"); "￥" becomes "\".
QString ToHalfWidth(const QString& text);

// Katakana ァ…ン, ヽ, ヾ become hiragana and back; ヴ, ヵ, ヶ have no hiragana in the code page.
QString ToHiragana(const QString& text);
QString ToKatakana(const QString& text);

// Letter case, one character at a time (so a text keeps its length); full-width letters included.
QString ToUpperCase(const QString& text);
QString ToLowerCase(const QString& text);

}  // namespace vesko
