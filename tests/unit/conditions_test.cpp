// Conditions (every mode, the range and alternative forms, type tests, patterns, lists) and the
// regular-expression wrapper under them.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "base/regex.h"
#include "engine/conditions.h"
#include "engine/engine_state.h"
#include "engine/object_host.h"
#include "engine/registry.h"
#include "engine/variables.h"
#include "engine/vesk.h"
#include "platform/prompts.h"
#include "recording_prompts.h"

using namespace vesko;

namespace {
QString S(const char16_t* s) { return QString::fromUtf16(s); }


struct Var {
  const char16_t* name;
  const char16_t* value;
};

class Conditions : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static Vesk engine;
    SetPrompts(std::make_unique<RecordingPrompts>(reports_));
  }
  static void TearDownTestSuite() {
    SetPrompts(MakeConsolePrompts());
    SetObjectHost(nullptr);
  }
  void SetUp() override {
    State().Status = RunStatus::Running;
    State().StopRequested = false;
    reports_.clear();
  }

  static void SetVariables(std::initializer_list<Var> vars) {
    GlobalVariables().Clear();
    for (const Var& v : vars) SetVariable(S(v.name), S(v.value));
  }

  static inline std::vector<int> reports_;
};

struct Case {
  const char16_t* condition;
  std::initializer_list<Var> vars;
  bool expected;
  int report = 0;  // message number reported, 0 for none
  int mode = ConditionMode::Equal;
};

void RunCases(std::initializer_list<Case> cases, std::vector<int>& reports) {
  for (const Case& c : cases) {
    SCOPED_TRACE(S(c.condition).toStdString() + " mode " + std::to_string(c.mode));
    GlobalVariables().Clear();
    for (const Var& v : c.vars) SetVariable(S(v.name), S(v.value));
    reports.clear();
    EXPECT_EQ(EvaluateCondition(c.mode, S(c.condition)), c.expected);
    EXPECT_EQ(reports, c.report ? std::vector<int>{c.report} : std::vector<int>{});
  }
}
}  // namespace

TEST_F(Conditions, ComparisonsAndSplitPoints) {
  RunCases(
      {
          // Equality: texts exactly, numbers (and empty) by value.
          {u"Aが　10", {{u"A", u"10.0"}}, true},
          {u"Aが　abc", {{u"A", u"abc"}}, true},
          {u"A＝abc", {{u"A", u"ABC"}}, false},
          {u"A＝0", {{u"A", u""}}, true},
          {u"A＝「」", {}, false},  // an unset name is its own text
          {u"A＝「」", {{u"A", u""}}, true},
          {u"Aは、「x」", {{u"A", u"x"}}, true},
          {u"Aは 「x」", {{u"A", u"y"}}, false},
          {u"Aが、&H10", {{u"A", u"16"}}, true},
          {u"A＋1＝B", {{u"A", u"1"}, {u"B", u"2"}}, true},
          // Operators, in their search order.
          {u"A＞＝10", {{u"A", u"10"}}, true},
          {u"A＜＝10", {{u"A", u"10.5"}}, false},
          {u"A＜＞1", {{u"A", u"1.0"}}, false},
          {u"A！＝1", {{u"A", u"2"}}, true},
          {u"A＞B", {{u"A", u"10"}, {u"B", u"9"}}, true},  // as numbers, not as texts
          {u"A＜B", {{u"A", u"10"}, {u"B", u"9"}}, false},
          {u"A＞1", {{u"A", u"abc"}}, false},  // a text counts as 0 in an ordering
          // Modes given by a comparison word use the particle forms.
          {u"Aが 10", {{u"A", u"11"}}, true, 0, ConditionMode::Greater},
          {u"Aが 10", {{u"A", u"10"}}, false, 0, ConditionMode::Greater},
          {u"Aが 10", {{u"A", u"9"}}, true, 0, ConditionMode::Less},
          {u"Aが 10", {{u"A", u"10"}}, true, 0, ConditionMode::GreaterOrEqual},
          {u"Aが 10", {{u"A", u"11"}}, false, 0, ConditionMode::LessOrEqual},
          {u"Aが 10", {{u"A", u"10.0"}}, false, 0, ConditionMode::NotEqual},
          // With a given mode an operator character is no split point.
          {u"A＝1", {}, false, 3, ConditionMode::Greater},
          // Range and alternatives, with blanks of either width.
          {u"Aが　1 から 10", {{u"A", u"5"}}, true},
          {u"Aが　1 から 10", {{u"A", u"11"}}, false},
          {u"Aが　1　から　10", {{u"A", u"10"}}, true},
          {u"Aが 1 から 10", {{u"A", u"abc"}}, false},
          {u"Aが 1 から 10", {{u"A", u"5"}}, true, 0, ConditionMode::Greater},  // the form decides
          {u"Aが　1 または 2", {{u"A", u"2"}}, true},  // "は " of または is no split point
          {u"Aが　1 または 2", {{u"A", u"2.0"}}, true},
          {u"Aが　1 または 2", {{u"A", u"3"}}, false},
          {u"Aが 0 または 1", {{u"A", u"abc"}}, true},   // numeric alternatives: the left reads as a number
          {u"Aが 3 または 4", {{u"A", u"3個"}}, true},
          {u"Aが x または 1", {{u"A", u"1.0"}}, false},  // a text alternative: compared as texts
          // Operators and particles inside 「」 belong to the literal.
          {u"A＝「＞」", {{u"A", u"＞"}}, true},
          {u"Aが 「こんにちは 世界」", {{u"A", u"こんにちは 世界"}}, true},
          {u"Aが 「1 から 3」", {{u"A", u"1 から 3"}}, true},
          // No split point.
          {u"A10", {}, false, 3},
          {u"A=10", {{u"A", u"10"}}, false, 3},  // half-width signs are not operators
          {u"", {}, false, 3},
      },
      reports_);
}

