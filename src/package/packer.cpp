// The packer's two commands. The output is written to a temporary file beside it and renamed
// into place, so that a failure never leaves half a program.
#include "package/packer.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <set>

#include "base/codec.h"
#include "engine/program_text.h"
#include "package/attachment.h"
#include "package/image_end.h"
#include "package/module_block.h"
#include "package/packed_script.h"
#include "platform/console_io.h"
#include "platform/own_modules.h"
#include "platform/processes.h"

namespace vesko {
namespace {

// Filled by ParseRequest: Script is the first word that is not "-o" or its value, an empty Output
// means a name derived from the script, and Files keeps the remaining words in order.
struct PackRequest {
  QString Script;
  QString Output;
  QStringList Files;
};

// Every packer error goes to standard error with the "ormica: " prefix and yields status 2, so
// callers can return the result directly.
int Fail(const QString& text) {
  WriteConsoleLine(QStringLiteral("ormica: ") + text, stderr);
  return 2;
}

// The words after the option: the script, "-o" and its name, and the files.
std::optional<PackRequest> ParseRequest(const QStringList& arguments, QString& error) {
  // The loop starts at index 1 because arguments[0] is the option itself ("--pack" or
  // "--pack-script"), which the error message below names.
  PackRequest request;
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    if (arguments[i] == u"-o") {
      if (i + 1 >= arguments.size()) {
        error = QStringLiteral("-o の後に出力するファイルの名前が必要です");
        return std::nullopt;
      }
      // The word after "-o" is taken whatever it looks like, and a later "-o" replaces an earlier
      // one.
      request.Output = arguments[++i];
    } else if (request.Script.isEmpty()) {
      request.Script = arguments[i];
    } else {
      request.Files << arguments[i];
    }
  }
  if (request.Script.isEmpty()) {
    error = QStringLiteral("%1 にはスクリプトファイルが必要です。使い方は「ormica --help」で表示します。").arg(arguments[0]);
    return std::nullopt;
  }
  return request;
}

// completeBaseName drops only the last suffix, so "dir/app.v1.vsk" gives "dir/app.v1"; a bare
// "app.vsk" has the path "." and gives "app", while "./app.vsk" keeps its "./".
QString WithoutExtension(const QString& path) {
  const QFileInfo info(path);
  const QString folder = info.path() == u"." && !path.startsWith(u"./") ? QString() : info.path() + u'/';
  return folder + info.completeBaseName();
}

// Copies exactly `length` bytes through a 64 KiB buffer; an error, an end of input before `length`
// (a read of 0) or a short write returns false.
bool CopyInChunks(QFile& from, qint64 length, QSaveFile& to) {
  char buffer[65536];
  for (qint64 left = length; left > 0;) {
    const qint64 got = from.read(buffer, std::min<qint64>(left, sizeof buffer));
    if (got <= 0 || to.write(buffer, got) != got) return false;
    left -= got;
  }
  return true;
}

// Read, write and execute where the user's file-creation mask allows them.
void MakeExecutable(const QString& path) {
  // Owner execute is always added; group and others get execute only where they already have read,
  // so 0644 becomes 0755 and 0600 becomes 0700.
  QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner | QFileDevice::ExeUser |
                                  ((QFile::permissions(path) & QFileDevice::ReadGroup) ? QFileDevice::ExeGroup : QFileDevice::Permissions()) |
                                  ((QFile::permissions(path) & QFileDevice::ReadOther) ? QFileDevice::ExeOther : QFileDevice::Permissions()));
}

