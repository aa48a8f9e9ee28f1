// The user's file types through the freedesktop MIME database and desktop entries. The caches
// are refreshed with update-mime-database and update-desktop-database, started with an argument
// vector (no shell) when they are installed.
#include "platform/file_associations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>
#include <QXmlStreamWriter>

namespace vesko {
namespace {

QString DataHome() { return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation); }
QString MimePackage(const QString& ext) { return DataHome() + QStringLiteral("/mime/packages/vesko-%1.xml").arg(ext); }
QString DesktopId(const QString& ext) { return QStringLiteral("vesko-%1.desktop").arg(QString(ext).replace(u'+', QStringLiteral("-plus"))); }
QString DesktopFile(const QString& ext) { return DataHome() + QStringLiteral("/applications/") + DesktopId(ext); }
QString MimeAppsList() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/mimeapps.list");
}

// ".VSK", "*.vsk" and "vsk" name one extension; nullopt-like empty for anything else.
QString CleanExtension(const QString& text) {
  QString ext = text.trimmed().toLower();
  if (ext.startsWith(u"*.")) ext.remove(0, 2);
  if (ext.startsWith(u'.')) ext.remove(0, 1);
  static const QRegularExpression kValid(QStringLiteral("^[a-z0-9_+-]{1,32}$"));
  return kValid.match(ext).hasMatch() ? ext : QString();
}

bool HasControl(const QString& text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

// The command's words, as a command line of the original platform splits them: blanks
// separate, double quotes group.
QStringList SplitCommand(const QString& command) {
  QStringList words;
  QString word;
  bool quoted = false, any = false;
  for (QChar c : command) {
    if (c == u'"') {
      quoted = !quoted;
      any = true;
    } else if (!quoted && (c == u' ' || c == u'\t')) {
      if (any) words << word;
      word.clear();
      any = false;
    } else {
      word += c;
      any = true;
    }
  }
  if (any) words << word;
  return words;
}

// One argument of an Exec line: quoted when it holds a reserved character, "%" doubled.
QString ExecArgument(const QString& word) {
  static const QString kReserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
  QString text = word;
  text.replace(u'%', QStringLiteral("%%"));
  if (!text.isEmpty() && std::none_of(text.begin(), text.end(), [](QChar c) { return kReserved.contains(c); }))
    return text;
  QString quoted;
  for (QChar c : text) {
    if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
    quoted += c;
  }
  return u'"' + quoted + u'"';
}

// A value of a desktop entry: backslashes and line breaks escaped, so that no text can add a
// line of its own.
QString EntryValue(const QString& text) {
  QString value;
  for (QChar c : text) {
    switch (c.unicode()) {
      case '\\': value += QStringLiteral("\\\\"); break;
      case '\n': value += QStringLiteral("\\n"); break;
      case '\r': value += QStringLiteral("\\r"); break;
      case '\t': value += QStringLiteral("\\t"); break;
      default: value += c;
    }
  }
  return value;
}

// The Exec line for the command: the file's place is "%f", given by "%1" or added at the end.
QString ExecLine(const QString& command, QString& error) {
  const QStringList words = SplitCommand(command);
  if (words.isEmpty() || HasControl(command)) {
    error = QStringLiteral("コマンド");
    return QString();
  }
  QStringList exec;
  bool file = false;
  for (const QString& w : words) {
    if (w == u"%1" && !file) {
      exec << QStringLiteral("%f");
      file = true;
    } else if (w.contains(QStringLiteral("%1"))) {
      // The desktop gives the file only as a whole argument of its own.
      error = QStringLiteral("コマンド");
      return QString();
    } else {
      exec << ExecArgument(w);
    }
  }
  if (!file) exec << QStringLiteral("%f");
  return exec.join(u' ');
}

bool WriteFile(const QString& path, const QByteArray& bytes, QString& error) {
  QDir().mkpath(QFileInfo(path).path());
  QSaveFile file(path);
  if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) return true;
  error = path + u'\n' + file.errorString();
  return false;
}

