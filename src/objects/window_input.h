// A window's own mouse, key and drop events.
#pragma once

#include "objects/script_object.h"

namespace vesko {

// Connects the window's frame and client area to its event procedures (once, when it is made).
void HookWindowEvents(ScriptWindow& window);

}  // namespace vesko
