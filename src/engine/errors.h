// The error routine: every failure worth telling the user goes through ShowMessage, which adds
// the script position, honours the error mode (show, ignore, call the script's error procedure)
// and stops the run when the user chooses Cancel.
#pragma once
#include <QString>
#include <exception>

#include "base/messages.h"

namespace vesko {

namespace Icon {
constexpr int Error = 16, Question = 32, Warning = 48, Information = 64;
}

// Line argument for the current line.
constexpr int kCurrentLine = -1;

// Reports the message of the message table that `message` names.
int ShowError(Message message, int icon, const QString& detail = QString(), const QString& word = QString(),
              int line = kCurrentLine);
// Reports a text of the caller's under a number (Message::None when it has none).
int ShowErrorText(const QString& text, Message number, int icon, const QString& detail = QString(),
                  const QString& word = QString(), int line = kCurrentLine);
// The message box with the position line; returns the answer (0 when nothing was shown).
int ShowMessage(const QString& text, int style, const QString& detail, const QString& word, int line);

// A command or function handler, or anything it calls, that cannot go on fails with Fail or
// FailWithText: the boundary around every statement and every built-in call reports the failure
// once, and the run goes on with the next statement (a function call yields what its handler had
// stored so far). Reporting and returning by hand does the same; failing saves threading a
// result back through helper functions.
struct ScriptFailure : std::exception {
  Message Number = Message::None;
  int Style = 0;
  QString Text;  // empty: the message table's text of Number
  QString Detail;
  const char* what() const noexcept override { return "script failure"; }
};
[[noreturn]] void Fail(Message message, int icon, const QString& detail = QString());
[[noreturn]] void FailWithText(const QString& text, Message number, int icon, const QString& detail = QString());
// The report of a failure, as ShowError or ShowErrorText would give it.
void ReportFailure(const ScriptFailure& failure);

// Called with the error procedure's name when the mode says so; installed by the procedure layer.
using ErrorProcedureCaller = void (*)(const QString& name);
void SetErrorProcedureCaller(ErrorProcedureCaller caller);

// A command whose handler is not built yet reports this, never silently nothing.
void ReportNotAvailable(const QString& name);

}  // namespace vesko
