// The window commands. So far 表示 shows a value in a message box; showing windows joins it
// when windows exist.
#include "engine/commands.h"
#include "engine/engine_state.h"
#include "engine/evaluate.h"
#include "engine/particles.h"
#include "library/number_text.h"
#include "library/text_routines.h"
#include "platform/prompts.h"

namespace vesko {
namespace {

// Message-box style from the で argument: a number as it is, or a style name.
int MessageBoxStyle(const QString& styleText) {
  static const struct {
    const char16_t* name;
    int style;
  } kStyles[] = {
      {u"情報", 64},         {u"警告", 48},
      {u"質問", 32},         {u"禁止", 16},
      {u"はいといいえ", 4},  {u"ＯＫとキャンセル", 1},
      {u"はいといいえとキャンセル", 3},
  };
  const QString style = EvaluateValue(styleText);
  if (style.isEmpty()) return 0;
  if (IsNumeric(style)) return static_cast<int>(NumericValue(style));
  int total = 0;
  for (const QString& part : style.split(u'＋')) {
    for (const auto& row : kStyles)
      if (part == QString::fromUtf16(row.name)) total += row.style;
  }
  return total;
}

}  // namespace

void CmdShow(StatementRecord& record, ExecContext&) {
  const QStringList& extra = BoundExtras(record, {u"と", u"で"});
  const QString valueText = record.Operand.isEmpty() ? extra[0] : record.Operand;
  const int style = MessageBoxStyle(extra[1]);
  const QString value = EvaluateValue(valueText);
  CurrentPrompts().MessageBox(value, State().AppTitle, style, false);
}

}  // namespace vesko
