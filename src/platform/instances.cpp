// Other instances are found by the program file their process runs (/proc/PID/exe on Linux).
#include "platform/instances.h"

#include <QDir>
#include <QFileInfo>
#include <unistd.h>

namespace vesko {

QString ExecutablePath() { return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(); }

bool AnotherInstanceRunning() {
  const QString self = ExecutablePath();
  if (self.isEmpty()) return false;
  const QString own = QString::number(getpid());
  const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString& pid : entries) {
    if (pid == own || pid.isEmpty() || !pid[0].isDigit()) continue;
    if (QFileInfo(QStringLiteral("/proc/") + pid + QStringLiteral("/exe")).symLinkTarget() == self) return true;
  }
  return false;
}

}  // namespace vesko
