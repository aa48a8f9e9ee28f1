// Archives. Reading goes through libarchive for every kind it knows; writing through libarchive
// for zip and the tar family, and through our own writer for lzh (-lh5- compressed entries, level-2
// headers, names in the code page as the usual readers expect). Unpacking never writes outside
// the target folder and stops once a generous size or entry count is passed.
#include "library/archives.h"

#include <archive.h>
#include <archive_entry.h>
#include <locale.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <array>
#include <cerrno>

#include "base/codec.h"
#include "library/lzh_encoder.h"
#include "base/constant_tables.h"
#include "base/file_paths.h"
#include "base/text_routines.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/evaluate.h"
#include "engine/functions.h"
#include "engine/particles.h"
#include "engine/registry.h"
#include "platform/system_library.h"

namespace vesko {

namespace {

// The table number passed to EvaluateWithTable when the switch words are checked.
constexpr int kSwitchTable = 202;
// 64 KiB, the block size for libarchive's reading and for the copy buffers of both writers.
constexpr qint64 kBlock = 64 * 1024;

// libarchive converts entry names through the thread's character set; make it UTF-8 for the
// duration, so names reach us (and the disk) as UTF-8 whatever the process locale is.
class Utf8Names {
 public:
  // If the locale cannot be created, locale_ stays null and the thread's locale is left as it was.
  Utf8Names() : locale_(newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr))) {
    // uselocale changes only this thread's locale and returns the one before, which the destructor
    // restores.
    if (locale_) previous_ = uselocale(locale_);
  }
  ~Utf8Names() {
    if (!locale_) return;
    uselocale(previous_);
    freelocale(locale_);
  }
  Utf8Names(const Utf8Names&) = delete;
  Utf8Names& operator=(const Utf8Names&) = delete;

 private:
  locale_t locale_;
  locale_t previous_ = LC_GLOBAL_LOCALE;
};

// The archive library's functions, opened when an archive is first read or written.
struct ArchiveApi {
  // Each pointer is typed from the header's own declaration, so a resolved symbol is called with
  // exactly libarchive's signature; the header supplies only types and constants.
  decltype(&archive_entry_copy_hardlink) entry_copy_hardlink = nullptr;
  decltype(&archive_entry_copy_pathname) entry_copy_pathname = nullptr;
  decltype(&archive_entry_filetype) entry_filetype = nullptr;
  decltype(&archive_entry_free) entry_free = nullptr;
  decltype(&archive_entry_hardlink) entry_hardlink = nullptr;
  decltype(&archive_entry_new) entry_new = nullptr;
  decltype(&archive_entry_pathname) entry_pathname = nullptr;
  decltype(&archive_entry_perm) entry_perm = nullptr;
  decltype(&archive_entry_set_filetype) entry_set_filetype = nullptr;
  decltype(&archive_entry_set_mtime) entry_set_mtime = nullptr;
  decltype(&archive_entry_set_perm) entry_set_perm = nullptr;
  decltype(&archive_entry_set_size) entry_set_size = nullptr;
  decltype(&archive_entry_size) entry_size = nullptr;
  decltype(&archive_entry_size_is_set) entry_size_is_set = nullptr;
  decltype(&archive_entry_symlink) entry_symlink = nullptr;
  decltype(&archive_errno) error_number = nullptr;
  decltype(&archive_format) format = nullptr;
  decltype(&archive_read_data_block) read_data_block = nullptr;
  decltype(&archive_read_free) read_free = nullptr;
  decltype(&archive_read_new) read_new = nullptr;
  decltype(&archive_read_next_header) read_next_header = nullptr;
  decltype(&archive_read_open_filename) read_open_filename = nullptr;
  decltype(&archive_read_set_options) read_set_options = nullptr;
  decltype(&archive_read_support_filter_all) read_support_filter_all = nullptr;
  decltype(&archive_read_support_format_all) read_support_format_all = nullptr;
  decltype(&archive_write_add_filter_bzip2) write_add_filter_bzip2 = nullptr;
  decltype(&archive_write_add_filter_compress) write_add_filter_compress = nullptr;
  decltype(&archive_write_add_filter_gzip) write_add_filter_gzip = nullptr;
  decltype(&archive_write_add_filter_xz) write_add_filter_xz = nullptr;
  decltype(&archive_write_close) write_close = nullptr;
  decltype(&archive_write_data) write_data = nullptr;
  decltype(&archive_write_data_block) write_data_block = nullptr;
  decltype(&archive_write_disk_new) write_disk_new = nullptr;
  decltype(&archive_write_disk_set_options) write_disk_set_options = nullptr;
  decltype(&archive_write_finish_entry) write_finish_entry = nullptr;
  decltype(&archive_write_free) write_free = nullptr;
  decltype(&archive_write_header) write_header = nullptr;
  decltype(&archive_write_new) write_new = nullptr;
  decltype(&archive_write_open_fd) write_open_fd = nullptr;
  decltype(&archive_write_set_format_pax_restricted) write_set_format_pax_restricted = nullptr;
  decltype(&archive_write_set_format_zip) write_set_format_zip = nullptr;
  decltype(&archive_write_set_options) write_set_options = nullptr;
};

