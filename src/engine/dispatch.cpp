// Statement dispatch.
#include "engine/dispatch.h"

#include "base/text_routines.h"
#include "engine/control_flow.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/evaluate.h"
#include "engine/object_host.h"
#include "engine/particles.h"
#include "engine/procedures.h"
#include "engine/program_text.h"
#include "engine/registry.h"
#include "engine/variables.h"
#include "engine/vesk.h"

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
  // Object prefix: a plug-in object or the host may take the statement. A plug-in that takes it
  // leaves the record unresolved, so the next execution asks the plug-in again.
  QString objectName;
  int separator = FindObjectSeparator(record.Verb);
  const bool inVerb = separator > 0;
  if (inVerb) {
    objectName = record.Verb.left(separator - 1);
  } else {
    separator = FindObjectSeparator(record.Text);
    objectName = separator > 0 ? record.Text.left(separator - 1) : record.Operand;
  }
  if (!objectName.isEmpty() && objectName != kHostName) {
    const QString verb = inVerb ? record.Verb.mid(separator) : record.Verb;
    const QString argument = inVerb ? record.Operand : separator > 0 ? record.Operand.mid(separator) : QString();
    const auto answer = Host().RunPluginCommand(objectName, verb, argument);
    if (answer != ObjectHost::PluginAnswer::NotPlugin) record.Verb = verb;
    if (answer == ObjectHost::PluginAnswer::Handled) return false;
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
  if (!record.Operand.isEmpty() && Host().RunObjectVerb(record.Operand, record.Verb)) return;
  ShowError(Message::UnknownCommand, Icon::Information, record.Verb.isEmpty() ? record.Text : record.Verb);
}

// The sentences of a list run left to right. The list is cut at its last "。": the head (itself
// a list when it holds another "。") runs first, then the tail; a head holding "なら" ends its own
// level unrun, and a head that reads as one statement of another kind (a label, a もし …) runs
// as that statement. The cuts are found in one pass from the back, so a line of many sentences
// costs time in proportion to its length.
Completion ExecuteSentenceList(const StatementRecord& record) {
  const QString& text = record.Text;
  const auto size = static_cast<int>(text.size());
  // Which of the brackets （(［「 are open before each position, counted per kind; a "。" is
  // inside a kind only while the kind is balanced in the text that ends at the cut.
  constexpr int kKinds = 4;
  struct Counts {
    int Open[kKinds] = {};
    int Close[kKinds] = {};
  };
  std::vector<int> stops;       // positions of every "。"
  std::vector<Counts> before;   // the counts in front of each of them
  Counts running;
  const int firstNara = static_cast<int>(text.indexOf(QStringLiteral("なら")));
  for (int i = 0; i < size; ++i) {
    const QChar c = text[i];
    if (c == u'。') {
      stops.push_back(i);
      before.push_back(running);
      continue;
    }
    for (int k = 0; k < kKinds; ++k) {
      if (c == kOpenAll[k]) ++running.Open[k];
      else if (c == kCloseAll[k]) ++running.Close[k];
    }
  }
  // Among the first `below` stops, the last one outside brackets in a text whose bracket counts
  // are `total` (the text that ends just before stop `below`); -1 when none.
  auto lastOutside = [&](int below, const Counts& total) {
    for (int j = below - 1; j >= 0; --j) {
      bool inside = false;
      for (int k = 0; k < kKinds && !inside; ++k)
        inside = total.Open[k] > 0 && total.Open[k] == total.Close[k] && before[j].Open[k] != before[j].Close[k];
      if (!inside) return j;
    }
    return -1;
  };
  std::vector<std::pair<int, int>> tails;  // start and length, innermost last
  int below = static_cast<int>(stops.size());
  Counts total = running;
  int end = size;  // the current head is text.left(end)
  Completion kept;
  for (bool first = true;; first = false) {
    const int cut = lastOutside(below, total);
    if (cut < 0) {
      if (first) return RunCommandText(text);
      break;
    }
    const int at = stops[static_cast<size_t>(cut)];
    if (firstNara >= 0 && firstNara + 2 <= at) return kept;  // the head holds "なら"
    tails.emplace_back(at + 1, end - at - 1);
    // The head reads as a sentence list unless it is one statement of another kind.
    const QStringView head = QStringView(text).left(at);
    const bool single = head.isEmpty() || head.startsWith(u"手順は　") || head == QStringView(u"終わり") || head.endsWith(u'：') ||
                        head.startsWith(u"もし　") || head.startsWith(u"もし ") || head.startsWith(u"もし、") ||
                        lastOutside(cut, before[static_cast<size_t>(cut)]) < 0;
    if (single) {
      StatementRecord headRecord = ParseStatement(head.toString());
      kept = ExecuteStatement(headRecord);
      if (State().CurrentStatement == &headRecord) State().CurrentStatement = nullptr;
      if (CutsSentenceList(kept)) return kept;
      break;
    }
    below = cut;
    total = before[static_cast<size_t>(cut)];
    end = at;
  }
  while (!tails.empty()) {
    const auto [start, length] = tails.back();
    tails.pop_back();
    const Completion done = RunCommandText(text.mid(start, length));
    if (!done.IsNormal()) kept = done;
    if (CutsSentenceList(done)) return done;
  }
  return kept;
}

}  // namespace

