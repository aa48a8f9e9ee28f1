// What scripts cannot reach yet: a pseudo object registered by a later module, with an item it
// can only set, and the Enter and Escape keys of a window reaching its buttons. The scripts run
// with the windows layer as their host; test commands step in where a user would.
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QHash>
#include <QSignalSpy>
#include <QTest>

#include "engine/engine_state.h"
#include "engine/object_host.h"
#include "engine/registry.h"
#include "engine/variables.h"
#include "engine/vesk.h"
#include "objects/object_registry.h"
#include "objects/property_access.h"
#include "objects/widget_host.h"
#include "platform/prompts.h"
#include "recording_prompts.h"

using namespace vesko;

namespace {

QString S(const char16_t* s) { return QString::fromUtf16(s); }

// A device with one readable item, 音量, and one it can only be told, 再生.
QHash<QString, QString> g_device;

bool DeviceProperty(PropertyMode mode, const QString&, const PropertyItem& item, QString& result) {
  const bool known = item.Item == u"音量" || (mode == PropertyMode::Set && item.Item == u"再生");
  if (!known) return false;
  if (mode == PropertyMode::Get) result = g_device.value(item.Item);
  else g_device.insert(item.Item, item.Value);
  return true;
}

class PropertyAccess : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static Vesk engine;
    engine_ = &engine;
    RegisterPseudoObject({S(u"テスト装置")}, DeviceProperty, {S(u"再生")});
    InstallWidgetHost();
  }
  static void TearDownTestSuite() {
    SetObjectHost(nullptr);
    SetPrompts(MakeConsolePrompts());
  }
  void SetUp() override {
    reports_.clear();
    SetPrompts(std::make_unique<RecordingPrompts>(reports_));
  }
  static QString Variable(const char16_t* name) {
    bool missing = false;
    return GetVariableValue(S(name), missing, QString());
  }
  static inline Vesk* engine_ = nullptr;
  static inline std::vector<int> reports_;
};

TEST_F(PropertyAccess, PseudoObjectItemsAndSetOnlyItemsReachTheirModule) {
  engine_->Run(S(u"テスト装置の音量は、5\r\n"
                 u"テスト装置の再生は、「a.wav」\r\n"
                 u"テスト装置の謎は、1\r\n"  // neither readable nor declared: a variable
                 u"読んだ＝テスト装置の音量\r\n"
                 u"謎＝テスト装置の謎\r\n"
                 u"テスト装置の大きさを3に変える\r\n"),  // 変え reaches the module too, which refuses it
               0, QString(), false);
  EXPECT_EQ(g_device.value(S(u"音量")), S(u"5"));
  EXPECT_EQ(g_device.value(S(u"再生")), S(u"a.wav"));
  EXPECT_FALSE(g_device.contains(S(u"謎")));
  EXPECT_EQ(Variable(u"読んだ"), S(u"5"));
  EXPECT_EQ(Variable(u"謎"), S(u"1"));
  EXPECT_EQ(reports_, std::vector<int>{102});
}

// Presses Enter and then Escape in テキスト1, counting the clicks of ボタン1 and ボタン2.
int g_enterClicks = -1, g_cancelClicks = -1;

void PressEnterAndEscape(StatementRecord&, ExecContext&) {
  QWidget* text = FindObject(S(u"テキスト1"), true)->Widget();
  QSignalSpy enter(qobject_cast<QAbstractButton*>(FindObject(S(u"ボタン1"), true)->Widget()), &QAbstractButton::clicked);
  QSignalSpy cancel(qobject_cast<QAbstractButton*>(FindObject(S(u"ボタン2"), true)->Widget()), &QAbstractButton::clicked);
  text->activateWindow();
  text->setFocus();
  QTest::keyClick(text, Qt::Key_Return);
  QTest::keyClick(text, Qt::Key_Escape);
  g_enterClicks = static_cast<int>(enter.count());
  g_cancelClicks = static_cast<int>(cancel.count());
}

TEST_F(PropertyAccess, EnterAndEscapePressTheButtonsThatHoldTheRoles) {
  AddEntry(CommandRegistry(), &PressEnterAndEscape, S(u"キー操作"), 0, QString());
  engine_->Run(S(u"ボタン1を作る\r\n"
                 u"ボタン2を作る\r\n"
                 u"テキスト1を作る\r\n"
                 u"ボタン1のエンターは、1\r\n"
                 u"ボタン2のキャンセルは、1\r\n"
                 u"キー操作\r\n"),
               0, QString(), false);
  EXPECT_EQ(g_enterClicks, 1);
  EXPECT_EQ(g_cancelClicks, 1);

  // A hidden button is out of the user's reach, and a role given to another button moves there.
  engine_->Run(S(u"ボタン1を作る\r\n"
                 u"ボタン2を作る\r\n"
                 u"テキスト1を作る\r\n"
                 u"ボタン1のエンターは、1\r\n"
                 u"ボタン2のキャンセルは、1\r\n"
                 u"ボタン1のキャンセルは、1\r\n"
                 u"ボタン1の表示は、0\r\n"
                 u"キー操作\r\n"),
               0, QString(), false);
  EXPECT_EQ(g_enterClicks, 0);
  EXPECT_EQ(g_cancelClicks, 0);
  EXPECT_TRUE(reports_.empty());
}

}  // namespace
