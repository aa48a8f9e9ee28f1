// What the file-system scripts cannot reach: name patterns in detail, links met while deleting,
// copying and trashing, the trash's information file, the special folders under a private home,
// and the protection setting refusing the file commands.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "engine/engine_state.h"
#include "engine/protection.h"
#include "engine/vesk.h"
#include "library/file_operations.h"
#include "library/special_folders.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "recording_prompts.h"

using namespace vesko;

namespace {

QString S(const char16_t* s) { return QString::fromUtf16(s); }

// A failing ASSERT_TRUE inside this void helper returns from the helper only; the calling test
// goes on.
void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// A file that cannot be opened reads as "<missing>", so a comparison against expected content
// fails visibly instead of matching an empty array.
QByteArray Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
 public:
  // Each call saves the name, whether it was set and its old value before overwriting it; setting
  // one name twice saves two entries.
  void Set(const char* name, const QString& value) {
    saved_.emplace_back(name, qEnvironmentVariableIsSet(name), qgetenv(name));
    // QFile::encodeName turns the path into the local 8-bit file-name encoding the environment
    // expects.
    qputenv(name, QFile::encodeName(value));
  }
  ~ScopedEnv() {
    // Restoring in reverse order means a name set twice ends with its first saved value, the one
    // from before the test.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (std::get<1>(*it))
        qputenv(std::get<0>(*it), std::get<2>(*it));
      else
        qunsetenv(std::get<0>(*it));
    }
  }

 private:
  // The name pointers are kept as given, so they must outlive the object; the tests pass string
  // literals.
  std::vector<std::tuple<const char*, bool, QByteArray>> saved_;
};


}  // namespace

TEST(FileSystem, Wildcards) {
  struct Case {
    const char16_t* Pattern;
    const char16_t* Name;
    bool Match;
  };
  // * matches even an empty name, *.* needs a dot, ? is exactly one character, # one digit, [!…]
  // negates a range, an unclosed [ is taken literally, and ** acts like *.
  const Case cases[] = {
      {u"*", u"", true},           {u"*.*", u"noext", false},   {u"*.*", u"a.b", true},
      {u"a*b*c", u"aXbYbc", true}, {u"a*b*c", u"aXbYbd", false}, {u"?.txt", u"ab.txt", false},
      {u"f##", u"f12", true},      {u"f##", u"f1x", false},      {u"[a-c]x", u"bx", true},
      {u"[a-c]x", u"dx", false},   {u"[!a-c]x", u"dx", true},    {u"[!a-c]x", u"ax", false},
      {u"[ab", u"[ab", true},      {u"あ*い", u"あうい", true},   {u"**a", u"ba", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WildcardPattern(S(c.Pattern)).Matches(S(c.Name)), c.Match) << S(c.Pattern).toStdString() << " / "
                                                                        << S(c.Name).toStdString();
}

// A link inside a deleted folder goes with the folder; what it points to stays. A copied link
// stays a link; a trashed link is moved as a link.
TEST(FileSystem, LinksAreNeverFollowed) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString outside = dir.filePath(QStringLiteral("outside"));
  ASSERT_TRUE(QDir().mkpath(outside + QStringLiteral("/deep")));
  Write(outside + QStringLiteral("/keep.txt"), "keep");
  const QString tree = dir.filePath(QStringLiteral("tree"));
  ASSERT_TRUE(QDir().mkpath(tree + QStringLiteral("/sub")));
  // A link to a folder sits one level down and a link to a file at the top, both pointing outside
  // the tree.
  ASSERT_TRUE(QFile::link(outside, tree + QStringLiteral("/sub/folder-link")));
  ASSERT_TRUE(QFile::link(outside + QStringLiteral("/keep.txt"), tree + QStringLiteral("/file-link")));

  FileOpResult copy;
  CopyPath(tree, dir.filePath(QStringLiteral("copy")), copy);
  EXPECT_TRUE(copy.Ok);
  EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("copy/sub/folder-link"))).isSymLink());
  EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("copy/file-link"))).isSymLink());

  // Only file-link is listed: the folder link is neither reported nor entered, so nothing outside
  // the tree is reached through it.
  EXPECT_EQ(AllFilesBelow(tree, PatternsOf(QStringLiteral("*"))), QStringList{QStringLiteral("file-link")});

  FileOpResult removal;
  // Both removals write into the one result that is checked once afterwards.
  RemovePath(tree, removal);
  RemovePath(dir.filePath(QStringLiteral("copy")), removal);
  EXPECT_TRUE(removal.Ok);
  EXPECT_FALSE(QFileInfo::exists(tree));
  // Removing the tree and its copy took the links away, but what they point to is still there.
  EXPECT_EQ(Read(outside + QStringLiteral("/keep.txt")), "keep");
  EXPECT_TRUE(QFileInfo(outside + QStringLiteral("/deep")).isDir());

  FileOpResult inside;
  // Copying a folder into a folder inside itself fails and leaves nothing behind.
  CopyPath(outside, outside + QStringLiteral("/deep/again"), inside);
  EXPECT_FALSE(inside.Ok);
  EXPECT_FALSE(QFileInfo::exists(outside + QStringLiteral("/deep/again")));
}

