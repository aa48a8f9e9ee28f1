// Running the event procedures of windows and objects: the procedure's name is the event (a
// window's name or kind and a phrase such as "を閉じる"); while it runs この is the object of the
// event, and a window of the event becomes the current window.
#pragma once
#include <QString>
#include <QStringList>

#include "objects/script_object.h"

namespace vesko {

// Runs the procedure `name` with `object` as この; true when the script defines it.
bool RunProcedureFor(const QString& name, ScriptObject* object);
// The window's event: its Tag + phrase, failing that its kind word + phrase. True only when the
// procedure named with the kind word ran.
bool RunWindowEvent(ScriptWindow& window, const QString& phrase);
// A control's event: window prefix + its name (or kind and index) + phrase, failing that the
// window prefix + kind + phrase.
bool RunEvent(ScriptWindow& window, const QString& kind, int index, const QString& phrase, ScriptObject* object);

// The window's key events for a key down or up (押したキー is set first).
void RunWindowKeyDown(ScriptWindow& window, int code, int modifiers);
void RunWindowKeyUp(ScriptWindow& window, int code, int modifiers);
// Files dropped on a window: each may be taken one by one (…ドラッグ＆ドロップされた), the rest
// goes to "にドラッグ＆ドロップ" together.
void RunWindowDrop(ScriptWindow& window, const QStringList& files);
// 押したボタン of a mouse button: 1 left, 2 right, 4 middle.
int ButtonNumber(Qt::MouseButton button);

}  // namespace vesko
