// The one place where the built-in modules are opened: every module binds its own commands,
// change targets and functions by name into the engine's ordered name tables.
#pragma once

namespace vesko {

// Builds the name tables and binds every module (once; later calls do nothing).
void BindAllModules();

}  // namespace vesko
