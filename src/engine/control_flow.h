// もし in its one-line and block forms.
#pragma once
#include "engine/statement.h"

namespace vesko {

// The record's Operand is the text after "もし" and one separator.
void RunIfStatement(StatementRecord& record);
// Runs the lines of a block from line `b` whose own level is `depth`; `active` while the current
// branch is the chosen one.
void RunIfBlock(bool active, int b, int depth);

}  // namespace vesko
