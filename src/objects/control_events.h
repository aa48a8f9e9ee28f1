// The events of controls: a control's widget reports clicks, changes, mouse, keys and drops,
// and the control's event procedures run (ボタン1をクリック, テキスト1が変化 …).
#pragma once

#include "objects/script_object.h"

namespace vesko {

// Connects a control's widget (and a timer's tick) to its event procedures. Called once for
// every new member or component, and again whenever a control's widget is replaced.
void HookControlEvents(ScriptObject& object);

// Runs the control's procedure for `phrase` (ボタン1をクリック); nothing once the control or its
// window is gone, or while no script runs.
void FireControlEvent(ScriptObject* object, const QString& phrase);
// The widget signals of the rich kinds (grid, list and tree views, bars, tabs, slider, rich text).
void ConnectRichSignals(ScriptObject* object, QWidget* widget);

}  // namespace vesko