// Null when the library cannot be opened.
const ArchiveApi* ArchiveLibrary() {
  // Resolved once, on the first call; the library object and the table are static, so the pointers
  // stay valid for the rest of the process.
  static const ArchiveApi* api = []() -> const ArchiveApi* {
    static const SystemLibrary library("libarchive.so.13");
    static ArchiveApi a;
    // The && chain stops at the first missing symbol, and any miss makes the whole table null, so
    // no caller ever sees a partly resolved set.
    const bool ok =
           library.Resolve(a.entry_copy_hardlink, "archive_entry_copy_hardlink") &&
           library.Resolve(a.entry_copy_pathname, "archive_entry_copy_pathname") &&
           library.Resolve(a.entry_filetype, "archive_entry_filetype") &&
           library.Resolve(a.entry_free, "archive_entry_free") &&
           library.Resolve(a.entry_hardlink, "archive_entry_hardlink") &&
           library.Resolve(a.entry_new, "archive_entry_new") &&
           library.Resolve(a.entry_pathname, "archive_entry_pathname") &&
           library.Resolve(a.entry_perm, "archive_entry_perm") &&
           library.Resolve(a.entry_set_filetype, "archive_entry_set_filetype") &&
           library.Resolve(a.entry_set_mtime, "archive_entry_set_mtime") &&
           library.Resolve(a.entry_set_perm, "archive_entry_set_perm") &&
           library.Resolve(a.entry_set_size, "archive_entry_set_size") &&
           library.Resolve(a.entry_size, "archive_entry_size") &&
           library.Resolve(a.entry_size_is_set, "archive_entry_size_is_set") &&
           library.Resolve(a.entry_symlink, "archive_entry_symlink") &&
           library.Resolve(a.error_number, "archive_errno") &&
           library.Resolve(a.format, "archive_format") &&
           library.Resolve(a.read_data_block, "archive_read_data_block") &&
           library.Resolve(a.read_free, "archive_read_free") &&
           library.Resolve(a.read_new, "archive_read_new") &&
           library.Resolve(a.read_next_header, "archive_read_next_header") &&
           library.Resolve(a.read_open_filename, "archive_read_open_filename") &&
           library.Resolve(a.read_set_options, "archive_read_set_options") &&
           library.Resolve(a.read_support_filter_all, "archive_read_support_filter_all") &&
           library.Resolve(a.read_support_format_all, "archive_read_support_format_all") &&
           library.Resolve(a.write_add_filter_bzip2, "archive_write_add_filter_bzip2") &&
           library.Resolve(a.write_add_filter_compress, "archive_write_add_filter_compress") &&
           library.Resolve(a.write_add_filter_gzip, "archive_write_add_filter_gzip") &&
           library.Resolve(a.write_add_filter_xz, "archive_write_add_filter_xz") &&
           library.Resolve(a.write_close, "archive_write_close") &&
           library.Resolve(a.write_data, "archive_write_data") &&
           library.Resolve(a.write_data_block, "archive_write_data_block") &&
           library.Resolve(a.write_disk_new, "archive_write_disk_new") &&
           library.Resolve(a.write_disk_set_options, "archive_write_disk_set_options") &&
           library.Resolve(a.write_finish_entry, "archive_write_finish_entry") &&
           library.Resolve(a.write_free, "archive_write_free") &&
           library.Resolve(a.write_header, "archive_write_header") &&
           library.Resolve(a.write_new, "archive_write_new") &&
           library.Resolve(a.write_open_fd, "archive_write_open_fd") &&
           library.Resolve(a.write_set_format_pax_restricted, "archive_write_set_format_pax_restricted") &&
           library.Resolve(a.write_set_format_zip, "archive_write_set_format_zip") &&
           library.Resolve(a.write_set_options, "archive_write_set_options");
    return ok ? &a : nullptr;
  }();
  return api;
}

// Only after ArchiveLibrary() said the library is there.
const ArchiveApi& Lib() { return *ArchiveLibrary(); }

// Frees its reader on every return path; it may only be created after ArchiveLibrary() returned
// non-null.
struct ReadHandle {
  archive* a = Lib().read_new();
  ~ReadHandle() { Lib().read_free(a); }
};

// The path in the file system's local 8-bit encoding, as libarchive's open expects.
QByteArray DiskName(const QString& path) { return QFile::encodeName(path); }

// The extension of the file name alone, lower-cased ("" when it has none).
QString NameExtension(const QString& path) {
  // Only the file name is searched, so a dot in a folder name is not taken for an extension;
  // "a.tar.gz" gives "gz".
  const QString name = FileNameOf(path);
  const qsizetype dot = name.lastIndexOf(u'.');
  return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}

