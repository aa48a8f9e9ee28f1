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

// How a statement ended. Most statements end normally; those that move the run elsewhere say
// so here and the routine running their block decides what it means for its own lines.
enum class Flow : uint8_t {
  Normal,
  Jump,            // go on after line `Line` (a label, or the end of a block that ran)
  LeaveLoop,       // 繰り返しから抜ける
  LeaveIf,         // もしから抜ける
  LeaveProcedure,  // 抜ける, 「値」で抜ける
  Stop,            // the run was stopped
  Unwind,          // nesting too deep was refused: every block leaves, the run goes on after
};

struct Completion {
  Flow Kind = Flow::Normal;
  int32_t Line = 0;
  static Completion JumpTo(int32_t line) { return {Flow::Jump, line}; }
  bool IsNormal() const { return Kind == Flow::Normal; }
};

// Commands receive the record and the context; change-target handlers use the record alone.
// A handler that moves the run sets context.Flow; all others leave it alone.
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
  mutable LoopRole Loop = LoopRole::Unknown;  // worked out on first use (LoopRoleOf)
  std::shared_ptr<RecordPlan> Plan;           // see RecordPlan
};

struct ProgramIndex;

struct ProgramRecord {
  std::vector<StatementRecord> Statements;
  QString FileName;             // file name (no folder) of a program loaded with 参照
  std::vector<int16_t> Depth;   // nesting depth of block もし, one per statement
  // Labels and block ends, built on first use and dropped when Statements or Depth change.
  std::shared_ptr<ProgramIndex> Index;
};

struct ExecContext {
  Vesk* Engine = nullptr;
  // Program records are held by pointer so that appending one never moves another while one
  // of its statements is executing.
  std::vector<std::unique_ptr<ProgramRecord>> Programs;
  // How the statement executing now ends; ExecuteStatement reads and resets it.
  Completion Flow;
};

}  // namespace vesko
