// Power requests go to systemd-logind over D-Bus.
#include "platform/power_service.h"

#include <QDBusConnection>
#include <QDBusInterface>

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

bool Succeeded(const QDBusMessage& reply) { return reply.type() != QDBusMessage::ErrorMessage; }

}  // namespace

bool RequestSystemPower(PowerAction action) {
  if (qEnvironmentVariable("VESKO_POWER") == u"dry-run") {
    WriteConsoleLine(QStringLiteral("power: ") + ActionName(action) + QStringLiteral(" (dry run)"), stderr);
    return true;
  }
  QDBusInterface manager(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                         QStringLiteral("org.freedesktop.login1.Manager"), QDBusConnection::systemBus());
  if (!manager.isValid()) return false;
  switch (action) {
    case PowerAction::PowerOff: return Succeeded(manager.call(QStringLiteral("PowerOff"), false));
    case PowerAction::Reboot: return Succeeded(manager.call(QStringLiteral("Reboot"), false));
    case PowerAction::Suspend: return Succeeded(manager.call(QStringLiteral("Suspend"), false));
    case PowerAction::LogOff:
    case PowerAction::ForcedLogOff: {
      const QString session = qEnvironmentVariable("XDG_SESSION_ID");
      return !session.isEmpty() && Succeeded(manager.call(QStringLiteral("TerminateSession"), session));
    }
  }
  return false;
}

}  // namespace vesko