QString KindOfFormat(int format) {
  // The base mask drops the variant bits, so every zip, tar or lha variant maps to its family.
  switch (format & ARCHIVE_FORMAT_BASE_MASK) {
    case ARCHIVE_FORMAT_LHA: return QStringLiteral("lzh");
    case ARCHIVE_FORMAT_ZIP: return QStringLiteral("zip");
    case ARCHIVE_FORMAT_CAB: return QStringLiteral("cab");
    case ARCHIVE_FORMAT_TAR: return QStringLiteral("tar");
    case ARCHIVE_FORMAT_RAR:
    case ARCHIVE_FORMAT_RAR_V5: return QStringLiteral("rar");
    default: return QString();
  }
}

// What an archive of no known extension is, from its first entry.
QString ProbeKind(const QString& path) {
  if (!QFileInfo(path).isFile() || !ArchiveLibrary()) return QString();
  ReadHandle r;
  Lib().read_support_filter_all(r.a);
  Lib().read_support_format_all(r.a);
  // A file libarchive cannot open gives "", the unknown kind.
  if (Lib().read_open_filename(r.a, DiskName(path).constData(), kBlock) != ARCHIVE_OK) return QString();
  archive_entry* entry = nullptr;
  const int status = Lib().read_next_header(r.a, &entry);
  // The format is known only after a first header has been read; a warning still counts as
  // readable.
  if (status != ARCHIVE_OK && status != ARCHIVE_WARN) return QString();
  return KindOfFormat(Lib().format(r.a));
}

bool IsAbsoluteText(const QString& path) {
  // A drive letter and colon, a slash or a backslash at the start all count as absolute.
  return (path.size() >= 2 && path[1] == u':') || path.startsWith(u'/') || path.startsWith(u'\\');
}

// Components joined by "/", with empty, "." and ".." components dropped: a name that can only
// land inside the folder it is put under.
QString CleanName(const QString& name) {
  // The components are dropped, not resolved: "a/./b/../c" gives "a/b/c", and "../.." gives "".
  QStringList parts;
  for (const QString& part : QString(name).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts))
    if (part != u"." && part != u"..") parts.append(part);
  return parts.join(u'/');
}

// True when the name is relative and none of its components is "..".
bool IsSafeName(const QString& name) {
  // An empty name is refused as well.
  if (name.isEmpty() || IsAbsoluteText(name)) return false;
  // Empty components are kept here and are harmless: "a//b" passes.
  for (const QString& part : QString(name).replace(u'\\', u'/').split(u'/'))
    if (part == u"..") return false;
  return true;
}

// Where a link at `name` pointing to `target` ends, relative to the folder; false when it leaves.
bool LinkStaysInside(const QString& name, const QString& target) {
  // Worked cases: "d/link" to "x" stays inside ([d, x]); "d/link" to "../x" leaves, since d is
  // dropped and ".." then has nothing to remove.
  if (target.isEmpty() || IsAbsoluteText(target)) return false;
  QStringList parts = QString(name).split(u'/', Qt::SkipEmptyParts);
  // The link's own name is dropped: its target is resolved from the folder it sits in.
  if (!parts.isEmpty()) parts.removeLast();
  for (const QString& part : QString(target).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts)) {
    if (part == u".") continue;
    if (part == u"..") {
      if (parts.isEmpty()) return false;
      parts.removeLast();
    } else {
      parts.append(part);
    }
  }
  return true;
}

// ---- collecting what to pack ----

void AddTree(const QString& disk, const QString& name, const QString& skip, QList<PackItem>& items) {
  // A name that cleaned down to nothing adds nothing.
  if (name.isEmpty()) return;
  const QFileInfo info(disk);
  if (info.isDir()) {
    if (info.isSymLink()) return;  // a linked folder could loop back on itself
    // A folder is listed before its children, so a writer always meets a folder ahead of what it
    // holds.
    items.append({disk, name, true});
    const QDir dir(disk);
    // Hidden and system entries are packed too, in name order, without "." and "..".
    const QStringList children =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& child : children) AddTree(dir.filePath(child), name + u'/' + child, skip, items);
  } else if (info.isFile()) {
    // skip is the canonical path of the archive being written, so an archive inside the packed
    // folder never packs itself.
    if (!skip.isEmpty() && info.canonicalFilePath() == skip) return;
    items.append({disk, name, false});
  }
}

