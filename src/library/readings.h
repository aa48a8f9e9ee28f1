// Readings of Japanese text, for "ふりがな": the MeCab morphological analyser with the IPA
// dictionary reads each word; the analyser is created once, on first use, and kept.
#pragma once
#include <QString>
#include <optional>

namespace vesko {

// The reading in hiragana: a word with a kanji is read by the dictionary, any other word is
// kept as written (katakana turned into hiragana); blanks and line breaks stay where they were.
// Nothing when the analyser or its dictionary is not available.
std::optional<QString> ReadingOf(const QString& text);

// Reads with the dictionary in `folder` from the next call on (empty: the installed one).
void SetReadingDictionary(const QString& folder);

}  // namespace vesko
