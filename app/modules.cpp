// The list of built-in modules below the widget layer, layer by layer. A new module adds one line
// here (or in widget_modules.cpp) and one binding array at the end of its own file.
#include "app/modules.h"

#include "engine/functions.h"
#include "engine/registry.h"

namespace vesko {

// Engine.
void BindControlFlow();
void BindDispatchCommands();
void BindEngineFunctions();
void BindErrors();
void BindExecutionControl();
void BindLoopCommands();
void BindProcedures();
void BindProgramCommands();
void BindVariableCommands();
// Library.
void BindArchives();
void BindFileSystem();
void BindGeneralFunctions();
void BindLibraryCalls();
void BindListFunctions();
void BindListSort();
void BindNetwork();
void BindNumberFunctions();
void BindPatterns();
void BindSettings();
void BindStringFunctions();
void BindStructures();
void BindSystemFunctions();
void BindTextFiles();
// System.
void BindLaunching();
void BindMessageDisplay();
void BindMessaging();
void BindPower();
void BindCoreModules() {
  static bool bound = false;
  if (bound) return;
  bound = true;
  BuildCommandRegistries();
  BuildFunctionRegistry();
  for (void (*bind)() : {BindControlFlow, BindDispatchCommands, BindEngineFunctions, BindErrors,
                         BindExecutionControl, BindLoopCommands, BindProcedures, BindProgramCommands,
                         BindVariableCommands, BindArchives, BindFileSystem, BindGeneralFunctions,
                         BindLibraryCalls, BindListFunctions, BindListSort, BindNetwork, BindNumberFunctions,
                         BindPatterns, BindSettings, BindStringFunctions, BindStructures,
                         BindSystemFunctions, BindTextFiles, BindLaunching, BindMessageDisplay, BindMessaging, BindPower})
    bind();
}

}  // namespace vesko