QByteArray MimeXml(const QString& ext, const QString& description) {
  QByteArray xml;
  QXmlStreamWriter w(&xml);
  w.setAutoFormatting(true);
  w.writeStartDocument();
  w.writeDefaultNamespace(QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info"));
  w.writeStartElement(QStringLiteral("mime-info"));
  w.writeStartElement(QStringLiteral("mime-type"));
  w.writeAttribute(QStringLiteral("type"), AssociationMimeType(ext));
  if (!description.isEmpty()) w.writeTextElement(QStringLiteral("comment"), description);
  w.writeEmptyElement(QStringLiteral("glob"));
  w.writeAttribute(QStringLiteral("pattern"), QStringLiteral("*.") + ext);
  // Above the default weight, so that the user's choice wins over a type the system knows.
  w.writeAttribute(QStringLiteral("weight"), QStringLiteral("60"));
  w.writeEndElement();
  w.writeEndElement();
  w.writeEndDocument();
  return xml;
}

QString IconValue(const QString& icon, const QStringList& command) {
  if (icon.isEmpty()) return QFileInfo(command.value(0)).completeBaseName();
  const QFileInfo file(icon);
  return file.isFile() ? file.absoluteFilePath() : icon;
}

// Sets (or, with an empty id, removes) the default application of a type in mimeapps.list,
// leaving every other line as it was.
bool SetDefaultApplication(const QString& type, const QString& id, QString& error) {
  QStringList lines;
  QFile file(MimeAppsList());
  if (file.open(QIODevice::ReadOnly)) lines = QString::fromUtf8(file.readAll()).split(u'\n');
  file.close();
  // A file saved with CR LF line ends still has its groups found.
  for (QString& line : lines)
    if (line.endsWith(u'\r')) line.chop(1);
  while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  const QString group = QStringLiteral("[Default Applications]");
  qsizetype start = lines.indexOf(group);
  if (start < 0) {
    if (id.isEmpty()) return true;
    if (!lines.isEmpty()) lines << QString();
    lines << group;
    start = lines.size() - 1;
  }
  qsizetype end = start + 1;
  while (end < lines.size() && !lines[end].startsWith(u'[')) ++end;
  qsizetype found = -1;
  for (qsizetype i = start + 1; i < end; ++i)
    if (lines[i].section(u'=', 0, 0).trimmed() == type) found = i;
  const QString line = type + u'=' + id + u';';
  if (id.isEmpty()) {
    if (found >= 0) lines.removeAt(found);
  } else if (found >= 0) {
    lines[found] = line;
  } else {
    lines.insert(end, line);
  }
  return WriteFile(MimeAppsList(), (lines.join(u'\n') + u'\n').toUtf8(), error);
}

void RefreshCaches() {
  const auto run = [](const QString& tool, const QString& folder) {
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty() || !QFileInfo(folder).isDir()) return;
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, {folder});
    if (!process.waitForFinished(30000)) {
      process.kill();
      process.waitForFinished(1000);
    }
  };
  run(QStringLiteral("update-mime-database"), DataHome() + QStringLiteral("/mime"));
  run(QStringLiteral("update-desktop-database"), DataHome() + QStringLiteral("/applications"));
}

}  // namespace

QString AssociationMimeType(const QString& extension) {
  return QStringLiteral("application/x-vesko-") + CleanExtension(extension);
}

bool RegisterFileAssociation(const FileAssociation& a, QString& error) {
  const QString ext = CleanExtension(a.Extension);
  if (ext.isEmpty()) {
    error = QStringLiteral("拡張子");
    return false;
  }
  const QString exec = ExecLine(a.Command, error);
  if (exec.isEmpty()) return false;
  const QString name = a.Description.isEmpty() ? ext.toUpper() + QStringLiteral("File") : a.Description;
  const QString entry = QStringLiteral(
                            "[Desktop Entry]\nType=Application\nName=%1\nExec=%2\nIcon=%3\nMimeType=%4;\n"
                            "NoDisplay=true\nTerminal=false\n")
                            .arg(EntryValue(name), EntryValue(exec), EntryValue(IconValue(a.Icon, SplitCommand(a.Command))),
                                 AssociationMimeType(ext));
  const bool ok = WriteFile(MimePackage(ext), MimeXml(ext, name), error) &&
                  WriteFile(DesktopFile(ext), entry.toUtf8(), error) &&
                  SetDefaultApplication(AssociationMimeType(ext), DesktopId(ext), error);
  RefreshCaches();
  return ok;
}

bool RemoveFileAssociation(const QString& extension) {
  const QString ext = CleanExtension(extension);
  if (ext.isEmpty()) return false;
  const bool removedType = QFile::remove(MimePackage(ext));
  const bool any = QFile::remove(DesktopFile(ext)) || removedType;
  QString error;
  SetDefaultApplication(AssociationMimeType(ext), QString(), error);
  if (any) RefreshCaches();
  return any;
}

}  // namespace vesko
