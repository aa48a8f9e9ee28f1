// What a script cannot build: archives crafted to write outside the target folder, archives
// that unpack to far more than they weigh, and the recognition of kinds by name.
#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>

#include "library/archives.h"

using namespace vesko;

namespace {

// Tests the archive library's unpacker, packer and kind recognition, using tar files built
// directly through libarchive so that names and links a careful packer would refuse reach
// ExtractArchive unchanged. WriteTar turns a list of Entry records into a pax tar, and Tree lists
// a folder recursively so that the state before and after unpacking can be compared. Each test
// checks both the returned errno-style code and what actually landed on disk. An Entry with only a
// name and data is a regular file.
struct Entry {
  QString Name;
  int Type = AE_IFREG;
  QByteArray Data;
  QString Link;  // symlink target, or hardlink target when Hard
  bool Hard = false;
};

// A tar file holding the entries exactly as given, names unchecked.
void WriteTar(const QString& path, const QList<Entry>& entries) {
  archive* a = archive_write_new();
  archive_write_set_format_pax_restricted(a);
  ASSERT_EQ(archive_write_open_filename(a, QFile::encodeName(path).constData()), ARCHIVE_OK);
  for (const Entry& e : entries) {
    archive_entry* entry = archive_entry_new();
    archive_entry_copy_pathname(entry, e.Name.toUtf8().constData());
    archive_entry_set_filetype(entry, e.Type);
    archive_entry_set_perm(entry, 0644);
    // A hard link gets no size, so its empty Data also writes nothing below; a regular file's size
    // must be set before its header is written, or the data that follows has no room.
    if (e.Hard) archive_entry_copy_hardlink(entry, e.Link.toUtf8().constData());
    else if (e.Type == AE_IFLNK) archive_entry_copy_symlink(entry, e.Link.toUtf8().constData());
    else archive_entry_set_size(entry, e.Data.size());
    archive_write_header(a, entry);
    if (!e.Data.isEmpty()) archive_write_data(a, e.Data.constData(), size_t(e.Data.size()));
    archive_entry_free(entry);
  }
  archive_write_close(a);
  archive_write_free(a);
}

// Names are relative to the folder and sorted per level, each folder followed by its contents as
// "folder/child".
QStringList Tree(const QString& folder) {
  QStringList names;
  QDir dir(folder);
  for (const QString& name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                           QDir::Name)) {
    names << name;
    // A symlinked folder is not entered, so a link pointing outside the folder does not pull the
    // outside tree into the listing.
    if (QFileInfo(dir.filePath(name)).isDir() && !QFileInfo(dir.filePath(name)).isSymLink())
      for (const QString& child : Tree(dir.filePath(name))) names << name + u'/' + child;
  }
  return names;
}

}  // namespace

TEST(Archives, UnpackingNeverWritesOutsideTheFolder) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  const QString outside = root.path();
  const QString dest = outside + QStringLiteral("/dest");
  const QString tar = outside + QStringLiteral("/evil.tar");
  {
    QFile victim(outside + QStringLiteral("/victim"));
    ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
    victim.write("untouched");
  }
  // The entries cover parent steps, absolute paths in Unix and Windows form, backslash separators,
  // symlinks that lead out and are then written through, a file written over a link, and a hard
  // link to the victim. Safe entries come first and last.
  WriteTar(tar, {
                    {QStringLiteral("ok.txt"), AE_IFREG, "fine"},
                    {QStringLiteral("../evil"), AE_IFREG, "x"},
                    {QStringLiteral("sub/../../evil2"), AE_IFREG, "x"},
                    {outside + QStringLiteral("/abs"), AE_IFREG, "x"},
                    {QStringLiteral("/abs2"), AE_IFREG, "x"},
                    {QStringLiteral("C:\\abs3"), AE_IFREG, "x"},
                    {QStringLiteral("..\\evil3"), AE_IFREG, "x"},
                    {QStringLiteral("link"), AE_IFLNK, {}, outside},
                    {QStringLiteral("link/through"), AE_IFREG, "x"},
                    {QStringLiteral("up"), AE_IFLNK, {}, QStringLiteral("..")},
                    {QStringLiteral("up/through"), AE_IFREG, "x"},
                    {QStringLiteral("deep/up2"), AE_IFLNK, {}, QStringLiteral("../..")},
                    {QStringLiteral("inner"), AE_IFLNK, {}, QStringLiteral("ok.txt")},
                    {QStringLiteral("inner"), AE_IFREG, "over the link"},
                    {QStringLiteral("hard"), AE_IFREG, {}, QStringLiteral("../victim"), true},
                    {QStringLiteral("last.txt"), AE_IFREG, "still here"},
                });
  const QStringList before = Tree(outside);

  // One refused entry makes the result EPERM, yet ok.txt and last.txt are still checked below: the
  // refused entries are skipped rather than stopping the run.
  EXPECT_EQ(ExtractArchive(tar, dest), EPERM);

  QStringList after = Tree(outside);
  // The dest folder is created by the unpacking itself, so it and its contents are dropped before
  // comparing with the earlier listing.
  after.removeIf([](const QString& n) { return n == u"dest" || n.startsWith(u"dest/"); });
  EXPECT_EQ(after, before);
  QFile victim(outside + QStringLiteral("/victim"));
  ASSERT_TRUE(victim.open(QIODevice::ReadOnly));
  EXPECT_EQ(victim.readAll(), QByteArray("untouched"));
  QFile ok(dest + QStringLiteral("/ok.txt"));
  ASSERT_TRUE(ok.open(QIODevice::ReadOnly));
  EXPECT_EQ(ok.readAll(), QByteArray("fine"));
  EXPECT_TRUE(QFile::exists(dest + QStringLiteral("/last.txt")));
  // Nothing but what stays inside: no link out of the folder, no hard link to the outside file.
  for (const QString& name : Tree(dest)) {
    const QFileInfo info(dest + u'/' + name);
    // Only links are checked here, comparing resolved paths so that a link which goes out and back
    // still counts as inside.
    if (info.isSymLink())
      EXPECT_TRUE(info.canonicalFilePath().startsWith(QFileInfo(dest).canonicalFilePath())) << qPrintable(name);
  }
  EXPECT_FALSE(QFile::exists(dest + QStringLiteral("/hard")));
}

