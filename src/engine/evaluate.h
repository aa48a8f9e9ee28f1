// Value evaluation: every argument, assigned value and condition operand is a text that
// evaluates to a text. A word that names nothing evaluates to itself.
#pragma once
#include <QString>

namespace vesko {

QString EvaluateValue(const QString& text);

}  // namespace vesko
