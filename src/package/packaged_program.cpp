// The package host: extraction, clean-up and packed scripts.
#include "package/packaged_program.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "engine/package_host.h"
#include "package/attachment.h"
#include "package/module_block.h"
#include "package/packed_script.h"
#include "platform/console_io.h"
#include "platform/private_folder.h"
#include "platform/processes.h"
#include "platform/prompts.h"

namespace vesko {
namespace {

// The closing line of every extraction error message.
const QString kCannotExtract = QStringLiteral("添付されたファイルを展開できません。");

// Always writes to standard error, and also shows a message box unless console mode was asked for.
void Report(const QString& text) {
  WriteConsoleLine(text, stderr);
  if (!ConsoleModeRequested()) CurrentPrompts().MessageBox(text, QString(), MessageStyle::Stop, false);
}

// The package host for a program that carries attachments: ReadAttachedScript fills folder_,
// DeleteExtractedFiles empties it, and ReadPackedScript removes single files from it.
class AttachedProgram : public PackageHost {
 public:
  // The attachment area is found behind the image end and any module blocks and checked as a
  // whole, then every file is copied into a new temporary folder; any failure is reported and
  // gives nullopt.
  std::optional<QString> ReadAttachedScript() override {
    QFile executable(OwnExecutableFile());
    if (!executable.open(QIODevice::ReadOnly)) return ReportNoImageEnd();
    const ByteReader read = [&executable](qint64 offset, qint64 length) {
      return executable.seek(offset) ? executable.read(length) : QByteArray();
    };
    const qint64 size = executable.size();
    const qint64 imageEnd = FindImageEnd(read, size);
    if (imageEnd <= 0) return ReportNoImageEnd();
    QString error;
    const std::optional<Attachment> attachment = ReadAttachment(read, AttachmentStart(read, imageEnd, size), size, error);
    if (!attachment) {
      Report(QStringLiteral("添付されたファイルが壊れています（%1）。\n").arg(error) + kCannotExtract);
      return std::nullopt;
    }
    if (!folder_.Create(QDir::tempPath(), error)) {
      Report(QStringLiteral("一時フォルダを作れません（%1）。\n").arg(error) + kCannotExtract);
      return std::nullopt;
    }
    for (const AttachedFile& file : attachment->Files) {
      qint64 at = file.Offset;
      // Seeks before each read and advances at by what was read, so successive calls continue
      // through the content whatever else used the file between them.
      const auto copy = [&](char* buffer, qint64 wanted) {
        if (!executable.seek(at)) return qint64(0);
        const qint64 got = executable.read(buffer, wanted);
        at += std::max<qint64>(got, 0);
        return got;
      };
      if (!folder_.AddFile(file.Name, file.Size, copy, error)) {
        Report(file.Name + QStringLiteral(" ファイルが作成できませんでした（%1）。\n").arg(error) + kCannotExtract);
        // A failed file takes the whole folder with it, so no partial extraction stays behind.
        folder_.Remove();
        return std::nullopt;
      }
    }
    return attachment->Script;
  }

  void DeleteExtractedFiles() override { folder_.Remove(); }

  std::optional<QString> ReadPackedScript(const QString& path) override {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QString text = DecodePackedScript(file.readAll());
    file.close();
    // A packed script that came with the program is read once, then gone; one found elsewhere
    // belongs to the user and stays.
    const QFileInfo info(path);
    if (folder_.Exists() && info.absoluteDir() == QDir(folder_.Path())) folder_.RemoveFile(info.fileName());
    return text;
  }

 private:
  std::optional<QString> ReportNoImageEnd() {
    // Adds the target the executable's path links to, which is empty when it is not a link.
    Report(QStringLiteral("実行ファイルサイズの取得に失敗しました。\n\n") + kCannotExtract + u'\n' +
           QFile::symLinkTarget(OwnExecutableFile()));
    return std::nullopt;
  }

  PrivateFolder folder_;
};

}  // namespace

// Installs a single AttachedProgram as the package host.
void InstallPackageHost() { SetPackageHost(std::make_unique<AttachedProgram>()); }

}  // namespace vesko
