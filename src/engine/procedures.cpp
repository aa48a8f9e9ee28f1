// Procedure calls: parameter binding, locals saved and restored, return values, the write-back of
// "!" procedures, and a guard against calls that nest without end.
#include "engine/procedures.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "base/text_routines.h"
#include "engine/dispatch.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/evaluate.h"
#include "engine/particles.h"
#include "engine/record_plan.h"
#include "engine/registry.h"
#include "engine/statement_runner.h"
#include "engine/variables.h"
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
  ReportDeepNesting();
  return true;
}

void ReportDeepNesting() {
  ShowErrorText(QStringLiteral("処理の入れ子が深すぎます。\\nプログラムが終わりなく自分自身を実行していないか確認してください。"), Message::None,
                Icon::Error);
  // Procedures that led here return at once too: their remaining statements would only meet
  // the same full stack.
  g_unwinding = !g_frames.empty();
}

namespace {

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

}  // namespace

struct ParameterList {
  bool ByParticle = false;
  std::vector<Parameter> Items;
  std::vector<QString> FoldedNames;  // the local variable key of each item
  QStringList Particles;             // particle parameters: the particle of each item
};

namespace {

QHash<QString, std::shared_ptr<const ParameterList>>& ParameterCache() {
  static QHash<QString, std::shared_ptr<const ParameterList>> cache;
  return cache;
}

// Parameter lists by their text, parsed once per run of the program.
std::shared_ptr<const ParameterList> ParametersOf(const QString& list) {
  auto& cache = ParameterCache();
  auto it = cache.constFind(list);
  if (it == cache.constEnd()) {
    if (cache.size() > 10000) cache.clear();
    auto parsed = std::make_shared<ParameterList>();
    parsed->Items = ParseParameters(list, parsed->ByParticle);
    for (const Parameter& p : parsed->Items) {
      parsed->FoldedNames.push_back(FoldKey(p.Name));
      parsed->Particles << p.Particle;
    }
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


// One argument as bound to its parameter: the text, the key it has as a variable name (a
// variable passed whole is handed over by reference) and its parsed form.
struct CallArgument {
  QString Text;
  QString Folded;
  ParsedValue Form;
  mutable VariableLookup Variable;  // what Folded names in the caller
};

std::vector<CallArgument> PrepareArguments(const QStringList& texts) {
  std::vector<CallArgument> arguments;
  arguments.reserve(static_cast<size_t>(texts.size()));
  for (const QString& text : texts)
    arguments.push_back({text, text.isEmpty() ? QString() : FoldKey(text), ParseValue(text), {}});
  return arguments;
}

// The argument texts of a value call, bound by position or by particle.
QStringList BindValueArguments(const ParameterList& signature, const QString& text) {
  if (!signature.ByParticle) return text.isEmpty() ? QStringList() : CutPositional(text);
  xxCmdData probe;
  probe.Joshi = signature.Particles;
  probe.Flags = static_cast<int16_t>(signature.Particles.size());
  return BindFunctionArgs(text, probe);
}

void Refuse(const QString& name, bool statementCall);
bool RefuseTooDeep(const QString& name);
int Invoke(const xxCmdData& entry, const QString& name, const std::shared_ptr<const ParameterList>& signature,
           const std::vector<CallArgument>& arguments);

}  // namespace

// A value call of a user procedure as its site keeps it: the procedure it reached under the
// registry's present stamp, and the arguments bound to its parameters.
struct ProcedureCallSite {
  uint64_t Generation = 0;
  const xxCmdData* Entry = nullptr;  // null: no procedure has the name
  std::shared_ptr<const ParameterList> Signature;
  std::vector<CallArgument> Arguments;
  bool Refused = false;  // arguments given to a procedure without parameters
};

namespace {

std::shared_ptr<const ProcedureCallSite> ResolveCallSite(const QString& name, const QString& text) {
  auto site = std::make_shared<ProcedureCallSite>();
  site->Generation = ProcedureRegistry().Generation();
  site->Entry = ProcedureRegistry().Find(name);
  if (!site->Entry) return site;
  if (site->Entry->Value.isEmpty()) {
    site->Refused = !text.isEmpty();
    return site;
  }
  site->Signature = ParametersOf(site->Entry->Value);
  site->Arguments = PrepareArguments(BindValueArguments(*site->Signature, text));
  return site;
}

// The response value with its number, when the return that set it computed one and nothing
// has replaced it since.
Evaluated ResponseEvaluated() {
  const EngineState& s = State();
  Evaluated e{s.ResponseValue, 0, false};
  if (!s.ResponseNumberText.isNull() && s.ResponseValue.constData() == s.ResponseNumberText.constData() &&
      s.ResponseValue.size() == s.ResponseNumberText.size()) {
    e.Number = s.ResponseNumber;
    e.NumberKnown = true;
  }
  return e;
}

bool CallUserFunctionAt(std::shared_ptr<const ProcedureCallSite>& site, const QString& name, const QString& text,
                        Evaluated& value) {
  if (!site || site->Generation != ProcedureRegistry().Generation()) site = ResolveCallSite(name, text);
  const std::shared_ptr<const ProcedureCallSite> held = site;  // the call may replace the site
  if (!held->Entry) return false;
  if (!g_unwinding && !RefuseTooDeep(name)) {
    if (held->Refused) Refuse(name, false);
    else Invoke(*held->Entry, name, held->Signature, held->Arguments);
  }
  value = ResponseEvaluated();
  return true;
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
  if (g_unwinding || RefuseTooDeep(name)) return -1;
  const QString& list = entry->Value;
  if (list.isEmpty()) {
    const bool hasArguments = statementCall ? (record && record->Marked.contains(State().Mark)) : !textIn.isEmpty();
    if (hasArguments) {
      Refuse(name, statementCall);
      return -1;
    }
    return Invoke(*entry, name, nullptr, {});
  }
  const std::shared_ptr<const ParameterList> signature = ParametersOf(list);
  QStringList arguments;
  if (!statementCall) {
    arguments = BindValueArguments(*signature, textIn);
  } else if (!signature->ByParticle) {
    const QString text = record ? record->Operand : textIn;
    if (!text.isEmpty()) arguments = CutPositional(text);
  } else if (record) {
    QStringList bound = signature->Particles;
    SplitAtParticles(*record, bound);
    arguments = bound;
  }
  return Invoke(*entry, name, signature, PrepareArguments(arguments));
}

namespace {

void Refuse(const QString& name, bool statementCall) {
  const QString text = statementCall
      ? QStringLiteral("オリジナル命令「%1」は、必要な情報(引数)が定義されていません。\\nオリジナル命令に情報を指定したい場合は、手順名の後に（ ）を使って必要な情報を指定してください。")
      : QStringLiteral("オリジナル関数「%1」は、必要な情報(引数)が定義されていません。\\nオリジナル関数に情報を指定したい場合は、手順名の後に（ ）を使って必要な情報を指定してください。");
  ShowErrorText(text, Message::None, Icon::Warning, name);
}

// Locals collections of finished calls, kept for the next calls so that a call does not allocate
// the collection and its arrays again. A collection keeps the parameters it bound, keys and shape
// in place, and the next call of the same parameter list only assigns their values; anything else
// is emptied. Both change the collection's stamp, so nothing found in it before is trusted after.
class SpareLocals {
 public:
  // Locals for a call binding the first `count` parameters of `signature`; `bound` says they
  // are in place already.
  std::unique_ptr<KeyedCollection> Take(const std::shared_ptr<const ParameterList>& signature, size_t count,
                                        bool& bound) {
    bound = false;
    if (Pool().empty()) return std::make_unique<KeyedCollection>();
    Kept kept = std::move(Pool().back());
    Pool().pop_back();
    bound = kept.Signature == signature && kept.Count == count;
    if (!bound && kept.Signature) kept.Locals->Clear();
    return std::move(kept.Locals);
  }
  // `boundShape` is the shape the locals had once the parameters were bound: the body may have
  // emptied them and added other names since, which then are not kept as parameters.
  void Give(std::unique_ptr<KeyedCollection> locals, const std::shared_ptr<const ParameterList>& signature,
            size_t count, uint64_t boundShape) {
    if (!locals || Pool().size() >= kKept) return;
    if (locals->TruncateTo(count) && locals->Shape() == boundShape) {
      Pool().push_back({std::move(locals), signature, count});
      return;
    }
    locals->Clear();
    Pool().push_back({std::move(locals), nullptr, 0});
  }

 private:
  struct Kept {
    std::unique_ptr<KeyedCollection> Locals;
    std::shared_ptr<const ParameterList> Signature;  // null: emptied
    size_t Count = 0;                                // parameters in place
  };
  static constexpr size_t kKept = 64;
  static std::vector<Kept>& Pool() {
    static std::vector<Kept> pool;
    return pool;
  }
};

// A call that would nest too deep is reported and refused; a runaway recursion then unwinds.
bool RefuseTooDeep(const QString& name) {
  if (ProcedureDepth() < kMaxDepth && !StackNearlyFull()) return false;
  ShowErrorText(QStringLiteral("手順「%1」の呼び出しが深すぎます。\\n手順が終わりなく自分自身を呼び出していないか確認してください。"),
                Message::None, Icon::Error, name);
  g_unwinding = ProcedureDepth() > 0;
  return true;
}

// Gives a parameter its argument's value: a variable passed whole is copied and remembered for
// the write-back, anything else is evaluated in the caller's locals.
void BindArgument(xxCmdData& local, const CallArgument& argument, const QString& parameter,
                  std::vector<std::pair<QString, QString>>& byReference) {
  if (local.Index) local.Index.reset();
  if (const xxCmdData* source =
          argument.Text.isEmpty() ? nullptr : FindVariableCached(argument.Folded, argument.Variable)) {
    local.Value = source->Value;
    local.Number = source->Number;
    local.NumberState = source->NumberState;
    byReference.emplace_back(parameter, argument.Text);
    return;
  }
  StoreParsed(local, *argument.Form);
}

// Binds the arguments to the call's locals (none without a parameter list), runs the body and
// hands the final values of a "!" procedure's parameters back to the variables passed in.
int Invoke(const xxCmdData& entry, const QString& /*name*/, const std::shared_ptr<const ParameterList>& signature,
           const std::vector<CallArgument>& arguments) {
  EngineState& s = State();
  SpareLocals spare;
  std::unique_ptr<KeyedCollection> locals;
  std::vector<std::pair<QString, QString>> byReference;  // parameter name, caller's variable name
  size_t count = 0;
  uint64_t boundShape = 0;
  if (signature) {
    count = std::min(arguments.size(), signature->Items.size());
    bool bound = false;
    locals = spare.Take(signature, count, bound);
    for (size_t i = 0; i < count; ++i) {
      const QString& parameter = signature->Items[i].Name;
      if (bound) {
        BindArgument(*locals->At(i), arguments[i], parameter, byReference);
        continue;
      }
      std::unique_ptr<xxCmdData> local = locals->TakeEntry();
      local->Name = parameter;
      BindArgument(*local, arguments[i], parameter, byReference);
      locals->AddFolded(signature->FoldedNames[i], std::move(local));
    }
    boundShape = locals->Shape();
  }

  KeyedCollection* callerLocals = LocalVariables();
  CallFrame frame;
  g_frames.push_back(&frame);
  SetLocalVariables(locals.get());
  s.ResponseValue.clear();
  RunProcedureBody(entry);

  // The "!" procedures hand their parameters' final values back to the variables passed in.
  std::vector<std::pair<QString, QString>> results;
  if (entry.Name.startsWith(u'!'))
    for (const auto& [parameter, variable] : byReference)
      if (xxCmdData* local = locals->Find(parameter)) results.emplace_back(variable, VariableText(*local));
  g_frames.pop_back();
  SetLocalVariables(callerLocals);
  if (g_frames.empty()) g_unwinding = false;
  spare.Give(std::move(locals), signature, count, boundShape);
  for (const auto& [variable, value] : results) SetVariable(variable, value);
  return -1;
}

}  // namespace

namespace {

// A statement that calls a procedure keeps its call site in its record.
struct StatementCallPlan final : RecordPlan {
  std::shared_ptr<const ProcedureCallSite> Site;
};

// As CallProcedure binds a statement call: by position from the を argument, or by particle
// from the record (which marks its particles on the way).
std::shared_ptr<const ProcedureCallSite> ResolveStatementSite(const QString& name, StatementRecord& record) {
  auto site = std::make_shared<ProcedureCallSite>();
  site->Generation = ProcedureRegistry().Generation();
  site->Entry = ProcedureRegistry().Find(name);
  if (!site->Entry) return site;
  if (site->Entry->Value.isEmpty()) {
    site->Refused = record.Marked.contains(State().Mark);
    return site;
  }
  site->Signature = ParametersOf(site->Entry->Value);
  QStringList arguments;
  if (!site->Signature->ByParticle) {
    if (!record.Operand.isEmpty()) arguments = CutPositional(record.Operand);
  } else {
    arguments = site->Signature->Particles;
    SplitAtParticles(record, arguments);
  }
  site->Arguments = PrepareArguments(arguments);
  return site;
}

}  // namespace

int CallStatementProcedure(StatementRecord& record, const QString& name) {
  std::shared_ptr<const ProcedureCallSite> site;
  if (auto* plan = PlanAs<StatementCallPlan>(record.Plan)) site = plan->Site;
  if (!site || site->Generation != ProcedureRegistry().Generation()) {
    site = ResolveStatementSite(name, record);
    auto plan = std::make_shared<StatementCallPlan>();
    plan->Site = site;
    record.Plan = std::move(plan);
  }
  if (!site->Entry) return 0;
  if (g_unwinding || RefuseTooDeep(name)) return -1;
  if (site->Refused) {
    Refuse(name, true);
    return -1;
  }
  return Invoke(*site->Entry, name, site->Signature, site->Arguments);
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
  return ran;
}

void SetReturnValue(const Evaluated& value) {
  EngineState& s = State();
  s.ResponseValue = value.Text;
  if (value.NumberKnown && !value.Text.isNull()) {
    s.ResponseNumber = value.Number;
    s.ResponseNumberText = value.Text;  // shares the storage: the mark that the number holds
  } else {
    s.ResponseNumberText = QString();
  }
}

void NotifyProgress(double current, double total) {
  EngineState& s = State();
  if (!s.ProgressOn) return;
  const double ratio = total != 0 ? current / total * 100 : 0;
  const int percent = std::isfinite(ratio) && std::fabs(ratio) < 2147483647.0 ? static_cast<int>(ratio) : 0;
  if (percent == State().LastPercent) return;
  State().LastPercent = percent;
  const QString text = QString::number(percent) + u',' + QString::number(current, 'g', 15) + u',' +
                       QString::number(total, 'g', 15);
  CallProcedure(s.ProgressProcedure, text, false, nullptr);
}

void SetProgressProcedure(StatementRecord& record, ExecContext&) {
  EngineState& s = State();
  s.ProgressProcedure = record.Operand;
  s.ProgressOn = !record.Operand.isEmpty();
}

void ClearParameterCache() { ParameterCache().clear(); }

void InstallProcedureHooks() {
  EvalHooks().CallUserFunction = &CallUserFunction;
  EvalHooks().CallUserFunctionAt = &CallUserFunctionAt;
  SetErrorProcedureCaller(&CallErrorProcedure);
  if (!g_stackBase) {
    // Called once from the start of the program, near the bottom of the main thread's stack.
    const char here = 0;
    g_stackBase = &here;
    g_stackBudget = MainThreadStackSize() / 4 * 3;
  }
}

namespace {
const CommandBinding kChangeTargets[] = {
    {u"処理状況", SetProgressProcedure},
};
}  // namespace

void BindProcedures() {
  BindChangeTargets(kChangeTargets);
}

}  // namespace vesko
