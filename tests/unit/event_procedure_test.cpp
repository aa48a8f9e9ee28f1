// Running an event procedure from inside a running statement: the interrupted statement's frame
// comes back unchanged whatever the procedure did, and failures escaping a handler are reported
// once while the run goes on.
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>

#include "engine/dispatch.h"
#include "engine/engine_state.h"
#include "engine/procedures.h"
#include "engine/program_text.h"
#include "engine/registry.h"
#include "engine/variables.h"
#include "engine/vesk.h"
#include "platform/prompts.h"
#include "recording_prompts.h"

using namespace vesko;

namespace {
QString S(const char16_t* s) { return QString::fromUtf16(s); }

// The three handlers throw a standard exception, a std::bad_alloc and a plain int; the 壊す
// procedure calls all three in a row, so each kind has to be caught on its own and the procedure
// carry on to its last line.
void ThrowStandard(StatementRecord&, ExecContext&) { throw std::runtime_error("broken"); }
void ThrowMemory(StatementRecord&, ExecContext&) { throw std::bad_alloc(); }
void ThrowOther(StatementRecord&, ExecContext&) { throw 7; }

class EventProcedure : public ::testing::Test {
 protected:
  // One engine lives for the whole suite; engine_ keeps a pointer to it so SetUp can load the
  // program again before each test.
  static void SetUpTestSuite() {
    static Vesk engine;
    engine_ = &engine;
    SetPrompts(std::make_unique<RecordingPrompts>(reports_));
  }
  static void TearDownTestSuite() { SetPrompts(MakeConsolePrompts()); }
  void SetUp() override {
    // The throwing commands are registered before Run so the program text below can name them as
    // commands.
    AddEntry(CommandRegistry(), &ThrowStandard, S(u"標準で壊れる"), 0, QString());
    AddEntry(CommandRegistry(), &ThrowMemory, S(u"メモリで壊れる"), 0, QString());
    AddEntry(CommandRegistry(), &ThrowOther, S(u"何かで壊れる"), 0, QString());
    // 押す sets E, loops twice jumping to the label 戻る, then leaves with 「答え」; 壊す runs the three
    // throwing commands and then sets E to 続いた, which only happens if the procedure went on past
    // all three failures.
    engine_->Run(S(u"手順は　押す\r\n"
                   u"  E＝「走った」\r\n"
                   u"  2回繰り返す\r\n"
                   u"    戻るへ飛べ\r\n"
                   u"  繰り返し終わり\r\n"
                   u"  戻る：\r\n"
                   u"  「答え」で抜ける\r\n"
                   u"終わり\r\n"
                   u"手順は　壊す\r\n"
                   u"  標準で壊れる\r\n"
                   u"  メモリで壊れる\r\n"
                   u"  何かで壊れる\r\n"
                   u"  E＝「続いた」\r\n"
                   u"終わり\r\n"),
                 0, QString(), false);
    // Each test starts with the status Running and no recorded reports, whatever Run left behind.
    State().Status = RunStatus::Running;
    reports_.clear();
  }
  static QString Variable(const char16_t* name) {
    // missing is discarded; the tests compare values only.
    bool missing = false;
    return GetVariableValue(S(name), missing, QString());
  }
  static inline Vesk* engine_ = nullptr;
  static inline std::vector<int> reports_;
};
}  // namespace

TEST_F(EventProcedure, TheInterruptedFrameComesBack) {
  EngineState& s = State();
  StatementRecord interrupted;
  s.CurrentLine = 11;
  s.CurrentProgram = 0;
  s.CallerLine = 4;
  s.CurrentStatement = &interrupted;
  s.Context.Flow = Completion::JumpTo(3);

  EXPECT_TRUE(RunEventProcedure(S(u"押す")));
  EXPECT_EQ(Variable(u"E"), S(u"走った"));
  // ResponseValue holds the text that 抜ける left with.
  EXPECT_EQ(s.ResponseValue, S(u"答え"));  // events read answers back through it
  EXPECT_EQ(s.CurrentLine, 11);
  EXPECT_EQ(s.CurrentProgram, 0);
  EXPECT_EQ(s.CallerLine, 4);
  EXPECT_EQ(s.CurrentStatement, &interrupted);
  EXPECT_EQ(s.Context.Flow.Kind, Flow::Jump);
  EXPECT_EQ(s.Context.Flow.Line, 3);
  EXPECT_TRUE(reports_.empty());

  // An unknown procedure name gives false.
  EXPECT_FALSE(RunEventProcedure(S(u"押さない")));
  // The pending jump and the pointer to this local record are cleared so no later test sees them.
  s.Context.Flow = {};
  s.CurrentStatement = nullptr;
}

TEST_F(EventProcedure, FailuresAreReportedAndTheRunGoesOn) {
  // Three reports, one per throw; E equal to 続いた shows the fourth line still ran, and no stop was
  // requested.
  EXPECT_TRUE(RunEventProcedure(S(u"壊す")));
  EXPECT_EQ(reports_.size(), 3u);
  EXPECT_EQ(Variable(u"E"), S(u"続いた"));
  EXPECT_FALSE(State().StopRequested);

  // The same command run directly, outside any procedure, still completes normally, adds one
  // report and puts the exception's text into ErrorInfo.Message.
  StatementRecord record = ParseStatement(S(u"標準で壊れる"));
  EXPECT_TRUE(ExecuteStatement(record).IsNormal());
  EXPECT_EQ(reports_.size(), 4u);
  EXPECT_TRUE(State().ErrorInfo.Message.contains(S(u"broken"))) << State().ErrorInfo.Message.toStdString();
}
