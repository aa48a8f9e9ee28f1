// The one engine state of the process.
#include "engine/engine_state.h"

namespace vesko {

EngineState& State() {
  static EngineState state;
  return state;
}

}  // namespace vesko
