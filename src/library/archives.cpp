// Archives.
#include "engine/commands.h"
#include "engine/errors.h"
#include "library/functions.h"

namespace vesko {


void CmdCompress(StatementRecord&, ExecContext&) { ReportNotAvailable(QStringLiteral("圧縮")); }
void CmdExtract(StatementRecord&, ExecContext&) { ReportNotAvailable(QStringLiteral("解凍")); }

}  // namespace vesko
