// もし (one-line and block forms, 他でもし / 他なら / でないなら), the switch (…について分岐,
// …の場合, 他の場合, 分岐終わり) and jumps to labels (飛べ). Each ends with a completion: a block
// that ran says where the run goes on (after its end line), a jump names its label's line, and
// the routine running the enclosing lines goes on there or, when the line lies outside its own
// block, hands the completion outwards, so a jump out of nested blocks unwinds them.
#include "engine/control_flow.h"

#include "base/number_text.h"
#include "base/text_routines.h"
#include "engine/conditions.h"
#include "engine/dispatch.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/evaluate.h"
#include "engine/procedures.h"
#include "engine/program_text.h"
#include "engine/record_plan.h"
#include "engine/registry.h"
#include "engine/statement_runner.h"

namespace vesko {
namespace {

int DepthAt(const ProgramRecord& program, int line) {
  return line >= 0 && static_cast<size_t>(line) < program.Depth.size() ? program.Depth[static_cast<size_t>(line)] : 0;
}

// 1-based position of `search` in `text` from `from` (1-based), 0 when absent.
int Find(const QString& text, const QString& search, int from = 1) {
  const qsizetype at = text.indexOf(search, from - 1);
  return at < 0 ? 0 : static_cast<int>(at) + 1;
}

// Characters from 1-based position `from` up to and including `to` ("" when empty).
QString Slice(const QString& text, int from, int to) {
  if (from < 1) from = 1;
  if (to < from) return QString();
  return text.mid(from - 1, to - from + 1);
}

// The run goes on after the block: at the first line from `b` on whose depth is the block's own
// level − 1 (after the last line when there is none).
Completion LeaveBlock(ProgramRecord& program, int b, int depth) {
  return Completion::JumpTo(BlockExit(program, b, depth) - 1);
}

bool IsNumericText(const QString& t) { return IsNumeric(t); }

// A switch on a number compares every case as a number (its leading number); otherwise as text.
bool SameValue(const QString& value, const QString& caseValue) {
  if (IsNumericText(value)) return NumericValue(value) == ToNumber(caseValue);
  return value == caseValue;
}

// A もし line cut once: its condition, comparison and the statements of its one-line form, which
// are parsed once and keep their bindings like any other record. A then-part that is itself a
// もし is kept as the next link of a chain, cut from the same text, so a line of many nested
// one-line もし is neither copied once per level nor run by nesting.
struct IfPlan final : RecordPlan {
  Message SyntaxError = Message::None;  // set when the line cannot be read
  QString Condition;
  int Mode = ConditionMode::Equal;
  bool Any = false;
  bool OneLine = false;
  bool Inverted = false;  // block form with でないなら
  std::unique_ptr<StatementRecord> Then, Else;
  std::shared_ptr<IfPlan> Next;  // the then-part when it is a もし itself
  qsizetype ChainAt = -1;        // where the next link's text starts while the chain is cut
  mutable std::shared_ptr<const PreparedConditions> Prepared;  // the condition cut once, when first run

