// The function registry: every name of the table, in its order, each with a handler (its own, or
// the report that its subsystem is not built yet), found whatever the width of the name.
#include <gtest/gtest.h>

#include "engine/functions.h"
#include "engine/vesk.h"

using namespace vesko;

namespace {
QString S(const char16_t* s) { return QString::fromUtf16(s); }
}  // namespace

TEST(FunctionRegistry, EveryNameInOrderWithAHandler) {
  static Vesk engine;
  const auto& items = FunctionRegistry().Items();
  ASSERT_EQ(items.size(), 194u);
  EXPECT_EQ(items.front()->Name, S(u"応答"));
  EXPECT_EQ(items[1]->Name, S(u"それ"));
  EXPECT_EQ(items.back()->Name, S(u"プログラムファイルフォルダ"));
  for (const auto& entry : items) {
    SCOPED_TRACE(entry->Name.toStdString());
    EXPECT_NE(entry->Function, nullptr);
  }

  const xxCmdData* replace = FunctionRegistry().Find(S(u"置換"));
  ASSERT_NE(replace, nullptr);
  EXPECT_EQ(replace->Flags, 3);
  EXPECT_EQ(replace->Joshi, (QStringList{S(u"から"), S(u"を"), S(u"に")}));
  EXPECT_NE(FunctionRegistry().Find(S(u"RGB")), nullptr);  // registered as ＲＧＢ
  EXPECT_NE(FunctionRegistry().Find(S(u"１６進")), nullptr);
}