void ReportEscapedFailure() {
  static const QString unexpected = QStringLiteral("命令の実行中に思わぬエラーが起きました。");
  try {
    throw;
  } catch (const ScriptFailure& failure) {
    ReportFailure(failure);
  } catch (const std::bad_alloc&) {
    ShowErrorText(QStringLiteral("メモリが足りません。"), Message::None, Icon::Error);
  } catch (const std::exception& failure) {
    ShowErrorText(unexpected + QStringLiteral("\\n%1"), Message::None, Icon::Error, QString::fromLocal8Bit(failure.what()));
  } catch (...) {
    ShowErrorText(unexpected, Message::None, Icon::Error);
  }
}

bool CutsSentenceList(const Completion& done) {
  return done.Kind == Flow::Stop || done.Kind == Flow::LeaveProcedure || done.Kind == Flow::Unwind;
}

namespace {
Completion ExecuteByKind(StatementRecord& record);
}  // namespace

Completion ExecuteStatement(StatementRecord& record) {
  if (record.Text.isEmpty()) return {};
  EngineState& s = State();
  ExecContext& context = s.Context;
  // A statement run while another one executes (a user function inside a value) must not see
  // or take over the completion the outer one has already set.
  const Completion outer = context.Flow;
  context.Flow = {};
  if (s.MediaRepeatOn) Host().CheckMediaRepeat();
  Completion done;
  try {
    done = ExecuteByKind(record);
  } catch (...) {
    ReportEscapedFailure();
  }
  context.Flow = outer;
  if (s.StopRequested) done.Kind = Flow::Stop;
  return done;
}

namespace {

Completion ExecuteByKind(StatementRecord& record) {
  EngineState& s = State();
  ExecContext& context = s.Context;
  switch (record.Kind) {
    case StatementKind::Command:
      ExecuteCommand(record, context);
      return context.Flow;
    case StatementKind::VariableAssignment:
      AssignStatement(record);
      break;
    case StatementKind::PropertyAssignment:
      // A name with "の" that is no property is a variable name.
      if (!Host().SetPropertyIfAny(record.Verb, record.Operand))
        AssignEvaluated(record.Verb, record.Operand);
      break;
    case StatementKind::ChangeTargetAssignment:
      if (record.Handler) record.Handler(record, context);
      return context.Flow;
    case StatementKind::Condition:
      return RunIfStatement(record);
    case StatementKind::SentenceList:
      return ExecuteSentenceList(record);
    case StatementKind::WholeLineCall:
      CallStatementProcedure(record, record.Text);
      break;
    case StatementKind::VerbCall:
      CallStatementProcedure(record, record.Verb);
      break;
    case StatementKind::ProcedureStart:
    case StatementKind::ProcedureEnd:
    case StatementKind::Label:
      break;
  }
  return {};
}

}  // namespace

Completion RunCommandText(const QString& text) {
  // ⟦「「…」をVeskに命令」をVeskに命令…⟧ nests one level per statement text.
  const NestedEvaluation level(text.size());
  if (level.Refused()) return {};
  StatementRecord record = ParseStatement(text);
  const Completion done = ExecuteStatement(record);
  if (State().CurrentStatement == &record) State().CurrentStatement = nullptr;
  return done;
}

void CmdOrder(StatementRecord& record, ExecContext& context) {
  const QString target = record.Target;
  if (target == u"Vesk" || target == u"Ｖｅｓｋ") {
    // The text runs in the place of this statement, so a jump or 抜ける in it takes effect here.
    context.Flow = RunCommandText(EvaluateValue(record.Operand));
  } else if (target == u"MCI" || target == u"ＭＣＩ") {
    QString reply;
    const int error = Host().SendMediaCommand(EvaluateValue(record.Operand), reply);
    if (error < 0) ReportNotAvailable(QStringLiteral("MCIに命令"));
    State().ResponseValue = reply;
  }
}

void CmdUse(StatementRecord& record, ExecContext&) {
  const QString name = BoundExtras(record, {u"として"})[0];
  const QString value = EvaluateValue(record.Operand);
  if (const xxCmdData* existing = UseNames().Find(name); existing && !existing->Value.isEmpty()) {
    ShowErrorText(QStringLiteral("すでに同じ名前が利用されています。\\n%1"), Message::None, Icon::Information, name);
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

namespace {
const CommandBinding kCommands[] = {
    {u"命令", CmdOrder},
    {u"利用", CmdUse},
};
const CommandBinding kChangeTargets[] = {
    {u"起動時設定", SetStartupSetting},
};
}  // namespace

void BindDispatchCommands() {
  BindCommands(kCommands);
  BindChangeTargets(kChangeTargets);
}

}  // namespace vesko