// One path or pattern, relative to the base folder unless absolute.
void AddSpec(const QString& base, const QString& spec, const QString& skip, QList<PackItem>& items) {
  const QString native = NativePath(spec);
  if (native.isEmpty()) return;
  // A spec that does not start with a slash is taken relative to the base folder.
  const QString full = native.startsWith(u'/') ? native : QDir(base).filePath(native);
  QString pattern = FileNameOf(native);
  // Wildcards are looked for only in the last component; the folder part is used as written.
  if (pattern.contains(u'*') || pattern.contains(u'?')) {
    if (pattern == u"*.*") pattern = QStringLiteral("*");  // "all files", dot or not
    // The spec's own folder part becomes the start of every matched entry's name inside the
    // archive.
    const QString prefix = FolderOf(native);
    // A spec with no folder part is matched in the current folder.
    const QDir dir(FolderOf(full).isEmpty() ? QStringLiteral(".") : FolderOf(full));
    const QStringList names = dir.entryList({pattern}, QDir::AllEntries | QDir::Hidden | QDir::System |
                                                           QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : names) AddTree(dir.filePath(name), CleanName(prefix + name), skip, items);
    return;
  }
  // Without wildcards, the path on disk is the full one, and the name is the spec as written,
  // cleaned.
  AddTree(full, CleanName(native), skip, items);
}

// ---- writers ----

int ErrorOr(int fallback) { return errno != 0 ? errno : fallback; }

// Returns 0 or an errno-style code; the archive's bytes go into the save file, which the caller
// commits or cancels.
int WriteLibarchive(const QString& kind, const QString& path, const QList<PackItem>& items, QSaveFile& out) {
  if (!ArchiveLibrary()) return ELIBACC;
  // Held for the whole write, so entry names given as UTF-8 are taken as UTF-8.
  Utf8Names utf8;
  archive* a = Lib().write_new();
  if (kind == u"zip") {
    Lib().write_set_format_zip(a);
    // Zip headers mark their names as UTF-8.
    Lib().write_set_options(a, "zip:hdrcharset=UTF-8");
  } else {
    // Every other kind is written as a restricted pax tar, with the compression chosen by the
    // archive's extension; "tar" itself adds no filter.
    Lib().write_set_format_pax_restricted(a);
    const QString ext = NameExtension(path);
    if (ext == u"tgz" || ext == u"gz") Lib().write_add_filter_gzip(a);
    else if (ext == u"tbz" || ext == u"tb2" || ext == u"bz2") Lib().write_add_filter_bzip2(a);
    else if (ext == u"taz" || ext == u"z") Lib().write_add_filter_compress(a);
    else if (ext == u"xz") Lib().write_add_filter_xz(a);
  }
  int code = 0;
  // Writing to the save file's descriptor puts the data in its temporary file, which only commit()
  // puts in place.
  if (Lib().write_open_fd(a, out.handle()) != ARCHIVE_OK) code = ErrorOr(EIO);
  QByteArray buffer(kBlock, Qt::Uninitialized);
  for (const PackItem& item : items) {
    // After the first error no more entries are started, but the archive is still closed and freed
    // below.
    if (code != 0) break;
    const QFileInfo info(item.DiskPath);
    archive_entry* entry = Lib().entry_new();
    Lib().entry_copy_pathname(entry, item.Name.toUtf8().constData());
    Lib().entry_set_mtime(entry, info.lastModified().toSecsSinceEpoch(), 0);
    // Only the owner's execute bit decides between 0755 and 0644.
    const bool executable = info.permissions() & QFileDevice::ExeOwner;
    if (item.Folder) {
      Lib().entry_set_filetype(entry, AE_IFDIR);
      Lib().entry_set_perm(entry, 0755);
    } else {
      Lib().entry_set_filetype(entry, AE_IFREG);
      Lib().entry_set_perm(entry, executable ? 0755 : 0644);
      // The size goes into the header before any data is written.
      Lib().entry_set_size(entry, info.size());
    }
    QFile file(item.DiskPath);
    // A file that cannot be opened gets EACCES and no header.
    if (!item.Folder && !file.open(QIODevice::ReadOnly)) code = EACCES;
    else if (Lib().write_header(a, entry) != ARCHIVE_OK) code = ErrorOr(EIO);
    while (code == 0 && !item.Folder) {
      const qint64 n = file.read(buffer.data(), buffer.size());
      if (n < 0) code = EIO;
      // A read error is recorded and ends the copy; a read of 0 bytes is the end of the file.
      if (n <= 0) break;
      if (Lib().write_data(a, buffer.constData(), size_t(n)) < 0) code = ErrorOr(EIO);
    }
    // Freed on every pass, including the one that failed.
    Lib().entry_free(entry);
  }
  // An error on close is reported only when nothing failed before, so the first error is the one
  // returned.
  if (Lib().write_close(a) != ARCHIVE_OK && code == 0) code = ErrorOr(EIO);
  Lib().write_free(a);
  return code;
}

quint16 Crc16(quint16 crc, const char* data, qint64 size) {
  // A 256-entry table built once: each byte value shifted right eight times, with the constant
  // XORed in whenever the bit shifted out is 1.
  static const auto table = [] {
    std::array<quint16, 256> t{};
    for (int i = 0; i < 256; ++i) {
      quint16 c = quint16(i);
      for (int k = 0; k < 8; ++k) c = (c & 1) ? quint16((c >> 1) ^ 0xA001) : quint16(c >> 1);
      t[i] = c;
    }
    return t;
  }();
  // The caller passes the running value, so a CRC can be built block by block, as
  // WriteStoredLzhEntry does.
  for (qint64 i = 0; i < size; ++i) crc = quint16(table[(crc ^ quint8(data[i])) & 0xFF] ^ (crc >> 8));
  return crc;
}

