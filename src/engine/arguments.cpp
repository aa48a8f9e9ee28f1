// Argument splitting and slot conversion.
#include "engine/arguments.h"

#include <QHash>
#include <cmath>
#include <memory>

#include "base/number_text.h"
#include "base/text_routines.h"
#include "engine/evaluate.h"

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

// The pieces of one argument text with their parsed forms.
struct Pieces {
  QStringList Texts;
  std::vector<ParsedValue> Forms;  // parsed on first evaluation
};
using KeptPieces = std::shared_ptr<Pieces>;

// A function in a loop is handed the same argument text on every pass: its pieces are kept by
// text (short texts only, a bounded number of them).
KeptPieces SplitKept(const QString& text) {
  static QHash<QString, KeptPieces> kept;
  constexpr qsizetype kCapacity = 4096;
  if (auto it = kept.constFind(text); it != kept.constEnd()) return *it;
  if (kept.size() >= kCapacity) kept.clear();
  auto made = std::make_shared<Pieces>();
  made->Texts = Split(text);
  return *kept.insert(text, made);
}

// A call site hands its handler the same text storage on every pass: the last texts seen are
// kept by their storage, which the kept copy holds alive (so it cannot change), and found again
// without hashing the text.
KeptPieces SplitRecent(const QString& text) {
  struct Recent {
    QString Text;
    KeptPieces Pieces;
  };
  static Recent recent[64];
  Recent& slot = recent[(reinterpret_cast<uintptr_t>(text.constData()) >> 4) & 63];
  if (slot.Pieces && !text.isNull() && slot.Text.constData() == text.constData() && slot.Text.size() == text.size())
    return slot.Pieces;
  KeptPieces pieces = SplitKept(text);
  if (text.data_ptr().isMutable()) slot = {text, pieces};  // not storage the copy cannot hold
  return pieces;
}

// Evaluates piece i through its kept form.
Evaluated EvaluatePiece(Pieces& pieces, qsizetype i) {
  if (pieces.Forms.size() != static_cast<size_t>(pieces.Texts.size())) pieces.Forms.resize(static_cast<size_t>(pieces.Texts.size()));
  ParsedValue& form = pieces.Forms[static_cast<size_t>(i)];
  if (!form) form = ParseValue(pieces.Texts[i]);
  const ParsedValue held = form;
  return EvaluateParsed(*held);
}

constexpr qsizetype kLongestKept = 1024;

}  // namespace

QStringList SplitArguments(const QString& text, bool evaluate) {
  if (text.size() > kLongestKept) {
    QStringList pieces = Split(text);
    if (evaluate)
      for (QString& piece : pieces) piece = EvaluateValue(piece);
    return pieces;
  }
  // Held: evaluating a piece may split other texts and so drop what is kept.
  const KeptPieces pieces = SplitRecent(text);
  if (!evaluate) return pieces->Texts;
  QStringList values;
  values.reserve(pieces->Texts.size());
  for (qsizetype i = 0; i < pieces->Texts.size(); ++i) values << EvaluatePiece(*pieces, i).Text;
  return values;
}

void EvaluateArguments(const QString& text, ArgumentTexts& values, ArgumentNumbers& numbers) {
  if (text.size() > kLongestKept) {
    for (QString& piece : SplitArguments(text, true)) {
      values.append(std::move(piece));
      numbers.append({false, 0.0});
    }
    return;
  }
  const KeptPieces pieces = SplitRecent(text);
  values.reserve(pieces->Texts.size());
  numbers.reserve(pieces->Texts.size());
  for (qsizetype i = 0; i < pieces->Texts.size(); ++i) {
    Evaluated e = EvaluatePiece(*pieces, i);
    numbers.append({e.NumberKnown, e.Number});
    values.append(std::move(e.Text));
  }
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
