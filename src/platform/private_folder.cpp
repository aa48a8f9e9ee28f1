// The private folder of a run, on Linux: mkdtemp, openat with O_EXCL | O_NOFOLLOW, and a
// removal that uses only system calls a signal handler may make.
#include "platform/private_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

namespace vesko {
namespace {

// The folder a signal must still remove; a fixed buffer, since the handler may not allocate.
char g_signalPath[4096];
volatile sig_atomic_t g_signalArmed = 0;
const int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Removes `name` under the folder open as `parent`: a file is unlinked, a folder emptied first.
// Never follows a link; a tree deeper than any run makes is left (the depth bounds the stack).
void RemoveTreeAt(int parent, const char* name, int depth) {
  if (unlinkat(parent, name, 0) == 0 || errno == ENOENT) return;
  const int fd = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  if (depth < 32) {
    alignas(8) char buffer[4096];
    // Entries are unlinked while the folder is read; reading again from the start until a pass
    // finds nothing left keeps the result independent of how the file system orders them.
    for (int pass = 0; pass < 64; ++pass) {
      bool found = false;
      lseek(fd, 0, SEEK_SET);
      for (ssize_t n; (n = getdents64(fd, buffer, sizeof buffer)) > 0;) {
        for (ssize_t at = 0; at < n;) {
          const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
          at += entry->d_reclen;
          if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0) continue;
          found = true;
          RemoveTreeAt(fd, entry->d_name, depth + 1);
        }
      }
      if (!found) break;
    }
  }
  close(fd);
  unlinkat(parent, name, AT_REMOVEDIR);
}

void OnEndingSignal(int number) {
  if (g_signalArmed) {
    g_signalArmed = 0;
    RemoveTreeAt(AT_FDCWD, g_signalPath, 0);
  }
  // The handler was installed to run once: the default action ends the process as the signal
  // would have, as soon as the handler returns.
  raise(number);
}

void ArmSignals(const QByteArray& path) {
  if (static_cast<size_t>(path.size()) >= sizeof g_signalPath) return;
  memcpy(g_signalPath, path.constData(), static_cast<size_t>(path.size()) + 1);
  g_signalArmed = 1;
  struct sigaction action {};
  action.sa_handler = OnEndingSignal;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (int number : kEndingSignals) {
    struct sigaction previous {};
    // A signal the process was started to ignore stays ignored.
    if (sigaction(number, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
    sigaction(number, &action, nullptr);
  }
}

void DisarmSignals() {
  g_signalArmed = 0;
  for (int number : kEndingSignals) {
    struct sigaction current {};
    if (sigaction(number, nullptr, &current) == 0 && current.sa_handler == OnEndingSignal)
      signal(number, SIG_DFL);
  }
}

QString& Active() {
  static QString path;
  return path;
}

QString SystemError() { return QString::fromLocal8Bit(strerror(errno)); }

bool IsBareName(const QByteArray& name) {
  return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') && !name.contains('\0');
}

}  // namespace

QString ActivePrivateFolder() { return Active(); }

bool PrivateFolder::Create(const QString& parent, QString& error) {
  if (Exists()) return true;
  QByteArray pattern = QFile::encodeName(QDir(parent).absoluteFilePath(QStringLiteral("vesko-XXXXXX")));
  if (!mkdtemp(pattern.data())) {
    error = SystemError();
    return false;
  }
  fd_ = open(pattern.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd_ < 0) {
    error = SystemError();
    rmdir(pattern.constData());
    return false;
  }
  path_ = QFile::decodeName(pattern);
  const QString canonical = QFileInfo(path_).canonicalFilePath();
  if (!canonical.isEmpty()) path_ = canonical;
  Active() = path_;
  ArmSignals(pattern);
  return true;
}

bool PrivateFolder::AddFile(const QString& name, qint64 size, const std::function<qint64(char*, qint64)>& read,
                            QString& error) {
  const QByteArray bytes = QFile::encodeName(name);
  if (!Exists() || !IsBareName(bytes)) {
    error = QStringLiteral("ファイル名にフォルダが含まれています");
    return false;
  }
  const int fd = openat(fd_, bytes.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = SystemError();
    return false;
  }
  char buffer[65536];
  bool ok = true;
  for (qint64 left = size; ok && left > 0;) {
    const qint64 wanted = std::min<qint64>(left, sizeof buffer);
    const qint64 got = read(buffer, wanted);
    if (got != wanted) {
      error = QStringLiteral("実行ファイルを読めません");
      ok = false;
      break;
    }
    for (qint64 at = 0; ok && at < got;) {
      const ssize_t n = write(fd, buffer + at, static_cast<size_t>(got - at));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        error = SystemError();
        ok = false;
      } else {
        at += n;
      }
    }
    left -= got;
  }
  if (close(fd) != 0 && ok) {
    error = SystemError();
    ok = false;
  }
  if (!ok) unlinkat(fd_, bytes.constData(), 0);
  return ok;
}

void PrivateFolder::RemoveFile(const QString& name) {
  const QByteArray bytes = QFile::encodeName(name);
  if (Exists() && IsBareName(bytes)) unlinkat(fd_, bytes.constData(), 0);
}

void PrivateFolder::Remove() {
  if (!Exists()) return;
  DisarmSignals();
  if (Active() == path_) Active().clear();
  close(fd_);
  fd_ = -1;
  RemoveTreeAt(AT_FDCWD, QFile::encodeName(path_).constData(), 0);
}

}  // namespace vesko
