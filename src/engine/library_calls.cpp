// Calls into shared libraries: 宣言 (aliases and library functions as procedures) and 呼び出せ.
#include "engine/commands.h"
#include "engine/errors.h"

namespace vesko {

void CmdDeclare(StatementRecord&, ExecContext&) { ReportNotAvailable(QStringLiteral("宣言")); }
void CmdCallLibrary(StatementRecord&, ExecContext&) { ReportNotAvailable(QStringLiteral("呼び出せ")); }

}  // namespace vesko
