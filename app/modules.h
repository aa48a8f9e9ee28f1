// The one place where the built-in modules are opened: every module binds its own commands,
// change targets and functions by name into the engine's ordered name tables.
#pragma once

namespace vesko {

// Builds the name tables and binds the modules below the widget layer (once; later calls do
// nothing). Names of the widget layer stay unbound until it is loaded.
void BindCoreModules();
// Binds the widget layer's modules (and the core's, first).
void BindWidgetModules();
// Everything at once: what the tests and the fuzzers use, with the widget layer linked in.
void BindAllModules();

}  // namespace vesko