TEST_F(Conditions, TypeTests) {
  RunCases(
      {
          {u"Aが　\"数字\"", {{u"A", u"12.5"}}, true},
          {u"Aが　\"数字\"", {{u"A", u"１２"}}, true},
          {u"Aが　\"数字\"", {{u"A", u""}}, false},
          {u"Aが　\"文字\"", {{u"A", u""}}, true},
          {u"Aが　\"文字\"", {{u"A", u"1"}}, false},
          {u"A＜＞\"数字\"", {{u"A", u"abc"}}, true},
          {u"Aが \"大文字\"", {{u"A", u"ABC"}}, true},
          {u"Aが \"大文字\"", {{u"A", u"A-1"}}, true},
          {u"Aが \"大文字\"", {{u"A", u"ABc"}}, false},
          {u"Aが \"大文字\"", {{u"A", u"ＡＢＣ"}}, false},  // nothing with a full-width form
          {u"Aが \"大文字\"", {{u"A", u"12"}}, false},
          {u"Aが \"大文字\"", {{u"A", u""}}, false},
          {u"Aが \"小文字\"", {{u"A", u"abc"}}, true},
          {u"Aが \"小文字\"", {{u"A", u"aBc"}}, false},
          {u"Aが \"ひらがな\"", {{u"A", u"あいう"}}, true},
          {u"Aが \"ひらがな\"", {{u"A", u"あイう"}}, false},
          {u"Aが \"ひらがな\"", {{u"A", u""}}, true},
          {u"Aが \"カタカナ\"", {{u"A", u"アイウ"}}, true},
          {u"Aが \"カタカナ\"", {{u"A", u"ｱｲｳ"}}, false},
          {u"Aが \"半角\"", {{u"A", u"abc ｶﾞ"}}, true},
          {u"Aが \"半角\"", {{u"A", u"aｂc"}}, false},
          {u"Aが \"半角\"", {{u"A", u"ガ"}}, false},
          {u"Aが \"半角\"", {{u"A", u""}}, false},
          {u"Aが \"全角\"", {{u"A", u"ＡＢＣ　あガ￥"}}, true},
          {u"Aが \"全角\"", {{u"A", u"ｶﾞ"}}, false},
          {u"Aが \"全角\"", {{u"A", u"\\"}}, false},
          {u"Aが \"オブジェクト\"", {{u"A", u"ボタン1"}}, false},  // no object layer yet
          // Any other quoted text is a pattern, searched anywhere, letter case ignored.
          {u"Aが　\"^ab\"", {{u"A", u"ABC"}}, true},
          {u"Aが　\"^b\"", {{u"A", u"abc"}}, false},
          {u"Aが　\"ｂ\"", {{u"A", u"b"}}, false},  // width matters
          {u"Aが　\"ｂ\"", {{u"A", u"aＢc"}}, true},
          {u"A！＝\"^ab\"", {{u"A", u"ABC"}}, false},
          {u"Aが \"＜.+＞\"", {{u"A", u"a＜b＞"}}, true},  // operators inside the quotes do not cut
          {u"Aが \"(\"", {{u"A", u"("}}, false, 38},
      },
      reports_);

  // A host that knows one object.
  struct OneButton : ObjectHost {
    bool IsObject(const QString& name) override { return name == S(u"ボタン1"); }
  };
  SetObjectHost(std::make_unique<OneButton>());
  RunCases({{u"Aが \"オブジェクト\"", {{u"A", u"ボタン1"}}, true}, {u"Aが \"オブジェクト\"", {{u"A", u"x"}}, false}},
           reports_);
  SetObjectHost(nullptr);
}

