// Clearing drawing surfaces. A window or picture box shows its background again.
#include "objects/surface_clearing.h"

#include "objects/object_state.h"

namespace vesko {

void ClearDrawingTarget() {
  if (ScriptObject* target = Objects().drawingTarget) ClearSurface(*target);
}

void ClearSurface(ScriptObject& object) {
  if (ScriptWindow* window = AsWindow(&object)) window->Client()->update();
  else if (QWidget* widget = object.Widget()) widget->update();
}

}  // namespace vesko
