// A folder that belongs to one run alone: made with mkdtemp (mode 0700) under the system's
// temporary folder, files created in it by bare name only, exclusively and without following a
// link, and removed with everything in it when the run ends, also when a signal (interrupt,
// termination, hang-up) ends the process. A packaged program extracts its files into one.
#pragma once
#include <QByteArray>
#include <QString>
#include <functional>

namespace vesko {

class PrivateFolder {
 public:
  PrivateFolder() = default;
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;
  ~PrivateFolder() { Remove(); }

  // Makes the folder under `parent`; on failure gives false and the system's reason in `error`.
  bool Create(const QString& parent, QString& error);
  bool Exists() const { return fd_ >= 0; }
  // The folder's path, without a trailing "/".
  const QString& Path() const { return path_; }

  // Creates the bare name `name` in the folder (never an existing file, never through a link)
  // and writes `size` bytes that `read` hands over in chunks: `read`(buffer, wanted) gives the
  // bytes it put there, fewer only at a failure.
  bool AddFile(const QString& name, qint64 size, const std::function<qint64(char*, qint64)>& read,
               QString& error);
  // Removes `name` from the folder when it is there.
  void RemoveFile(const QString& name);

  // Removes the folder and everything in it; nothing happens a second time.
  void Remove();

 private:
  QString path_;
  int fd_ = -1;
};

// The folder of the run that made one and has not removed it yet; empty otherwise. It is the
// run's temporary folder (テンポラリフォルダ); child processes keep the system's own.
QString ActivePrivateFolder();

}  // namespace vesko
