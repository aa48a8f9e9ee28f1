// Functions that read the engine's own state: the error record, the title, how the engine was
// started, its command line.
#include "engine/engine_state.h"
#include "library/functions.h"

namespace vesko {

void BindEngineFunctions() {}

}  // namespace vesko
