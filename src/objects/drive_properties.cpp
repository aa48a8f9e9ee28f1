// Drive objects (ドライブC): their items are platform properties, named in Japanese through the
// drive-property table (合計サイズ → TotalSize …) or by the platform name itself. Drive letters
// mean nothing here: drive C is the file system of the root folder, and every other letter is a
// drive that is not ready.
#include <QStorageInfo>

#include "base/constant_tables.h"
#include "base/number_text.h"
#include "base/text_routines.h"
#include "objects/property_access.h"

namespace vesko {
namespace {

constexpr int kDriveTable = 105;

QString Letter(const ScriptObject& drive) { return TrimBlanks(drive.VeskObName).left(1).toUpper(); }

bool DriveProperty(PropertyMode mode, ScriptObject& drive, const PropertyItem& item, QString& result) {
  // Nothing about a drive can be changed from a script.
  if (mode == PropertyMode::Set) return false;
  QString name = TextByKey(kDriveTable, TrimBlanks(item.Item));
  if (name.isEmpty()) name = TrimBlanks(item.Item);
  const QString letter = Letter(drive);
  const bool ready = letter == u"C";
  const QString lower = name.toLower();
  if (lower == u"driveletter") result = letter;
  else if (lower == u"path") result = letter + u':';
  else if (lower == u"isready") result = Flag(ready);
  else if (!ready) return false;  // a drive that is not ready has no sizes or names to read
  else {
    const QStorageInfo storage(QStringLiteral("/"));
    if (lower == u"totalsize") result = FormatNumber(static_cast<double>(storage.bytesTotal()));
    else if (lower == u"freespace" || lower == u"availablespace")
      result = FormatNumber(static_cast<double>(storage.bytesAvailable()));
    else if (lower == u"volumename") result = storage.name();
    else if (lower == u"filesystem") result = QString::fromUtf8(storage.fileSystemType());
    else if (lower == u"drivetype") result = QStringLiteral("2");  // a fixed disk
    else if (lower == u"rootfolder") result = letter + QStringLiteral(":\\");
    else return false;
  }
  return true;
}

}  // namespace

void BindDriveProperties() { RegisterPlatformProperties(ObjectKind::Drive, DriveProperty); }

}  // namespace vesko
