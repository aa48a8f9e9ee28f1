// Value evaluation: numbers, literals in 「」, concatenation with ＆ and variables so far.
// Arithmetic, embedded values, functions, properties and user functions join as their
// subsystems arrive.
#include "engine/evaluate.h"

#include "engine/variables.h"
#include "library/number_text.h"
#include "library/text_routines.h"

namespace vesko {

QString EvaluateValue(const QString& textIn) {
  if (IsNumeric(textIn)) {
    if (textIn.size() >= 2 && ((textIn.front() == u'(' && textIn.back() == u')') ||
                               (textIn.front() == u'（' && textIn.back() == u'）')))
      return textIn.mid(1, textIn.size() - 2);
    return textIn;
  }
  const QString text = TrimBlanks(textIn);
  if (text.isEmpty()) return QString();

  const qsizetype amp = text.indexOf(u'＆');
  if (amp >= 0 && !IsInsideBrackets(text, static_cast<int>(amp) + 1, QStringLiteral("（(「"),
                                    QStringLiteral("）)」")))
    return EvaluateValue(text.left(amp)) + EvaluateValue(text.mid(amp + 1));

  if (text.size() >= 2 && text.front() == u'「' && text.back() == u'」') return text.mid(1, text.size() - 2);

  bool missing = false;
  const QString value = GetVariableValue(text, missing, QString());
  if (!missing) return value;
  return text;
}

}  // namespace vesko
