// The statement executor: one statement record dispatched by its kind. A command is resolved
// on its first execution (exact name, user procedure, then the first registered name contained
// in the verb) and bound to its particle list; the record keeps both for every later execution.
#pragma once
#include <QString>

#include "engine/statement.h"

namespace vesko {

// Executes one statement and tells how it ended. A failure escaping a handler is reported and
// the statement ends normally; a stop request shows as Flow::Stop.
Completion ExecuteStatement(StatementRecord& record);

// Reports the exception being handled (call it only inside a catch block): a failure no handler
// expected, told once so that the run can go on.
void ReportEscapedFailure();

// Parses one statement and executes it in the current context.
Completion RunCommandText(const QString& text);

// Sentences run as one list: only a stop, leaving the procedure or refused nesting cuts it;
// any other completion is kept and takes effect after the last sentence.
bool CutsSentenceList(const Completion& done);

}  // namespace vesko
