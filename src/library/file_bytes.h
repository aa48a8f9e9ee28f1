// Whole files as bytes: reading with a size limit, replacing a file's content so that a failed
// write never leaves it half written, appending, and the descriptions of system failures.
// Paths are the language's (NativePath is applied here). Nothing here reports.
#pragma once
#include <QByteArray>
#include <QString>

namespace vesko {

// Largest file read as text or decoded; larger files fail as unreadable rather than exhaust memory.
constexpr qint64 kLargestTextFile = qint64{128} << 20;

struct FileRead {
  enum Kind { Ok, Missing, Failed };  // Missing also covers names that cannot name a file
  Kind Result = Ok;
  int Error = 0;            // errno of a failure
  bool IsFolder = false;    // the path names a folder
  QByteArray Bytes;
};
FileRead ReadFileBytes(const QString& path, qint64 limit = kLargestTextFile);

struct FileWrite {
  enum Kind { Ok, BadName, Failed };  // BadName: no such folder, a folder, or an unusable name
  Kind Result = Ok;
  int Error = 0;
};
// The bytes become the file's whole content: written beside it and renamed over it, so the old
// content stays whole when anything fails. A file that cannot be replaced that way (a device, a
// folder that refuses new files) is written in place.
FileWrite ReplaceFileContent(const QString& path, const QByteArray& bytes);
// Appends, creating a missing file.
FileWrite AppendToFile(const QString& path, const QByteArray& bytes);

// A short description of a system failure (errno), the same on every machine.
QString SystemFailureText(int error);

}  // namespace vesko
