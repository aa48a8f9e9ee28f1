// Registry values of kinds a script cannot write, read back as text; and settings-file rewrites
// that must leave every other line's bytes alone.
#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

#include "base/ini_file.h"
#include "library/settings.h"
#include "platform/registry_store.h"

namespace vesko {
namespace {

// Each test runs with XDG_CONFIG_HOME aimed at its own temporary directory, and TearDown puts the
// variable back as it was, so anything that finds its configuration through that variable stays
// inside the test.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.isValid());
    // Whether the variable was set is kept apart from its value, because qgetenv returns an empty
    // array both for an unset variable and for an empty one; TearDown uses the flag to choose
    // between restoring and unsetting.
    hadConfig_ = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    savedConfig_ = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(temp_.path()));
  }
  void TearDown() override {
    if (hadConfig_)
      qputenv("XDG_CONFIG_HOME", savedConfig_);
    else
      qunsetenv("XDG_CONFIG_HOME");
  }
  QString Path(const char* name) const { return temp_.path() + u'/' + QString::fromLatin1(name); }

  QTemporaryDir temp_;
  QByteArray savedConfig_;
  bool hadConfig_ = false;
};

// Numbers read back as eight uppercase hex digits, so 10 gives 0000000A. Bytes read back as
// comma-separated hex pairs up to the first zero byte. Text reads back only up to its embedded
// NUL. A missing value or key gives the default.
TEST_F(SettingsTest, RegistryValuesReadAsText) {
  const QString root = QStringLiteral("HKEY_CURRENT_USER"), key = QStringLiteral("Software\\T");
  RegistryStore store = RegistryStore::User();
  ASSERT_TRUE(store.WriteNumber(root, key, QStringLiteral("Ten"), 10));
  ASSERT_TRUE(store.WriteNumber(root, key, QStringLiteral("Big"), 0xDEADBEEF));
  RegistryValue bytes;
  bytes.kind = RegistryValue::Kind::Bytes;
  bytes.bytes = QByteArray("\x01\xAB\x00\x05", 4);
  ASSERT_TRUE(store.WriteValue(root, key, QStringLiteral("Bin"), bytes));
  ASSERT_TRUE(store.WriteString(root, key, QStringLiteral("Text"), QStringLiteral("ab") + QChar(0) + QStringLiteral("cd")));

  const QString none = QStringLiteral("none");
  EXPECT_EQ(RegistryRead(root, key, QStringLiteral("Ten"), none), QStringLiteral("0000000A"));
  EXPECT_EQ(RegistryRead(root, key, QStringLiteral("Big"), none), QStringLiteral("DEADBEEF"));
  EXPECT_EQ(RegistryRead(root, key, QStringLiteral("Bin"), none), QStringLiteral("01,AB"));
  EXPECT_EQ(RegistryRead(root, key, QStringLiteral("Text"), none), QStringLiteral("ab"));
  EXPECT_EQ(RegistryRead(root, key, QStringLiteral("Missing"), none), none);
  EXPECT_EQ(RegistryRead(root, QStringLiteral("Software\\Nothing"), QStringLiteral("Ten"), none), none);
}

TEST_F(SettingsTest, IniRewriteKeepsOtherLinesByteForByte) {
  const QString file = Path("lf.ini");
  // LF line endings, a byte that is no CP932 character, a comment, and no final line break.
  static const char kBefore[] = "; \x81\x40 note\n[A]\nkey=old\nraw=\xFF\xFE\n\n[B]\nx=1";
  static const char kAfter[] = "; \x81\x40 note\n[A]\nKEY=new\nraw=\xFF\xFE\nadded=2\n\n[B]\ny=3\n";
  // The length is given outright, so every byte of the literal except its terminating zero is
  // written.
  const QByteArray before(kBefore, sizeof kBefore - 1);
  {
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(before);
  }
  // Section "a" is found as [A], and the existing line is replaced with the key spelled as passed,
  // so key=old becomes KEY=new.
  EXPECT_TRUE(IniWrite(QStringLiteral("a"), QStringLiteral("KEY"), QStringLiteral("new"), file));
  // A new key goes at the end of its section, before the blank line that closes it.
  EXPECT_TRUE(IniWrite(QStringLiteral("A"), QStringLiteral("added"), QStringLiteral("2"), file));
  EXPECT_TRUE(IniWrite(QStringLiteral("B"), QStringLiteral("y"), QStringLiteral("3"), file));
  // After these calls section B holds only y=3, and it now ends with a line break that the
  // original last line lacked.
  EXPECT_TRUE(IniDeleteKey(QStringLiteral("B"), QStringLiteral("x"), file));
  QFile in(file);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  EXPECT_EQ(in.readAll(), QByteArray(kAfter, sizeof kAfter - 1));
  in.close();

  EXPECT_TRUE(IniDeleteSection(QStringLiteral("A"), file));
  // Deleting the section takes its keys with it, so the default comes back; lookup of "Y" still
  // finds y=3.
  EXPECT_EQ(IniRead(QStringLiteral("A"), QStringLiteral("key"), file, QStringLiteral("gone")), QStringLiteral("gone"));
  EXPECT_EQ(IniRead(QStringLiteral("B"), QStringLiteral("Y"), file, QString()), QStringLiteral("3"));
}

TEST_F(SettingsTest, IniReadOfMissingOrEmptyFileGivesDefault) {
  // A missing file and an empty path both give the default, while a write to an empty path reports
  // failure.
  EXPECT_EQ(IniRead(QStringLiteral("A"), QStringLiteral("k"), Path("none.ini"), QStringLiteral("d")), QStringLiteral("d"));
  EXPECT_EQ(IniRead(QStringLiteral("A"), QStringLiteral("k"), QString(), QStringLiteral("d")), QStringLiteral("d"));
  EXPECT_FALSE(IniWrite(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("v"), QString()));
}

}  // namespace
}  // namespace vesko
