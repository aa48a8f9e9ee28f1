// Parsing lines into statement records, particle binding, block depths and the procedure index.
#include <gtest/gtest.h>

#include "engine/engine_state.h"
#include "engine/particles.h"
#include "engine/program_text.h"
#include "engine/registry.h"
#include "engine/vesk.h"
#include "platform/prompts.h"
#include "recording_prompts.h"

using namespace vesko;

namespace {
QString S(const char16_t* s) { return QString::fromUtf16(s); }

class ProgramText : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { static Vesk engine; }
};

ProgramRecord Program(std::initializer_list<const char16_t*> lines) {
  QString text;
  for (const char16_t* line : lines) text += S(line) + QStringLiteral("\r\n");
  ProgramRecord program;
  program.Statements = ParseProgram(text);
  return program;
}
}  // namespace

TEST_F(ProgramText, StatementKinds) {
  struct Case {
    const char16_t* line;
    StatementKind kind;
    const char16_t* verb;
    const char16_t* operand;
  } cases[] = {
      {u"Aは、10", StatementKind::VariableAssignment, u"A", u"10"},
      {u"Aは 10", StatementKind::VariableAssignment, u"A", u"10"},
      {u"Aは10", StatementKind::Command, u"Aは10", u""},
      {u"A=10", StatementKind::VariableAssignment, u"A", u"10"},
      {u"A＝ 10", StatementKind::VariableAssignment, u"A", u"10"},
      {u"色は赤", StatementKind::Command, u"色は赤", u""},
      {u"色は、赤", StatementKind::ChangeTargetAssignment, u"色", u"赤"},
      {u"ボタン1の色は、赤", StatementKind::PropertyAssignment, u"ボタン1の色", u"赤"},
      {u"「あ」を表示。「い」を表示", StatementKind::SentenceList, u"", u""},
      {u"「あ。い」を表示", StatementKind::Command, u"表示", u"「あ。い」"},
      {u"ラベル：", StatementKind::Label, u"", u""},
      {u"手順は　挨拶", StatementKind::ProcedureStart, u"", u""},
      {u"終わり", StatementKind::ProcedureEnd, u"", u""},
      {u"もし　Aが1　なら", StatementKind::Condition, u"もし", u"Aが1　なら"},
      {u"もし、Aが1なら", StatementKind::Condition, u"もし", u"Aが1なら"},
      {u"前へ 100", StatementKind::Command, u"前へ", u"100"},
      {u"前へ　100", StatementKind::Command, u"前へ", u"　100"},  // only half-width blanks are trimmed
      {u"表示　「x」", StatementKind::Command, u"表示", u"「x」"},
      {u"表示", StatementKind::Command, u"表示", u""},
      {u"「a、b」を表示", StatementKind::Command, u"表示", u"「a、b」"},
      {u"Aは、「x」を表示", StatementKind::Command, u"表示", u"Aは、「x」"},
      {u"「Xは、1」を表示", StatementKind::Command, u"表示", u"「Xは、1」"},
      {u"", StatementKind::Command, u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(S(c.line).toStdString());
    const StatementRecord r = ParseStatement(S(c.line));
    EXPECT_EQ(r.Kind, c.kind);
    EXPECT_EQ(r.Verb, S(c.verb));
    EXPECT_EQ(r.Operand, S(c.operand));
  }
}

TEST_F(ProgramText, Particles) {
  StatementRecord r = ParseStatement(S(u"ボタン1に「はい」を書く"));
  EXPECT_EQ(r.Operand, S(u"「はい」"));
  EXPECT_EQ(r.Target, S(u"ボタン1"));
  EXPECT_EQ(r.Verb, S(u"書く"));

  // Found from the right; the first を stays inside the argument.
  r = ParseStatement(S(u"AをBを表示"));
  EXPECT_EQ(r.Operand, S(u"AをB"));

  // A particle inside one bound before is not bound again: "と" of "として".
  r = ParseStatement(S(u"見せろとして表示を宣言"));
  const QStringList& extras = BoundExtras(r, {u"として", u"と"});
  EXPECT_EQ(extras, (QStringList{S(u"見せろ"), S(u"")}));

  // A particle inside a word counts when it is the last occurrence.
  r = ParseStatement(S(u"ボタン1について"));
  EXPECT_EQ(r.Target, S(u"ボタン1"));
  EXPECT_EQ(r.Verb, S(u"ついて"));

  // "、" after a particle is a separator; a missing particle binds "".
  r = ParseStatement(S(u"Aを、Bに表示"));
  BindParticles(r, {S(u"を"), S(u"に"), S(u"で")});
  EXPECT_EQ(r.Args, (QStringList{S(u"A"), S(u"B"), S(u"")}));
  EXPECT_EQ(r.Verb, S(u"表示"));

  // Marks accumulate: an extra particle binds later without undoing the first binding.
  r = ParseStatement(S(u"AをBで表示"));
  QStringList extra{S(u"で")};
  BindExtraParticles(r, extra);
  EXPECT_EQ(extra[0], S(u"B"));
  EXPECT_EQ(r.Operand, S(u"A"));
  QStringList marked{S(u"を"), S(u"として")};
  ReadMarkedParticles(r, marked);
  EXPECT_EQ(marked, (QStringList{S(u"A"), S(u"として")}));

  // Of two marks of one particle, the first binds when marks are only read.
  r = ParseStatement(S(u"Aとして、Bとして使う"));
  BindParticles(r, {S(u"として")});
  BindParticles(r, {S(u"として")});
  QStringList use{S(u"として")};
  ReadMarkedParticles(r, use);
  EXPECT_EQ(use[0], S(u"A"));
}

TEST_F(ProgramText, FunctionArguments) {
  xxCmdData entry;
  entry.Flags = 2;
  entry.SetJoshi({S(u"を"), S(u"で")});
  // No particle found: the comma form.
  EXPECT_EQ(BindFunctionArgs(S(u"「abc」,2"), entry), (QStringList{S(u"「abc」"), S(u"2")}));
  EXPECT_EQ(BindFunctionArgs(S(u"「a,b」、2"), entry), (QStringList{S(u"「a,b」"), S(u"2")}));
  EXPECT_EQ(BindFunctionArgs(S(u"「abc」を2で"), entry), (QStringList{S(u"「abc」"), S(u"2")}));
}

TEST_F(ProgramText, Continuations) {
  ProgramRecord p = Program({u"「あ」を、", u"表示", u"「x_", u"y」を_", u"表示", u"次"});
  ASSERT_EQ(p.Statements.size(), 6u);
  EXPECT_EQ(p.Statements[0].Text, S(u"「あ」を、表示"));
  EXPECT_EQ(p.Statements[1].Text, S(u""));
  EXPECT_EQ(p.Statements[2].Text, S(u"「x\r\ny」を\r\n表示"));
  EXPECT_EQ(p.Statements[3].Text, S(u""));
  EXPECT_EQ(p.Statements[4].Text, S(u""));
  EXPECT_EQ(p.Statements[5].Text, S(u"次"));
  // Comments end a line outside brackets only.
  p = Program({u"「it's」を表示 'note", u"A ’コメント"});
  EXPECT_EQ(p.Statements[0].Text, S(u"「it's」を表示"));
  EXPECT_EQ(p.Statements[1].Text, S(u"A"));
  // A group still open at the end is lost.
  p = Program({u"a、"});
  EXPECT_EQ(p.Statements[0].Text, S(u""));
}

TEST_F(ProgramText, Depths) {
  ProgramRecord p = Program({u"もし　Aが1　なら", u"x", u"もし　Bが2　なら", u"y", u"もし終わり", u"もし終わり",
                             u"もし　Aが1　なら　「x」を表示", u"z"});
  ComputeDepths(p);
  EXPECT_EQ(p.Depth, (std::vector<int16_t>{0, 1, 1, 2, 2, 1, 0, 0}));
}

// Blocks left open and stray ends: the depths the run relies on, and one report at the line of
// the innermost open block.
TEST_F(ProgramText, DepthsOfUnbalancedBlocks) {
  struct Case {
    std::initializer_list<const char16_t*> lines;
    std::vector<int16_t> depths;
    size_t reports;
  } cases[] = {
      {{u"もし　A　なら", u"x", u"もし　B　なら", u"もし　C　なら", u"y", u"もし終わり", u"z"}, {0, 1, 0, 1, 2, 2, 1}, 1},
      {{u"もし　A　なら", u"もし　B　なら", u"x", u"もし終わり", u"もし　C　なら", u"y"}, {0, 1, 2, 2, 0, 1}, 1},
      {{u"x", u"もし終わり", u"もし　A　なら", u"y", u"もし終わり"}, {0, 1, 0, 0, 0}, 0},
      {{u"もし　A　なら", u"もし終わり", u"もし終わり", u"もし　B　なら", u"x", u"もし終わり"}, {0, 1, 1, 0, 0, 0}, 0},
  };
  std::vector<int> reports;
  SetPrompts(std::make_unique<RecordingPrompts>(reports));
  for (const Case& c : cases) {
    reports.clear();
    ProgramRecord p = Program(c.lines);
    ComputeDepths(p);
    EXPECT_EQ(p.Depth, c.depths) << c.depths.size();
    EXPECT_EQ(reports, std::vector<int>(c.reports, 24)) << c.depths.size();
  }
  SetPrompts(MakeConsolePrompts());
}

TEST_F(ProgramText, Procedures) {
  ProgramRecord p = Program({u"挨拶", u"手順は　挨拶（［相手］に、［時］で）", u"x", u"終わり", u"手順は　!ＡＢＣ"});
  IndexProcedures(p, 0);
  const xxCmdData* greet = ProcedureRegistry().Find(S(u"挨拶"));
  ASSERT_NE(greet, nullptr);
  EXPECT_EQ(greet->Value, S(u"［相手］に,［時］で"));
  EXPECT_EQ(greet->FuncPnt, 2);
  const xxCmdData* abc = ProcedureRegistry().Find(S(u"abc"));
  ASSERT_NE(abc, nullptr);
  EXPECT_EQ(abc->Name, S(u"!ＡＢＣ"));
}

TEST(Registry, KeysIgnoreCaseAndWidth) {
  EXPECT_EQ(FoldKey(S(u"ＡｂＣ１")), FoldKey(S(u"abc1")));
  EXPECT_EQ(FoldKey(S(u"ｶﾞｲﾄﾞ")), FoldKey(S(u"ガイド")));
  EXPECT_EQ(FoldKey(S(u"ﾎﾟﾝ")), FoldKey(S(u"ポン")));
  EXPECT_NE(FoldKey(S(u"ｯﾞ")), FoldKey(S(u"ツ")));  // a small tsu takes no voicing mark
  EXPECT_NE(FoldKey(S(u"かな")), FoldKey(S(u"カナ")));
  KeyedCollection c;
  auto entry = [](const char16_t* name) {
    auto e = std::make_unique<xxCmdData>();
    e->Name = S(name);
    return e;
  };
  EXPECT_TRUE(c.Add(S(u"Ａ"), entry(u"Ａ")));
  EXPECT_FALSE(c.Add(S(u"a"), entry(u"a")));
  EXPECT_TRUE(c.Add(S(u"b"), entry(u"b")));
  EXPECT_TRUE(c.Remove(S(u"A")));
  EXPECT_EQ(c.Items().front()->Name, S(u"b"));
}