TEST(Archives, UnpackingStopsBeyondItsLimits) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  const QString big = root.path() + QStringLiteral("/big.tar");
  // 3 MiB of zeros against a 1 MiB limit: the call fails with EFBIG, and whatever part of the file
  // was written stays within the limit.
  WriteTar(big, {{QStringLiteral("zeros"), AE_IFREG, QByteArray(3 << 20, '\0')}});
  ExtractLimits limits;
  limits.MaxBytes = 1 << 20;
  EXPECT_EQ(ExtractArchive(big, root.path() + QStringLiteral("/a"), limits), EFBIG);
  EXPECT_LE(QFileInfo(root.path() + QStringLiteral("/a/zeros")).size(), qint64(1) << 20);

  const QString many = root.path() + QStringLiteral("/many.tar");
  QList<Entry> entries;
  for (int i = 0; i < 5; ++i) entries.append({QStringLiteral("f%1").arg(i), AE_IFREG, "x"});
  WriteTar(many, entries);
  // Limits go back to their defaults before MaxEntries is set, so the byte limit from above no
  // longer applies.
  limits = {};
  limits.MaxEntries = 3;
  EXPECT_EQ(ExtractArchive(many, root.path() + QStringLiteral("/b"), limits), EFBIG);
  // With five entries and a limit of three, exactly the first three are written before EFBIG.
  EXPECT_EQ(Tree(root.path() + QStringLiteral("/b")), QStringList({"f0", "f1", "f2"}));
  EXPECT_EQ(ExtractArchive(many, root.path() + QStringLiteral("/c")), 0);
}

TEST(Archives, KindByExtension) {
  const struct {
    const char* name;
    const char* kind;
  } cases[] = {{"a.LZH", "lzh"},        {"a.zip", "zip"},   {"a.cab", "cab"},       {"a.tar", "tar"},
               {"a.taz", "tar"},        {"a.tgz", "tar"},   {"a.tb2", "tar"},       {"a.tbz", "tar"},
               {"a.Z", "tar"},          {"a.gca", "gca"},   {"a.rar", "rar"},       {"x.tar.gz", "tar"},
               {"C:\\d.x\\a.zip", "zip"}, {"d.zip/none", ""}, {"no-such-file.dat", ""}};
  for (const auto& c : cases) EXPECT_EQ(ArchiveKind(QString::fromUtf8(c.name)), QString::fromUtf8(c.kind)) << c.name;
}

TEST(Archives, LzhRoundTrip) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  const QString src = root.path() + QStringLiteral("/src");
  QDir().mkpath(src + QStringLiteral("/sub"));
  // A name whose header is exactly 256 bytes long needs the padding byte.
  const QString names[] = {QStringLiteral("sub/漢字.txt"), QString(227, u'n')};
  // The sub folder is packed as an item of its own, marked true, ahead of the files it holds.
  QList<PackItem> items{{src + QStringLiteral("/sub"), QStringLiteral("sub"), true}};
  for (const QString& name : names) {
    QFile f(src + u'/' + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Each file's content is its own name repeated, so reading it back shows that contents did not
    // get swapped between entries.
    f.write(name.toUtf8().repeated(1000));
    items.append({f.fileName(), name, false});
  }
  const QString lzh = root.path() + QStringLiteral("/t.lzh");
  ASSERT_EQ(WriteArchive(QStringLiteral("lzh"), lzh, items), 0);
  ASSERT_EQ(ExtractArchive(lzh, root.path() + QStringLiteral("/out")), 0);
  for (const QString& name : names) {
    QFile f(root.path() + QStringLiteral("/out/") + name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(name);
    EXPECT_EQ(f.readAll(), name.toUtf8().repeated(1000));
  }
}
