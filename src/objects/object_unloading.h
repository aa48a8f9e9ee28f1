// Removing objects (消せ, オブジェクトをクリア): an object is hidden and its names go at once; the
// object itself is deleted at the next safe point, when no event procedure runs, so that nothing
// up the call stack (its own click, a loop over it) is left holding it.
#pragma once

#include "objects/script_object.h"

namespace vesko {

// Unloads a control (a window is closed as the script closes it); templates stay.
void UnloadObject(ScriptObject& object);
// Every object of the window that can be removed.
void UnloadAllObjects(ScriptWindow& window);
// Deletes what was unloaded, when no event procedure runs.
void DeleteUnloaded();

}  // namespace vesko
