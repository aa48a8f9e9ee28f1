// What the file scripts cannot reach: the protection setting refusing every file command, the
// encodings over the whole code page, and how a replaced file keeps its mode and links.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "base/codec.h"
#include "base/encodings.h"
#include "engine/engine_state.h"
#include "engine/protection.h"
#include "engine/vesk.h"
#include "library/file_bytes.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "recording_prompts.h"

using namespace vesko;

namespace {
QString S(const char16_t* s) { return QString::fromUtf16(s); }


// Every character whose code-page code has an EUC and a JIS form, except the controls that
// the decoders treat specially (NUL ends, LF becomes CR LF, ESC switches mode).
QString JisRangeText() {
  QString text;
  for (char32_t u = 1; u < 0x10000; ++u) {
    if (u >= 0xD800 && u <= 0xDFFF) continue;
    const QChar c(static_cast<char16_t>(u));
    const int code = Cp932Code(c);
    if (code < 0 || code == '\n' || code == 0x1B) continue;
    const int lead = code >> 8;
    const bool single = code < 0x80 || (code >= 0xA1 && code <= 0xDF);
    const bool jisRow = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEF);
    if (single || jisRow) text += c;
  }
  return text;
}
}  // namespace

// EUC and JIS carry every character of the code page's JIS rows both ways; the reference is the
// code page's own round trip, which folds the duplicated extension characters.
TEST(TextFiles, EucAndJisRoundTripTheCodePage) {
  const QString text = JisRangeText();
  ASSERT_GT(text.size(), 7000);
  const QString expected = DecodeCp932(EncodeCp932(text));
  EXPECT_EQ(EucToText(TextToEuc(text)), expected);
  EXPECT_EQ(JisToText(TextToJis(text)), expected);
  // Known byte forms.
  EXPECT_EQ(TextToEuc(S(u"ｱa")), QByteArray("\x8E\xB1\x61"));
  EXPECT_EQ(TextToJis(S(u"aあ")), QByteArray("\x1B(Ba\x1B$B\x24\x22"));
  EXPECT_EQ(TextToEuc(S(u"漢")), QByteArray("\xB4\xC1"));
}

// UTF-8 of every 16-bit unit, surrogate halves one by one, comes back; four-byte forms do not
// decode and vanish with an empty replacement.
TEST(TextFiles, Utf8EveryUnit) {
  QString text;
  for (char32_t u = 0; u < 0x10000; ++u) text += QChar(static_cast<char16_t>(u));
  EXPECT_EQ(Utf8ToText(TextToUtf8(text), QString()), text);
  EXPECT_EQ(Utf8ToText(QByteArray("a\xF0\x9F\x98\x80" "b"), QString()), S(u"ab"));
  EXPECT_EQ(Utf8ToText(QByteArray("a\xC0\x80\xE3\x81"), S(u"?")), S(u"a????"));
}

TEST(TextFiles, CsvBothWays) {
  EXPECT_EQ(FromCsv(S(u"a,\"b,c\",d")), S(u"a,b{**}c,d"));
  EXPECT_EQ(ToCsv(S(u"a,b{**}c,1")), S(u"\"a\",\"b,c\",1"));
  // "、" inside a field is escaped; every line is a row.
  EXPECT_EQ(FromCsv(S(u"1,\"x、y\",2\r\n3")), S(u"1,x{//}y,2\r\n3"));
}

// A replaced file keeps its permissions, and a link keeps pointing at the file it named.
TEST(TextFiles, ReplacingKeepsModeAndLinks) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.filePath(QStringLiteral("f.txt"));
  ASSERT_EQ(ReplaceFileContent(file, "long old content").Result, FileWrite::Ok);
  ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0640), 0);
  const QString link = dir.filePath(QStringLiteral("link.txt"));
  ASSERT_TRUE(QFile::link(file, link));

  ASSERT_EQ(ReplaceFileContent(link, "new").Result, FileWrite::Ok);
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(ReadFileBytes(file).Bytes, QByteArray("new"));
  struct stat info {};
  ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  // No temporary file is left beside it.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);

  EXPECT_EQ(ReplaceFileContent(dir.filePath(QStringLiteral("missing/f.txt")), "x").Result, FileWrite::BadName);
  EXPECT_EQ(ReplaceFileContent(dir.path(), "x").Result, FileWrite::BadName);
  EXPECT_EQ(ReadFileBytes(dir.filePath(QStringLiteral("none"))).Result, FileRead::Missing);
  EXPECT_EQ(ReadFileBytes(dir.path()).Result, FileRead::Failed);
}

// With file writing protected, 保存, 追加保存, 復元 and 開け each report the refusal (99) and
// touch nothing.
TEST(TextFiles, ProtectionRefusesFileCommands) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
  ASSERT_TRUE(WriteUserSetting(QStringLiteral("Secure"), QStringLiteral("Key"), ProtectionSettingFor({1}, 0)));
  const QString oldCurrent = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir.path()));

  static Vesk engine;
  std::vector<int> reports;
  SetPrompts(std::make_unique<RecordingPrompts>(reports));
  engine.Run(S(u"「x」を「a.txt」に保存\r\n「x」を「b.txt」に追加保存\r\n「YWJj」を「c.txt」に復元\r\n"
               u"「x.txt」を開け\r\n"),
             0, QString(), false);
  SetPrompts(MakeConsolePrompts());
  ResetProtectionFlags();
  QDir::setCurrent(oldCurrent);
  if (oldConfig.isEmpty())
    qunsetenv("XDG_CONFIG_HOME");
  else
    qputenv("XDG_CONFIG_HOME", oldConfig);

  EXPECT_EQ(reports, (std::vector<int>{99, 99, 99, 99}));
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("a.txt"))));
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("b.txt"))));
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("c.txt"))));
}
