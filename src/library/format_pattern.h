// The formatter behind "書式": a value and a pattern give a text. Patterns follow the usual
// desktop-BASIC pattern language: digit placeholders (0 # . , % E+), date and time letters
// (yyyy mm dd hh nn ss aaa …), text placeholders (@ & ! < >), sections split by ";", literals in
// double quotes or after "\".
#pragma once
#include <QString>

namespace vesko {

// Which placeholders apply is decided by the pattern and the value: text placeholders format the
// value as text; a number takes digit placeholders, or date letters as a day count from
// 1899-12-30; a date text takes date letters. A value that fits none is returned unchanged.
QString FormatWithPattern(const QString& value, const QString& pattern);

}  // namespace vesko
