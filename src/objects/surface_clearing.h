// Clearing drawing surfaces (クリア): the drawing target, or a window or picture box.
#pragma once

#include "objects/script_object.h"

namespace vesko {

void ClearDrawingTarget();
void ClearSurface(ScriptObject& object);

}  // namespace vesko
