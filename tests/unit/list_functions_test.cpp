// What the list scripts cannot reach: "漢字順" when the reading dictionary is missing.
#include <gtest/gtest.h>

#include "engine/engine_state.h"
#include "engine/registry.h"
#include "engine/variables.h"
#include "engine/vesk.h"
#include "library/readings.h"
#include "platform/prompts.h"
#include "recording_prompts.h"

using namespace vesko;

namespace {
QString S(const char16_t* s) { return QString::fromUtf16(s); }


QString SortedBy(const QString& order, const QString& value) {
  SetVariable(S(u"名簿"), value);
  StatementRecord record;
  record.Operand = S(u"名簿");
  record.Target = order;
  ExecContext context;
  CommandRegistry().Find(S(u"並び替え"))->Handler(record, context);
  bool missing = false;
  return GetVariableValue(S(u"名簿"), missing, QString());
}
}  // namespace

// Without readings "漢字順" reports message 27 and leaves the variable as it was; the other
// orders do not need them.
TEST(ListFunctions, ReadingOrderWithoutDictionary) {
  static Vesk engine;
  std::vector<int> reports;
  SetPrompts(std::make_unique<RecordingPrompts>(reports));
  State().Status = RunStatus::Running;

  SetReadingDictionary(QStringLiteral("/nonexistent/vesko-dictionary"));
  EXPECT_EQ(SortedBy(S(u"漢字順"), S(u"山田,阿部")), S(u"山田,阿部"));
  EXPECT_EQ(reports, std::vector<int>{27});
  reports.clear();
  EXPECT_EQ(SortedBy(S(u"名前順"), S(u"b,a")), S(u"a,b"));
  EXPECT_TRUE(reports.empty());

  SetReadingDictionary(QString());
  EXPECT_EQ(SortedBy(S(u"漢字順"), S(u"山田,阿部")), S(u"阿部,山田"));
  EXPECT_TRUE(reports.empty());

  SetPrompts(MakeConsolePrompts());
}
