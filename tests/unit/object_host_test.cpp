// The engine reaches windows only through the object host. A fake host stands in for the
// windows layer: property assignments and reads, the "オブジェクト" condition, the end of a
// run and the event pump must reach it, and a name it does not know must fall back to a variable.
#include <gtest/gtest.h>
#include <QHash>

#include "engine/engine_state.h"
#include "engine/object_host.h"
#include "engine/vesk.h"
#include "platform/prompts.h"

using namespace vesko;

namespace {

QString S(const char16_t* s) { return QString::fromUtf16(s); }

// Knows one object, ボタン1, with any property; remembers what reached it.
class FakeHost final : public ObjectHost {
 public:
  QHash<QString, QString> Properties;  // "ボタン1の名前" → value
  int EndRuns = 0;
  int Pumps = 0;

  bool IsObject(const QString& name) override { return name == S(u"ボタン1"); }
  bool GetProperty(const QString& name, const QString&, QString& value) override {
    if (!name.startsWith(S(u"ボタン1の"))) return false;
    value = Properties.value(name);
    return true;
  }
  bool SetPropertyIfAny(const QString& name, const QString& valueText) override {
    if (!name.startsWith(S(u"ボタン1の"))) return false;
    Properties.insert(name, valueText);
    return true;
  }
  void ProcessEvents() override { ++Pumps; }
  void EndRun() override { ++EndRuns; }
};

// Records the texts of message boxes.
class ShownTexts final : public Prompts {
 public:
  explicit ShownTexts(QStringList& texts) : texts_(texts) {}
  int MessageBox(const QString& text, const QString&, int, bool) override {
    texts_ << text;
    return 1;
  }
  std::optional<QString> InputBox(const QString&, const QString&, const QString&) override { return {}; }
  std::optional<QString> OpenFileDialog(const QString&, const QString&) override { return {}; }

 private:
  QStringList& texts_;
};

}  // namespace

TEST(ObjectHost, PropertiesConditionsAndTheEndOfARunGoThroughTheHost) {
  static Vesk engine;
  auto owned = std::make_unique<FakeHost>();
  FakeHost& host = *owned;
  SetObjectHost(std::move(owned));
  QStringList shown;
  SetPrompts(std::make_unique<ShownTexts>(shown));

  engine.Run(S(u"ボタン1の名前は、「OK」\r\n"
               u"ボタン1の名前を表示\r\n"
               u"窓の名前は、「ただの変数」\r\n"  // no object: a variable with "の" in its name
               u"窓の名前を表示\r\n"
               u"A＝「ボタン1」\r\n"
               u"もし　Aが　\"オブジェクト\"　なら　「ある」を表示\r\n"
               u"もし　「窓」が　\"オブジェクト\"　なら　「ない筈」を表示\r\n"
               u"100回繰り返す「B＝1」\r\n"),
             0, QString(), false);

  EXPECT_EQ(host.Properties.value(S(u"ボタン1の名前")), S(u"「OK」"));  // the value text, as written
  EXPECT_EQ(shown, (QStringList{S(u"「OK」"), S(u"ただの変数"), S(u"ある")}));
  EXPECT_EQ(host.EndRuns, 1);
  EXPECT_GE(host.Pumps, 1);  // at least once before the first statement

  SetPrompts(MakeConsolePrompts());
  SetObjectHost(nullptr);
}
