// Shortcut files in the freedesktop desktop-entry format.
#include "library/shortcuts.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

#include "base/file_paths.h"

namespace vesko {
namespace {

// A value of the desktop-entry format: backslash, line breaks and tabs escaped.
QString EntryValue(const QString& text) {
  // Each character is looked at once, so the backslash of an escape that was just written is never
  // escaped a second time; a tab, for example, becomes the two characters "\t".
  QString out;
  for (QChar c : text) {
    if (c == u'\\') out += QStringLiteral("\\\\");
    else if (c == u'\n') out += QStringLiteral("\\n");
    else if (c == u'\r') out += QStringLiteral("\\r");
    else if (c == u'\t') out += QStringLiteral("\\t");
    else out += c;
  }
  return out;
}

// One argument of an Exec line: always quoted, so blanks and reserved characters stay data.
QString ExecArgument(const QString& text) {
  QString out = QStringLiteral("\"");
  for (QChar c : text) {
    // Inside the double quotes these four characters take a backslash; "%" is doubled because the
    // desktop-entry format starts its field codes with "%", so "50%" becomes "50%%".
    if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') out += u'\\';
    if (c == u'%') out += u'%';
    out += c;
  }
  return out + u'"';
}

}  // namespace

bool CreateShortcut(const QString& linkPath, const QString& target, const QString& workingFolder,
                    const QString& arguments) {
  QString path = NativePath(linkPath);
  // "a.lnk" becomes "a.desktop", "a.desktop" stays as it is, and "a" becomes "a.desktop".
  if (path.endsWith(QStringLiteral(".lnk"), Qt::CaseInsensitive)) path.chop(4);
  if (!path.endsWith(QStringLiteral(".desktop"), Qt::CaseInsensitive)) path += QStringLiteral(".desktop");
  const QFileInfo targetInfo(NativePath(target));
  // The entry's name is the file name cut at its last dot, so "my.app.desktop" is named "my.app".
  QString entry = QStringLiteral("[Desktop Entry]\nVersion=1.0\nName=%1\n").arg(EntryValue(QFileInfo(path).completeBaseName()));
  // Only an executable regular file gives an Application entry; a folder, a plain file or a
  // missing path gives a Link to its file URL instead.
  if (targetInfo.isFile() && targetInfo.isExecutable()) {
    QString exec = ExecArgument(targetInfo.absoluteFilePath());
    // The arguments go in unquoted, with only "%" doubled, so blanks in them still split them into
    // separate arguments.
    if (!arguments.isEmpty()) exec += u' ' + QString(arguments).replace(u'%', QStringLiteral("%%"));
    // EntryValue runs after ExecArgument, so each backslash that ExecArgument wrote is escaped
    // once more as a string value.
    entry += QStringLiteral("Type=Application\nExec=%1\n").arg(EntryValue(exec));
    if (!workingFolder.isEmpty()) entry += QStringLiteral("Path=%1\n").arg(EntryValue(NativePath(workingFolder)));
  } else {
    entry += QStringLiteral("Type=Link\nURL=%1\n")
                 .arg(EntryValue(QUrl::fromLocalFile(targetInfo.absoluteFilePath()).toString(QUrl::FullyEncoded)));
  }
  // QSaveFile replaces the file only on commit, so a failed write leaves any earlier file
  // untouched.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(entry.toUtf8());
  if (!file.commit()) return false;
  // The user's execute bit is added only once the committed file exists, and a failure here does
  // not change the result.
  QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeUser);
  return true;
}

}  // namespace vesko
