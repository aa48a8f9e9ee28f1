// The registry store and the per-user settings on it: round trips, names, paths that try to
// leave the folder, deletion, damaged files, and writers in two processes at once. Every test
// works in a private XDG_CONFIG_HOME.
#include <gtest/gtest.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/registry_store.h"
#include "platform/settings_store.h"

using namespace vesko;

namespace vesko {
// Failures show the value, not its bytes.
void PrintTo(const RegistryValue& value, std::ostream* out) {
  switch (value.kind) {
    case RegistryValue::Kind::String:
      *out << "string \"" << value.text.toStdString() << '"';
      break;
    case RegistryValue::Kind::Number:
      *out << "number " << value.number;
      break;
    case RegistryValue::Kind::Bytes:
      *out << "bytes(" << value.bytesType << ") " << value.bytes.toHex(',').toStdString();
      break;
  }
}
}  // namespace vesko

namespace {

// Builds a QString from a UTF-16 literal, for the non-ASCII key and value names below.
QString S(const char16_t* s) { return QString::fromUtf16(s); }

const QString kUser = QStringLiteral("HKEY_CURRENT_USER");

// Each test gets a fresh temporary folder, and XDG_CONFIG_HOME points inside it, so
// RegistryStore::User() and the user-setting functions find their files there
// (FolderFollowsTheEnvironment checks this), and no test sees another's files.
class RegistryStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.isValid());
    // HOME is saved as well, because FolderFollowsTheEnvironment changes it; hadConfig_ tells an
    // unset variable from an empty one, so TearDown can put back the exact earlier state.
    savedConfig_ = qgetenv("XDG_CONFIG_HOME");
    savedHome_ = qgetenv("HOME");
    hadConfig_ = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(Config()));
  }
  void TearDown() override {
    qputenv("HOME", savedHome_);
    // Unsetting, rather than setting an empty value, matters because the store treats an empty
    // XDG_CONFIG_HOME as unusable and falls back to HOME.
    if (hadConfig_) {
      qputenv("XDG_CONFIG_HOME", savedConfig_);
    } else {
      qunsetenv("XDG_CONFIG_HOME");
    }
  }

  QString Config() const { return temp_.path() + QStringLiteral("/config"); }
  QString Folder() const { return Config() + QStringLiteral("/vesko/registry"); }
  // One file per root, named by the root's full name; short forms such as HKCU land in the same
  // file.
  QString UserFile() const { return Folder() + QStringLiteral("/HKEY_CURRENT_USER.reg"); }
  RegistryStore Store() const { return RegistryStore::User(); }

  // Plants exact bytes without going through the store. The folder may not exist yet, so it is
  // made first.
  void WriteUserFile(const QByteArray& content) const {
    QDir().mkpath(Folder());
    QFile file(UserFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
  }
  // Gives an empty array when the file is missing or cannot be opened.
  QByteArray ReadUserFile() const {
    QFile file(UserFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // Every file under the temporary folder, relative to it.
  QStringList FilesUnderTemp() const {
    QStringList files;
    // Hidden and System also catch dot files and special files, so a stray temporary or lock file
    // cannot slip past; the list is sorted so comparisons do not depend on directory order.
    QDirIterator it(temp_.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) files.append(QDir(temp_.path()).relativeFilePath(it.next()));
    files.sort();
    return files;
  }

  QTemporaryDir temp_;
  QByteArray savedConfig_;
  QByteArray savedHome_;
  bool hadConfig_ = false;
};

// Root names match without regard to case, and the listed short forms are accepted. A prefix such
// as "HKEY_CURRENT", the empty string and anything path-like give nullopt.
TEST_F(RegistryStoreTest, RootNames) {
  const struct {
    const char* name;
    std::optional<RegistryHive> hive;
  } cases[] = {
      {"HKEY_CLASSES_ROOT", RegistryHive::ClassesRoot},   {"hkey_current_user", RegistryHive::CurrentUser},
      {"HKEY_LOCAL_MACHINE", RegistryHive::LocalMachine}, {"HKEY_USERS", RegistryHive::Users},
      {"HKEY_PERFORMANCE_DATA", RegistryHive::PerformanceData},
      {"HKEY_CURRENT_CONFIG", RegistryHive::CurrentConfig}, {"HKEY_DYN_DATA", RegistryHive::DynData},
      {"HKCR", RegistryHive::ClassesRoot},                {"hkcu", RegistryHive::CurrentUser},
      {"HKLM", RegistryHive::LocalMachine},               {"HKU", RegistryHive::Users},
      {"HKCC", RegistryHive::CurrentConfig},              {"HKEY_CURRENT", std::nullopt},
      {"", std::nullopt},                                 {"../HKEY_CURRENT_USER", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(RegistryHiveByName(QString::fromUtf8(c.name)), c.hive) << c.name;

  // An unknown root fails every operation and creates nothing.
  RegistryStore store = Store();
  const QString bad = QStringLiteral("HKEY_NOWHERE");
  EXPECT_FALSE(store.WriteString(bad, QStringLiteral("a"), QStringLiteral("v"), QStringLiteral("x")));
  EXPECT_FALSE(store.WriteNumber(bad, QStringLiteral("a"), QStringLiteral("v"), 1));
  EXPECT_FALSE(store.CreateKey(bad, QStringLiteral("a")));
  EXPECT_FALSE(store.Read(bad, QStringLiteral("a"), QStringLiteral("v")));
  EXPECT_FALSE(store.Subkeys(bad, QString()));
  EXPECT_FALSE(store.ValueNames(bad, QString()));
  EXPECT_FALSE(store.KeyExists(bad, QString()));
  EXPECT_FALSE(store.DeleteKey(bad, QStringLiteral("a"), true));
  // FilesUnderTemp lists only files, so this shows that no .reg or lock file was made for the bad
  // root.
  EXPECT_TRUE(FilesUnderTemp().isEmpty());

  // A short form and a full name reach the same file.
  EXPECT_TRUE(store.WriteString(QStringLiteral("HKLM"), QStringLiteral("k"), QStringLiteral("v"), QStringLiteral("x")));
  EXPECT_EQ(store.Read(QStringLiteral("HKEY_LOCAL_MACHINE"), QStringLiteral("k"), QStringLiteral("v")),
            RegistryValue::String(QStringLiteral("x")));
  // The value written under HKLM is not visible from the user root: each root has its own file.
  EXPECT_FALSE(store.Read(kUser, QStringLiteral("k"), QStringLiteral("v")));
}

// The cases cover the default value (empty name), an empty string, quotes, backslashes, line
// breaks, NUL and other control characters, and names that look like file syntax. "@" as a name
// must stay apart from the default value, and 0xFFFFFFFF is the largest number.
TEST_F(RegistryStoreTest, EveryValueKindRoundTrips) {
  const struct {
    QString name;
    RegistryValue value;
  } cases[] = {
      {QStringLiteral("plain"), RegistryValue::String(QStringLiteral("text"))},
      {QString(), RegistryValue::String(QStringLiteral("the default value"))},
      {QStringLiteral("empty"), RegistryValue::String(QString())},
      {QStringLiteral("say \"hi\""), RegistryValue::String(QStringLiteral("\"quoted\" and \\\"both\\\""))},
      {QStringLiteral("C:\\dir\\"), RegistryValue::String(QStringLiteral("C:\\Program Files\\x\\"))},
      {QStringLiteral("trailing\\"), RegistryValue::String(QStringLiteral("ends in a backslash\\"))},
      {S(u"名前「値」"), RegistryValue::String(S(u"日本語のテキスト、全角＝記号"))},
      {QStringLiteral("lines\r\n"), RegistryValue::String(QStringLiteral("one\r\ntwo\nthree\r"))},
      {QStringLiteral("controls"), RegistryValue::String(QString(QChar(0)) + QChar(1) + u'\t' + QChar(0x7F) + u'x')},
      {QStringLiteral("=\"=@"), RegistryValue::String(QStringLiteral("=dword:00000001"))},
      {QStringLiteral("@"), RegistryValue::String(QStringLiteral("not the default"))},
      {QStringLiteral("[section]"), RegistryValue::String(QStringLiteral("[HKEY_CURRENT_USER\\x]"))},
      {QStringLiteral("zero"), RegistryValue::Number(0)},
      {QStringLiteral("ten"), RegistryValue::Number(10)},
      {QStringLiteral("max"), RegistryValue::Number(0xFFFFFFFFu)},
  };
  RegistryStore store = Store();
  const QString key = S(u"Software\\テスト\\Round trip");
  for (const auto& c : cases) ASSERT_TRUE(store.WriteValue(kUser, key, c.name, c.value)) << c.name.toStdString();
  // Each later write re-read and re-wrote the earlier values, so this checks the text form too.
  for (const auto& c : cases) EXPECT_EQ(store.Read(kUser, key, c.name), c.value) << c.name.toStdString();
  QStringList names;
  for (const auto& c : cases) names.append(c.name);
  // Value names come back in the order they were first written, with the default value as an empty
  // string in its place.
  EXPECT_EQ(store.ValueNames(kUser, key), names);

  // Overwriting changes the kind.
  ASSERT_TRUE(store.WriteNumber(kUser, key, QStringLiteral("plain"), 7));
  EXPECT_EQ(store.Read(kUser, key, QStringLiteral("plain")), RegistryValue::Number(7));

  const QString text = QString::fromUtf8(ReadUserFile());
  // The writer ends lines with "\n" alone; OtherValueTypesAreKept shows that "\r\n" input also
  // reads.
  EXPECT_TRUE(text.startsWith(QStringLiteral("Windows Registry Editor Version 5.00\n")));
  EXPECT_TRUE(text.contains(S(u"\n[HKEY_CURRENT_USER\\Software\\テスト\\Round trip]\n"))) << text.toStdString();
  // A number is written as eight lowercase hex digits: 10 becomes dword:0000000a.
  EXPECT_TRUE(text.contains(QStringLiteral("\n\"ten\"=dword:0000000a\n")));
  EXPECT_TRUE(text.contains(QStringLiteral("\n@=\"the default value\"\n")));
  // A quote inside a name is escaped with a backslash, so the name ends only at an unescaped
  // quote.
  EXPECT_TRUE(text.contains(QStringLiteral("\n\"say \\\"hi\\\"\"=")));
}

TEST_F(RegistryStoreTest, NamesIgnoreLetterCase) {
  RegistryStore store = Store();
  ASSERT_TRUE(store.WriteString(kUser, QStringLiteral("Software\\MyApp"), QStringLiteral("Width"), QStringLiteral("1")));
  EXPECT_EQ(store.Read(QStringLiteral("hkey_current_user"), QStringLiteral("SOFTWARE\\myapp"), QStringLiteral("WIDTH")),
            RegistryValue::String(QStringLiteral("1")));
  EXPECT_TRUE(store.KeyExists(kUser, QStringLiteral("software\\MYAPP")));

  // Writing under another spelling changes the one value and keeps the first spelling.
  ASSERT_TRUE(store.WriteString(kUser, QStringLiteral("SOFTWARE\\MYAPP"), QStringLiteral("width"), QStringLiteral("2")));
  EXPECT_EQ(store.ValueNames(kUser, QStringLiteral("Software\\MyApp")), QStringList{QStringLiteral("Width")});
  EXPECT_EQ(store.Subkeys(kUser, QStringLiteral("software")), QStringList{QStringLiteral("MyApp")});
  // An empty path means the root key, whose subkeys are the first path components.
  EXPECT_EQ(store.Subkeys(kUser, QString()), QStringList{QStringLiteral("Software")});
  EXPECT_EQ(store.Read(kUser, QStringLiteral("Software\\MyApp"), QStringLiteral("Width")),
            RegistryValue::String(QStringLiteral("2")));

  // Letters beyond ASCII fold too.
  ASSERT_TRUE(store.WriteNumber(kUser, S(u"ÄRGER\\Σ"), S(u"Ωmega"), 1));
  EXPECT_EQ(store.Read(kUser, S(u"ärger\\σ"), S(u"ωMEGA")), RegistryValue::Number(1));
}

TEST_F(RegistryStoreTest, KeyPathsStayInsideTheStore) {
  RegistryStore store = Store();
  const QString paths[] = {
      QStringLiteral("..\\..\\..\\..\\tmp\\escape"),
      QStringLiteral("/etc/passwd"),
      QStringLiteral("../../outside"),
      QStringLiteral("\\..\\HKEY_LOCAL_MACHINE"),
      QStringLiteral("C:\\Windows\\System32"),
      QStringLiteral("."),
  };
  for (const QString& path : paths) {
    // Each value holds its own path, so the reads below can tell the keys apart.
    ASSERT_TRUE(store.WriteString(kUser, path, QStringLiteral("../../value"), path)) << path.toStdString();
    ASSERT_TRUE(store.WriteString(QStringLiteral("HKCR"), path, QStringLiteral("/etc/shadow"), path));
  }
  for (const QString& path : paths) {
    EXPECT_EQ(store.Read(kUser, path, QStringLiteral("../../value")), RegistryValue::String(path)) << path.toStdString();
  }
  // "..", "." and "/" are plain key names: they are listed, not followed.
  EXPECT_EQ(store.Subkeys(kUser, QString()),
            (QStringList{QStringLiteral("."), QStringLiteral(".."), QStringLiteral("../../outside"),
                         QStringLiteral("/etc/passwd"), QStringLiteral("C:")}));
  // "\\..\\HKEY_LOCAL_MACHINE" made a user key, not a way into the HKLM root.
  EXPECT_FALSE(store.Read(QStringLiteral("HKLM"), QString(), QStringLiteral("../../value")));

  // Only the two roots' files and their lock files exist, all in the store's folder.
  EXPECT_EQ(FilesUnderTemp(),
            (QStringList{QStringLiteral("config/vesko/registry/HKEY_CLASSES_ROOT.reg"),
                         QStringLiteral("config/vesko/registry/HKEY_CLASSES_ROOT.reg.lock"),
                         QStringLiteral("config/vesko/registry/HKEY_CURRENT_USER.reg"),
                         QStringLiteral("config/vesko/registry/HKEY_CURRENT_USER.reg.lock")}));

  // Key names that would break the file's lines are refused, not written.
  EXPECT_FALSE(store.WriteString(kUser, QStringLiteral("a\nb"), QString(), QStringLiteral("x")));
  // A "]" followed by a newline and "[" would start a new section in the file; the refusal is
  // checked by making sure no key "b" appeared.
  EXPECT_FALSE(store.WriteString(kUser, QStringLiteral("a]\n[HKEY_CURRENT_USER\\b"), QString(), QStringLiteral("x")));
  EXPECT_FALSE(store.KeyExists(kUser, QStringLiteral("b")));
}

TEST_F(RegistryStoreTest, FolderAndFilesArePrivate) {
  // With the umask at 0, the modes seen below come from the store itself rather than the process
  // mask. The mask is restored before the ASSERT, so a failure cannot leave it at 0.
  const mode_t savedMask = ::umask(0);
  const bool written = Store().WriteString(kUser, QStringLiteral("k"), QStringLiteral("v"), QStringLiteral("x"));
  ::umask(savedMask);
  ASSERT_TRUE(written);
  struct stat info {};
  ASSERT_EQ(::stat(QFile::encodeName(Folder()).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat(QFile::encodeName(UserFile()).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(QFile::encodeName(UserFile() + QStringLiteral(".lock")).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(RegistryStoreTest, DeletingValuesAndKeys) {
  RegistryStore store = Store();
  const QString app = QStringLiteral("Software\\App");
  ASSERT_TRUE(store.WriteString(kUser, app, QStringLiteral("a"), QStringLiteral("1")));
  ASSERT_TRUE(store.WriteString(kUser, app, QStringLiteral("b"), QStringLiteral("2")));
  ASSERT_TRUE(store.WriteNumber(kUser, app + QStringLiteral("\\Sub\\Deep"), QStringLiteral("n"), 3));
  ASSERT_TRUE(store.CreateKey(kUser, app + QStringLiteral("\\Empty")));
  ASSERT_TRUE(store.WriteString(kUser, QStringLiteral("Software\\Other"), QStringLiteral("c"), QStringLiteral("4")));

  // Deleting a value matches its name without regard to case. A second delete, or a delete under a
  // missing key, reports false.
  EXPECT_TRUE(store.DeleteValue(kUser, app, QStringLiteral("A")));
  EXPECT_FALSE(store.DeleteValue(kUser, app, QStringLiteral("a")));
  EXPECT_FALSE(store.DeleteValue(kUser, QStringLiteral("Software\\Missing"), QStringLiteral("b")));
  EXPECT_EQ(store.ValueNames(kUser, app), QStringList{QStringLiteral("b")});

  // An empty key exists with nothing in it, and goes without subkeys being asked for.
  EXPECT_EQ(store.Subkeys(kUser, app + QStringLiteral("\\Empty")), QStringList());
  EXPECT_EQ(store.ValueNames(kUser, app + QStringLiteral("\\Empty")), QStringList());
  // A key with no subkeys goes without the recursive flag, and the path's case need not match.
  EXPECT_TRUE(store.DeleteKey(kUser, app + QStringLiteral("\\empty"), false));
  EXPECT_FALSE(store.KeyExists(kUser, app + QStringLiteral("\\Empty")));

  // A key with subkeys goes only with them; the root key never goes.
  EXPECT_FALSE(store.DeleteKey(kUser, app, false));
  EXPECT_TRUE(store.KeyExists(kUser, app + QStringLiteral("\\Sub\\Deep")));
  // The root key, whether given as an empty path or as a lone backslash, is refused even when
  // deletion is recursive.
  EXPECT_FALSE(store.DeleteKey(kUser, QString(), true));
  EXPECT_FALSE(store.DeleteKey(kUser, QStringLiteral("\\"), true));
  // A trailing backslash is ignored, and the recursive delete takes Sub\Deep with it.
  EXPECT_TRUE(store.DeleteKey(kUser, QStringLiteral("SOFTWARE\\APP\\"), true));
  EXPECT_FALSE(store.KeyExists(kUser, app));
  EXPECT_FALSE(store.KeyExists(kUser, app + QStringLiteral("\\Sub\\Deep")));
  // Once deleted, the key's subkey list is nullopt, not empty, and deleting it again fails.
  EXPECT_FALSE(store.Subkeys(kUser, app));
  EXPECT_FALSE(store.DeleteKey(kUser, app, true));
  // Only App went: its sibling Other and its parent Software remain.
  EXPECT_EQ(store.Subkeys(kUser, QStringLiteral("Software")), QStringList{QStringLiteral("Other")});

  // A key made again under the same name starts empty.
  ASSERT_TRUE(store.CreateKey(kUser, app));
  EXPECT_EQ(store.ValueNames(kUser, app), QStringList());
  EXPECT_EQ(store.Subkeys(kUser, app), QStringList());
}

TEST_F(RegistryStoreTest, ListingOrder) {
  RegistryStore store = Store();
  for (const QString& name : {QStringLiteral("b"), QStringLiteral("C"), QStringLiteral("a"), S(u"日本")}) {
    ASSERT_TRUE(store.CreateKey(kUser, QStringLiteral("K\\") + name));
  }
  for (const char* name : {"z", "", "Y", "x"}) {
    ASSERT_TRUE(store.WriteString(kUser, QStringLiteral("K"), QString::fromUtf8(name), QStringLiteral("v")));
  }
  // Subkeys are sorted without regard to case, so "C" comes after "b", and the non-ASCII name
  // comes last. Value names keep their write order instead.
  EXPECT_EQ(store.Subkeys(kUser, QStringLiteral("K")),
            (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("C"), S(u"日本")}));
  EXPECT_EQ(store.ValueNames(kUser, QStringLiteral("K")),
            (QStringList{QStringLiteral("z"), QString(), QStringLiteral("Y"), QStringLiteral("x")}));
  EXPECT_FALSE(store.ValueNames(kUser, QStringLiteral("K\\none")));
  EXPECT_TRUE(store.KeyExists(kUser, QString()));  // the root key always exists
}

TEST_F(RegistryStoreTest, DamagedFilesReadWithoutHarm) {
  // Each damaged file sits between two good sections; the good values must still read.
  const QByteArray good1 = "[HKEY_CURRENT_USER\\Good]\n\"v\"=\"1\"\n";
  const QByteArray good2 = "\n[HKEY_CURRENT_USER\\Good2]\n\"w\"=dword:00000002\n";
  // The fragments cover cut-off headers and values, orphan values with no section, bad or overlong
  // dword and hex data, a hex type number too large, a continuation at end of file, NUL bytes,
  // invalid UTF-8, a deletion section, and another root's section. They also include 100000
  // backslashes, 20000 nested keys and 5000 repeats of one name.
  const QByteArray damage[] = {
      "",
      "[",
      "]",
      "[]\n\"x\"=\"y\"",
      "\"orphan\"=\"no section\"",
      "[HKEY_CURRENT_USER\\Good\n\"broken\"=\"x\"",
      "\"unterminated=\"abc",
      "\"a\"=\"text\" trailing",
      "\"a\"=dword:",
      "\"a\"=dword:123456789",
      "\"a\"=dword:zz",
      "\"a\"=hex:1,2,xyz",
      "\"a\"=hex(:00",
      "\"a\"=hex(ffffffffff):00",
      "\"a\"=hex:00,\\",
      "\"a\"=",
      "\"a\"",
      "@",
      "@=@",
      "\"\\",
      "\"a\\x\"=\"\\x4\"",
      QByteArrayLiteral("\0\0\0\"a\"=\"\0\"\0"),
      QByteArrayLiteral("\xff\xfe\x00[\x80\x81\xc3\x28]\n\"\xe3\x81\"=\"\xf0\x28\x8c\xbc\""),
      "[-HKEY_CURRENT_USER\\Good]",
      "[HKEY_LOCAL_MACHINE\\Elsewhere]\n\"a\"=\"b\"",
      "[HKEY_CURRENT_USER" + QByteArray(100000, '\\') + "]",
      "[HKEY_CURRENT_USER" + QByteArray("\\k").repeated(20000) + "]\n\"deep\"=\"x\"",
      "\"many\"=\"x\"\n" + QByteArray("\"many\"=\"y\"\n").repeated(5000),
  };
  RegistryStore store = Store();
  for (const QByteArray& bad : damage) {
    // Failure messages show only the first 40 bytes of the damage.
    const std::string shown = bad.left(40).toStdString();
    WriteUserFile(good1 + bad + good2);
    (void)store.Subkeys(kUser, QString());
    (void)store.ValueNames(kUser, QString());
    // A section for another root inside the user file must not show up as a user key.
    EXPECT_FALSE(store.KeyExists(kUser, QStringLiteral("Elsewhere"))) << shown;
    // However the fragment breaks, the section after it must still read.
    EXPECT_EQ(store.Read(kUser, QStringLiteral("Good2"), QStringLiteral("w")), RegistryValue::Number(2)) << shown;
    // A write rewrites the file in good form and keeps what could be read.
    ASSERT_TRUE(store.WriteString(kUser, QStringLiteral("Good"), QStringLiteral("new"), QStringLiteral("n"))) << shown;
    EXPECT_EQ(store.Read(kUser, QStringLiteral("Good2"), QStringLiteral("w")), RegistryValue::Number(2)) << shown;
    EXPECT_EQ(store.Read(kUser, QStringLiteral("Good"), QStringLiteral("new")), RegistryValue::String(QStringLiteral("n")));
  }

  // Random bytes drawn from the format's own characters.
  const QByteArray alphabet = QByteArrayLiteral("[]\\\"@=:,;()\n\r\t xdwordhex0123456789abcdefHKEY_CURRENT_USER\xe3\x81\x82\x00\xff");
  // A fixed seed makes any failing round repeat on the next run.
  QRandomGenerator random(2024);
  for (int round = 0; round < 300; ++round) {
    QByteArray noise;
    // Each file is between 0 and 399 bytes long.
    const int size = static_cast<int>(random.bounded(400));
    for (int i = 0; i < size; ++i) noise.append(alphabet[static_cast<qsizetype>(random.bounded(alphabet.size()))]);
    WriteUserFile(noise);
    (void)store.Subkeys(kUser, QString());
    (void)store.Read(kUser, QString(), QString());
    // Whatever the noise was, a write must succeed and read back.
    ASSERT_TRUE(store.WriteNumber(kUser, QStringLiteral("after"), QStringLiteral("n"), 5));
    ASSERT_EQ(store.Read(kUser, QStringLiteral("after"), QStringLiteral("n")), RegistryValue::Number(5));
  }
}

TEST_F(RegistryStoreTest, OtherValueTypesAreKept) {
  // The file uses "\r\n" line ends, a hex value continued by a trailing backslash onto an indented
  // line, and a dword with fewer than eight digits ("a", read as 10).
  WriteUserFile(
      "Windows Registry Editor Version 5.00\r\n\r\n"
      "[HKEY_CURRENT_USER\\Kinds]\r\n"
      "\"bin\"=hex:01,ab,00\r\n"
      "\"long\"=hex(2):25,00,\\\r\n"
      "  41,00\r\n"
      "\"short\"=dword:a\r\n");
  RegistryStore store = Store();
  RegistryValue binary;
  binary.kind = RegistryValue::Kind::Bytes;
  binary.bytes = QByteArray("\x01\xab\x00", 3);
  RegistryValue expandable;
  expandable.kind = RegistryValue::Kind::Bytes;
  // The number in hex(N) is kept as bytesType; a plain hex value leaves bytesType as the default.
  expandable.bytesType = 2;
  expandable.bytes = QByteArray("%\0A\0", 4);
  EXPECT_EQ(store.Read(kUser, QStringLiteral("Kinds"), QStringLiteral("bin")), binary);
  EXPECT_EQ(store.Read(kUser, QStringLiteral("Kinds"), QStringLiteral("long")), expandable);
  EXPECT_EQ(store.Read(kUser, QStringLiteral("Kinds"), QStringLiteral("short")), RegistryValue::Number(10));
  // A change elsewhere writes them back as they were.
  ASSERT_TRUE(store.WriteString(kUser, QStringLiteral("Kinds"), QStringLiteral("s"), QStringLiteral("x")));
  EXPECT_EQ(store.Read(kUser, QStringLiteral("Kinds"), QStringLiteral("bin")), binary);
  EXPECT_EQ(store.Read(kUser, QStringLiteral("Kinds"), QStringLiteral("long")), expandable);
  // After rewriting, the continued value is joined onto one line and lines end in "\n".
  EXPECT_TRUE(ReadUserFile().contains("\n\"bin\"=hex:01,ab,00\n\"long\"=hex(2):25,00,41,00\n"));
}

TEST_F(RegistryStoreTest, UnreadableFileIsNotReplaced) {
  RegistryStore store = Store();
  // A folder where the file should be: nothing reads, and a write refuses instead of hiding it.
  ASSERT_TRUE(QDir().mkpath(UserFile()));
  EXPECT_FALSE(store.Read(kUser, QString(), QString()));
  EXPECT_FALSE(store.WriteString(kUser, QStringLiteral("k"), QStringLiteral("v"), QStringLiteral("x")));
  EXPECT_TRUE(QFileInfo(UserFile()).isDir());
  ASSERT_TRUE(QDir(UserFile()).removeRecursively());

  // A pipe must not block a reader.
  ASSERT_EQ(::mkfifo(QFile::encodeName(UserFile()).constData(), 0600), 0);
  EXPECT_FALSE(store.Subkeys(kUser, QString()));
  EXPECT_FALSE(store.WriteString(kUser, QStringLiteral("k"), QStringLiteral("v"), QStringLiteral("x")));
}

TEST_F(RegistryStoreTest, TwoProcessesWritingLoseNothing) {
  constexpr int kWrites = 150;
  const QString key = QStringLiteral("Software\\Race");
  pid_t children[2] = {};
  // Each of two child processes writes 150 distinct numbers plus the shared "last" value, and
  // exits with 1 if any write failed.
  for (int writer = 0; writer < 2; ++writer) {
    children[writer] = ::fork();
    ASSERT_GE(children[writer], 0);
    // _exit in the child skips atexit handlers and stdio flushing, so the child does not run the
    // parent's test teardown or repeat its buffered output.
    if (children[writer] == 0) {
      RegistryStore store = RegistryStore::User();
      int failures = 0;
      for (int i = 0; i < kWrites; ++i) {
        const QString name = QStringLiteral("w%1_%2").arg(writer).arg(i);
        if (!store.WriteNumber(kUser, key, name, static_cast<quint32>(i))) ++failures;
        // A shared value both keep changing.
        if (!store.WriteString(kUser, key, QStringLiteral("last"), name)) ++failures;
      }
      ::_exit(failures == 0 ? 0 : 1);
    }
  }
  // Meanwhile, a reader never sees a value vanish: every file it reads is whole.
  RegistryStore store = Store();
  qsizetype seen = 0;
  bool shrank = false;
  for (int i = 0; i < 400; ++i) {
    // The key may not exist yet, which counts as zero names. A smaller count than one seen before
    // would mean a read caught a file that was only partly written or had lost values.
    const qsizetype count = store.ValueNames(kUser, key).value_or(QStringList()).size();
    if (count < seen) shrank = true;
    seen = std::max(seen, count);
  }
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A zero exit status means that every write in that child reported success.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_FALSE(shrank);
  // Every number from both writers must be present, so no write overwrote another's read of the
  // file with stale contents.
  for (int writer = 0; writer < 2; ++writer) {
    for (int i = 0; i < kWrites; ++i) {
      EXPECT_EQ(store.Read(kUser, key, QStringLiteral("w%1_%2").arg(writer).arg(i)),
                RegistryValue::Number(static_cast<quint32>(i)));
    }
  }
  // 150 names from each writer plus the shared "last": 2 × 150 + 1 = 301.
  EXPECT_EQ(store.ValueNames(kUser, key)->size(), 2 * kWrites + 1);
  // No temporary file is left behind.
  EXPECT_EQ(QDir(Folder()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST_F(RegistryStoreTest, FolderFollowsTheEnvironment) {
  EXPECT_EQ(RegistryStore::DefaultFolder(), Folder());
  qputenv("HOME", QFile::encodeName(temp_.path() + QStringLiteral("/home")));
  // An empty or relative XDG_CONFIG_HOME is ignored, and the folder falls back to HOME/.config.
  for (const char* unusable : {"", "relative/path"}) {
    qputenv("XDG_CONFIG_HOME", unusable);
    EXPECT_EQ(RegistryStore::DefaultFolder(), temp_.path() + QStringLiteral("/home/.config/vesko/registry"));
  }
  qunsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(RegistryStore::DefaultFolder(), temp_.path() + QStringLiteral("/home/.config/vesko/registry"));
  // User settings follow the same folder and go into the HKEY_CURRENT_USER file.
  ASSERT_TRUE(WriteUserSetting(QStringLiteral("s"), QStringLiteral("n"), QStringLiteral("v")));
  EXPECT_TRUE(QFileInfo::exists(temp_.path() + QStringLiteral("/home/.config/vesko/registry/HKEY_CURRENT_USER.reg")));
}

TEST_F(RegistryStoreTest, UserSettings) {
  const QString section = S(u"AppSettings\\ゲーム");
  const QString name = S(u"ハイスコア");
  // A missing setting gives back the default it was asked with.
  EXPECT_EQ(ReadUserSetting(section, name, QStringLiteral("0")), QStringLiteral("0"));
  ASSERT_TRUE(WriteUserSetting(section, name, QStringLiteral("120")));
  ASSERT_TRUE(WriteUserSetting(section, QStringLiteral("other"), QStringLiteral("x")));
  EXPECT_EQ(ReadUserSetting(S(u"appsettings\\ゲーム"), name, QStringLiteral("0")), QStringLiteral("120"));
  // They are registry values under the program's key.
  EXPECT_EQ(Store().Read(QStringLiteral("HKCU"), S(u"Software\\Vesko\\Ormica\\AppSettings\\ゲーム"), name),
            RegistryValue::String(QStringLiteral("120")));
  // A number value written straight into the store reads back as a setting in decimal text, here
  // "42".
  ASSERT_TRUE(Store().WriteNumber(kUser, QStringLiteral("Software\\Vesko\\Ormica\\Secure"), QStringLiteral("Key"), 42));
  EXPECT_EQ(ReadUserSetting(QStringLiteral("Secure"), QStringLiteral("Key"), QString()), QStringLiteral("42"));

  // Deleting one value leaves the others; an empty name deletes the section.
  EXPECT_TRUE(DeleteUserSetting(section, name));
  // Deleting a value that is already gone reports false.
  EXPECT_FALSE(DeleteUserSetting(section, name));
  EXPECT_EQ(ReadUserSetting(section, name, QStringLiteral("0")), QStringLiteral("0"));
  EXPECT_EQ(ReadUserSetting(section, QStringLiteral("other"), QString()), QStringLiteral("x"));
  // An empty name deletes the whole section, including "other".
  EXPECT_TRUE(DeleteUserSetting(section, QString()));
  EXPECT_EQ(ReadUserSetting(section, QStringLiteral("other"), QStringLiteral("gone")), QStringLiteral("gone"));
  // An empty section would be every setting at once.
  EXPECT_FALSE(DeleteUserSetting(QString(), QString()));
  EXPECT_FALSE(DeleteUserSetting(QStringLiteral("\\"), QString()));
  EXPECT_EQ(ReadUserSetting(QStringLiteral("Secure"), QStringLiteral("Key"), QString()), QStringLiteral("42"));
}

}  // namespace
