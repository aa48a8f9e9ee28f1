// もし in its one-line and block forms.
#pragma once
#include "engine/statement.h"

namespace vesko {

// The record's Operand is the text after "もし" and one separator.
Completion RunIfStatement(StatementRecord& record);

}  // namespace vesko
