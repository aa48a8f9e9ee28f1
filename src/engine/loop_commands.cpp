// Loops (繰り返す with a count, a bound, a counter or forever; a one-line body in 「」 or a body
// of lines up to 繰り返し終わり) and leaving a block, loop or procedure (抜ける). A block loop
// ends with a jump to its end line; leaving and jumping out are completions of its body.
#include <cmath>

#include "base/number_text.h"
#include "base/text_routines.h"
#include "engine/dispatch.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/evaluate.h"
#include "engine/object_host.h"
#include "engine/particles.h"
#include "engine/procedures.h"
#include "engine/program_text.h"
#include "engine/record_plan.h"
#include "engine/registry.h"
#include "engine/statement_runner.h"
#include "engine/variables.h"

namespace vesko {
namespace {

const QString kEndWord = QStringLiteral("終わり");

std::vector<StatementRecord>& CurrentStatements() {
  EngineState& s = State();
  return s.Context.Programs.at(static_cast<size_t>(s.CurrentProgram))->Statements;
}

struct LoopPlan {
  bool Forever = false;
  bool Bounded = false;
  int32_t Count = 0;
  double Bound = -1;
  QString Counter;
  QString CounterKey;  // folded, when the counter has no index
  mutable VariableLookup CounterVariable;  // what CounterKey was found to be
};

// Adds 1 to the counter; true when the loop ends (its value before the addition was the bound).
bool StepCounter(const LoopPlan& plan) {
  if (plan.Counter.isEmpty()) return false;
  double value = 0;
  xxCmdData* v = plan.CounterKey.isEmpty() ? nullptr : FindVariableCached(plan.CounterKey, plan.CounterVariable);
  if (v) {
    VariableNumber(*v, value);
    AssignNumber(*v, value + 1);
  } else {
    bool missing = false;
    const QString text = GetVariableValue(plan.Counter, missing, QString());
    value = IsNumeric(text) ? NumericValue(text) : 0.0;
    SetVariableNumber(plan.Counter, FormatNumber(value + 1), value + 1);
  }
  return plan.Bounded && value == plan.Bound;
}

// The one-line body's sentences run as one sentence list each pass.
Completion RunOneLineBody(const LoopPlan& plan, const QString& body) {
  const qsizetype open = body.indexOf(u'「'), close = body.lastIndexOf(u'」');
  if (open < 0 || close <= open) {
    ShowError(Message::MissingQuote, Icon::Information);
    return {};
  }
  const QString inside = body.mid(open + 1, close - open - 1);
  std::vector<StatementRecord> sentences;
  int start = 1;
  for (;;) {
    const int end = FindNextOutsideOf(inside, QStringLiteral("。"), start - 1, kOpenAll, kCloseAll);
    const QString sentence = end == 0 ? inside.mid(start - 1) : inside.mid(start - 1, end - start);
    if (end != 0 && sentence.contains(QStringLiteral("なら"))) return {};
    sentences.push_back(ParseStatement(sentence));
    if (end == 0) break;
    start = end + 1;
  }
  EngineState& s = State();
  // Leaving the loop (or a jump out of it) takes effect after the pass.
  auto pass = [&] {
    Completion kept;
    for (StatementRecord& r : sentences) {
      const Completion done = ExecuteStatement(r);
      if (s.CurrentStatement == &r) s.CurrentStatement = nullptr;
      if (!done.IsNormal()) kept = done;
      if (CutsSentenceList(done)) break;
    }
    return kept;
  };
  auto leave = [](const Completion& done) { return done.Kind == Flow::LeaveLoop ? Completion() : done; };
  if (plan.Forever || plan.Bounded) {
    for (;;) {
      const Completion done = pass();
      PumpEvents();
      if (!done.IsNormal()) return leave(done);
      if (StepCounter(plan)) break;
    }
  } else {
    for (int32_t i = 0; i < plan.Count; ++i) {
      const Completion done = pass();
      if (!done.IsNormal()) return leave(done);
      StepCounter(plan);
    }
  }
  return {};
}

// The end line of the loop whose body starts at `first`, counting nested loops.
size_t FindLoopEnd(size_t first) {
  const std::vector<StatementRecord>& lines = CurrentStatements();
  int nesting = 0;
  for (size_t n = first; n < lines.size(); ++n) {
    const LoopRole role = LoopRoleOf(lines[n]);
    if (role == LoopRole::End) {
      if (nesting == 0) return n;
      --nesting;
    } else if (role == LoopRole::Start) {
      ++nesting;
    }
  }
  return lines.empty() ? 0 : lines.size() - 1;
}

// Passes over the block body after the loop line `opener`. Each pass runs up to the loop's end
// line, or up to a procedure end or the end of the program (the loop then ends there). A jump
// to a line outside the loop ends the loop and is handed on.
Completion RunBlockBody(const LoopPlan& plan, int32_t opener) {
  const int32_t first = opener + 1;
  if (!plan.Forever && !plan.Bounded && plan.Count <= 0)
    return Completion::JumpTo(static_cast<int32_t>(FindLoopEnd(static_cast<size_t>(first))));
  bool open = false;
  auto step = [&](const ProgramRecord&, const StatementRecord& record, int32_t) {
    if (LoopRoleOf(record) == LoopRole::End) return LineStep::End;
    if (record.Kind == StatementKind::ProcedureEnd) {
      open = true;
      return LineStep::End;
    }
    return LineStep::Run;
  };
  int32_t last = -1;  // the loop's last line by the program index, found on the first jump
  auto owns = [&](int32_t line) {
    ProgramRecord* program = CurrentProgramRecord();
    if (!program) return false;
    if (last < 0) last = ConstructEnd(*program, opener);
    return line > opener && line <= last;
  };
  int32_t end = first;
  for (int32_t i = 0;; ++i) {
    if (!plan.Forever && !plan.Bounded && i >= plan.Count) break;
    int32_t n = first;
    const Completion done = RunLines(n, step, owns);
    if (done.Kind == Flow::LeaveLoop) {
      ProgramRecord* program = CurrentProgramRecord();
      return program ? Completion::JumpTo(ConstructEnd(*program, opener)) : Completion();
    }
    if (!done.IsNormal()) return done;
    if (open) return Completion::JumpTo(n - 1);  // the procedure end runs next
    end = n;
    if (static_cast<size_t>(n) >= CurrentStatements().size()) return Completion::JumpTo(n - 1);
    if (plan.Forever || plan.Bounded) {
      PumpEvents();
      if (StepCounter(plan)) break;
    } else {
      StepCounter(plan);
    }
  }
  return Completion::JumpTo(end);
}

}  // namespace

void CmdLoop(StatementRecord& record, ExecContext& context) {
  EngineState& s = State();
  StatementRecord copy = record;
  LoopPlan plan;
  static const QString foreverPrefix = QStringLiteral("永遠に");
  if (copy.Text.startsWith(foreverPrefix)) {
    copy.Text.remove(0, foreverPrefix.size());
    if (copy.Marked.startsWith(foreverPrefix)) copy.Marked.remove(0, foreverPrefix.size());
    plan.Forever = true;
  }
  QStringList extra{QStringLiteral("回"), QStringLiteral("に"), QStringLiteral("まで"), QStringLiteral("から")};
  BindExtraParticles(copy, extra);
  const QString& countText = extra[0];
  const QString& secondTarget = extra[1];
  const QString& boundText = extra[2];
  const QString& startText = extra[3];
  const QString body = copy.Operand;
  plan.Counter = copy.Target;
  if (!countText.isEmpty()) {
    const double count = std::nearbyint(EvaluateNumber(countText));  // to a whole number, halves to even
    plan.Count = count >= 2147483647.0 ? INT32_MAX : count <= 0 ? 0 : static_cast<int32_t>(count);
  }

  static const QString foreverWord = QStringLiteral("永遠");
  if (secondTarget == foreverWord) {
    plan.Forever = true;
    if (plan.Counter == foreverWord) plan.Counter.clear();
  } else if (plan.Counter.startsWith(foreverWord)) {
    plan.Counter.remove(0, foreverWord.size());
    if (plan.Counter.startsWith(u'、')) plan.Counter.remove(0, 1);
    plan.Forever = true;
  } else if (!plan.Forever && countText.isEmpty() && boundText.isEmpty()) {
    if (copy.Verb.contains(kEndWord))
      ShowErrorText(QStringLiteral("「もし」または「繰り返せ」の文法が正しくありません。"), Message::MisplacedEnd, Icon::Information);
    else
      ShowError(Message::MissingCommandArguments, Icon::Information);
    return;
  }
  if (!boundText.isEmpty()) {
    plan.Bounded = true;
    plan.Bound = static_cast<int32_t>(std::clamp(std::nearbyint(EvaluateNumber(boundText)), -2147483648.0, 2147483647.0));
  }
  if (!plan.Counter.isEmpty()) {
    double start = 0;
    if (!startText.isEmpty()) {
      start = EvaluateNumber(startText);
    } else {
      bool missing = false;
      const QString current = GetVariableValue(plan.Counter, missing, QString());
      start = IsNumeric(current) ? NumericValue(current) : 0.0;
    }
    SetVariableNumber(plan.Counter, FormatNumber(start), start);
    PlainVariableKey(plan.Counter, plan.CounterKey);
  }

  // Each loop is a level of nesting; one the stack cannot hold is refused.
  if (RefuseDeepNesting()) {
    context.Flow = {Flow::Unwind, 0};
    return;
  }
  context.Flow = body.isEmpty() ? RunBlockBody(plan, s.CurrentLine) : RunOneLineBody(plan, body);
}

namespace {
// What ⟦…から抜ける⟧ and ⟦値で抜ける⟧ work out once: what they leave and the value they return.
struct LeavePlan final : RecordPlan {
  Flow Leaves = Flow::LeaveProcedure;
  ParsedValue Value;  // null: no value
};
}  // namespace

void CmdLeave(StatementRecord& record, ExecContext& context) {
  std::shared_ptr<RecordPlan> held = record.Plan;  // evaluating may run this very record again
  auto* plan = PlanAs<LeavePlan>(held);
  if (!plan) {
    const QStringList extra = BoundExtras(record, {u"から", u"で"});
    auto made = std::make_shared<LeavePlan>();
    const QString what = extra[0].isEmpty() ? record.Operand : extra[0];
    if (what == u"もし") made->Leaves = Flow::LeaveIf;
    else if (what == u"繰り返し") made->Leaves = Flow::LeaveLoop;
    if (!extra[1].isEmpty()) made->Value = ParseValue(extra[1]);
    plan = made.get();
    held = made;
    record.Plan = std::move(made);
  }
  if (plan->Value) SetReturnValue(EvaluateParsed(*plan->Value));
  context.Flow.Kind = plan->Leaves;
}

namespace {
const CommandBinding kCommands[] = {
    {u"抜ける", CmdLeave},
    {u"繰り返", CmdLoop},
};
}  // namespace

void BindLoopCommands() {
  BindCommands(kCommands);
}

}  // namespace vesko
