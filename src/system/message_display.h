// ⟦「こんにちは」を表示⟧: a value shown in a message box (on the console in console mode). The
// same command shows windows and task-tray balloons; those belong to the widget layer, which
// binds its own 表示 when it is loaded and calls back here for values.
#pragma once
#include <QString>

#include "engine/statement.h"

namespace vesko {

struct ShowArguments {
  QString StyleText;  // the で argument
  QString ValueText;  // the を argument, or the と argument when there is none
};
ShowArguments ShowArgumentsOf(StatementRecord& record);
// Message-box style from the で argument: a number, or style names of the message-box style
// table joined with ＋ (⟦はいといいえ＋警告⟧ is 52).
int MessageBoxStyle(const QString& styleText);
// Evaluates the value and shows it with the style.
void ShowValueInMessageBox(const ShowArguments& arguments);

}  // namespace vesko