  IfPlan() = default;
  IfPlan(const IfPlan&) = delete;
  IfPlan& operator=(const IfPlan&) = delete;
  // A chain of thousands of links is released link by link: one nested destructor per link
  // would run out of stack.
  ~IfPlan() override {
    std::shared_ptr<IfPlan> next = std::move(Next);
    while (next && next.use_count() == 1) {
      std::shared_ptr<IfPlan> after = std::move(next->Next);
      next = std::move(after);
    }
  }
};

// The plan's condition, cut on its first evaluation and kept for the passes after it.
bool ConditionHolds(const IfPlan& plan) {
  if (!plan.Prepared) plan.Prepared = PrepareConditionList(plan.Condition, plan.Mode, plan.Any);
  return EvaluatePreparedConditions(*plan.Prepared);
}

// Reads the comparison word between the condition and "なら"; false for an unknown word.
bool ReadComparison(QString& word, IfPlan& plan) {
  if (word == u"より上") plan.Mode = ConditionMode::Greater;
  else if (word == u"より下") plan.Mode = ConditionMode::Less;
  else if (word == u"以上") plan.Mode = ConditionMode::GreaterOrEqual;
  else if (word == u"以下") plan.Mode = ConditionMode::LessOrEqual;
  else if (word == u"のどれか") plan.Any = true;
  else if (word.isEmpty() || word == u"でない") word.clear();
  else return false;
  return true;
}

// The general form, with "でないなら" somewhere in the text.
std::shared_ptr<IfPlan> PlanIfText(const QString& t) {
  auto plan = std::make_shared<IfPlan>();
  QString copy = t;
  copy.replace(u'　', u' ');
  const int a = Find(copy, QStringLiteral("なら"));
  if (a == 0) {
    plan->SyntaxError = Message::IfSyntax;
    return plan;
  }
  const int p = static_cast<int>(copy.left(a - 1).lastIndexOf(u' ')) + 1;
  if (p == 0) {
    plan->SyntaxError = Message::MissingBlank;
    return plan;
  }
  plan->Condition = copy.left(p - 1);
  QString word = Slice(copy, p + 1, a - 1);
  if (!ReadComparison(word, *plan)) {
    plan->SyntaxError = Message::IfSyntax;
    return plan;
  }

  // Where the then-text and the else-text of the one-line forms lie.
  const int length = static_cast<int>(word.size());
  const int q = Find(t, QStringLiteral("でないなら"));
  int at = a - length;
  if (q != 0 && a == q + 3 + length) at = Find(t, QStringLiteral("なら"), q + 4);
  QString thenText, elseText;
  const int size = static_cast<int>(t.size());
  if (q == 0) {
    thenText = Slice(t, at + length + 3, size);
  } else if (at == 0) {
    elseText = Slice(t, q + 6, size);
  } else if (at < q) {
    thenText = Slice(t, at + length + 3, q - 2);
    elseText = Slice(t, q + 6, size);
  } else {
    elseText = Slice(t, q + 6 + length, at - 2);
    thenText = Slice(t, at + length + 3, size);
  }
  plan->OneLine = !thenText.isEmpty() || !elseText.isEmpty();
  if (!thenText.isEmpty()) plan->Then = std::make_unique<StatementRecord>(ParseStatement(thenText));
  if (!elseText.isEmpty()) plan->Else = std::make_unique<StatementRecord>(ParseStatement(elseText));
  plan->Inverted = t.contains(QStringLiteral("でないなら"));
  return plan;
}

bool IsBlank(QChar c) { return c == u' ' || c == u'　'; }

// One link of the text `whole` from `from` on. Without "でないなら" in that part the then-text
// runs from after "なら" and one separator to the end; when it reads as a もし statement the
// link only notes where it starts. `elseAt` is the first "でないなら" at or after some earlier
// position, kept between links so the text is searched once.
std::shared_ptr<IfPlan> PlanIfLink(const QString& whole, qsizetype from, qsizetype& elseAt) {
  static const QString elseWord = QStringLiteral("でないなら");
  if (elseAt >= 0 && elseAt < from) elseAt = whole.indexOf(elseWord, from);
  if (elseAt >= 0) return PlanIfText(whole.mid(from));
  auto plan = std::make_shared<IfPlan>();
  const qsizetype a = whole.indexOf(QStringLiteral("なら"), from);
  if (a < 0) {
    plan->SyntaxError = Message::IfSyntax;
    return plan;
  }
  qsizetype p = a - 1;
  while (p >= from && !IsBlank(whole[p])) --p;
  if (p < from) {
    plan->SyntaxError = Message::MissingBlank;
    return plan;
  }
  plan->Condition = whole.mid(from, p - from);
  plan->Condition.replace(u'　', u' ');
  QString word = whole.mid(p + 1, a - p - 1);
  word.replace(u'　', u' ');
  if (!ReadComparison(word, *plan)) {
    plan->SyntaxError = Message::IfSyntax;
    return plan;
  }
  const qsizetype thenAt = a + 3;  // after "なら" and one separator
  if (thenAt >= whole.size()) return plan;
  plan->OneLine = true;
  const QStringView then = QStringView(whole).mid(thenAt);
  const bool nested = (then.startsWith(u"もし　") || then.startsWith(u"もし ") || then.startsWith(u"もし、")) &&
                      !then.endsWith(u'：');
  if (nested) plan->ChainAt = thenAt + 3;
  else plan->Then = std::make_unique<StatementRecord>(ParseStatement(then.toString()));
  return plan;
}

std::shared_ptr<IfPlan> PlanIf(const QString& t) {
  qsizetype elseAt = t.indexOf(QStringLiteral("でないなら"));
  std::shared_ptr<IfPlan> first = PlanIfLink(t, 0, elseAt);
  for (IfPlan* link = first.get(); link->ChainAt >= 0; link = link->Next.get()) {
    link->Next = PlanIfLink(t, link->ChainAt, elseAt);
    link->ChainAt = -1;
  }
  return first;
}

// The plan kept on a もし record, or on a 他でもし line (`chained`: its text after "他でもし").
const IfPlan& PlanOf(StatementRecord& record, bool chained) {
  auto* plan = PlanAs<IfPlan>(record.Plan);
  if (!plan) {
    record.Plan = PlanIf(chained ? record.Text.mid(4) : record.Operand);
    plan = static_cast<IfPlan*>(record.Plan.get());
  }
  return *plan;
}

Completion RunIfBlock(bool active, int b, int depth);

// Runs a もし from its plan; the line it stands on is CurrentLine.
Completion RunIfPlan(const IfPlan& first) {
  EngineState& s = State();
  for (const IfPlan* plan = &first;; plan = plan->Next.get()) {
    if (plan->SyntaxError != Message::None) {
      ShowError(plan->SyntaxError, Icon::Warning);
      return {};
    }
    const bool result = ConditionHolds(*plan);
    s.ConditionResult = result;
    if (!plan->OneLine) {
      // Block form: a guarded level of nesting, refused when the stack cannot hold it.
      if (RefuseDeepNesting()) return {Flow::Unwind, 0};
      const ProgramRecord* program = CurrentProgramRecord();
      if (!program) return {};
      const int e = s.CurrentLine;
      return RunIfBlock(plan->Inverted ? !result : result, e + 1, BodyDepth(*program, e));
    }
    if (result && plan->Next) continue;
    StatementRecord* chosen = result ? plan->Then.get() : plan->Else.get();
    if (!chosen) return {};
    const Completion done = ExecuteStatement(*chosen);
    if (s.CurrentStatement == chosen) s.CurrentStatement = nullptr;
    return done;
  }
}

bool IsBranchLine(const QString& text) {
  return text == u"他なら" || text == u"でないなら" || text.startsWith(QStringLiteral("他でもし"));
}

// Runs the lines of a block from line `b` whose own level is `depth`; `active` while the current
// branch is the chosen one. A 他でもし whose own block shares the level continues the same
// block, so a long chain of them is one loop.
Completion RunIfBlock(bool active, int b, int depth) {
  EngineState& s = State();
  const int opener = b - 1;
  int32_t exit = -1;  // the block's exit line, found on the first jump
  auto owns = [&](int32_t line) {
    ProgramRecord* program = CurrentProgramRecord();
    if (!program) return false;
    if (exit < 0) exit = BlockExit(*program, opener + 1, depth);
    return line > opener && line < exit;
  };
  Completion branch;  // set when a 他でもし ended the block itself
  bool leave = false;
  auto step = [&](ProgramRecord& program, StatementRecord& line, int32_t n) {
    const int lineDepth = DepthAt(program, n);
    if (lineDepth < depth) return LineStep::Skip;
    if (lineDepth > depth) return active ? LineStep::Run : LineStep::Skip;
    const QString& text = line.Text;
    if (text == u"もし終わり") return LineStep::End;
    if (!IsBranchLine(text)) return active ? LineStep::Run : LineStep::Skip;
    if (active) return LineStep::End;
    if (!text.startsWith(QStringLiteral("他でもし"))) {
      active = true;
      return LineStep::Skip;
    }
    s.CurrentLine = n;
    const IfPlan& plan = PlanOf(line, true);
    if (plan.SyntaxError == Message::None && !plan.OneLine && BodyDepth(program, n) == depth) {
      const bool result = ConditionHolds(plan);
      s.ConditionResult = result;
      active = plan.Inverted ? !result : result;
      return LineStep::Skip;
    }
    branch = RunIfPlan(plan);
    leave = true;
    return LineStep::End;
  };
  int32_t n = b;
  const Completion done = RunLines(n, step, owns);
  ProgramRecord* program = CurrentProgramRecord();
  if (!program) return {};
  if (done.Kind == Flow::LeaveIf) return LeaveBlock(*program, n + 1, depth);
  if (!done.IsNormal()) return done;
  // A 他でもし that ran its own branch ends this block, unless its completion leaves more.
  if (leave && branch.Kind != Flow::Normal && branch.Kind != Flow::LeaveIf &&
      (branch.Kind != Flow::Jump || !owns(branch.Line)))
    return branch;
  if (n >= static_cast<int32_t>(program->Statements.size())) {
    // The block runs past the last line: nothing of it runs again after the report.
    ShowError(Message::MissingIfEnd, Icon::Information);
    return Completion::JumpTo(n - 1);
  }
  return LeaveBlock(*program, n, depth);
}

}  // namespace

Completion RunIfStatement(StatementRecord& record) { return RunIfPlan(PlanOf(record, false)); }

void CmdSwitch(StatementRecord& record, ExecContext& context) {
  EngineState& s = State();
  if (record.Target.isEmpty()) {
    ShowError(Message::MustSpecify, Icon::Information, QStringLiteral("変数"));
    return;
  }
  if (RefuseDeepNesting()) {
    context.Flow = {Flow::Unwind, 0};
    return;
  }
  const QString value = EvaluateValue(record.Target);
  auto matches = [&](const QString& caseText) {
    QString items = caseText;
    items.replace(u'、', u',');
    items.replace(u'，', u',');
    if (items.contains(u',')) {
      for (const QString& item : EvaluateListItems(items))
        if (SameValue(value, item)) return true;
      return false;
    }
    return SameValue(value, EvaluateValue(caseText));
  };
  auto missingEnd = [&](int line) {
    ShowError(Message::MissingSwitchEnd, Icon::Information);
    context.Flow = Completion::JumpTo(line);
  };

  // Find the matching case.
  const int32_t opener = s.CurrentLine;
  int line = opener + 1, nesting = 0, matched = -1;
  for (;; ++line) {
    ProgramRecord* program = CurrentProgramRecord();
    if (!program) return;
    if (line >= static_cast<int>(program->Statements.size())) {
      missingEnd(line - 1);
      return;
    }
    const QString& text = program->Statements[static_cast<size_t>(line)].Text;
    if (text == u"分岐終わり") {
      if (nesting == 0) {
        context.Flow = Completion::JumpTo(line);
        return;
      }
      --nesting;
    } else if (text == u"終わり") {
      missingEnd(line - 1);
      return;
    } else if (text.contains(QStringLiteral("について分岐"))) {
      ++nesting;
    } else if (nesting > 0) {
      continue;
    } else if (text == u"他の場合" || (text.endsWith(QStringLiteral("の場合")) && matches(text.left(text.size() - 3)))) {
      matched = line;
      break;
    }
  }

  // Run the case's lines up to the next case or the end of the switch.
  bool skipping = false, procedureEnd = false;
  nesting = 0;
  auto step = [&](const ProgramRecord&, const StatementRecord& statement, int32_t) {
    const QString& text = statement.Text;
    if (text == u"分岐終わり") {
      if (nesting == 0) return LineStep::End;
      --nesting;
    } else if (text == u"終わり") {
      procedureEnd = true;
      return LineStep::End;
    } else if (skipping) {
      if (text.contains(QStringLiteral("について分岐"))) ++nesting;
    } else if (text.endsWith(QStringLiteral("の場合"))) {
      skipping = true;
    } else {
      return LineStep::Run;
    }
    return LineStep::Skip;
  };
  int32_t end = -1;
  auto owns = [&](int32_t target) {
    ProgramRecord* program = CurrentProgramRecord();
    if (!program) return false;
    if (end < 0) end = ConstructEnd(*program, opener);
    return target > opener && target < end;
  };
  int32_t n = matched + 1;
  const Completion done = RunLines(n, step, owns);
  if (!done.IsNormal()) {
    context.Flow = done;
    return;
  }
  ProgramRecord* program = CurrentProgramRecord();
  if (!program) return;
  const auto count = static_cast<int32_t>(program->Statements.size());
  if (procedureEnd) missingEnd(n - 1);
  else if (n >= count) missingEnd(count - 1);
  else context.Flow = Completion::JumpTo(n);
}

void CmdJump(StatementRecord& record, ExecContext& context) {
  QString label = record.Target;
  if (!label.endsWith(u'：')) label += u'：';
  if (ProgramRecord* program = CurrentProgramRecord(); program && !record.Target.isEmpty()) {
    if (const int32_t line = FindLabel(*program, label); line >= 0) {
      context.Flow = Completion::JumpTo(line);
      return;
    }
  }
  ShowError(Message::NoSuchLabel, Icon::Error, record.Target);
}

namespace {
const CommandBinding kCommands[] = {
    {u"飛べ", CmdJump},
    {u"分岐", CmdSwitch},
};
}  // namespace

void BindControlFlow() {
  BindCommands(kCommands);
}

}  // namespace vesko