// Little-endian: low byte first.
void Put16(QByteArray& b, quint32 v) {
  b.append(char(v & 0xFF));
  b.append(char((v >> 8) & 0xFF));
}
void Put32(QByteArray& b, quint32 v) {
  // The low half first, giving a little-endian 32-bit value.
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// A level-2 header: the method, sizes, time and CRC, then the file-name and folder-name
// extended headers (folder components separated by 0xFF).
constexpr int kHeaderCrcAt = 26 + 1;  // fixed part, then the first extended header's size and type

QByteArray LzhHeader(const PackItem& item, const char* method, quint32 packed, quint32 size, quint32 time, quint16 crc) {
  // For a folder entry the whole name is the folder; for a file only its folder part.
  const QString folder = item.Folder ? item.Name : FolderOf(item.Name);
  QByteArray folderBytes;
  // Every component, the last included, is followed by 0xFF: "a/b" gives a, 0xFF, b, 0xFF in
  // CP932.
  for (const QString& part : folder.split(u'/', Qt::SkipEmptyParts)) folderBytes += EncodeCp932(part) + '\xFF';
  QList<QPair<char, QByteArray>> extended;
  // The CRC header goes first so that its two data bytes sit at the fixed offset kHeaderCrcAt.
  extended.append({char(0x00), QByteArray(2, '\0')});  // the header's own CRC, filled in below
  // Folder entries carry no file-name header.
  if (!item.Folder) extended.append({char(0x01), EncodeCp932(FileNameOf(item.Name))});
  if (!folderBytes.isEmpty()) extended.append({char(0x02), folderBytes});

  QByteArray h;
  // Two bytes held for the header's total size, filled in once it is known.
  Put16(h, 0);
  // Bytes 0–23 are the fixed part: size, method, packed and original sizes, time, the attribute
  // byte 0x20, level 2, data CRC and the system byte 'U'.
  h += item.Folder ? "-lhd-" : method;
  Put32(h, packed);
  Put32(h, size);
  Put32(h, time);
  h += char(0x20);
  h += char(2);
  Put16(h, crc);
  h += 'U';
  for (const auto& [type, data] : extended) {
    // The size counts its own two bytes and the type byte as well as the data.
    Put16(h, quint32(data.size() + 3));
    h += type;
    h += data;
  }
  // A zero size ends the chain of extended headers.
  Put16(h, 0);
  if ((h.size() & 0xFF) == 0) h += '\0';  // a low byte of 0 would read as the end of the archive
  h[0] = char(h.size() & 0xFF);
  h[1] = char((h.size() >> 8) & 0xFF);
  // The CRC is taken over the whole header while its own field still holds zeros, and then written
  // into that field.
  const quint16 headerCrc = Crc16(0, h.constData(), h.size());
  h[kHeaderCrcAt] = char(headerCrc & 0xFF);
  h[kHeaderCrcAt + 1] = char(headerCrc >> 8);
  return h;
}

// A file stored as it is, read and written in blocks: the CRC and size come first in the header,
// so the header is written, then the data, then the header again.
int WriteStoredLzhEntry(const PackItem& item, QFile& file, quint32 time, QSaveFile& out) {
  QByteArray buffer(kBlock, Qt::Uninitialized);
  // The header's position, kept so that it can be rewritten once the CRC and size are known.
  const qint64 at = out.pos();
  // A placeholder with zero sizes and CRC; the header's length depends only on the entry's name,
  // so the rewrite later covers exactly the same bytes.
  if (out.write(LzhHeader(item, "-lh0-", 0, 0, time, 0)) < 0) return EIO;
  quint16 crc = 0;
  qint64 total = 0;
  for (;;) {
    const qint64 n = file.read(buffer.data(), buffer.size());
    if (n < 0) return EIO;
    if (n == 0) break;
    total += n;
    // More than 32 bits of data cannot be described in the header; what was written stays in the
    // save file, which the caller then cancels.
    if (total > 0xFFFFFFFFLL) return EFBIG;
    crc = Crc16(crc, buffer.constData(), n);
    if (out.write(buffer.constData(), n) != n) return EIO;
  }
  const qint64 end = out.pos();
  // After rewriting the header the position returns to the end, so the next entry follows the
  // data.
  if (!out.seek(at) || out.write(LzhHeader(item, "-lh0-", quint32(total), quint32(total), time, crc)) < 0 ||
      !out.seek(end))
    return EIO;
  return 0;
}

// Files up to this size are compressed in memory; larger ones are stored.
constexpr qint64 kLargestCompressed = qint64(512) << 20;

int WriteLzh(const QList<PackItem>& items, QSaveFile& out) {
  for (const PackItem& item : items) {
    const QFileInfo info(item.DiskPath);
    // A time before the epoch is written as 0; the field holds 32-bit seconds.
    const quint32 time = quint32(std::max<qint64>(0, info.lastModified().toSecsSinceEpoch()));
    if (item.Folder) {
      if (out.write(LzhHeader(item, "-lhd-", 0, 0, time, 0)) < 0) return EIO;
      continue;
    }
    // The header's size fields are 32 bits wide.
    if (info.size() > 0xFFFFFFFFLL) return EFBIG;
    QFile file(item.DiskPath);
    if (!file.open(QIODevice::ReadOnly)) return EACCES;
    // Above 512 MiB a file is streamed and stored, without being read into memory.
    if (info.size() > kLargestCompressed) {
      if (const int code = WriteStoredLzhEntry(item, file, time, out)) return code;
      continue;
    }
    const QByteArray data = file.readAll();
    if (data.size() > 0xFFFFFFFFLL) return EFBIG;
    // The CRC is taken over the original data, whichever body is written.
    const quint16 crc = Crc16(0, data.constData(), data.size());
    const QByteArray packed = CompressLh5(data);
    // Data that would grow (already compressed, or very short) is stored as it is.
    const bool compress = packed.size() < data.size();
    const QByteArray& body = compress ? packed : data;
    // The packed size is that of the body actually written, the original size that of the file.
    if (out.write(LzhHeader(item, compress ? "-lh5-" : "-lh0-", quint32(body.size()), quint32(data.size()), time, crc)) < 0 ||
        out.write(body) != body.size())
      return EIO;
  }
  // A single zero byte after the last entry ends the archive.
  return out.write("\0", 1) == 1 ? 0 : EIO;
}

QString SwitchText(const QString& optionText) {
  // Without switches nothing is evaluated.
  if (optionText.isEmpty()) return QString();
  QString text = optionText;
  // The full-width ampersand is read as the full-width plus before evaluation.
  text.replace(u'＆', u'＋');
  return EvaluateWithTable(kSwitchTable, text);
}

QString ErrorDetail(int code) { return QStringLiteral("エラー番号：") + QString::number(code); }

}  // namespace

