// Packing files into archives and unpacking them, over libarchive (zip, the tar family, and
// reading lzh, cab and rar) and a writer of our own for lzh.
#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>

namespace vesko {

// "lzh", "zip", "cab", "tar", "rar", "gca" or "" — by extension, else by the file's content.
QString ArchiveKind(const QString& path);

// Bounds on what one unpacking may write, so that a crafted archive cannot fill the disk.
struct ExtractLimits {
  int64_t MaxBytes = int64_t(4) << 30;
  int MaxEntries = 100000;
};

// Unpacks the archive into the folder (created when missing). Entries that would land outside
// the folder (absolute names, "..", links pointing out, writing through links) are skipped.
// Returns 0, or an error number (errno style) when anything failed or was skipped.
int ExtractArchive(const QString& archive, const QString& folder, const ExtractLimits& limits = {});

// One file or folder to pack: where it is on disk and its name inside the archive ("/"-separated).
struct PackItem {
  QString DiskPath;
  QString Name;
  bool Folder = false;
};

// Writes a new archive of the kind holding the items. Returns 0 or an error number.
int WriteArchive(const QString& kind, const QString& archive, const QList<PackItem>& items);

}  // namespace vesko
