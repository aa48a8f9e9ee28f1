// Cutting an argument text into pieces at top-level commas, and converting the pieces into the
// typed slots that handlers read. "、" and "，" separate like ","; only balanced （） and 「」
// protect a comma, and a comma in the first position never separates.
#pragma once
#include <QString>
#include <QStringList>
#include <QVarLengthArray>
#include <cstdint>
#include <utility>
#include <vector>

namespace vesko {

// The pieces as written (or evaluated, with `evaluate`).
QStringList SplitArguments(const QString& text, bool evaluate);
// The pieces evaluated, and for each whether its evaluation knew its number, and the number.
// Kept inline up to four pieces: a built-in call in a loop then allocates no list per pass.
using ArgumentTexts = QVarLengthArray<QString, 4>;
using ArgumentNumbers = QVarLengthArray<std::pair<bool, double>, 4>;
void EvaluateArguments(const QString& text, ArgumentTexts& values, ArgumentNumbers& numbers);

// Slot conversions: a numeric piece that fits is stored (whole numbers rounded, halves to the
// even neighbour); anything else leaves the slot as it was and answers false.
bool ToInt16Slot(const QString& piece, int16_t& slot);
bool ToInt32Slot(const QString& piece, int32_t& slot);
bool ToDoubleSlot(const QString& piece, double& slot);

// Rounds to the nearest whole number, halves to the even neighbour; false when outside the range.
bool RoundToInt16(double value, int16_t& out);
bool RoundToInt32(double value, int32_t& out);

}  // namespace vesko
