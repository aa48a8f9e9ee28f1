// Launching programs.
#include "engine/commands.h"
#include "engine/errors.h"

namespace vesko {

void CmdLaunch(StatementRecord&, ExecContext&) { ReportNotAvailable(QStringLiteral("起動")); }
void CmdLaunchAndWait(StatementRecord&, ExecContext&) { ReportNotAvailable(QStringLiteral("起動して待")); }

}  // namespace vesko
