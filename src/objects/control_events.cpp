// Events of controls and timers.
#include "objects/control_events.h"

namespace vesko {

void HookControlEvents(ScriptObject&) {}

}  // namespace vesko
