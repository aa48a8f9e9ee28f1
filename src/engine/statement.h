// The three records the whole engine shares: one statement record per source line, the program
// record (a parsed script with its block depths) and the execution context handed to handlers.
// A record is resolved and bound on its first execution and keeps that binding, so a statement
// inside a loop costs one indirect call afterwards.
#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

namespace vesko {

class Vesk;
struct StatementRecord;
struct ExecContext;

// Commands receive the record and the context; change-target handlers use the record alone.
using CommandHandler = void (*)(StatementRecord& record, ExecContext& context);

enum class StatementKind : int {
  Command = 0,
  VariableAssignment = 1,
  ChangeTargetAssignment = 2,
  PropertyAssignment = 3,
  Condition = 4,
  SentenceList = 5,
  ProcedureStart = 6,
  ProcedureEnd = 7,
  Label = 8,
  WholeLineCall = 9,  // user procedure named by the whole line
  VerbCall = 10,      // user procedure named by the verb
};

// What a handler works out from a record once and keeps for its later executions (its own
// derived type): the extra particles bound, the parts of a もし line, a list of names.
struct RecordPlan {
  virtual ~RecordPlan() = default;
};

// How a line takes part in loop nesting: it contains "繰り返" (Start), and "終わり" too (End).
enum class LoopRole : int8_t { Unknown, None, Start, End };

struct StatementRecord {
  StatementKind Kind = StatementKind::Command;
  CommandHandler Handler = nullptr;  // filled on first execution (commands) or at parse time
  QString Text;                      // the prepared source line
  QString Marked;                    // Text with the recognised particles wrapped in the mark
  QStringList Args;                  // one argument text per particle of the list last bound
  QString Verb;
  QString Operand;                   // the を argument, or the value / condition text
  QString Target;                    // the に/へ argument
  QString Spare;                     // scratch text for handlers
  QString BoundName;                 // registered name the command resolved to (for reports)
  mutable LoopRole Loop = LoopRole::Unknown;  // derived from Text on first use
  std::shared_ptr<RecordPlan> Plan;           // see RecordPlan
};

struct ProgramRecord {
  std::vector<StatementRecord> Statements;
  QString FileName;             // file name (no folder) of a program loaded with 参照
  std::vector<int16_t> Depth;   // nesting depth of block もし, one per statement
  std::vector<bool> Claimed;    // work array of ComputeDepths
};

struct ExecContext {
  Vesk* Engine = nullptr;
  // Program records are held by pointer so that appending one never moves another while one
  // of its statements is executing.
  std::vector<std::unique_ptr<ProgramRecord>> Programs;
};

}  // namespace vesko
