// Whole-file reads and writes over POSIX calls, so that each failure keeps its errno.
#include "library/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "base/file_paths.h"

namespace vesko {
namespace {

// A name the file system can take at all: not empty, no NUL, not ending in a separator.
bool UsableName(const QString& native) {
  return !native.isEmpty() && !native.contains(QChar(u'\0')) && !native.endsWith(u'/');
}

// Errors that mean "no such file or folder" rather than a refusal.
bool IsNameError(int error) {
  // These choose Missing or BadName; any other errno is a plain failure.
  return error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG || error == EISDIR || error == EINVAL;
}

// The permissions a newly created file gets.
mode_t NewFileMode() {
  // The mask can only be read by setting it, so it is set to 0 and restored at once, once per
  // process: with umask 022 new files get 0644.
  static const mode_t mask = [] {
    const mode_t m = umask(0);
    umask(m);
    return m;
  }();
  return 0666 & ~mask;
}

// Loops over short writes and retries EINTR; on failure errno is left for the caller.
bool WriteAll(int fd, const QByteArray& bytes) {
  const char* p = bytes.constData();
  qsizetype left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= n;
  }
  return true;
}

FileWrite Failure(int error) {
  return FileWrite{IsNameError(error) ? FileWrite::BadName : FileWrite::Failed, error};
}

FileWrite WriteWithFlags(const QByteArray& target, const QByteArray& bytes, int flags) {
  const int fd = ::open(target.constData(), flags | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) return Failure(errno);
  const bool written = WriteAll(fd, bytes);
  // Saved before close, which may overwrite errno.
  const int error = errno;
  // A close failure counts only after a whole write; otherwise the write's own error is reported.
  if (::close(fd) != 0 && written) return Failure(errno);
  return written ? FileWrite{} : Failure(error);
}

}  // namespace

FileRead ReadFileBytes(const QString& path, qint64 limit) {
  FileRead read;
  const QString native = NativePath(path);
  if (!UsableName(native)) {
    read.Result = FileRead::Missing;
    read.Error = ENOENT;
    return read;
  }
  const QByteArray name = QFile::encodeName(native);
  // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer.
  const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    read.Error = errno;
    read.Result = IsNameError(read.Error) ? FileRead::Missing : FileRead::Failed;
    return read;
  }
  struct stat info {};
  // If fstat fails, `info` stays zeroed, which is neither folder nor regular file, and the read
  // goes ahead without the size check.
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    read.Result = FileRead::Failed;
    read.Error = EISDIR;
    read.IsFolder = true;
    return read;
  }
  // A regular file that is too large is refused before any byte is read.
  if (S_ISREG(info.st_mode) && info.st_size > limit) {
    ::close(fd);
    read.Result = FileRead::Failed;
    read.Error = EFBIG;
    return read;
  }
  if (S_ISREG(info.st_mode)) read.Bytes.reserve(static_cast<qsizetype>(info.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      read.Result = FileRead::Failed;
      read.Error = errno;
      // Partial bytes are dropped, so a failed read never returns part of a file.
      read.Bytes.clear();
      break;
    }
    // A device or a growing file may give more than its size said.
    if (read.Bytes.size() + n > limit) {
      read.Result = FileRead::Failed;
      read.Error = EFBIG;
      read.Bytes.clear();
      break;
    }
    read.Bytes.append(buffer, n);
  }
  ::close(fd);
  return read;
}

FileWrite ReplaceFileContent(const QString& path, const QByteArray& bytes) {
  const QString native = NativePath(path);
  if (!UsableName(native)) return FileWrite{FileWrite::BadName, ENOENT};
  QByteArray target = QFile::encodeName(native);

  struct stat info {};
  bool exists = ::lstat(target.constData(), &info) == 0;
  if (exists && S_ISLNK(info.st_mode)) {
    // Write through the link to the file it names, as an ordinary write would.
    char* real = ::realpath(target.constData(), nullptr);
    if (!real) return WriteWithFlags(target, bytes, O_CREAT | O_TRUNC);
    target = real;
    std::free(real);
    exists = ::stat(target.constData(), &info) == 0;
  }
  if (exists && S_ISDIR(info.st_mode)) return FileWrite{FileWrite::BadName, EISDIR};
  // A device or FIFO keeps its identity: written in place, never created.
  if (exists && !S_ISREG(info.st_mode)) return WriteWithFlags(target, bytes, O_TRUNC);

  const qsizetype slash = target.lastIndexOf('/');
  // The target's folder: "a" gives ".", "/a" gives "/", "x/y/a" gives "x/y".
  const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target.left(slash);
  struct stat folderInfo {};
  if (::stat(folder.constData(), &folderInfo) != 0) return Failure(errno);
  if (!S_ISDIR(folderInfo.st_mode)) return FileWrite{FileWrite::BadName, ENOTDIR};

  // The hidden temporary sits in the target's own folder, so the rename stays on one file system
  // and replaces the target in one step.
  QByteArray temporary = folder + "/." + target.mid(slash + 1) + ".XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  // When the folder refuses new files, the target is written in place instead.
  if (fd < 0) return WriteWithFlags(target, bytes, O_CREAT | O_TRUNC);
  bool ok = WriteAll(fd, bytes);
  int error = errno;
  if (ok) {
    ::fchmod(fd, exists ? (info.st_mode & 07777) : NewFileMode());
    if (exists && ::fchown(fd, info.st_uid, info.st_gid) != 0) {
      // Another owner cannot be kept without privileges; the file then belongs to the writer.
    }
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && ::rename(temporary.constData(), target.constData()) != 0) {
    ok = false;
    error = errno;
  }
  // The temporary is removed on every failure, leaving the target untouched.
  if (!ok) {
    ::unlink(temporary.constData());
    return Failure(error);
  }
  return {};
}

FileWrite AppendToFile(const QString& path, const QByteArray& bytes) {
  const QString native = NativePath(path);
  if (!UsableName(native)) return FileWrite{FileWrite::BadName, ENOENT};
  // O_APPEND puts every write at the end of the file as it is at that moment.
  return WriteWithFlags(QFile::encodeName(native), bytes, O_CREAT | O_APPEND);
}

// Any errno not listed is shown by its number in the general text.
QString SystemFailureText(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return QStringLiteral("アクセスが拒否されました。");
    case EROFS:
      return QStringLiteral("書き込みが禁止された場所です。");
    case ENOSPC:
    case EDQUOT:
      return QStringLiteral("ディスクの空き容量が足りません。");
    case EFBIG:
      return QStringLiteral("ファイルが大きすぎます。");
    case EISDIR:
      return QStringLiteral("フォルダです。");
    case ENOENT:
    case ENOTDIR:
      return QStringLiteral("パスが見つかりません。");
    case ENAMETOOLONG:
      return QStringLiteral("ファイル名が長すぎます。");
    case EBUSY:
    case ETXTBSY:
      return QStringLiteral("ファイルは使用中です。");
    case EIO:
      return QStringLiteral("入出力エラーが発生しました。");
    default:
      return QStringLiteral("書き込みできません。(%1)").arg(error);
  }
}

}  // namespace vesko
