// Value evaluation: every argument, assigned value and condition operand is a text that
// evaluates to a text. A word that names nothing evaluates to itself.
//
// What can be read from a value text alone (which rule applies, where it splits, the folded name)
// is worked out once per distinct text and kept until the next top-level run, so a value in a
// loop is not re-scanned on every pass; only variables, functions and properties are looked up
// again.
#pragma once
#include <QString>
#include <QStringList>
#include <memory>

#include "base/colours.h"
#include "base/number_text.h"
#include "engine/statement.h"

namespace vesko {

struct xxCmdData;
struct ValueForm;
struct FunctionCallSite;
struct ProcedureCallSite;

// A value with its number when the evaluation already knew it (computed or cached results).
struct Evaluated {
  QString Text;
  double Number = 0;
  bool NumberKnown = false;
  // Only from EvaluateParsedLazy: Text is left empty and stands for FormatNumber(Number), the
  // text of a whole number below 10^15 (WriteText writes it).
  bool TextPending = false;
};

QString EvaluateValue(const QString& text);
Evaluated EvaluateFull(const QString& text);
// The number a value contributes to arithmetic: its value when numeric, else 0.
double EvaluateToNumber(const QString& text);
// The value read as a number (ToNumber of the value).
double EvaluateNumber(const QString& text);

// The value of the expression evaluated while a named-constant table is active; the table that
// was active before (or none) is active again afterwards.
QString EvaluateWithTable(int table, const QString& expression);
// The value with no table active: a colour text means the same wherever it is read.
QString EvaluateWithoutTable(const QString& text);
// A colour written as a script writes one: evaluated with no table active, then read.
Colour ParseColour(const QString& text);

// The items of a list text, each evaluated, then escaped as list items (a single item as is).
QStringList EvaluateListItems(const QString& text);
// The pieces between top-level separators, each evaluated.
QStringList EvaluatePieces(const QString& text, const QString& separator);

// The parsed form of a value text, for a caller that keeps it next to the text (a call site's
// arguments, a condition's sides, an expression's operands) and so skips the look-up by text.
using ParsedValue = std::shared_ptr<const ValueForm>;
ParsedValue ParseValue(const QString& text);
Evaluated EvaluateParsed(const ValueForm& form);
// EvaluateParsed for a reader that mostly wants the number (a comparison): a whole number that
// arithmetic computed, or that a variable holds without its text, comes back TextPending.
Evaluated EvaluateParsedLazy(const ValueForm& form);
inline void WriteText(Evaluated& value) {
  if (!value.TextPending) return;
  value.Text = FormatNumber(value.Number);
  value.TextPending = false;
}
// EvaluateParsed stored into a variable entry: a whole number that arithmetic computed is stored
// as its number (AssignNumber), its text written only when it is read.
void StoreParsed(xxCmdData& variable, const ValueForm& form);
double EvaluateParsedToNumber(const ValueForm& form);

// ⟦X は 値⟧: SetVariable(name, EvaluateValue(value)), appending in place when the value is the
// variable itself followed by "＆".
void AssignEvaluated(const QString& name, const QString& valueText);

// A variable-assignment statement ⟦X＝値⟧: AssignEvaluated with what the record allows to keep.
void AssignStatement(StatementRecord& record);

// Name kinds answered outside the evaluator; each returns true when it knows the name. Object
// properties are answered by the object host (object_host.h).
struct EvaluationHooks {
  // Built-in functions and the answer constants ("はい" …).
  bool (*CallFunction)(const QString& name, const QString& arguments, QString& value) = nullptr;
  // The named-constant table active while a handler evaluates.
  bool (*TableConstant)(const QString& name, QString& value) = nullptr;
  bool (*CallUserFunction)(const QString& name, const QString& arguments, QString& value) = nullptr;
  // The same two calls for a call site that keeps what it resolved in `site` (made on the first
  // call, replaced, never changed in place, when what it depends on changes); a function's value
  // keeps the number its handler set.
  bool (*CallFunctionAt)(std::shared_ptr<const FunctionCallSite>& site, const QString& name,
                         const QString& arguments, Evaluated& value) = nullptr;
  // The user function's value keeps the number its return computed.
  bool (*CallUserFunctionAt)(std::shared_ptr<const ProcedureCallSite>& site, const QString& name,
                             const QString& arguments, Evaluated& value) = nullptr;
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
