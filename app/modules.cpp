// The list of built-in modules, layer by layer. A new module adds one line here and one binding
// array at the end of its own file.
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
void BindMessaging();
void BindPower();
// Windows.
void BindCommonDialogs();
void BindEventFunctions();
void BindMenuCommands();
void BindObjectCommands();
void BindPrinting();
void BindObjectCreation();
void BindPlugins();
void BindWindowCommands();
void BindWindowProperties();
void BindPropertyCommands();
void BindButtonProperties();
void BindCheckProperties();
void BindDriveProperties();
void BindFrameProperties();
void BindGridProperties();
void BindRichTextProperties();
void BindBrowserProperties();
void BindBarProperties();
void BindTabSliderProperties();
void BindListViewProperties();
void BindTreeViewProperties();
void BindLabelProperties();
void BindListProperties();
void BindPictureProperties();
void BindScrollProperties();
void BindShapeProperties();
void BindTextProperties();
void BindTimerProperties();
// Graphics.
void BindDrawingCommands();
void BindImageEffects();
void BindImageFiles();
void BindTurtleCommands();
// Media.
void BindMediaPlayback();
void BindMediaProperties();
void BindMusicCommands();

void BindAllModules() {
  static bool bound = false;
  if (bound) return;
  bound = true;
  BuildCommandRegistries();
  BuildFunctionRegistry();
  for (void (*bind)() : {BindControlFlow, BindDispatchCommands, BindEngineFunctions, BindErrors,
                         BindExecutionControl, BindLoopCommands, BindProcedures, BindProgramCommands,
                         BindVariableCommands, BindArchives, BindFileSystem, BindGeneralFunctions,
                         BindLibraryCalls, BindListFunctions, BindListSort, BindNetwork, BindNumberFunctions,
                         BindPatterns, BindSettings, BindStringFunctions, BindStructures, BindSystemFunctions,
                         BindTextFiles, BindLaunching, BindMessaging, BindPower, BindCommonDialogs,
                         BindEventFunctions, BindMenuCommands, BindObjectCommands, BindObjectCreation, BindPlugins,
                         BindPrinting, BindWindowCommands, BindWindowProperties, BindPropertyCommands,
                         BindButtonProperties, BindCheckProperties, BindDriveProperties, BindFrameProperties,
                         BindLabelProperties, BindListProperties, BindPictureProperties, BindScrollProperties,
                         BindShapeProperties, BindTextProperties, BindTimerProperties, BindGridProperties,
                         BindListViewProperties, BindTreeViewProperties, BindBarProperties, BindTabSliderProperties,
                         BindRichTextProperties, BindBrowserProperties,
                         BindTurtleCommands, BindDrawingCommands, BindImageFiles, BindImageEffects,
                         BindMediaPlayback, BindMediaProperties, BindMusicCommands})
    bind();
}

}  // namespace vesko
