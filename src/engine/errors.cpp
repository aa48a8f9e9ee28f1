// Error reports.
#include "engine/errors.h"

#include "base/constant_tables.h"
#include "base/text_routines.h"
#include "engine/engine_state.h"
#include "engine/registry.h"
#include "engine/vesk.h"
#include "platform/prompts.h"

namespace vesko {
namespace {
// The hook that runs the script's error procedure. It stays null until the procedure layer
// installs it, and while it is null, mode 1 shows nothing.
ErrorProcedureCaller g_errorProcedureCaller = nullptr;
}

void SetErrorProcedureCaller(ErrorProcedureCaller caller) { g_errorProcedureCaller = caller; }

// The number is stored before ShowMessage runs so that the position line it appends carries this
// error's number. The text is the message-table entry under key 106.
int ShowError(Message message, int icon, const QString& detail, const QString& word, int line) {
  State().ErrorInfo.Number = static_cast<int16_t>(message);
  return ShowMessage(TextByKey(106, QString::number(MessageNumber(message))), icon, detail, word, line);
}

int ShowErrorText(const QString& text, Message number, int icon, const QString& detail, const QString& word,
                  int line) {
  State().ErrorInfo.Number = static_cast<int16_t>(number);
  return ShowMessage(text, icon, detail, word, line);
}

// The statement and call boundaries catch this and pass it to ReportFailure. Text is left empty,
// so the report uses the message table's text for the number.
void Fail(Message message, int icon, const QString& detail) {
  ScriptFailure failure;
  failure.Number = message;
  failure.Style = icon;
  failure.Detail = detail;
  throw failure;
}

void FailWithText(const QString& text, Message number, int icon, const QString& detail) {
  ScriptFailure failure;
  failure.Number = number;
  failure.Style = icon;
  failure.Text = text;
  failure.Detail = detail;
  throw failure;
}

void ReportFailure(const ScriptFailure& failure) {
  if (failure.Text.isEmpty())
    ShowError(failure.Number, failure.Style, failure.Detail);
  else
    ShowErrorText(failure.Text, failure.Number, failure.Style, failure.Detail);
}

int ShowMessage(const QString& textIn, int style, const QString& detail, const QString& word, int line) {
  EngineState& s = State();
  ErrorRecord& info = s.ErrorInfo;
  // An aborted run shows nothing and leaves the previous error record untouched.
  if (s.Status == RunStatus::Aborted) return 0;

  QString text = textIn;
  // A literal "\n" becomes a line break, and "%1" takes the detail. For example, "「%1」は…" with
  // detail X becomes "「X」は…".
  text.replace(QStringLiteral("\\n"), QStringLiteral("\r\n"));
  text.replace(QStringLiteral("%1"), detail);
  info.Message = text;

  if (s.HostMode != HostModeKind::Packaged) {
    QString position;
    if (line == kCurrentLine) {
      info.Line = s.CurrentLine + 1;
      QString file;
      const auto& programs = s.Context.Programs;
      if (s.CurrentProgram >= 0 && static_cast<size_t>(s.CurrentProgram) < programs.size())
        file = programs[s.CurrentProgram]->FileName;
      if (file.isEmpty()) file = FileNameOf(s.ScriptPath);
      info.File = file;
      position = file + u' ' + QString::number(info.Line);
    } else {
      info.Line = line;
      position = QString::number(line);
    }
    text += QStringLiteral("\r\n［") + position + QStringLiteral("行目 エラー番号") +
            QString::number(info.Number) + QStringLiteral("］");
  }

  // Once a stop is requested during a run, the error is recorded but not shown.
  if (s.Status == RunStatus::Running && s.StopRequested) return 0;

  switch (info.Mode) {
    case 0:
      info.Word = word.isEmpty() ? detail : word;
      style += 1;
      break;
    case 1:
      // Mode 3 is kept while the procedure runs, so an error raised inside the procedure takes the
      // default branch and is shown instead of calling the procedure again.
      info.Mode = 3;
      if (g_errorProcedureCaller && !info.HandlerName.isEmpty()) g_errorProcedureCaller(info.HandlerName);
      info.Mode = 1;
      return 0;
    default:
      break;
  }

  int answer;
  if (s.HostMode == HostModeKind::Editor && s.AdvancedErrors && s.Engine) {
    s.Engine->RaiseHostCommand(QStringLiteral("エラー"), text);
    answer = static_cast<int16_t>(s.Engine->RaiseHostGet(QStringLiteral("エラー")).toInt());
  } else {
    answer = CurrentPrompts().MessageBox(text, s.AppTitle, style, true);
  }
  // Answer 2 ends the run. The status becomes Aborted, so any later ShowMessage call returns 0 at
  // once.
  if (answer == 2) {
    if (s.Engine) s.Engine->DoStop();
    s.StopRequested = true;
    s.Status = RunStatus::Aborted;
  }
  return answer;
}

// Any operand other than the three keywords is taken as the name of the error procedure and sets
// mode 1.
void SetErrorMode(StatementRecord& record, ExecContext&) {
  ErrorRecord& info = State().ErrorInfo;
  const QString& value = record.Operand;
  if (value == u"表示") {
    info.Mode = 0;
  } else if (value == u"無視") {
    info.Mode = 1;
  } else if (value == u"続ける") {
    info.Mode = 2;
  } else {
    info.HandlerName = value;
    info.Mode = 1;
  }
}

void ReportNotAvailable(const QString& name) {
  ShowErrorText(QStringLiteral("「%1」は、このバージョンではまだ使えません。"), Message::None, Icon::Information, name);
}

namespace {
const CommandBinding kChangeTargets[] = {
    {u"エラー", SetErrorMode},
};
}  // namespace

void BindErrors() {
  BindChangeTargets(kChangeTargets);
}

}  // namespace vesko
