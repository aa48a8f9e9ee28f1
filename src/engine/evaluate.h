// Value evaluation: every argument, assigned value and condition operand is a text that
// evaluates to a text. A word that names nothing evaluates to itself.
//
// What can be read from a value text alone (which rule applies, where it splits, the folded name)
// is worked out once per distinct text and kept until the next top-level run, so a value in a
// loop is not re-scanned on every pass; only variables, functions and properties are looked up
// again.
#pragma once
#include <QString>
#include <memory>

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
};

QString EvaluateValue(const QString& text);
Evaluated EvaluateFull(const QString& text);
// The number a value contributes to arithmetic: its value when numeric, else 0.
double EvaluateToNumber(const QString& text);

// The parsed form of a value text, for a caller that keeps it next to the text (a call site's
// arguments, a condition's sides, an expression's operands) and so skips the look-up by text.
using ParsedValue = std::shared_ptr<const ValueForm>;
ParsedValue ParseValue(const QString& text);
Evaluated EvaluateParsed(const ValueForm& form);
double EvaluateParsedToNumber(const ValueForm& form);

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
  // The same two calls for a call site that keeps what it resolved in `site` (made on the first
  // call, replaced, never changed in place, when what it depends on changes).
  bool (*CallFunctionAt)(std::shared_ptr<const FunctionCallSite>& site, const QString& name,
                         const QString& arguments, QString& value) = nullptr;
  bool (*CallUserFunctionAt)(std::shared_ptr<const ProcedureCallSite>& site, const QString& name,
                             const QString& arguments, QString& value) = nullptr;
  // ⟦ボタン1の色は赤⟧: sets the property when the name is one (probed without any report).
  bool (*SetPropertyIfAny)(const QString& name, const QString& valueText) = nullptr;
};
EvaluationHooks& EvalHooks();

// Forgets the parsed forms of value texts and expressions (start of a top-level run).
void ClearEvaluationCaches();

}  // namespace vesko
