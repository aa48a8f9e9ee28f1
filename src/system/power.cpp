// Power requests go to systemd-logind over D-Bus.
#include "system/power.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>

#include "engine/commands.h"
#include "engine/protection.h"
#include "platform/console_io.h"

namespace vesko {
namespace {

QString ActionName(PowerAction action) {
  switch (action) {
    case PowerAction::PowerOff: return QStringLiteral("PowerOff");
    case PowerAction::Reboot: return QStringLiteral("Reboot");
    case PowerAction::LogOff: return QStringLiteral("LogOff");
    case PowerAction::ForcedLogOff: return QStringLiteral("ForcedLogOff");
    case PowerAction::Suspend: return QStringLiteral("Suspend");
  }
  return QString();
}

bool CallLogind(PowerAction action) {
  QDBusInterface manager(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                         QStringLiteral("org.freedesktop.login1.Manager"), QDBusConnection::systemBus());
  if (!manager.isValid()) return false;
  switch (action) {
    case PowerAction::PowerOff: return manager.call(QStringLiteral("PowerOff"), false).type() != QDBusMessage::ErrorMessage;
    case PowerAction::Reboot: return manager.call(QStringLiteral("Reboot"), false).type() != QDBusMessage::ErrorMessage;
    case PowerAction::Suspend: return manager.call(QStringLiteral("Suspend"), false).type() != QDBusMessage::ErrorMessage;
    case PowerAction::LogOff:
    case PowerAction::ForcedLogOff: {
      const QString session = qEnvironmentVariable("XDG_SESSION_ID");
      if (session.isEmpty()) return false;
      return manager.call(QStringLiteral("TerminateSession"), session).type() != QDBusMessage::ErrorMessage;
    }
  }
  return false;
}

}  // namespace

bool RequestPower(PowerAction action) {
  if (!CheckProtection(2)) return false;
  if (qEnvironmentVariable("VESKO_POWER") == u"dry-run") {
    WriteConsoleLine(QStringLiteral("power: ") + ActionName(action) + QStringLiteral(" (dry run)"), stderr);
    return true;
  }
  return CallLogind(action);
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

void CmdForcedLogOff(StatementRecord& record, ExecContext&) {
  // This one asks the protection question before it looks at its argument.
  if (!CheckProtection(2)) return;
  if (NamesWindows(record)) RequestPower(PowerAction::ForcedLogOff);
}

}  // namespace vesko