// ---- public routines ----

QString ArchiveKind(const QString& path) {
  // The extension decides first; only an unknown one makes the contents be probed.
  const QString ext = NameExtension(path);
  if (ext == u"lzh") return QStringLiteral("lzh");
  if (ext == u"cab") return QStringLiteral("cab");
  if (ext == u"zip") return QStringLiteral("zip");
  if (ext == u"tar" || ext == u"taz" || ext == u"tgz" || ext == u"tb2" || ext == u"tbz" || ext == u"z")
    return QStringLiteral("tar");
  if (ext == u"gca") return QStringLiteral("gca");
  if (ext == u"rar") return QStringLiteral("rar");
  // A compressed tar named the usual way on this platform (".tar.gz") is a tar too.
  const QString lower = FileNameOf(path).toLower();
  // Checked on the whole lower-cased file name, since the extension alone would be just "gz",
  // "bz2", "xz" or "z".
  for (const char* suffix : {".tar.gz", ".tar.bz2", ".tar.xz", ".tar.z"})
    if (lower.endsWith(QLatin1String(suffix))) return QStringLiteral("tar");
  // Probing opens the file, and gives "" when libarchive cannot read it or does not know its
  // format.
  return ProbeKind(NativePath(path));
}

int WriteArchive(const QString& kind, const QString& archive, const QList<PackItem>& items) {
  // With nothing to pack no file is created or replaced.
  if (items.isEmpty()) return ENOENT;
  const QString path = NativePath(archive);
  QSaveFile out(path);
  // errno is cleared so that ErrorOr reports what this open and the writers set, not an older
  // error.
  errno = 0;
  if (!out.open(QIODevice::WriteOnly)) return ErrorOr(EACCES);
  // "lzh" uses the writer here; any other kind goes to libarchive, which writes zip for "zip" and
  // a tar otherwise.
  const int code = kind == u"lzh" ? WriteLzh(items, out) : WriteLibarchive(kind, path, items, out);
  if (code != 0) {
    // Cancelling discards the temporary file, so an existing archive of that name stays as it was.
    out.cancelWriting();
    return code;
  }
  // Only a successful commit replaces the archive on disk.
  return out.commit() ? 0 : EIO;
}