TEST(FileSystem, TrashKeepsWhereThingsCameFrom) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ScopedEnv env;
  env.Set("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")));
  const QString trash = dir.filePath(QStringLiteral("data/Trash"));
  const QString target = dir.filePath(QStringLiteral("target.txt"));
  Write(target, "precious");

  // The same name comes twice to force a clash in the trash; the third entry is a link to target.
  for (const QString& name : {QStringLiteral("a b.txt"), QStringLiteral("a b.txt"), QStringLiteral("link")}) {
    const QString path = dir.filePath(name);
    if (name == u"link")
      ASSERT_TRUE(QFile::link(target, path));
    else
      Write(path, name.toUtf8());
    FileOpResult result;
    TrashPath(path, result);
    EXPECT_TRUE(result.Ok) << result.Reason.toStdString();
    // exists() follows links, so isSymLink() is checked as well to catch a link left behind whose
    // target is still there.
    EXPECT_FALSE(QFileInfo(path).exists() || QFileInfo(path).isSymLink());
  }
  // The second file of the same name gets a name of its own.
  EXPECT_EQ(QDir(trash + QStringLiteral("/files")).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
            (QStringList{QStringLiteral("a b.txt"), QStringLiteral("a b.txt.2"), QStringLiteral("link")}));
  // The link itself was moved, and its target keeps its content.
  EXPECT_TRUE(QFileInfo(trash + QStringLiteral("/files/link")).isSymLink());
  EXPECT_EQ(Read(target), "precious");
  // The renamed entry's information file is named after its name in the trash, while its Path
  // still gives the original name, with the blank percent-encoded.
  const QByteArray info = Read(trash + QStringLiteral("/info/a b.txt.2.trashinfo"));
  EXPECT_TRUE(info.startsWith("[Trash Info]\nPath=")) << info.toStdString();
  EXPECT_TRUE(info.contains("/a%20b.txt\nDeletionDate=")) << info.toStdString();
}

TEST(FileSystem, SpecialFoldersFollowThePrivateHome) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ScopedEnv env;
  // home is only named, never created, which the last check relies on.
  const QString home = dir.filePath(QStringLiteral("home"));
  env.Set("HOME", home);
  env.Set("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")));
  env.Set("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")));
  // The temporary folder is compared by its canonical path, with any links in the temporary path
  // resolved.
  env.Set("TMPDIR", dir.path());
  const QString data = dir.filePath(QStringLiteral("data/"));
  EXPECT_EQ(SpecialFolderPath(SpecialFolder::Desktop), home + QStringLiteral("/Desktop/"));
  EXPECT_EQ(SpecialFolderPath(SpecialFolder::Documents), home + QStringLiteral("/Documents/"));
  // The start menu and the programs folder both resolve to the same applications folder.
  EXPECT_EQ(SpecialFolderPath(SpecialFolder::StartMenu), data + QStringLiteral("applications/"));
  EXPECT_EQ(SpecialFolderPath(SpecialFolder::Programs), data + QStringLiteral("applications/"));
  EXPECT_EQ(SpecialFolderPath(SpecialFolder::Startup), dir.filePath(QStringLiteral("config/autostart/")));
  EXPECT_EQ(SpecialFolderPath(SpecialFolder::Favourites), data + QStringLiteral("vesko/favourites/"));
  EXPECT_EQ(SpecialFolderPath(SpecialFolder::SendTo), data + QStringLiteral("nautilus/scripts/"));
  EXPECT_EQ(SpecialFolderPath(SpecialFolder::Temporary), QFileInfo(dir.path()).canonicalFilePath() + u'/');
  EXPECT_FALSE(QFileInfo::exists(home));  // naming a folder creates nothing
}

// With file writing and launching forbidden, every file command is refused (message 99) and
// nothing on disk changes; the start-up folder is not told either.
TEST(FileSystem, ProtectionRefusesFileCommands) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ScopedEnv env;
  env.Set("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")));
  env.Set("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")));
  // The protection setting is written only after XDG_CONFIG_HOME and XDG_DATA_HOME point into the
  // temporary folder.
  ASSERT_TRUE(WriteUserSetting(QStringLiteral("Secure"), QStringLiteral("Key"), ProtectionSettingFor({1, 2}, 0)));
  const QString oldCurrent = QDir::currentPath();
  // The script uses relative names, so the current folder is moved into the temporary folder for
  // the run and put back afterwards.
  ASSERT_TRUE(QDir::setCurrent(dir.path()));
  Write(dir.filePath(QStringLiteral("a.txt")), "a");

  static Vesk engine;
  std::vector<int> reports;
  SetPrompts(std::make_unique<RecordingPrompts>(reports));
  // Eight lines, and eight refusals are expected, one each, including reading the start-up folder
  // and saving to s.txt.
  engine.Run(S(u"「a.txt」を「b.txt」にコピー\r\n「a.txt」を「c.txt」に移動\r\n「a.txt」を「d.txt」に変更\r\n"
               u"「a.txt」をすぐ削除\r\n「a.txt」を「ごみ箱」に移動\r\n「./」を「bk/」にバックアップ\r\n"
               u"A＝スタートアップフォルダ\r\nAを「s.txt」に保存\r\n"),
             0, QString(), false);
  SetPrompts(MakeConsolePrompts());
  // The protection flags are cleared so later tests in the same process are not refused.
  ResetProtectionFlags();
  QDir::setCurrent(oldCurrent);

  EXPECT_EQ(reports, (std::vector<int>{99, 99, 99, 99, 99, 99, 99, 99}));
  // Only the original file is left; no copy, renamed file or saved file was made.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.txt")});
  EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("bk"))));
}
