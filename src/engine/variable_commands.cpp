// The assignment commands (入れ, 足せ, 引け, 交換), the local declaration (ここだけの変数) and 計算.
#include "base/number_text.h"
#include "base/text_routines.h"
#include "engine/arguments.h"
#include "engine/calculate.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/evaluate.h"
#include "engine/particles.h"
#include "engine/procedures.h"
#include "engine/record_plan.h"
#include "engine/registry.h"
#include "engine/variables.h"

namespace vesko {
namespace {

// The variable named by a target text, which may carry an index: 名前（索引）.
bool ReadTarget(const QString& target, QString& value) {
  QString name = target, index;
  qsizetype open = target.indexOf(u'（');
  if (open < 0) open = target.indexOf(u'(');
  if (open >= 0) {
    qsizetype close = target.lastIndexOf(u'）');
    if (close < 0) close = target.lastIndexOf(u')');
    if (close < open) close = target.size();
    name = target.left(open);
    index = target.mid(open + 1, close - open - 1);
  }
  bool missing = false;
  value = GetVariableValue(name, missing, index);
  return !missing;
}

// ⟦NをXに足せ⟧ and ⟦NをXから引け⟧: the amount (1 when none), the variable as a 16-bit number.
// Returns false (the statement fails, nothing assigned) when either is not a number that fits.
template <typename Amount>
bool ReadStep(const StatementRecord& record, Amount& amount, int16_t& current) {
  amount = 1;
  if (!record.Operand.isEmpty()) {
    const QString value = EvaluateValue(record.Operand);
    if constexpr (sizeof(Amount) == 2) {
      if (!ToInt16Slot(value, amount)) return false;
    } else {
      if (!ToInt32Slot(value, amount)) return false;
    }
  }
  QString text;
  return ReadTarget(record.Target, text) && ToInt16Slot(text, current);
}

}  // namespace

void CmdPut(StatementRecord& record, ExecContext&) {
  if (ChangeTargetRegistry().Find(record.Target)) {
    ShowError(Message::AssignToCommand, Icon::Error, record.Target);
    return;
  }
  AssignEvaluated(record.Target, record.Operand);
}

void CmdAdd(StatementRecord& record, ExecContext&) {
  int16_t amount = 1, current = 0;
  if (!ReadStep(record, amount, current)) return;
  const int sum = current + amount;
  if (sum < -32768 || sum > 32767) return;
  SetVariable(record.Target, QString::number(sum));
}

void CmdSubtract(StatementRecord& record, ExecContext&) {
  const QStringList& extra = BoundExtras(record, {u"から"});
  if (record.Target.isEmpty()) record.Target = extra[0];
  int32_t amount = 1;
  int16_t current = 0;
  if (!ReadStep(record, amount, current)) return;
  const int64_t difference = static_cast<int64_t>(current) - amount;
  if (difference < INT32_MIN || difference > INT32_MAX) return;
  SetVariable(record.Target, QString::number(difference));
}

void CmdSwap(StatementRecord& record, ExecContext&) {
  const QStringList& extra = BoundExtras(record, {u"と"});
  const QString first = extra[0], second = record.Operand;
  const QString firstValue = EvaluateValue(first), secondValue = EvaluateValue(second);
  SetVariable(first, secondValue);
  SetVariable(second, firstValue);
}

void CmdCalculate(StatementRecord& record, ExecContext&) {
  bool missing = false;
  QString expression = GetVariableValue(record.Operand, missing, QString());
  if (missing) expression = record.Operand;
  // ⟦「1+2」を計算⟧: a quoted expression is computed, not taken as one quoted operand.
  if (expression.size() >= 2 && expression.front() == u'「' && expression.back() == u'」' &&
      expression.count(u'「') == 1)
    expression = expression.mid(1, expression.size() - 2);
  State().ResponseValue = FormatNumber(Calculate(expression));
}

namespace {
// The names of a ⟦ここだけの変数は…⟧ line with their keys, cut once: a procedure runs it per call.
struct LocalNamesPlan final : RecordPlan {
  QStringList Names;
  std::vector<QString> Keys;
  std::vector<KeyedCollection::KnownAdd> Known;  // per name: what adding it gave last time
};
}  // namespace

void SetLocalNames(StatementRecord& record, ExecContext&) {
  std::shared_ptr<RecordPlan> held = record.Plan;
  auto* plan = PlanAs<LocalNamesPlan>(held);
  if (!plan) {
    auto made = std::make_shared<LocalNamesPlan>();
    made->Names = SplitToList(record.Operand);
    for (const QString& name : made->Names) made->Keys.push_back(FoldKey(name));
    made->Known.resize(made->Keys.size());
    plan = made.get();
    held = made;
    record.Plan = std::move(made);
  }
  KeyedCollection& locals = EnsureLocalVariables();
  for (qsizetype i = 0; i < plan->Names.size(); ++i) {
    std::unique_ptr<xxCmdData> entry = locals.TakeEntry();
    entry->Name = plan->Names[i];
    const auto k = static_cast<size_t>(i);
    if (!locals.AddFolded(plan->Keys[k], std::move(entry), plan->Known[k])) break;
  }
}

namespace {
const CommandBinding kCommands[] = {
    {u"計算", CmdCalculate},
    {u"足せ", CmdAdd},
    {u"引け", CmdSubtract},
    {u"交換", CmdSwap},
    {u"入れ", CmdPut},
};
const CommandBinding kChangeTargets[] = {
    {u"ここだけの変数", SetLocalNames},
};
}  // namespace

void BindVariableCommands() {
  BindCommands(kCommands);
  BindChangeTargets(kChangeTargets);
}

}  // namespace vesko
