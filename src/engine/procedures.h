// User-defined commands and functions: ⟦手順は　名前（パラメータ）⟧ … 終わり, called as a
// statement, as a value, as the error procedure or as the progress procedure.
#pragma once
#include <QString>

#include "engine/evaluate.h"
#include "engine/registry.h"
#include "engine/statement.h"

namespace vesko {

// 0 when no procedure has the name; -1 otherwise (also when the call was refused).
int CallProcedure(const QString& name, const QString& text, bool statementCall, StatementRecord* record);

// A call statement (WholeLineCall, VerbCall) that keeps what it resolved in its record; the name
// is the record's text or verb. Answers as CallProcedure.
int CallStatementProcedure(StatementRecord& record, const QString& name);

void RunProcedureBody(const xxCmdData& entry);

// Runs the procedure without arguments and without touching the locals; true when it existed.
bool RunProcedureIfExists(const QString& name);

// Runs an event procedure from inside a wait or a loop: as RunProcedureIfExists, but the
// interrupted statement's frame (position, program, statement, its pending completion and the
// caller line) is kept and put back, and a failure escaping the procedure is reported without
// ending the run. The response value is left as the procedure set it: events hand values in
// and read answers back through it. True when the procedure existed.
bool RunEventProcedure(const QString& name);

// ⟦値で抜ける⟧: the response value, with its number when the evaluation knew it.
void SetReturnValue(const Evaluated& value);

// Calls the progress procedure (when one is set) each time the whole percentage changes.
void NotifyProgress(double current, double total);

// The locals for ⟦ここだけの変数は…⟧ when none exist yet: the running procedure's own collection,
// or, at top level, one that outlives runs.
KeyedCollection& EnsureLocalVariables();

// True when the machine stack is three quarters used: a nested run, a statement run from a text
// or a procedure call then refuses to go deeper (RefuseDeepNesting reports it).
bool StackNearlyFull();
bool RefuseDeepNesting();
// The report of RefuseDeepNesting, for nesting refused on other grounds; the running procedures
// then return at once.
void ReportDeepNesting();

// How deep procedure calls nest now.
int ProcedureDepth();

// Forgets the parsed parameter lists (start of a top-level run).
void ClearParameterCache();

// Installs the procedure layer into the evaluator and the error routine.
void InstallProcedureHooks();

}  // namespace vesko
