// Power requests go to systemd-logind through its own command-line tools, which speak D-Bus for
// us: linking a D-Bus library would cost every script its start-up time for a command few use.
#include "platform/power_service.h"

#include <QProcess>
#include <QStringList>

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

// Runs the tool with its arguments as data (no shell) and never asks for a password: a request
// the system refuses fails instead of waiting for someone at a prompt.
bool Run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process.setStandardOutputFile(QProcess::nullDevice());
  process.start(program, arguments);
  if (!process.waitForFinished(30000)) {
    process.kill();
    process.waitForFinished(1000);
    return false;
  }
  return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool Systemctl(const QString& verb) {
  return Run(QStringLiteral("systemctl"), {QStringLiteral("--no-ask-password"), verb});
}

}  // namespace

bool RequestSystemPower(PowerAction action) {
  if (qEnvironmentVariable("VESKO_POWER") == u"dry-run") {
    WriteConsoleLine(QStringLiteral("power: ") + ActionName(action) + QStringLiteral(" (dry run)"), stderr);
    return true;
  }
  switch (action) {
    case PowerAction::PowerOff: return Systemctl(QStringLiteral("poweroff"));
    case PowerAction::Reboot: return Systemctl(QStringLiteral("reboot"));
    case PowerAction::Suspend: return Systemctl(QStringLiteral("suspend"));
    case PowerAction::LogOff:
    case PowerAction::ForcedLogOff: {
      const QString session = qEnvironmentVariable("XDG_SESSION_ID");
      return !session.isEmpty() &&
             Run(QStringLiteral("loginctl"), {QStringLiteral("--no-ask-password"), QStringLiteral("terminate-session"), session});
    }
  }
  return false;
}

}  // namespace vesko
