// Procedure calls: parameter binding, locals saved and restored, return values, the write-back of
// "!" procedures, and a guard against calls that nest without end.
#include "engine/procedures.h"

#include <QHash>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/commands.h"
#include "engine/dispatch.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/evaluate.h"
#include "engine/particles.h"
#include "engine/statement_runner.h"
#include "engine/variables.h"
#include "library/text_routines.h"
#include "platform/stack_limit.h"

namespace vesko {
namespace {

// One running procedure: the locals it created itself when it had no parameters.
struct CallFrame {
  std::unique_ptr<KeyedCollection> OwnLocals;
};
std::vector<CallFrame*> g_frames;

// A script that recurses without end is stopped before the machine stack runs out: at a fixed
// depth no real script meets, or earlier when the stack is three quarters used.
constexpr int kMaxDepth = 5000;
const char* g_stackBase = nullptr;
size_t g_stackBudget = 0;
// Set while a runaway recursion unwinds: every level returns at once, the run goes on after.
bool g_unwinding = false;

}  // namespace

bool StackNearlyFull() {
  if (!g_stackBase) return false;
  const char probe = 0;
  const auto used = static_cast<size_t>(std::abs(g_stackBase - &probe));
  return used > g_stackBudget;
}

bool RefuseDeepNesting() {
  if (!StackNearlyFull()) return false;
  ShowErrorText(QStringLiteral("処理の入れ子が深すぎます。\\nプログラムが終わりなく自分自身を実行していないか確認してください。"), 0,
                Icon::Error);
  return true;
}

namespace {

int g_lastPercent = 0;

struct Parameter {
  QString Name;
  QString Particle;  // particle parameters only
};

// The parameter list: particle parameters ⟦［名前］助詞⟧ unless one item is positional, in which
// case every item binds by position and the text after "］" is the name.
std::vector<Parameter> ParseParameters(const QString& list, bool& byParticle) {
  std::vector<Parameter> parameters;
  byParticle = true;
  const QStringList items = list.split(u',');
  for (const QString& raw : items) {
    const QString item = TrimBlanks(raw);
    const qsizetype close = item.indexOf(u'］');
    if (close < 0) {
      byParticle = false;
      parameters.push_back({item, QString()});
    } else {
      const qsizetype open = item.indexOf(u'［');
      parameters.push_back({item.mid(open + 1, close - open - 1), item.mid(close + 1)});
    }
  }
  if (!byParticle)
    for (size_t i = 0; i < parameters.size(); ++i) {
      const QString item = TrimBlanks(items[static_cast<qsizetype>(i)]);
      const qsizetype close = item.indexOf(u'］');
      if (close >= 0) parameters[i].Name = item.mid(close + 1);
    }
  return parameters;
}

struct ParameterList {
  bool ByParticle = false;
  std::vector<Parameter> Items;
};

// Parameter lists by their text, parsed once per run of the program.
std::shared_ptr<const ParameterList> ParametersOf(const QString& list) {
  static QHash<QString, std::shared_ptr<ParameterList>> cache;
  auto it = cache.constFind(list);
  if (it == cache.constEnd()) {
    if (cache.size() > 10000) cache.clear();
    auto parsed = std::make_shared<ParameterList>();
    parsed->Items = ParseParameters(list, parsed->ByParticle);
    it = cache.insert(list, parsed);
  }
  return *it;
}

// "、" and "，" read as "," in the argument text, also inside the arguments.
QStringList CutPositional(const QString& text) {
  QString plain = text;
  NormalizeCommas(plain);
  QStringList pieces;
  int start = 1;
  for (;;) {
    const int p = NextSeparator(plain, start - 1, false);
    pieces << TrimBlanks(p == 0 ? plain.mid(start - 1) : plain.mid(start - 1, p - start));
    if (p == 0) break;
    start = p + 1;
  }
  return pieces;
}

void Refuse(const QString& name, bool statementCall) {
  const QString text = statementCall
      ? QStringLiteral("オリジナル命令「%1」は、必要な情報(引数)が定義されていません。\\nオリジナル命令に情報を指定したい場合は、手順名の後に（ ）を使って必要な情報を指定してください。")
      : QStringLiteral("オリジナル関数「%1」は、必要な情報(引数)が定義されていません。\\nオリジナル関数に情報を指定したい場合は、手順名の後に（ ）を使って必要な情報を指定してください。");
  ShowErrorText(text, 0, Icon::Warning, name);
}

bool CallUserFunction(const QString& name, const QString& arguments, QString& value) {
  if (CallProcedure(name, arguments, false, nullptr) == 0) return false;
  value = State().ResponseValue;
  return true;
}

void CallErrorProcedure(const QString& name) {
  StatementRecord empty;
  CallProcedure(name, QString(), true, &empty);
}

}  // namespace

int ProcedureDepth() { return static_cast<int>(g_frames.size()); }

KeyedCollection& EnsureLocalVariables() {
  if (KeyedCollection* locals = LocalVariables()) return *locals;
  KeyedCollection* created = &TopLevelLocals();
  if (!g_frames.empty()) {
    g_frames.back()->OwnLocals = std::make_unique<KeyedCollection>();
    created = g_frames.back()->OwnLocals.get();
  }
  SetLocalVariables(created);
  return *created;
}

int CallProcedure(const QString& name, const QString& textIn, bool statementCall, StatementRecord* record) {
  const xxCmdData* entry = ProcedureRegistry().Find(name);
  if (!entry) return 0;
  EngineState& s = State();
  if (g_unwinding) return -1;
  if (ProcedureDepth() >= kMaxDepth || StackNearlyFull()) {
    ShowErrorText(QStringLiteral("手順「%1」の呼び出しが深すぎます。\\n手順が終わりなく自分自身を呼び出していないか確認してください。"),
                  0, Icon::Error, name);
    g_unwinding = ProcedureDepth() > 0;
    return -1;
  }

  auto locals = std::make_unique<KeyedCollection>();
  bool hasLocals = true;
  std::vector<std::pair<QString, QString>> byReference;  // parameter name, caller's variable name
  const QString& list = entry->Value;
  if (!list.isEmpty()) {
    const std::shared_ptr<const ParameterList> signature = ParametersOf(list);
    const bool byParticle = signature->ByParticle;
    const std::vector<Parameter>& parameters = signature->Items;
    QStringList arguments;
    if (!byParticle) {
      const QString text = statementCall && record ? record->Operand : textIn;
      if (!text.isEmpty()) arguments = CutPositional(text);
    } else {
      QStringList particles;
      for (const Parameter& p : parameters) particles << p.Particle;
      if (statementCall) {
        if (record) {
          QStringList bound = particles;
          SplitAtParticles(*record, bound);
          arguments = bound;
        }
      } else {
        xxCmdData probe;
        probe.Joshi = particles;
        probe.Flags = static_cast<int16_t>(particles.size());
        arguments = BindFunctionArgs(textIn, probe);
      }
    }
    for (qsizetype i = 0; i < arguments.size() && i < static_cast<qsizetype>(parameters.size()); ++i) {
      const QString& argument = arguments[i];
      bool missing = false;
      QString value = argument.isEmpty() ? QString() : GetVariableValue(argument, missing, QString());
      if (argument.isEmpty() || missing) value = EvaluateValue(argument);
      else byReference.emplace_back(parameters[static_cast<size_t>(i)].Name, argument);
      const QString& parameter = parameters[static_cast<size_t>(i)].Name;
      auto local = std::make_unique<xxCmdData>();
      local->Name = parameter;
      local->Value = value;
      locals->Add(parameter, std::move(local));
    }
  } else {
    const bool hasArguments = statementCall ? (record && record->Marked.contains(s.Mark)) : !textIn.isEmpty();
    if (hasArguments) {
      Refuse(name, statementCall);
      return -1;
    }
    hasLocals = false;
  }

  KeyedCollection* callerLocals = LocalVariables();
  CallFrame frame;
  g_frames.push_back(&frame);
  SetLocalVariables(hasLocals ? locals.get() : nullptr);
  s.ResponseValue.clear();
  RunProcedureBody(*entry);

  // The "!" procedures hand their parameters' final values back to the variables passed in.
  std::vector<std::pair<QString, QString>> results;
  if (entry->Name.startsWith(u'!'))
    for (const auto& [parameter, variable] : byReference)
      if (const xxCmdData* local = locals->Find(parameter)) results.emplace_back(variable, local->Value);
  g_frames.pop_back();
  SetLocalVariables(callerLocals);
  if (g_frames.empty()) g_unwinding = false;
  for (const auto& [variable, value] : results) SetVariable(variable, value);
  return -1;
}

void RunProcedureBody(const xxCmdData& entry) {
  EngineState& s = State();
  const int32_t line = s.CurrentLine, program = s.CurrentProgram;
  const int16_t mode = s.ErrorInfo.Mode;
  s.CallerLine = s.CurrentLine;
  s.CurrentProgram = entry.Num;
  auto step = [](const ProgramRecord&, const StatementRecord& record, int32_t) {
    return record.Kind == StatementKind::ProcedureEnd || g_unwinding ? LineStep::End : LineStep::Run;
  };
  auto anywhere = [](int32_t) { return true; };
  for (int32_t position = entry.FuncPnt;; ++position) {
    const Completion done = RunLines(position, step, anywhere);
    // Leaving a loop or a もし outside any has nothing to leave; everything else ends the body.
    if (done.Kind != Flow::LeaveLoop && done.Kind != Flow::LeaveIf) break;
  }
  if (!s.StopRequested) {
    s.CurrentLine = line;
    s.CurrentProgram = program;
  }
  s.ErrorInfo.Mode = mode;
}

bool RunProcedureIfExists(const QString& name) {
  const xxCmdData* entry = ProcedureRegistry().Find(name);
  if (!entry) return false;
  CallFrame frame;
  g_frames.push_back(&frame);
  RunProcedureBody(*entry);
  g_frames.pop_back();
  if (g_frames.empty()) g_unwinding = false;
  return true;
}

bool RunEventProcedure(const QString& name) {
  if (!ProcedureRegistry().Find(name)) return false;
  EngineState& s = State();
  if (RefuseDeepNesting()) return true;
  // The statement the event interrupted carries on afterwards as if nothing had run.
  const int32_t line = s.CurrentLine, program = s.CurrentProgram, callerLine = s.CallerLine;
  const StatementRecord* statement = s.CurrentStatement;
  const Completion pending = s.Context.Flow;
  s.Context.Flow = {};
  bool ran = true;
  try {
    ran = RunProcedureIfExists(name);
  } catch (...) {
    ReportEscapedFailure();
  }
  s.Context.Flow = pending;
  s.CurrentStatement = statement;
  s.CallerLine = callerLine;
  if (!s.StopRequested) {
    s.CurrentLine = line;
    s.CurrentProgram = program;
  }
  ClearPendingFailure();
  return ran;
}

void NotifyProgress(double current, double total) {
  EngineState& s = State();
  if (!s.ProgressOn) return;
  const double ratio = total != 0 ? current / total * 100 : 0;
  const int percent = std::isfinite(ratio) && std::fabs(ratio) < 2147483647.0 ? static_cast<int>(ratio) : 0;
  if (percent == g_lastPercent) return;
  g_lastPercent = percent;
  const QString text = QString::number(percent) + u',' + QString::number(current, 'g', 15) + u',' +
                       QString::number(total, 'g', 15);
  CallProcedure(s.ProgressProcedure, text, false, nullptr);
}

void SetProgressProcedure(StatementRecord& record, ExecContext&) {
  EngineState& s = State();
  s.ProgressProcedure = record.Operand;
  s.ProgressOn = !record.Operand.isEmpty();
}

void InstallProcedureHooks() {
  EvalHooks().CallUserFunction = &CallUserFunction;
  SetErrorProcedureCaller(&CallErrorProcedure);
  if (!g_stackBase) {
    // Called once from the start of the program, near the bottom of the main thread's stack.
    const char here = 0;
    g_stackBase = &here;
    g_stackBudget = MainThreadStackSize() / 4 * 3;
  }
}

}  // namespace vesko
