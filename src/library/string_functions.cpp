// String functions.
#include "engine/commands.h"
#include "engine/errors.h"
#include "library/functions.h"

namespace vesko {

void BindStringFunctions() {}

void CmdReplace(StatementRecord&, ExecContext&) { ReportNotAvailable(QStringLiteral("置き換え")); }

}  // namespace vesko