int ExtractArchive(const QString& archivePath, const QString& folderPath, const ExtractLimits& limits) {
  if (!ArchiveLibrary()) return ELIBACC;
  // An empty folder argument means the current folder.
  const QString folderNative = NativePath(folderPath).isEmpty() ? QStringLiteral(".") : NativePath(folderPath);
  if (!QDir().mkpath(folderNative)) return EACCES;
  // Entries are written under the folder's real path, so that the check against writing
  // through links looks at the archive's own components only.
  const QString root = QFileInfo(folderNative).canonicalFilePath();
  // An empty canonical path means the folder could not be resolved.
  if (root.isEmpty()) return ENOENT;

  Utf8Names utf8;
  ReadHandle r;
  Lib().read_support_filter_all(r.a);
  Lib().read_support_format_all(r.a);
  // Zip and lha names are read as CP932 and, under Utf8Names, come out as UTF-8.
  Lib().read_set_options(r.a, "zip:hdrcharset=CP932,lha:hdrcharset=CP932");
  errno = 0;
  if (Lib().read_open_filename(r.a, DiskName(NativePath(archivePath)).constData(), kBlock) != ARCHIVE_OK) {
    const int code = Lib().error_number(r.a);
    return code > 0 ? code : ENOENT;
  }
  archive* disk = Lib().write_disk_new();
  // Times are restored, and libarchive itself refuses ".." paths and writing through symbolic
  // links, on top of the checks below.
  Lib().write_disk_set_options(disk, ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_SECURE_NODOTDOT |
                                           ARCHIVE_EXTRACT_SECURE_SYMLINKS);

  int code = 0;
  int64_t written = 0;
  int count = 0;
  archive_entry* entry = nullptr;
  for (;;) {
    const int status = Lib().read_next_header(r.a, &entry);
    if (status == ARCHIVE_EOF) break;
    if (status != ARCHIVE_OK && status != ARCHIVE_WARN) {
      // libarchive's error number when it gave one, EILSEQ otherwise.
      code = Lib().error_number(r.a) > 0 ? Lib().error_number(r.a) : EILSEQ;
      break;
    }
    // Every header counts, refused ones included: with MaxEntries 1000 the 1001st header stops the
    // extraction.
    if (++count > limits.MaxEntries) {
      code = EFBIG;
      break;
    }
    const char* rawName = Lib().entry_pathname(entry);
    const QString name = rawName ? QString::fromUtf8(rawName).replace(u'\\', u'/') : QString();
    const char* rawLink = Lib().entry_hardlink(entry);
    const char* rawSymlink = Lib().entry_symlink(entry);
    const int type = Lib().entry_filetype(entry);
    // The name must be relative, without "..", and still non-empty once cleaned, which refuses a
    // name such as "./".
    bool safe = IsSafeName(name) && !CleanName(name).isEmpty();
    // A hard link's target is held to the same rule as a name.
    if (rawLink) safe = safe && IsSafeName(QString::fromUtf8(rawLink).replace(u'\\', u'/'));
    else if (type == AE_IFLNK)
      safe = safe && rawSymlink && LinkStaysInside(CleanName(name), QString::fromUtf8(rawSymlink));
    else if (type != AE_IFREG && type != AE_IFDIR) safe = false;  // devices, pipes, sockets
    if (!safe) {
      code = EPERM;
      // A refused entry is skipped and the rest are still extracted; EPERM remains the result
      // unless a later error replaces it.
      continue;
    }
    // The declared size counts before anything is written: the disk file takes that size even
    // when the data is one long hole.
    const int64_t declared = Lib().entry_size_is_set(entry) ? std::max<int64_t>(0, Lib().entry_size(entry)) : 0;
    // Written as a subtraction so the sum cannot overflow: with MaxBytes 100 and 60 written, a
    // declared 50 exceeds the 40 left.
    if (declared > limits.MaxBytes - written) {
      code = EFBIG;
      break;
    }
    const int64_t start = written;
    written += declared;
    // The entry is written under the folder's real path, by its cleaned name.
    Lib().entry_copy_pathname(entry, (root + u'/' + CleanName(name)).toUtf8().constData());
    if (rawLink)
      Lib().entry_copy_hardlink(entry, (root + u'/' + CleanName(QString::fromUtf8(rawLink))).toUtf8().constData());
    // Folders get 0755 and files 0644 plus the archive's execute bits; every other mode bit is
    // dropped.
    if (type == AE_IFDIR) Lib().entry_set_perm(entry, 0755);
    else if (type == AE_IFREG) Lib().entry_set_perm(entry, 0644 | (Lib().entry_perm(entry) & 0111));
    if (Lib().write_header(disk, entry) != ARCHIVE_OK) {
      // A refused header skips the entry's data and goes on with the next entry.
      code = Lib().error_number(disk) > 0 ? Lib().error_number(disk) : EPERM;
      continue;
    }
    const void* block = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    int data = ARCHIVE_OK;
    int64_t end = 0;
    // Blocks come with their offsets, so holes in a sparse entry are never read as data.
    while ((data = Lib().read_data_block(r.a, &block, &size, &offset)) == ARCHIVE_OK) {
      end = std::max<int64_t>(end, int64_t(offset) + int64_t(size));
      // The entry counts as the larger of its declared size and its furthest byte: a 10-byte
      // declaration whose block reaches byte 4096 counts as 4096.
      written = start + std::max(declared, end);
      // The block that would pass the limit is not written.
      if (written > limits.MaxBytes) break;
      if (Lib().write_data_block(disk, block, size, offset) < ARCHIVE_OK) {
        code = Lib().error_number(disk) > 0 ? Lib().error_number(disk) : EIO;
        break;
      }
    }
    // The entry is finished even when its data was cut short.
    Lib().write_finish_entry(disk);
    if (written > limits.MaxBytes) {
      code = EFBIG;
      break;
    }
    if (data != ARCHIVE_EOF && data != ARCHIVE_OK) {
      code = Lib().error_number(r.a) > 0 ? Lib().error_number(r.a) : EILSEQ;
      break;
    }
  }
  // The disk writer is closed here; the reader is freed by ReadHandle on return.
  Lib().write_close(disk);
  Lib().write_free(disk);
  return code;
}

