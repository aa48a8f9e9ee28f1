// The window commands. So far 表示 shows a value in a message box; showing windows joins it
// when windows exist.
#include "base/constant_tables.h"
#include "base/number_text.h"
#include "base/text_routines.h"
#include "engine/engine_state.h"
#include "engine/evaluate.h"
#include "engine/particles.h"
#include "engine/registry.h"
#include "platform/prompts.h"

namespace vesko {
namespace {

// Message-box style from the で argument: a number, or style names of the message-box style
// table joined with ＋ (⟦はいといいえ＋警告⟧ is 52).
int MessageBoxStyle(const QString& styleText) {
  if (styleText.isEmpty()) return 0;
  return static_cast<int>(LeadingNumber(EvaluateWithTable(201, styleText)));
}

}  // namespace

void CmdShow(StatementRecord& record, ExecContext&) {
  // The style comes out first, so a "と" inside it (はいといいえ) is not taken for the particle;
  // the と argument is the value only when there is no を argument.
  const QString styleText = BoundExtras(record, {u"で"})[0];
  QString valueText = record.Operand;
  if (valueText.isEmpty()) {
    StatementRecord copy = record;
    QStringList withTo{QStringLiteral("と")};
    BindExtraParticles(copy, withTo);
    valueText = withTo[0];
  }
  const int style = MessageBoxStyle(styleText);
  const QString value = EvaluateValue(valueText);
  CurrentPrompts().MessageBox(value, State().AppTitle, style, false);
}

namespace {
const CommandBinding kCommands[] = {
    {u"表示", CmdShow},
};
}  // namespace

void BindWindowCommands() {
  BindCommands(kCommands);
}

}  // namespace vesko
