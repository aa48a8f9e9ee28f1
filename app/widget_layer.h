// What the interpreter and its widget-layer module agree on: the module's two entry points and
// what starting it hands over. A module from another build refuses to start (the identifier
// differs), since the two share every type of the engine.
#pragma once
#include <memory>

#include "engine/object_host.h"
#include "platform/desktop_info.h"
#include "platform/prompts.h"

namespace vesko {

struct WidgetLayerParts {
  std::unique_ptr<ObjectHost> Host;
  std::unique_ptr<DesktopInfo> Desktop;
  std::unique_ptr<Prompts> WindowPrompts;  // when windows were asked for
};

// Binds the layer's names and makes its parts; with `windows` the widget stack starts at once
// and the prompts are windows. False (nothing done) for a module of another build.
using WidgetLayerStart = bool (*)(const char* id, int* argc, char** argv, bool windows, WidgetLayerParts* parts);
inline constexpr const char* kStartWidgetLayer = "vesko_start_widget_layer";
// Closes the windows and ends the widget stack before the process ends.
using WidgetLayerStop = void (*)();
inline constexpr const char* kStopWidgetLayer = "vesko_stop_widget_layer";

}  // namespace vesko
