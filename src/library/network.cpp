// The network.
#include "engine/commands.h"
#include "engine/errors.h"
#include "library/functions.h"

namespace vesko {

void BindNetworkFunctions() {}

void CmdDownload(StatementRecord&, ExecContext&) { ReportNotAvailable(QStringLiteral("ダウンロード")); }
void CmdUpload(StatementRecord&, ExecContext&) { ReportNotAvailable(QStringLiteral("アップロード")); }

}  // namespace vesko
