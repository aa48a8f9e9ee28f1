// Messages between running programs.
#include "system/messaging.h"

#include "engine/commands.h"
#include "engine/errors.h"
#include "library/functions.h"

namespace vesko {

void PollMessages() {}
void EndMessaging() {}
bool MessagingOn() { return false; }

void CmdStart(StatementRecord&, ExecContext&) { ReportNotAvailable(QStringLiteral("開始")); }
void CmdSend(StatementRecord&, ExecContext&) { ReportNotAvailable(QStringLiteral("送信")); }

void BindMessagingFunctions() {}

}  // namespace vesko
