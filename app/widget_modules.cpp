// The modules of the widget layer (windows, controls, graphics, media, dialogs). In the
// interpreter they form a module of their own, loaded the first time a script needs one of them
// (app/widget_loader.cpp); the tests link them in.
#include <cstring>

#include "app/modules.h"
#include "app/widget_layer.h"
#include "objects/qt_application.h"
#include "objects/qt_desktop.h"
#include "objects/qt_prompts.h"
#include "objects/widget_host.h"
#include "platform/own_modules.h"

namespace vesko {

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

// The static flag makes repeat calls, from the start entry point or BindAllModules, do nothing.
// Core modules are bound first; their own guard makes that a no-op when already done.
void BindWidgetModules() {
  static bool bound = false;
  if (bound) return;
  bound = true;
  BindCoreModules();
  // Each bind function adds its names to the registries that BindCoreModules built, in the order
  // of this list.
  for (void (*bind)() : {BindCommonDialogs, BindEventFunctions, BindMenuCommands, BindObjectCommands,
                         BindObjectCreation, BindPlugins, BindPrinting, BindWindowCommands,
                         BindWindowProperties, BindPropertyCommands, BindButtonProperties,
                         BindCheckProperties, BindDriveProperties, BindFrameProperties, BindLabelProperties,
                         BindListProperties, BindPictureProperties, BindScrollProperties,
                         BindShapeProperties, BindTextProperties, BindTimerProperties, BindGridProperties,
                         BindListViewProperties, BindTreeViewProperties, BindBarProperties,
                         BindTabSliderProperties, BindRichTextProperties, BindBrowserProperties,
                         BindTurtleCommands, BindDrawingCommands, BindImageFiles, BindImageEffects,
                         BindMediaPlayback, BindMediaProperties, BindMusicCommands})
    bind();
}

// The tests link the layer in, so binding everything means binding the widget modules, which bind
// the core first.
void BindAllModules() { BindWidgetModules(); }

}  // namespace vesko

// Exported with C linkage so the loader can find it under kStartWidgetLayer. An identifier from
// another build is refused before anything is touched, which leaves the parts empty and the layer
// counted as not loaded.
extern "C" __attribute__((visibility("default"))) bool vesko_start_widget_layer(const char* id, int* argc, char** argv,
                                                                               bool windows, vesko::WidgetLayerParts* parts) {
  if (std::strcmp(id, vesko::BuildIdentifier()) != 0) return false;
  // The arguments are recorded before the widget stack may start.
  vesko::SetApplicationArguments(*argc, argv);
  // The widget stack is started here only when windows were asked for.
  if (windows) vesko::EnsureWidgetStack();
  vesko::BindWidgetModules();
  parts->Host = vesko::MakeWidgetHost();
  parts->Desktop = vesko::MakeQtDesktop();
  // Without windows WindowPrompts stays null, and InstallWidgetLoader keeps the console prompts.
  if (windows) parts->WindowPrompts = vesko::MakeQtPrompts();
  return true;
}

// Found by the loader under kStopWidgetLayer; StopWidgetLayer calls it after the parts are gone.
extern "C" __attribute__((visibility("default"))) void vesko_stop_widget_layer() { vesko::ShutDownWidgetStack(); }