TEST_F(Conditions, CatastrophicPatternEndsWithReport) {
  SetVariables({{u"A", u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab"}});
  EXPECT_FALSE(EvaluateCondition(0, S(u"Aが \"^(a+)+$\"")));
  EXPECT_EQ(reports_, std::vector<int>{38});
}

TEST_F(Conditions, FileTests) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
  for (const char* name : {"f.txt", ".hidden"}) {
    QFile file(dir.filePath(QString::fromLatin1(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  const QString file = dir.filePath(QStringLiteral("f.txt"));
  const QString hidden = dir.filePath(QStringLiteral(".hidden"));
  const QString folder = dir.filePath(QStringLiteral("sub"));
  const QString missing = dir.filePath(QStringLiteral("none"));
  QString backslashed = file;
  backslashed.replace(u'/', u'\\');

  struct FileCase {
    QString path;
    const char16_t* test;
    bool expected;
  } cases[] = {
      {file, u"存在する", true},      {folder, u"存在する", true},     {missing, u"存在する", false},
      {QString(), u"存在する", false},   {file, u"ファイル", true},       {hidden, u"ファイル", true},
      {folder, u"ファイル", false},   {missing, u"ファイル", false},   {folder, u"フォルダ", true},
      {file, u"フォルダ", false},     {missing, u"フォルダ", true},   {backslashed, u"ファイル", true},
      {QStringLiteral("C:") + backslashed, u"存在する", true},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE((c.path + u' ' + S(c.test)).toStdString());
    GlobalVariables().Clear();
    SetVariable(S(u"P"), c.path);
    EXPECT_EQ(EvaluateCondition(0, S(u"Pが \"") + S(c.test) + u'"'), c.expected);
  }
  EXPECT_TRUE(reports_.empty());
}

TEST_F(Conditions, Lists) {
  struct ListCase {
    const char16_t* text;
    bool any;
    bool expected;
    std::vector<int> reports;
  } cases[] = {
      {u"［Aが　1］［Bが　2］", false, false, {}},
      {u"［Aが　1］［Bが　2］", true, true, {}},
      {u"［Aが　1］［Bが　3］", false, true, {}},
      {u"［Aが　2］［Bが　2］", true, false, {}},
      // All-mode stops at the first part that fails; any-mode evaluates every part.
      {u"［Aが　2］［X］", false, false, {}},
      {u"［Aが　1］［X］", true, true, {3}},
      // No bracketed part, an empty one, and brackets inside a literal: one condition.
      {u"Aが 1", false, true, {}},
      {u"［］", false, false, {3}},
      {u"C＝「［1］」", false, true, {}},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(S(c.text).toStdString());
    SetVariables({{u"A", u"1"}, {u"B", u"3"}, {u"C", u""}});
    reports_.clear();
    EXPECT_EQ(EvaluateConditionList(S(c.text), ConditionMode::Equal, c.any), c.expected);
    EXPECT_EQ(reports_, c.reports);
  }
  // The mode applies to every part.
  SetVariables({{u"A", u"5"}, {u"B", u"7"}});
  EXPECT_TRUE(EvaluateConditionList(S(u"［Aが 4］［Bが 6］"), ConditionMode::Greater, false));
  EXPECT_FALSE(EvaluateConditionList(S(u"［Aが 4］［Bが 7］"), ConditionMode::Greater, false));
}

TEST(Regex, Options) {
  EXPECT_TRUE(Regex(S(u"b"), RegexFlag::IgnoreCase).Contains(S(u"ABC")));
  EXPECT_FALSE(Regex(S(u"b")).Contains(S(u"ABC")));
  EXPECT_TRUE(Regex(S(u"ｂ"), RegexFlag::IgnoreCase).Contains(S(u"Ｂ")));
  EXPECT_TRUE(Regex(S(u"\\u3042+")).Contains(S(u"xああ")));                // \uhhhh
  EXPECT_FALSE(Regex(S(u"a$")).Contains(S(u"a\n")));                       // "$" at the very end only
  EXPECT_TRUE(Regex(S(u"^b$"), RegexFlag::Multiline).Contains(S(u"a\r\nb\r\nc")));
  EXPECT_FALSE(Regex(S(u"a.b")).Contains(S(u"a\rb")));
  EXPECT_TRUE(Regex(S(u"^(a)?\\1b$")).Contains(S(u"b")));                  // unset group matches empty
  EXPECT_TRUE(Regex(S(u"\\d")).Contains(S(u"x1")));
  EXPECT_FALSE(Regex(S(u"\\d")).Contains(S(u"１")));
  // A lone surrogate in the subject does not fail the search.
  EXPECT_TRUE(Regex(S(u"a")).Contains(QString(QChar(0xD800)) + S(u"a")));
}

TEST(Regex, SearchGroupsAndAll) {
  Regex date(S(u"(\\d+)/(\\d+)/(\\d+)(x)?"));
  ASSERT_EQ(date.GroupCount(), 4);
  RegexMatch m;
  ASSERT_TRUE(date.Search(S(u"on 2003/05/12."), m));
  EXPECT_EQ(m.Position, 3);
  EXPECT_EQ(m.Length, 10);
  EXPECT_EQ(m.Text, S(u"2003/05/12"));
  ASSERT_EQ(m.Groups.size(), 4u);
  EXPECT_EQ(m.Groups[1].Text, S(u"05"));
  EXPECT_EQ(m.Groups[1].Position, 8);
  EXPECT_EQ(m.Groups[3].Position, -1);
  ASSERT_TRUE(date.Search(S(u"on 2003/05/12."), m, 4));
  EXPECT_EQ(m.Text, S(u"003/05/12"));
  EXPECT_FALSE(date.Search(S(u"on 2003/05/12."), m, 14));
  EXPECT_FALSE(date.Failure().Failed());

  const auto texts = [](const std::vector<RegexMatch>& matches) {
    QStringList out;
    for (const RegexMatch& match : matches) out << match.Text;
    return out;
  };
  EXPECT_EQ(texts(Regex(S(u"[0-9]+")).SearchAll(S(u"a1b22c333"))), (QStringList{S(u"1"), S(u"22"), S(u"333")}));
  EXPECT_EQ(texts(Regex(S(u"a*")).SearchAll(S(u"baaa"))), (QStringList{S(u""), S(u"aaa"), S(u"")}));
  // An empty match steps over a whole surrogate pair.
  const std::vector<RegexMatch> empties = Regex(S(u"")).SearchAll(S(u"😀"));
  ASSERT_EQ(empties.size(), 2u);
  EXPECT_EQ(empties[1].Position, 2);
  EXPECT_TRUE(Regex(S(u"x")).SearchAll(S(u"abc")).empty());
}

TEST(Regex, Replace) {
  EXPECT_EQ(Regex(S(u"B"), RegexFlag::IgnoreCase).Replace(S(u"abcabc"), S(u"x"), false), S(u"axcabc"));
  EXPECT_EQ(Regex(S(u"B"), RegexFlag::IgnoreCase).Replace(S(u"abcabc"), S(u"x"), true), S(u"axcaxc"));
  EXPECT_EQ(Regex(S(u"(\\d+)/(\\d+)")).Replace(S(u"5/12"), S(u"$2-$1"), false), S(u"12-5"));
  EXPECT_EQ(Regex(S(u"")).Replace(S(u"ab"), S(u"-"), true), S(u"-a-b-"));
  EXPECT_EQ(Regex(S(u"x")).Replace(S(u"abc"), S(u"-"), true), S(u"abc"));

  Regex one(S(u"(b)"));
  RegexMatch m;
  ASSERT_TRUE(one.Search(S(u"abc"), m));
  struct {
    const char16_t* replacement;
    const char16_t* expected;
  } cases[] = {
      {u"[$&]", u"[b]"}, {u"$$1", u"$1"}, {u"$`|$'", u"a|c"}, {u"$1$10", u"bb0"},
      {u"$2", u"$2"},    {u"$0", u"$0"},  {u"$", u"$"},        {u"$x", u"$x"},
  };
  for (const auto& c : cases) EXPECT_EQ(ExpandReplacement(S(c.replacement), m, S(u"abc")), S(c.expected));
}

TEST(Regex, FailuresAndLimits) {
  for (int round = 0; round < 2; ++round) {  // the second round comes from the cache
    Regex bad(S(u"(a"));
    EXPECT_FALSE(bad.IsValid());
    EXPECT_GT(bad.Failure().Number, 0);
    EXPECT_FALSE(bad.Failure().Description.isEmpty());
    RegexMatch m;
    EXPECT_FALSE(bad.Search(S(u"(a"), m));
    EXPECT_TRUE(bad.SearchAll(S(u"(a")).empty());
    EXPECT_EQ(bad.Replace(S(u"(a"), S(u"x"), true), S(u"(a"));
  }

  // Exponential backtracking ends at the match limit instead of hanging.
  Regex runaway(S(u"^(a+)+$"));
  EXPECT_FALSE(runaway.Contains(QString(40, u'a') + u'b'));
  EXPECT_LT(runaway.Failure().Number, 0);
  // The failure belongs to that call only.
  EXPECT_TRUE(runaway.Contains(S(u"aaa")));
  EXPECT_FALSE(runaway.Failure().Failed());

  // More patterns than the cache holds: evicted patterns compile again.
  for (int round = 0; round < 2; ++round)
    for (int i = 0; i < 100; ++i)
      EXPECT_TRUE(Regex(QStringLiteral("^x%1$").arg(i)).Contains(QStringLiteral("x%1").arg(i)));
}
