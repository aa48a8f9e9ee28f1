// Pattern matching.
#include "engine/commands.h"
#include "engine/errors.h"
#include "library/functions.h"

namespace vesko {

void BindPatternFunctions() {}

void CmdPatternSearch(StatementRecord&, ExecContext&) { ReportNotAvailable(QStringLiteral("パターン検索")); }
void CmdPatternSubmatch(StatementRecord&, ExecContext&) { ReportNotAvailable(QStringLiteral("パターンサブマッチ")); }

}  // namespace vesko
