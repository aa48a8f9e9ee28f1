// Settings, settings files and the registry.
#include "engine/commands.h"
#include "engine/errors.h"
#include "library/functions.h"

namespace vesko {

void BindSettingsFunctions() {}

void CmdSetting(StatementRecord&, ExecContext&) { ReportNotAvailable(QStringLiteral("設定")); }
void SetSettingsFile(StatementRecord&, ExecContext&) { ReportNotAvailable(QStringLiteral("設定ファイル")); }

}  // namespace vesko