// The output is laid out as the executable image up to imageEnd, then each module found as a
// block, then the attachment head with the script, then each file as header, contents and trailer,
// then the tail.
int Pack(const PackRequest& request) {
  QFile script(request.Script);
  if (!QFileInfo(request.Script).isFile() || !script.open(QIODevice::ReadOnly))
    return Fail(QStringLiteral("スクリプトファイルを読み込めません: ") + request.Script);
  // The script is attached as raw bytes, without decoding.
  const QByteArray scriptBytes = script.readAll();

  // Names are compared lowercased, so "A.txt" and "a.txt" count as the same name.
  std::set<QString> names;
  std::vector<std::pair<QByteArray, QString>> files;  // name as attached, path
  for (const QString& path : request.Files) {
    // Only the file name is attached and the folder is dropped, so "x/data.txt" and "y/data.txt"
    // collide.
    const QString name = QFileInfo(path).fileName();
    if (!QFileInfo(path).isFile() || !QFileInfo(path).isReadable())
      return Fail(QStringLiteral("添付するファイルを読み込めません: ") + path);
    // The reader takes the name up to its first ",", and refuses separators and control characters.
    const bool fits = std::all_of(name.begin(), name.end(), [](QChar c) { return Cp932Code(c) >= 0 && c.unicode() >= 0x20; });
    if (!fits || name.contains(u',') || name.contains(u'\\'))
      return Fail(QStringLiteral("この名前のファイルは添付できません（「,」「\\」、制御文字とシフトJISにない文字は使えません）: ") + path);
    if (!names.insert(name.toLower()).second) return Fail(QStringLiteral("同じ名前のファイルが二つあります: ") + name);
    files.emplace_back(EncodeCp932(name), path);
  }

  // By default "app.vsk" becomes the program "app" beside it; comparing absolute paths keeps the
  // script from being overwritten.
  const QString output = request.Output.isEmpty() ? WithoutExtension(request.Script) : request.Output;
  if (QFileInfo(output).absoluteFilePath() == QFileInfo(request.Script).absoluteFilePath())
    return Fail(QStringLiteral("出力先がスクリプトと同じファイルです: ") + output);
  // Start-up treats the interpreter's own name as the interpreter, never as a packaged program.
  if (QFileInfo(output).completeBaseName().compare(u"ormica", Qt::CaseInsensitive) == 0)
    return Fail(QStringLiteral("ormica という名前のプログラムはスクリプトを実行しません: ") + output);

  QFile executable(OwnExecutableFile());
  if (!executable.open(QIODevice::ReadOnly)) return Fail(QStringLiteral("実行ファイルを読めません"));
  // Reads go through the lambda, and a failed seek yields empty bytes; a result of 0 or less means
  // the image end could not be determined.
  const qint64 imageEnd = FindImageEnd(
      [&executable](qint64 offset, qint64 length) { return executable.seek(offset) ? executable.read(length) : QByteArray(); },
      executable.size());
  // The search moved the read position, so the copy has to start again from offset 0.
  if (imageEnd <= 0 || !executable.seek(0)) return Fail(QStringLiteral("実行ファイルの大きさが分かりません"));

  QSaveFile out(output);
  if (!out.open(QIODevice::WriteOnly)) return Fail(QStringLiteral("書き込めません: ") + output);
  // `ok` is carried through every later step, and once it is false the remaining writes are
  // skipped.
  bool ok = CopyInChunks(executable, imageEnd, out);
  // The interpreter's modules travel with the program; without one it still runs, without windows
  // or video.
  for (const OwnModule& carried : kOwnModules) {
    const QString file = FindOwnModule(QLatin1String(carried.File));
    QFile module(file);
    // A module that cannot be found or opened is left out without any error.
    if (!ok || file.isEmpty() || !module.open(QIODevice::ReadOnly)) continue;
    const qint64 size = module.size();
    ok = out.write(ModuleBlockHead(carried.Mark, size)) >= 0 && CopyInChunks(module, size, out);
  }
  ok = ok && out.write(AttachmentHead(scriptBytes)) >= 0;
  for (const auto& [name, path] : files) {
    QFile file(path);
    // Unlike a module, an attached file that cannot be opened here aborts the pack.
    if (!ok || !file.open(QIODevice::ReadOnly)) return Fail(QStringLiteral("添付するファイルを読み込めません: ") + path);
    const qint64 size = file.size();
    ok = out.write(AttachedFileHeader(name, size)) >= 0 && CopyInChunks(file, size, out) &&
         out.write(AttachedFileTrailer()) >= 0;
  }
  // commit() moves the finished file into place only after every write succeeded; otherwise
  // nothing replaces the output.
  ok = ok && out.write(AttachmentTail()) >= 0 && out.commit();
  if (!ok) return Fail(QStringLiteral("書き込めません: ") + output);
  // Permissions are set on the committed file, and the result of that call is not checked.
  MakeExecutable(output);
  return 0;
}

// Takes exactly one script, so any further words are refused.
int PackScript(const PackRequest& request) {
  if (!request.Files.isEmpty()) return Fail(QStringLiteral("--pack-script が読むのはスクリプト一つです"));
  // The script is read as text so that EncodePackedScript can re-encode it; the isFile check also
  // refuses folders.
  const std::optional<QString> text = ReadScriptFile(request.Script);
  if (!text || !QFileInfo(request.Script).isFile())
    return Fail(QStringLiteral("スクリプトファイルを読み込めません: ") + request.Script);
  // By default "sub.vsk" gives "sub.vsx" in the same folder.
  const QString output = request.Output.isEmpty() ? WithoutExtension(request.Script) + QStringLiteral(".vsx") : request.Output;
  if (QFileInfo(output).absoluteFilePath() == QFileInfo(request.Script).absoluteFilePath())
    return Fail(QStringLiteral("出力先がスクリプトと同じファイルです: ") + output);
  QSaveFile out(output);
  if (!out.open(QIODevice::WriteOnly) || out.write(EncodePackedScript(*text)) < 0 || !out.commit())
    return Fail(QStringLiteral("書き込めません: ") + output);
  return 0;
}

}  // namespace

// Returns nullopt when the first argument is neither packer option, so start-up can go on with a
// normal run.
std::optional<int> RunPackerOption(const QStringList& arguments) {
  if (arguments.isEmpty() || (arguments[0] != u"--pack" && arguments[0] != u"--pack-script")) return std::nullopt;
  QString error;
  const std::optional<PackRequest> request = ParseRequest(arguments, error);
  if (!request) return Fail(error);
  return arguments[0] == u"--pack" ? Pack(*request) : PackScript(*request);
}

}  // namespace vesko
