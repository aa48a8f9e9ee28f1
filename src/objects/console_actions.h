// Console actions on windows and controls (@クリック, @入力, @閉じる, @画面 …).
#pragma once
#include <QString>

namespace vesko {

// Carries out one action line; false when the action is not known.
bool RunConsoleActionLine(const QString& line);

}  // namespace vesko
