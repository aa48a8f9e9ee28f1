// Statement dispatch.
#include "engine/dispatch.h"

#include "engine/commands.h"
#include "engine/control_flow.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/evaluate.h"
#include "engine/particles.h"
#include "engine/procedures.h"
#include "engine/program_text.h"
#include "engine/registry.h"
#include "engine/variables.h"
#include "engine/vesk.h"
#include "library/text_routines.h"

namespace vesko {
namespace {

const QString kHostName = QStringLiteral("呼び出し元");

// Position (1-based) of "の" in `text` outside 「」 and （）, searching from its second character.
int FindObjectSeparator(const QString& text) {
  return FindNextOutsideOf(text, QStringLiteral("の"), 1, QStringLiteral("「（"), QStringLiteral("」）"));
}

// Resolves a command record on its first execution; returns false when the statement was
// completed on the way (by the host, or as a user procedure call).
bool ResolveCommand(StatementRecord& record) {
  EngineState& s = State();
  // Object prefix: a plug-in object or the host may take the statement.
  QString objectName;
  int separator = FindObjectSeparator(record.Verb);
  const bool inVerb = separator > 0;
  if (inVerb) {
    objectName = record.Verb.left(separator - 1);
  } else {
    separator = FindObjectSeparator(record.Text);
    objectName = separator > 0 ? record.Text.left(separator - 1) : record.Operand;
  }
  if (!objectName.isEmpty() && objectName == kHostName) {
    QString argument = record.Operand;
    if (inVerb) record.Verb = record.Verb.mid(separator);
    else if (separator > 0) argument = record.Operand.mid(separator);
    if (!s.Engine || s.Engine->RaiseHostCommand(record.Verb, argument)) return false;
  }

  const xxCmdData* entry = CommandRegistry().Find(record.Verb);
  if (!entry) {
    s.ResponseValue.clear();
    if (CallProcedure(record.Text, QString(), true, &record) != 0) {
      record.Kind = StatementKind::WholeLineCall;
      return false;
    }
    if (CallProcedure(record.Verb, record.Text, true, &record) != 0) {
      record.Kind = StatementKind::VerbCall;
      return false;
    }
    for (const auto& candidate : CommandRegistry().Items()) {
      if (!candidate->Name.isEmpty() && record.Verb.contains(candidate->Name)) {
        entry = candidate.get();
        break;
      }
    }
  }
  if (entry) {
    record.Handler = entry->Handler;
    record.BoundName = entry->Name;
    BindParticles(record, entry->Joshi);
  }
  return true;
}

void ExecuteCommand(StatementRecord& record, ExecContext& context) {
  EngineState& s = State();
  s.CurrentStatement = &record;
  if (!record.Handler && !ResolveCommand(record)) return;
  if (record.Handler) {
    record.Handler(record, context);
    return;
  }
  if (record.Verb == u"\r") return;
  ShowError(1, Icon::Information, record.Verb.isEmpty() ? record.Text : record.Verb);
}

// Sentences run left to right. The list is cut at its last "。": the head (itself a list when it
// holds another "。") runs first, then the tail. The descent into heads is a loop, so a line of
// many sentences needs no deep recursion; a head holding "なら" ends its own level unrun.
void ExecuteSentenceList(const StatementRecord& record) {
  EngineState& s = State();
  QStringList tails;  // innermost last
  QString rest = record.Text;
  for (;;) {
    const int end = FindLastOutside(rest, QStringLiteral("。"), -1);
    if (end == 0) {
      RunCommandText(rest);
      break;
    }
    const QString head = rest.left(end - 1);
    if (head.contains(QStringLiteral("なら"))) break;
    tails << rest.mid(end);
    StatementRecord headRecord = ParseStatement(head);
    if (headRecord.Kind != StatementKind::SentenceList) {
      ExecuteStatement(headRecord);
      if (s.CurrentStatement == &headRecord) s.CurrentStatement = nullptr;
      break;
    }
    rest = head;
  }
  while (!tails.isEmpty()) {
    if (s.StopRequested || s.ExitProcedure) return;
    RunCommandText(tails.takeLast());
  }
}

}  // namespace

namespace {
void ExecuteByKind(StatementRecord& record);
}  // namespace

void ExecuteStatement(StatementRecord& record) {
  if (record.Text.isEmpty()) return;
  try {
    ExecuteByKind(record);
  } catch (const std::bad_alloc&) {
    ShowErrorText(QStringLiteral("メモリが足りません。"), 0, Icon::Error);
  } catch (const std::exception&) {
    // A handler's own failure ends that handler; the run goes on with the next statement.
  }
  ClearPendingFailure();
}

namespace {

void ExecuteByKind(StatementRecord& record) {
  EngineState& s = State();
  ExecContext& context = s.Context;
  switch (record.Kind) {
    case StatementKind::Command:
      ExecuteCommand(record, context);
      break;
    case StatementKind::VariableAssignment:
      AssignStatement(record);
      break;
    case StatementKind::PropertyAssignment:
      // A name with "の" that is no property is a variable name.
      if (!EvalHooks().SetPropertyIfAny || !EvalHooks().SetPropertyIfAny(record.Verb, record.Operand))
        AssignEvaluated(record.Verb, record.Operand);
      break;
    case StatementKind::ChangeTargetAssignment:
      if (record.Handler) record.Handler(record, context);
      break;
    case StatementKind::Condition:
      RunIfStatement(record);
      break;
    case StatementKind::SentenceList:
      ExecuteSentenceList(record);
      break;
    case StatementKind::WholeLineCall:
      CallProcedure(record.Text, QString(), true, &record);
      break;
    case StatementKind::VerbCall:
      CallProcedure(record.Verb, record.Text, true, &record);
      break;
    case StatementKind::ProcedureStart:
    case StatementKind::ProcedureEnd:
    case StatementKind::Label:
      break;
  }
}

}  // namespace

void RunCommandText(const QString& text) {
  // ⟦「「…」をVeskに命令」をVeskに命令…⟧ nests one level per statement text.
  const NestedEvaluation level(text.size());
  if (level.Refused()) return;
  StatementRecord record = ParseStatement(text);
  ExecuteStatement(record);
  if (State().CurrentStatement == &record) State().CurrentStatement = nullptr;
}

void CmdNotAvailable(StatementRecord& record, ExecContext&) {
  ReportNotAvailable(record.BoundName.isEmpty() ? record.Verb : record.BoundName);
}

void CmdOrder(StatementRecord& record, ExecContext&) {
  const QString target = record.Target;
  if (target == u"Vesk" || target == u"Ｖｅｓｋ") {
    RunCommandText(EvaluateValue(record.Operand));
  } else if (target == u"MCI" || target == u"ＭＣＩ") {
    ReportNotAvailable(QStringLiteral("MCIに命令"));
  }
}

void CmdUse(StatementRecord& record, ExecContext&) {
  const QString name = BoundExtras(record, {u"として"})[0];
  const QString value = EvaluateValue(record.Operand);
  if (const xxCmdData* existing = UseNames().Find(name); existing && !existing->Value.isEmpty()) {
    ShowErrorText(QStringLiteral("すでに同じ名前が利用されています。\\n%1"), 0, Icon::Information, name);
    return;
  }
  UseNames().Remove(name);
  auto entry = std::make_unique<xxCmdData>();
  entry->Name = name;
  entry->Value = value;
  UseNames().Add(name, std::move(entry));
}

void SetStartupSetting(StatementRecord& record, ExecContext&) {
  EngineState& s = State();
  if (s.HostMode == HostModeKind::Editor) s.CommandLine = EvaluateValue(record.Operand);
}

}  // namespace vesko
