// The machine's power: powering off, restarting, suspending, ending the user's session.
#pragma once

namespace vesko {

enum class PowerAction { PowerOff, Reboot, LogOff, ForcedLogOff, Suspend };

// Asks the system to do it; false when it refused or cannot be reached. Under
// VESKO_POWER=dry-run nothing happens but a line on standard error.
bool RequestSystemPower(PowerAction action);

}  // namespace vesko
