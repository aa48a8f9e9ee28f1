#include "system/message_display.h"

#include "base/fold_key.h"
#include "base/number_text.h"
#include "engine/engine_state.h"
#include "engine/evaluate.h"
#include "engine/particles.h"
#include "engine/registry.h"
#include "platform/prompts.h"

namespace vesko {
namespace {

// Before the widget layer is loaded no window exists, so a を argument can name a window only by
// the main window's name or a window kind word (⟦ウィンドウ2を表示⟧ makes it), and every one of
// those holds ウィンドウ or フルスクリーン. A task-tray balloon needs the layer too.
bool NeedsWidgetLayer(const StatementRecord& record, const QString& valueText) {
  static const QString window = FoldKey(QStringLiteral("ウィンドウ"));
  static const QString fullScreen = FoldKey(QStringLiteral("フルスクリーン"));
  const QString folded = FoldKey(valueText);
  return !record.Target.isEmpty() || folded.contains(window) || folded.contains(fullScreen);
}

void CmdShow(StatementRecord& record, ExecContext& context) {
  const ShowArguments arguments = ShowArgumentsOf(record);
  if ((DeferredModulesLoaded() || NeedsWidgetLayer(record, arguments.ValueText)) &&
      RunLoadedHandler(record, context, &CmdShow))
    return;
  ShowValueInMessageBox(arguments);
}

constexpr CommandBinding kCommands[] = {
    {u"表示", CmdShow},
};

}  // namespace

ShowArguments ShowArgumentsOf(StatementRecord& record) {
  // The style comes out first, so a "と" inside it (はいといいえ) is not taken for the particle;
  // the と argument is the value only when there is no を argument.
  ShowArguments arguments{BoundExtras(record, {u"で"})[0], record.Operand};
  if (arguments.ValueText.isEmpty()) {
    StatementRecord copy = record;
    QStringList withTo{QStringLiteral("と")};
    BindExtraParticles(copy, withTo);
    arguments.ValueText = withTo[0];
  }
  return arguments;
}

int MessageBoxStyle(const QString& styleText) {
  if (styleText.isEmpty()) return 0;
  return static_cast<int>(LeadingNumber(EvaluateWithTable(201, styleText)));
}

void ShowValueInMessageBox(const ShowArguments& arguments) {
  const int style = MessageBoxStyle(arguments.StyleText);
  CurrentPrompts().MessageBox(EvaluateValue(arguments.ValueText), State().AppTitle, style, false);
}

void BindMessageDisplay() { BindCommands(kCommands); }

}  // namespace vesko
