// The one engine state of the process.
#include "engine/engine_state.h"

namespace vesko {
namespace {
QString g_pendingFailure;
}

EngineState& State() {
  static EngineState state;
  return state;
}

void SetPendingFailure(const QString& description) { g_pendingFailure = description; }
QString PendingFailure() { return g_pendingFailure; }
void ClearPendingFailure() { g_pendingFailure.clear(); }

}  // namespace vesko
