// The power commands and the one guarded way to the power service.
#include "system/power.h"

#include "engine/engine_state.h"
#include "engine/protection.h"
#include "engine/registry.h"

namespace vesko {

bool RequestPower(PowerAction action) {
  if (!CheckProtection(2)) return false;
  return RequestSystemPower(action);
}

// ⟦ウィンドウズを再起動⟧ and its kin; any other を argument does nothing.
namespace {
// The argument as written, or quoted: ⟦ウィンドウズを再起動⟧, ⟦「ウィンドウズ」を再起動⟧.
bool NamesWindows(const StatementRecord& record) {
  static const QString word = QStringLiteral("ウィンドウズ");
  return record.Operand == word || record.Operand == QStringLiteral("「") + word + QStringLiteral("」");
}

void PowerCommand(const StatementRecord& record, PowerAction action) {
  if (NamesWindows(record)) RequestPower(action);
}
}  // namespace

void CmdRestart(StatementRecord& record, ExecContext&) { PowerCommand(record, PowerAction::Reboot); }
void CmdLogOff(StatementRecord& record, ExecContext&) { PowerCommand(record, PowerAction::LogOff); }
void CmdSuspend(StatementRecord& record, ExecContext&) { PowerCommand(record, PowerAction::Suspend); }

// ⟦終了⟧ ends the program; ⟦ウィンドウズを終了⟧ powers the machine off.
void CmdEnd(StatementRecord& record, ExecContext&) {
  if (record.Operand.isEmpty())
    State().StopRequested = true;
  else
    PowerCommand(record, PowerAction::PowerOff);
}

void CmdForcedLogOff(StatementRecord& record, ExecContext&) {
  // This one asks the protection question before it looks at its argument.
  if (!CheckProtection(2)) return;
  if (NamesWindows(record)) RequestPower(PowerAction::ForcedLogOff);
}

namespace {
const CommandBinding kCommands[] = {
    {u"終了", CmdEnd},
    {u"再起動", CmdRestart},
    {u"ログオフ", CmdLogOff},
    {u"強制終了", CmdForcedLogOff},
    {u"スタンバイ", CmdSuspend},
};
}  // namespace

void BindPower() {
  BindCommands(kCommands);
}

}  // namespace vesko
