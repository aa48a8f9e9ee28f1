// Files and folders.
#include "engine/commands.h"
#include "engine/errors.h"
#include "library/functions.h"

namespace vesko {

void BindFileSystemFunctions() {}

void CmdAssociate(StatementRecord&, ExecContext&) { ReportNotAvailable(QStringLiteral("関連づけ")); }
void CmdMove(StatementRecord&, ExecContext&) { ReportNotAvailable(QStringLiteral("移動")); }
void CmdCopy(StatementRecord&, ExecContext&) { ReportNotAvailable(QStringLiteral("コピー")); }
void CmdDelete(StatementRecord&, ExecContext&) { ReportNotAvailable(QStringLiteral("削除")); }
void CmdChangeAttributes(StatementRecord&, ExecContext&) { ReportNotAvailable(QStringLiteral("ファイル属性変更")); }
void CmdRename(StatementRecord&, ExecContext&) { ReportNotAvailable(QStringLiteral("変更")); }
void CmdBackup(StatementRecord&, ExecContext&) { ReportNotAvailable(QStringLiteral("バックアップ")); }
void SetWorkingFolder(StatementRecord&, ExecContext&) { ReportNotAvailable(QStringLiteral("作業フォルダ")); }

}  // namespace vesko
