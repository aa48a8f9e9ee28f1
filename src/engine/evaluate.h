// Value evaluation: every argument, assigned value and condition operand is a text that
// evaluates to a text. A word that names nothing evaluates to itself.
//
// What can be read from a value text alone (which rule applies, where it splits, the folded name)
// is worked out once per distinct text and kept until the next top-level run, so a value in a
// loop is not re-scanned on every pass; only variables, functions and properties are looked up
// again.
#pragma once
#include <QString>

#include "engine/statement.h"

namespace vesko {

// A value with its number when the evaluation already knew it (computed or cached results).
struct Evaluated {
  QString Text;
  double Number = 0;
  bool NumberKnown = false;
};

QString EvaluateValue(const QString& text);
Evaluated EvaluateFull(const QString& text);
// The number a value contributes to arithmetic: its value when numeric, else 0.
double EvaluateToNumber(const QString& text);

// ⟦X は 値⟧: SetVariable(name, EvaluateValue(value)), appending in place when the value is the
// variable itself followed by "＆".
void AssignEvaluated(const QString& name, const QString& valueText);

// A variable-assignment statement ⟦X＝値⟧: AssignEvaluated with what the record allows to keep.
void AssignStatement(StatementRecord& record);

// Name kinds that later subsystems answer; each returns true when it knows the name.
struct EvaluationHooks {
  // Built-in functions and the answer constants ("はい" …).
  bool (*CallFunction)(const QString& name, const QString& arguments, QString& value) = nullptr;
  // The named-constant table active while a handler evaluates.
  bool (*TableConstant)(const QString& name, QString& value) = nullptr;
  bool (*GetProperty)(const QString& name, const QString& arguments, QString& value) = nullptr;
  bool (*CallUserFunction)(const QString& name, const QString& arguments, QString& value) = nullptr;
  // ⟦ボタン1の色は赤⟧: sets the property when the name is one (probed without any report).
  bool (*SetPropertyIfAny)(const QString& name, const QString& valueText) = nullptr;
};
EvaluationHooks& EvalHooks();

// Held while a value is evaluated that may nest further (a built-in call, a group, an embedded
// value, an arithmetic operand, a text run as a program). Refused() when the nesting is too deep
// (in levels, in the characters its levels hold, or in machine stack) to go on: the nesting
// report has been shown once, and the value is to be left empty.
class NestedEvaluation {
 public:
  // `characters`: the length of the text this level works on.
  explicit NestedEvaluation(qsizetype characters);
  ~NestedEvaluation();
  NestedEvaluation(const NestedEvaluation&) = delete;
  NestedEvaluation& operator=(const NestedEvaluation&) = delete;
  bool Refused() const { return refused_; }

 private:
  bool refused_ = false;
  int savedSegment_;
  int savedProcedureDepth_;
  qsizetype characters_;
};

// Forgets the parsed forms of value texts and expressions (start of a top-level run).
void ClearEvaluationCaches();

}  // namespace vesko
