// Running the event procedures of windows and objects: the procedure's name is the event (a
// window's name or kind and a phrase such as "を閉じる"); while it runs この is the object of the
// event, and a window of the event becomes the current window.
#pragma once
#include <QString>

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

}  // namespace vesko
