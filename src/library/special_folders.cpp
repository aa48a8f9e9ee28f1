// Well-known folders. The desktop ones follow the XDG base and user directories (so a private
// HOME or XDG_CONFIG_HOME moves them too); the system ones are the usual Linux places.
#include "library/special_folders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/private_folder.h"

namespace vesko {

namespace {

QString WithSlash(const QString& path) { return path.endsWith(u'/') ? path : path + u'/'; }

QString Writable(QStandardPaths::StandardLocation location) {
  return QStandardPaths::writableLocation(location);
}

}  // namespace

QString SpecialFolderPath(SpecialFolder folder) {
  switch (folder) {
    case SpecialFolder::System:
      return QStringLiteral("/usr/");
    case SpecialFolder::SystemFiles:
      return QStringLiteral("/usr/bin/");
    case SpecialFolder::Temporary: {
      // A packaged program's files are in the folder of its run.
      const QString own = ActivePrivateFolder();
      if (!own.isEmpty()) return WithSlash(own);
      const QString temp = QDir::tempPath();
      const QString resolved = QFileInfo(temp).canonicalFilePath();
      return WithSlash(resolved.isEmpty() ? temp : resolved);
    }
    case SpecialFolder::Desktop:
      return WithSlash(Writable(QStandardPaths::DesktopLocation));
    case SpecialFolder::Documents:
      return WithSlash(Writable(QStandardPaths::DocumentsLocation));
    case SpecialFolder::Favourites:
      return WithSlash(Writable(QStandardPaths::GenericDataLocation)) + QStringLiteral("vesko/favourites/");
    case SpecialFolder::StartMenu:
    case SpecialFolder::Programs:
      return WithSlash(Writable(QStandardPaths::ApplicationsLocation));
    case SpecialFolder::Startup:
      return WithSlash(Writable(QStandardPaths::GenericConfigLocation)) + QStringLiteral("autostart/");
    case SpecialFolder::SendTo:
      return WithSlash(Writable(QStandardPaths::GenericDataLocation)) + QStringLiteral("nautilus/scripts/");
    case SpecialFolder::ProgramFiles:
      return QStringLiteral("/opt/");
  }
  return QString();
}

}  // namespace vesko
