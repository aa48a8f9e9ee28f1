// Processes on Linux: kill(pid, 0) for existence, /proc/PID/stat for the zombie state.
#include "platform/processes.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cerrno>
#include <csignal>

namespace vesko {

bool ProcessAlive(qint64 pid) {
  if (pid <= 0) return false;
  if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM) return false;
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return true;
  const QByteArray text = stat.read(512);
  // The state letter follows the command name, which ends with the last ')'.
  const qsizetype close = text.lastIndexOf(')');
  if (close < 0 || close + 2 >= text.size()) return true;
  const char state = text.at(close + 2);
  return state != 'Z' && state != 'X';
}

QString OwnExecutableFile() { return QStringLiteral("/proc/self/exe"); }

}  // namespace vesko
