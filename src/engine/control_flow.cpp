// もし (one-line and block forms, 他でもし / 他なら / でないなら), the switch (…について分岐,
// …の場合, 他の場合, 分岐終わり) and jumps to labels (飛べ). All of them move CurrentLine and set
// JumpPending; the loop that runs the statements continues after the chosen line.
#include "engine/commands.h"
#include "engine/conditions.h"
#include "engine/control_flow.h"
#include "engine/dispatch.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/evaluate.h"
#include "engine/program_text.h"
#include "engine/record_plan.h"
#include "library/number_text.h"
#include "library/text_routines.h"

namespace vesko {
namespace {

ProgramRecord* CurrentProgramRecord() {
  EngineState& s = State();
  auto& programs = s.Context.Programs;
  if (s.CurrentProgram < 0 || static_cast<size_t>(s.CurrentProgram) >= programs.size()) return nullptr;
  return programs[static_cast<size_t>(s.CurrentProgram)].get();
}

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

// Jumps to the line after the block: the first line from `b` on whose depth is the block's own
// level − 1 (the last line when there is none).
void LeaveBlock(const ProgramRecord& program, int b, int depth) {
  EngineState& s = State();
  if (s.StopRequested) return;
  s.ExitIf = false;
  const int count = static_cast<int>(program.Statements.size());
  int line = b;
  while (line < count && DepthAt(program, line) != depth - 1) ++line;
  s.CurrentLine = line - 1;
  s.JumpPending = true;
}

bool IsNumericText(const QString& t) { return IsNumeric(t); }

// A switch on a number compares every case as a number (its leading number); otherwise as text.
bool SameValue(const QString& value, const QString& caseValue) {
  if (IsNumericText(value)) return NumericValue(value) == ToNumber(caseValue);
  return value == caseValue;
}

}  // namespace

void RunIfBlock(bool active, int b, int depth) {
  EngineState& s = State();
  for (;;) {
    ProgramRecord* program = CurrentProgramRecord();
    if (!program) return;
    const int count = static_cast<int>(program->Statements.size());
    if (b >= count) {
      // The block runs past the last line: nothing of it runs again after the report.
      ShowError(24, Icon::Information);
      s.CurrentLine = count - 1;
      s.JumpPending = true;
      return;
    }
    StatementRecord& line = program->Statements[static_cast<size_t>(b)];
    const QString& text = line.Text;
    const int lineDepth = DepthAt(*program, b);
    if (lineDepth == depth) {
      if (text == u"もし終わり") {
        LeaveBlock(*program, b, depth);
        return;
      }
      if (text == u"他なら" || text == u"でないなら") {
        if (active) {
          LeaveBlock(*program, b, depth);
          return;
        }
        active = true;
      } else if (text.startsWith(QStringLiteral("他でもし"))) {
        if (!active) {
          s.CurrentLine = b;
          StatementRecord chained = line;
          chained.Operand = text.mid(4);
          RunIfStatement(chained);
          // The chain's parsed form is kept on its own line for the next time.
          if (ProgramRecord* now = CurrentProgramRecord(); now && static_cast<size_t>(b) < now->Statements.size())
            now->Statements[static_cast<size_t>(b)].Plan = chained.Plan;
        }
        program = CurrentProgramRecord();
        if (program) LeaveBlock(*program, b, depth);
        return;
      } else if (active) {
        s.CurrentLine = b;
        ExecuteStatement(line);
        if (s.JumpPending) {
          s.JumpPending = false;
          b = s.CurrentLine;
        }
      }
    } else if (lineDepth > depth && active) {
      s.CurrentLine = b;
      ExecuteStatement(line);
      if (s.JumpPending) {
        s.JumpPending = false;
        b = s.CurrentLine;
      }
    }
    ++b;
    if (s.StopRequested || s.ExitProcedure || s.ExitIf) {
      program = CurrentProgramRecord();
      if (program) LeaveBlock(*program, b, depth);
      return;
    }
  }
}

namespace {

// A もし line cut once: its condition, comparison and the statements of its one-line form, which
// are parsed once and keep their bindings like any other record.
struct IfPlan final : RecordPlan {
  int SyntaxError = 0;  // 2 or 7: the line cannot be read
  QString Condition;
  int Mode = ConditionMode::Equal;
  bool Any = false;
  bool OneLine = false;
  bool Inverted = false;  // block form with でないなら
  std::unique_ptr<StatementRecord> Then, Else;
  std::shared_ptr<const PreparedConditions> Prepared;  // the condition cut once
};

std::shared_ptr<IfPlan> PlanIf(const QString& t) {
  auto plan = std::make_shared<IfPlan>();
  QString copy = t;
  copy.replace(u'　', u' ');
  const int a = Find(copy, QStringLiteral("なら"));
  if (a == 0) {
    plan->SyntaxError = 2;
    return plan;
  }
  const int p = static_cast<int>(copy.left(a - 1).lastIndexOf(u' ')) + 1;
  if (p == 0) {
    plan->SyntaxError = 7;
    return plan;
  }
  plan->Condition = copy.left(p - 1);
  QString word = Slice(copy, p + 1, a - 1);
  if (word == u"より上") plan->Mode = ConditionMode::Greater;
  else if (word == u"より下") plan->Mode = ConditionMode::Less;
  else if (word == u"以上") plan->Mode = ConditionMode::GreaterOrEqual;
  else if (word == u"以下") plan->Mode = ConditionMode::LessOrEqual;
  else if (word == u"のどれか") plan->Any = true;
  else if (word.isEmpty() || word == u"でない") word.clear();
  else {
    plan->SyntaxError = 2;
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
  plan->Prepared = PrepareConditionList(plan->Condition, plan->Mode, plan->Any);
  return plan;
}

}  // namespace

void RunIfStatement(StatementRecord& record) {
  EngineState& s = State();
  std::shared_ptr<RecordPlan> held = record.Plan;
  auto* plan = PlanAs<IfPlan>(held);
  if (!plan) {
    auto made = PlanIf(record.Operand);
    plan = made.get();
    held = made;
    record.Plan = std::move(made);
  }
  if (plan->SyntaxError != 0) {
    ShowError(plan->SyntaxError, Icon::Warning);
    return;
  }
  const bool result = EvaluatePreparedConditions(*plan->Prepared);
  s.ConditionResult = result;
  if (plan->OneLine) {
    if (StatementRecord* chosen = result ? plan->Then.get() : plan->Else.get()) {
      ExecuteStatement(*chosen);
      if (s.CurrentStatement == chosen) s.CurrentStatement = nullptr;
    }
    return;
  }

  // Block form.
  const ProgramRecord* program = CurrentProgramRecord();
  if (!program) return;
  const bool active = plan->Inverted ? !result : result;
  const int e = s.CurrentLine;
  const int depth = DepthAt(*program, e + 1) == DepthAt(*program, e) ? DepthAt(*program, e) : DepthAt(*program, e) + 1;
  RunIfBlock(active, e + 1, depth);
}

void CmdSwitch(StatementRecord& record, ExecContext&) {
  EngineState& s = State();
  if (record.Target.isEmpty()) {
    ShowError(40, Icon::Information, QStringLiteral("変数"));
    return;
  }
  const QString value = EvaluateValue(record.Target);
  auto matches = [&](const QString& caseText) {
    QString items = caseText;
    items.replace(u'、', u',');
    items.replace(u'，', u',');
    if (items.contains(u',')) {
      for (const QString& item : SplitToList(items, true))
        if (SameValue(value, item)) return true;
      return false;
    }
    return SameValue(value, EvaluateValue(caseText));
  };
  auto missingEnd = [&](int line) {
    ShowError(42, Icon::Information);
    s.CurrentLine = line;
    s.JumpPending = true;
  };

  // Find the matching case.
  int line = s.CurrentLine + 1, nesting = 0, matched = -1;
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
        s.CurrentLine = line;
        s.JumpPending = true;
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
  bool skipping = false;
  nesting = 0;
  for (line = matched + 1;; ++line) {
    ProgramRecord* program = CurrentProgramRecord();
    if (!program) return;
    const int count = static_cast<int>(program->Statements.size());
    if (line >= count) {
      missingEnd(count - 1);
      return;
    }
    StatementRecord& statement = program->Statements[static_cast<size_t>(line)];
    const QString& text = statement.Text;
    if (text == u"分岐終わり") {
      if (nesting == 0) break;
      --nesting;
    } else if (text == u"終わり") {
      missingEnd(line - 1);
      return;
    } else if (skipping) {
      if (text.contains(QStringLiteral("について分岐"))) ++nesting;
    } else if (text.endsWith(QStringLiteral("の場合"))) {
      skipping = true;
    } else {
      s.CurrentLine = line;
      ExecuteStatement(statement);
      if (s.JumpPending) {
        s.JumpPending = false;
        line = s.CurrentLine;
      }
    }
    if (s.StopRequested) return;
  }
  s.CurrentLine = line;
  s.JumpPending = true;
}

void CmdJump(StatementRecord& record, ExecContext&) {
  EngineState& s = State();
  QString label = record.Target;
  if (!label.endsWith(u'：')) label += u'：';
  if (const ProgramRecord* program = CurrentProgramRecord(); program && !record.Target.isEmpty()) {
    const auto& statements = program->Statements;
    for (size_t i = 0; i < statements.size(); ++i) {
      if (statements[i].Kind == StatementKind::Label && statements[i].Text == label) {
        s.CurrentLine = static_cast<int32_t>(i);
        s.JumpPending = true;
        return;
      }
    }
  }
  ShowError(29, Icon::Error, record.Target);
}

// ⟦ついて終わり⟧ restores the default object saved by ⟦…について⟧; with no default object (there
// are no objects yet, so always) it says that ついて was not used.
void CmdAboutEnd(StatementRecord&, ExecContext&) {
  ShowErrorText(QStringLiteral("「～について」が使われていません。"), 91, Icon::Information);
}

}  // namespace vesko
