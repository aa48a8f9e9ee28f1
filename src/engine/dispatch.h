// The statement executor: one statement record dispatched by its kind. A command is resolved
// on its first execution (exact name, user procedure, then the first registered name contained
// in the verb) and bound to its particle list; the record keeps both for every later execution.
#pragma once
#include <QString>

#include "engine/statement.h"

namespace vesko {

void ExecuteStatement(StatementRecord& record);

// Parses one statement and executes it in the current context.
void RunCommandText(const QString& text);

}  // namespace vesko
