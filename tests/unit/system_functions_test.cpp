// What a script cannot set up: the command line behind "選択されたファイル", the desktop's
// answers (through a stand-in desktop), and the program file's date.
#include <gtest/gtest.h>
#include <QRegularExpression>

#include "engine/engine_state.h"
#include "engine/functions.h"
#include "engine/vesk.h"
#include "platform/desktop_info.h"

using namespace vesko;

namespace {
QString S(const char16_t* s) { return QString::fromUtf16(s); }

QString Call(const char16_t* name, const QString& arguments = QString()) {
  static Vesk engine;
  QString value;
  EXPECT_TRUE(CallFunction(S(name), arguments, value)) << QString::fromUtf16(name).toStdString();
  return value;
}

class FakeDesktop final : public DesktopInfo {
 public:
  QSize ScreenSize() const override { return {1920, 1080}; }
  QPoint CursorPosition() const override { return {-5, 300}; }
  QString ClipboardText() const override { return S(u"写し\r\n2行目"); }
  QStringList FontFamilies() const override { return {S(u"@縦書き"), S(u"Serif"), S(u"@Mono"), S(u"等幅"), S(u"@x")}; }
  QString ActiveWindowTitle() const override { return QString(300, u'窓'); }
};
}  // namespace

TEST(SystemFunctions, SelectedFilesFromTheCommandLine) {
  Call(u"改行");  // creates the engine before the command line is set
  const QString saved = State().CommandLine;
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"", u""},
      {u"a.txt", u"a.txt"},
      {u"\"/tmp/my file.txt\" \"/tmp/b c.txt\"", u"/tmp/my file.txt,/tmp/b c.txt"},
      {u"x.txt \"y,z.txt\"", u"x.txt,y{**}z.txt"},
      {u"a  b", u"a,,b"},
      {u"\"unclosed name", u"\"unclosed name"},
  };
  for (const auto& [line, expected] : cases) {
    State().CommandLine = S(line);
    EXPECT_EQ(Call(u"選択されたファイル"), S(expected)) << QString::fromUtf16(line).toStdString();
  }
  State().CommandLine = saved;
}

TEST(SystemFunctions, DesktopAnswers) {
  // Nothing installed: nothing known.
  EXPECT_EQ(Call(u"画面の幅"), u"0");
  EXPECT_EQ(Call(u"貼り付け"), QString());
  EXPECT_EQ(Call(u"フォント一覧"), QString());

  SetDesktop(std::make_unique<FakeDesktop>());
  EXPECT_EQ(Call(u"画面の幅"), u"1920");
  EXPECT_EQ(Call(u"画面の高さ"), u"1080");
  EXPECT_EQ(Call(u"画面のマウスの横"), u"-5");
  EXPECT_EQ(Call(u"画面のマウスの縦"), u"300");
  EXPECT_EQ(Call(u"貼り付け"), S(u"写し\r\n2行目"));
  // Vertical forms are left out, also the last one: no empty item at the end.
  EXPECT_EQ(Call(u"フォント一覧"), S(u"Serif,等幅"));
  EXPECT_EQ(Call(u"アクティブウィンドウの名前"), QString(255, u'窓'));
  SetDesktop(nullptr);
  EXPECT_EQ(Call(u"画面の高さ"), u"0");
}

TEST(SystemFunctions, ProgramFileDate) {
  const QRegularExpression date(QStringLiteral("^\\d{4}/\\d{2}/\\d{2}( \\d{1,2}:\\d{2}:\\d{2})?$"));
  EXPECT_TRUE(date.match(Call(u"Veskの最終更新日")).hasMatch()) << Call(u"Veskの最終更新日").toStdString();
}
