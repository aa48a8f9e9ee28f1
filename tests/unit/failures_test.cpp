// A handler that cannot go on fails with Fail: the statement boundary and the built-in call
// boundary report it once, and the run goes on; a function call yields what its handler stored.
#include <gtest/gtest.h>

#include "engine/dispatch.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/evaluate.h"
#include "engine/functions.h"
#include "engine/program_text.h"
#include "engine/vesk.h"
#include "platform/prompts.h"
#include "recording_prompts.h"

using namespace vesko;

namespace {

QString S(const char16_t* s) { return QString::fromUtf16(s); }

void FailingCommand(StatementRecord&, ExecContext&) {
  Fail(Message::NoSuchObject, Icon::Error, S(u"ボタン9"));
}

void FailingFunction(FunctionCall& call) {
  call.Result = S(u"途中まで");
  FailWithText(S(u"自前の文"), Message::OwnText, Icon::Warning);
}

}  // namespace

TEST(Failures, ReportedOnceAtTheBoundaryAndTheRunGoesOn) {
  static Vesk engine;
  std::vector<int> reports;
  SetPrompts(std::make_unique<RecordingPrompts>(reports));
  State().Status = RunStatus::Running;
  State().StopRequested = false;

  StatementRecord record = ParseStatement(S(u"ボタン9を消せ"));
  record.Handler = &FailingCommand;
  const Completion done = ExecuteStatement(record);
  EXPECT_TRUE(done.IsNormal());
  EXPECT_EQ(reports, std::vector<int>{104});
  EXPECT_EQ(State().ErrorInfo.Message, S(u"「ボタン9」と言うオブジェクトは見つかりません。"));

  reports.clear();
  xxCmdData* tab = FunctionRegistry().Find(S(u"タブ"));
  ASSERT_NE(tab, nullptr);
  const FunctionHandler saved = tab->Function;
  tab->Function = &FailingFunction;
  QString value;
  EXPECT_TRUE(CallFunction(S(u"タブ"), QString(), value));
  tab->Function = saved;
  EXPECT_EQ(value, S(u"途中まで"));
  EXPECT_EQ(reports, std::vector<int>{90});
  EXPECT_EQ(State().ErrorInfo.Message, S(u"自前の文"));

  SetPrompts(MakeConsolePrompts());
}
