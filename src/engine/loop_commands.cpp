// Loops (繰り返す with a count, a bound, a counter or forever; a one-line body in 「」 or a body
// of lines up to 繰り返し終わり) and leaving a block, loop or procedure (抜ける).
#include <QCoreApplication>
#include <chrono>
#include <cmath>

#include "engine/commands.h"
#include "engine/dispatch.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/evaluate.h"
#include "engine/particles.h"
#include "engine/program_text.h"
#include "engine/variables.h"
#include "library/number_text.h"
#include "library/text_routines.h"

namespace vesko {
namespace {

const QString kLoopWord = QStringLiteral("繰り返");
const QString kEndWord = QStringLiteral("終わり");

// Whether a line opens or ends a loop, worked out once per record.
LoopRole RoleOf(const StatementRecord& record) {
  if (record.Loop == LoopRole::Unknown)
    record.Loop = !record.Text.contains(kLoopWord)   ? LoopRole::None
                  : record.Text.contains(kEndWord) ? LoopRole::End
                                                   : LoopRole::Start;
  return record.Loop;
}

// Forever and bounded loops let windows and stop requests through between passes. Asking the
// event loop costs far more than a pass of a small body, so it is asked at most every 10 ms.
void LetEventsThrough() {
  using Clock = std::chrono::steady_clock;
  static Clock::time_point last;
  static unsigned passes = 0;
  if (++passes % 64 != 0) return;  // even reading the clock shows in a tight loop
  const Clock::time_point now = Clock::now();
  if (now - last < std::chrono::milliseconds(10)) return;
  last = now;
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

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

bool LeaveRequested() {
  const EngineState& s = State();
  return s.StopRequested || s.ExitProcedure || s.ExitLoop;
}

void RunOneLineBody(const LoopPlan& plan, const QString& body) {
  const qsizetype open = body.indexOf(u'「'), close = body.lastIndexOf(u'」');
  if (open < 0 || close <= open) {
    ShowError(22, Icon::Information);
    return;
  }
  const QString inside = body.mid(open + 1, close - open - 1);
  std::vector<StatementRecord> sentences;
  int start = 1;
  for (;;) {
    const int end = FindNextOutsideOf(inside, QStringLiteral("。"), start - 1, kOpenAll, kCloseAll);
    const QString sentence = end == 0 ? inside.mid(start - 1) : inside.mid(start - 1, end - start);
    if (end != 0 && sentence.contains(QStringLiteral("なら"))) return;
    sentences.push_back(ParseStatement(sentence));
    if (end == 0) break;
    start = end + 1;
  }
  EngineState& s = State();
  auto pass = [&] {
    for (StatementRecord& r : sentences) {
      ExecuteStatement(r);
      if (s.CurrentStatement == &r) s.CurrentStatement = nullptr;
      // The sentences run as one sentence list: only a stop or leaving the procedure cuts it;
      // leaving the loop takes effect after the pass.
      if (s.StopRequested || s.ExitProcedure) break;
    }
  };
  if (plan.Forever || plan.Bounded) {
    for (;;) {
      pass();
      LetEventsThrough();
      if (LeaveRequested() || StepCounter(plan)) break;
    }
  } else {
    for (int32_t i = 0; i < plan.Count; ++i) {
      pass();
      if (LeaveRequested()) break;
      StepCounter(plan);
    }
  }
}

// The end line of the loop whose body starts at `first`, counting nested loops.
size_t FindLoopEnd(size_t first) {
  const std::vector<StatementRecord>& lines = CurrentStatements();
  int nesting = 0;
  for (size_t n = first; n < lines.size(); ++n) {
    const LoopRole role = RoleOf(lines[n]);
    if (role == LoopRole::End) {
      if (nesting == 0) return n;
      --nesting;
    } else if (role == LoopRole::Start) {
      ++nesting;
    }
  }
  return lines.empty() ? 0 : lines.size() - 1;
}

// One pass over a block body; returns the line it ended at. `open` is set when the pass ran into
// a procedure end or the end of the program instead of the loop's end line.
size_t RunPass(size_t first, bool& open) {
  EngineState& s = State();
  int nesting = 0;
  size_t n = first;
  for (;;) {
    const std::vector<StatementRecord>& lines = CurrentStatements();
    if (n >= lines.size()) {
      open = true;
      return lines.empty() ? 0 : lines.size() - 1;
    }
    s.CurrentLine = static_cast<int32_t>(n);
    const LoopRole role = RoleOf(lines[n]);
    if (s.ExitProcedure || s.ExitLoop) {
      // Skipping the rest of the pass: nested loops are counted so the pass ends at our own end.
      if (role == LoopRole::End) {
        if (nesting == 0) return n;
        --nesting;
      } else if (role == LoopRole::Start) {
        ++nesting;
      }
    } else {
      if (role == LoopRole::End) return n;
      ExecuteStatement(CurrentStatements()[n]);
      if (s.JumpPending) {
        s.JumpPending = false;
        n = static_cast<size_t>(std::max(0, s.CurrentLine));
      }
    }
    if (s.StopRequested) return n;
    const std::vector<StatementRecord>& now = CurrentStatements();
    if (n + 1 < now.size() && now[n + 1].Kind == StatementKind::ProcedureEnd) {
      open = true;
      return n;
    }
    ++n;
  }
}

void RunBlockBody(const LoopPlan& plan) {
  EngineState& s = State();
  const size_t first = static_cast<size_t>(s.CurrentLine) + 1;
  size_t end = 0;
  if (!plan.Forever && !plan.Bounded && plan.Count <= 0) {
    end = FindLoopEnd(first);
  } else {
    bool open = false;
    for (int32_t i = 0;; ++i) {
      if (!plan.Forever && !plan.Bounded && i >= plan.Count) break;
      end = RunPass(first, open);
      if (LeaveRequested() || open) break;
      if (plan.Forever || plan.Bounded) {
        LetEventsThrough();
        if (StepCounter(plan)) break;
      } else {
        StepCounter(plan);
      }
    }
  }
  if (s.StopRequested) return;
  s.CurrentLine = static_cast<int32_t>(end);
  s.JumpPending = true;
}

}  // namespace

void CmdLoop(StatementRecord& record, ExecContext&) {
  EngineState& s = State();
  s.ExitProcedure = false;
  s.ExitLoop = false;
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
      ShowErrorText(QStringLiteral("「もし」または「繰り返せ」の文法が正しくありません。"), 91, Icon::Information);
    else
      ShowError(35, Icon::Information);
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

  if (!body.isEmpty()) RunOneLineBody(plan, body);
  else RunBlockBody(plan);
  s.ExitLoop = false;
}

void CmdLeave(StatementRecord& record, ExecContext&) {
  EngineState& s = State();
  const QStringList& extra = BoundExtras(record, {u"から", u"で"});
  const QString what = extra[0].isEmpty() ? record.Operand : extra[0];
  const QString value = extra[1];  // a copy: evaluating may run this very record again
  if (!value.isEmpty()) s.ResponseValue = EvaluateValue(value);
  if (what == u"もし") s.ExitIf = true;
  else if (what == u"繰り返し") s.ExitLoop = true;
  else s.ExitProcedure = true;
}

}  // namespace vesko
