#include "platform/own_modules.h"

#include <QDir>
#include <QFileInfo>

#include "generated/build_id.h"
#include "platform/processes.h"

#ifndef VESKO_MODULE_INSTALL_DIR
#define VESKO_MODULE_INSTALL_DIR ""
#endif
#ifndef VESKO_MODULE_RELATIVE_DIR
#define VESKO_MODULE_RELATIVE_DIR ""
#endif
#ifndef VESKO_MODULE_BUILD_DIR
#define VESKO_MODULE_BUILD_DIR ""
#endif

namespace vesko {

QStringList OwnModuleCandidates(const QString& fileName) {
  QStringList files;
  const QDir folder = QFileInfo(QFileInfo(OwnExecutableFile()).canonicalFilePath()).absoluteDir();
  files << folder.filePath(fileName);
  if (*VESKO_MODULE_RELATIVE_DIR)
    files << QDir::cleanPath(folder.filePath(QStringLiteral(VESKO_MODULE_RELATIVE_DIR) + u'/' + fileName));
  if (*VESKO_MODULE_INSTALL_DIR) files << QStringLiteral(VESKO_MODULE_INSTALL_DIR) + u'/' + fileName;
  // Last, the build folder: an executable copied out of it still finds its modules there.
  if (*VESKO_MODULE_BUILD_DIR) files << QStringLiteral(VESKO_MODULE_BUILD_DIR) + u'/' + fileName;
  files.removeDuplicates();
  return files;
}

QString FindOwnModule(const QString& fileName) {
  for (const QString& file : OwnModuleCandidates(fileName))
    if (QFileInfo(file).isFile()) return file;
  return QString();
}

const char* BuildIdentifier() { return VESKO_BUILD_ID; }

}  // namespace vesko
