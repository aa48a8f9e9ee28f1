// Dictionary commands and structures: 辞書保存, 辞書初期化, and packing a structure into memory.
#include "engine/commands.h"
#include "engine/errors.h"

namespace vesko {

void CmdDictSave(StatementRecord&, ExecContext&) { ReportNotAvailable(QStringLiteral("辞書保存")); }
void CmdDictInit(StatementRecord&, ExecContext&) { ReportNotAvailable(QStringLiteral("辞書初期化")); }

}  // namespace vesko
