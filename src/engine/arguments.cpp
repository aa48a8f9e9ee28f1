// Argument splitting and slot conversion.
#include "engine/arguments.h"

#include <QHash>
#include <cmath>

#include "base/number_text.h"
#include "engine/evaluate.h"
#include "base/text_routines.h"

namespace vesko {
namespace {

// A bracket kind protects only when its openers and closers balance over the whole text.
struct BracketKind {
  QChar open, close;
  bool active = false;
};

QStringList Split(const QString& text) {
  BracketKind kinds[2] = {{u'（', u'）'}, {u'「', u'」'}};
  for (BracketKind& k : kinds) {
    const qsizetype opens = text.count(k.open);
    k.active = opens > 0 && opens == text.count(k.close);
  }
  QStringList pieces;
  qsizetype start = 0;
  int depth[2] = {0, 0};
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    for (int k = 0; k < 2; ++k) {
      if (!kinds[k].active) continue;
      if (c == kinds[k].open) ++depth[k];
      else if (c == kinds[k].close) --depth[k];
    }
    if (i == 0 || (c != u',' && c != u'、' && c != u'，')) continue;
    if (depth[0] != 0 || depth[1] != 0) continue;
    pieces << text.mid(start, i - start);
    start = i + 1;
  }
  pieces << text.mid(start);
  return pieces;
}

// A function in a loop is handed the same argument text on every pass: its pieces are kept by
// text (short texts only, a bounded number of them).
const QStringList& SplitKept(const QString& text) {
  static QHash<QString, QStringList> kept;
  constexpr qsizetype kCapacity = 4096;
  if (auto it = kept.constFind(text); it != kept.constEnd()) return *it;
  if (kept.size() >= kCapacity) kept.clear();
  return *kept.insert(text, Split(text));
}

}  // namespace

QStringList SplitArguments(const QString& text, bool evaluate) {
  constexpr qsizetype kLongestKept = 1024;
  if (text.size() > kLongestKept) {
    QStringList pieces = Split(text);
    if (evaluate)
      for (QString& piece : pieces) piece = EvaluateValue(piece);
    return pieces;
  }
  // A copy: evaluating a piece may split other texts and so change what is kept.
  const QStringList pieces = SplitKept(text);
  if (!evaluate) return pieces;
  QStringList values;
  values.reserve(pieces.size());
  for (const QString& piece : pieces) values << EvaluateValue(piece);
  return values;
}

bool RoundToInt16(double value, int16_t& out) {
  const double r = std::nearbyint(value);
  if (!(r >= -32768.0 && r <= 32767.0)) return false;
  out = static_cast<int16_t>(r);
  return true;
}

bool RoundToInt32(double value, int32_t& out) {
  const double r = std::nearbyint(value);
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) return false;
  out = static_cast<int32_t>(r);
  return true;
}

bool ToInt16Slot(const QString& piece, int16_t& slot) {
  return IsNumeric(piece) && RoundToInt16(NumericValue(piece), slot);
}

bool ToInt32Slot(const QString& piece, int32_t& slot) {
  return IsNumeric(piece) && RoundToInt32(NumericValue(piece), slot);
}

bool ToDoubleSlot(const QString& piece, double& slot) {
  if (!IsNumeric(piece)) return false;
  slot = NumericValue(piece);
  return true;
}

}  // namespace vesko
