// Text files and encodings.
#include "engine/commands.h"
#include "engine/errors.h"
#include "library/functions.h"

namespace vesko {

void BindFileFunctions() {}

void CmdSave(StatementRecord&, ExecContext&) { ReportNotAvailable(QStringLiteral("保存")); }
void CmdAppendSave(StatementRecord&, ExecContext&) { ReportNotAvailable(QStringLiteral("追加保存")); }
void CmdOpen(StatementRecord&, ExecContext&) { ReportNotAvailable(QStringLiteral("開け")); }
void CmdRestore(StatementRecord&, ExecContext&) { ReportNotAvailable(QStringLiteral("復元")); }

}  // namespace vesko
