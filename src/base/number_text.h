// Numbers as the language sees them: which texts are numeric, the value of a numeric text, the
// leading number of any text, and the text of a computed number (15 significant digits).
#pragma once
#include <QString>

namespace vesko {

// Decimal with optional blanks, sign, thousands commas, fraction and exponent ("E" or "D"); a
// whole number in one pair of parentheses (accounting negative); "&H…" and "&O…".
bool IsNumeric(const QString& text);

// The value of a text for which IsNumeric holds (0 otherwise).
double NumericValue(const QString& text);

// The leading number of a text: blanks skipped, sign, digits, fraction, exponent; 0 when none.
double LeadingNumber(const QString& text);

// The value of a hexadecimal digit (either letter case), or -1.
int HexDigit(QChar c);

// A computed number as text: like "%.15G", with "-0" written "0".
QString FormatNumber(double value);
// FormatNumber into `out`, reusing its storage for whole numbers.
void WriteNumber(QString& out, double value);

}  // namespace vesko
