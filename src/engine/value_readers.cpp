// Readers built on the evaluator: a value as a number, under a named-constant table, as a colour,
// and the evaluated pieces of a list. The text routines below the engine only cut texts; the
// pieces are evaluated here.
#include "base/constant_tables.h"
#include "base/text_routines.h"
#include "engine/evaluate.h"

namespace vesko {

double EvaluateNumber(const QString& text) { return ToNumber(EvaluateValue(text)); }

QString EvaluateWithTable(int table, const QString& expression) {
  const ActiveTableScope scope(table);
  return EvaluateValue(expression);
}

QString EvaluateWithoutTable(const QString& text) {
  const ActiveTableScope scope(-1);
  return EvaluateValue(text);
}

Colour ParseColour(const QString& text) { return ColourFromText(EvaluateWithoutTable(text)); }

QStringList EvaluateListItems(const QString& text) {
  QStringList items = SplitListPieces(text);
  for (QString& item : items) item = EvaluateValue(item);
  return AsListItems(std::move(items));
}

QStringList EvaluatePieces(const QString& text, const QString& separator) {
  QStringList pieces = SplitOutside(text, separator);
  for (QString& piece : pieces) piece = EvaluateValue(piece);
  return pieces;
}

}  // namespace vesko
