// Variables: global and procedure-local collections of texts, looked up local first. Arrays
// and dictionaries are texts too and are addressed through an index text: a number picks a
// field of a comma list (two numbers: row and field), anything else a dictionary key.
#pragma once
#include <QString>

#include "engine/registry.h"

namespace vesko {

KeyedCollection& GlobalVariables();
// The locals of the running procedure; null when none.
KeyedCollection* LocalVariables();
void SetLocalVariables(KeyedCollection* locals);
// The collection "ここだけの変数" creates at top level; it outlives runs.
KeyedCollection& TopLevelLocals();

// Sets `notFound` when the name is no variable (leaves it unchanged otherwise).
QString GetVariableValue(const QString& name, bool& notFound, const QString& index);
// The name text may carry an index: 名前（索引）.
void SetVariable(const QString& name, const QString& value);

// Fast paths for the evaluator: a variable by its folded key, and its value as a number.
xxCmdData* FindVariableFolded(const QString& foldedKey);

// What one name resolved to: its position among locals of one shape (so the same name in every
// call of a procedure is found without a search), or, when no local, the global it is while the
// globals keep their stamp. Two shapes are kept: one value text (⟦n⟧) is read both before and
// after a ⟦ここだけの変数⟧ line, or in two procedures, call after call.
struct VariableLookup {
  struct Local {
    uint64_t Shape = 0;
    int Slot = -1;  // -1: not among the locals
    bool Kept = false;
  };
  Local Recent[2];  // the last shape met first
  uint64_t GlobalsGeneration = 0;
  xxCmdData* Global = nullptr;
};
xxCmdData* FindVariableCached(const QString& foldedKey, VariableLookup& lookup);
QString ReadElement(xxCmdData& variable, const QString& index);
// False when the value is not numeric.
bool VariableNumber(xxCmdData& variable, double& number);
// Stores a value whose number is known already (a computed result).
void SetVariableNumber(const QString& name, const QString& text, double number);

// The folded key of a name without index; false when the name carries one.
bool PlainVariableKey(const QString& name, QString& folded);

// Stores a whole value into a variable entry, dropping what was derived from the old one.
void AssignValue(xxCmdData& variable, const QString& value);

// Stores a number; its text, written as FormatNumber writes it (reusing the variable's own
// text storage where it can), is left for the first reader (NumberState 3).
void AssignNumber(xxCmdData& variable, double number);

// The variable's text, written first when only its number was stored. Every reader of a
// variable's Value goes through here.
void WritePendingText(xxCmdData& variable);
inline const QString& VariableText(xxCmdData& variable) {
  if (variable.NumberState == 3) WritePendingText(variable);
  return variable.Value;
}

// Empties the caches of parsed variable names (start of a top-level run).
void ClearVariableCaches();

}  // namespace vesko