// ---- commands ----

void CmdCompress(StatementRecord& record, ExecContext&) {
  const QStringList extra = BoundExtras(record, {u"で", u"から"});  // a copy: evaluating may rebind
  EngineState& s = State();
  // The から argument, when given, is the folder the file names are relative to.
  QString base = extra[1].isEmpty() ? QString() : EvaluateValue(extra[1]);
  const QString files = EvaluateValue(record.Operand);
  const QString archive = EvaluateValue(record.Target);
  SwitchText(extra[0]);  // the switches steer outside archivers; ours need none, but the words must be valid

  const QString kind = ArchiveKind(archive);
  // These kinds are known but cannot be written; the response is 0.
  if (kind == u"rar" || kind == u"gca") {
    ShowError(Message::CannotCompressKind, Icon::Error, NameExtension(archive).toUpper());
    s.ResponseValue = QStringLiteral("0");
    return;
  }
  if (kind.isEmpty()) {
    ShowError(Message::UnknownCompressKind, Icon::Error);
    s.ResponseValue = QStringLiteral("0");
    return;
  }
  // Reported as a warning, with the response 1.
  if (kind == u"cab") {
    ShowError(Message::Unknown, Icon::Warning, QStringLiteral("CAB形式を書き出す機能がありません。"));
    s.ResponseValue = QStringLiteral("1");
    return;
  }

  // Several paths are packed relative to the shortest folder among them.
  QStringList specs;
  const QStringList paths = SplitNumberList(files);
  // With several paths, the first non-empty path sets the base, and any later path whose folder is
  // shorter replaces it; paths under the base keep the rest of their path, the others only their
  // file name.
  if (NextSeparator(files, 0, true) > 0 && paths.size() > 1) {
    base.clear();
    bool first = true;
    for (const QString& p : paths) {
      if (p.isEmpty()) continue;
      if (first || FolderOf(p).size() < base.size()) base = FolderOf(p);
      first = false;
    }
    for (const QString& p : paths)
      if (!p.isEmpty()) specs.append(p.startsWith(base) ? p.mid(base.size()) : FileNameOf(p));
  } else if (IsAbsoluteText(files)) {
    // An absolute path is packed from its own folder; a path with no file name packs every file
    // there.
    base = FolderOf(files);
    specs.append(FileNameOf(files).isEmpty() ? QStringLiteral("*.*") : FileNameOf(files));
  } else {
    // A relative spec, wildcards included, is resolved under the から folder or the current folder.
    specs.append(files);
  }

  const QString baseNative = NativePath(base).isEmpty() ? QStringLiteral(".") : NativePath(base);
  // The canonical path of the archive, which AddTree skips; it is empty when the archive does not
  // exist yet.
  const QString skip = QFileInfo(NativePath(archive)).canonicalFilePath();
  QList<PackItem> items;
  for (const QString& spec : specs) AddSpec(baseNative, spec, skip, items);

  const int code = WriteArchive(kind, archive, items);
  // The response is the errno-style result, 0 on success.
  s.ResponseValue = QString::number(code);
  if (code != 0) ShowError(Message::CompressFailed, Icon::Warning, ErrorDetail(code));
}

void CmdExtract(StatementRecord& record, ExecContext&) {
  const QStringList extra = BoundExtras(record, {u"で"});
  if (State().RestrictedMode) return;
  const QString archive = EvaluateValue(record.Operand);
  const QString folder = EvaluateValue(record.Target);
  SwitchText(extra[0]);
  const QString kind = ArchiveKind(archive);
  if (kind.isEmpty()) {
    ShowError(Message::UnknownCompressKind, Icon::Error);
    return;
  }
  if (kind == u"gca") {
    ShowError(Message::Unknown, Icon::Warning, QStringLiteral("GCA形式を読む機能がありません。"));
    return;
  }
  // The limits are those of ExtractArchive's default argument.
  const int code = ExtractArchive(archive, folder);
  if (code != 0) ShowError(Message::ExtractFailed, Icon::Warning, ErrorDetail(code));
}

namespace {
// The commands registered by BindArchives.
const CommandBinding kCommands[] = {
    {u"圧縮", CmdCompress},
    {u"解凍", CmdExtract},
};
}  // namespace

void BindArchives() {
  BindCommands(kCommands);
}

}  // namespace vesko
