// Lists and tables.
#include "engine/commands.h"
#include "engine/errors.h"
#include "library/functions.h"

namespace vesko {

void BindListFunctions() {}

void CmdSort(StatementRecord&, ExecContext&) { ReportNotAvailable(QStringLiteral("並び替え")); }

}  // namespace vesko
