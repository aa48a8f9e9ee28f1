// Powering off, restarting, suspending and logging off: one guarded way for every command that
// can do it, so that no spelling of a verb reaches the machine's power without the protection
// check.
#pragma once
#include "platform/power_service.h"

namespace vesko {

// Protection category 2 first; then the power service (with VESKO_POWER=dry-run only a line on
// standard error). True when the request was made.
bool RequestPower(PowerAction action);

}  // namespace vesko
