#include "app/widget_loader.h"

#include <dlfcn.h>

#include "app/widget_layer.h"
#include "base/plugin_words.h"
#include "engine/object_host.h"
#include "engine/registry.h"
#include "package/module_block.h"
#include "platform/console_io.h"
#include "platform/desktop_info.h"
#include "platform/own_modules.h"
#include "platform/prompts.h"

namespace vesko {
namespace {

// These point at main's own argument storage, so the module's start function can read and adjust
// them; they stay null until InstallWidgetLoader runs.
int* g_argc = nullptr;
char** g_argv = nullptr;
bool g_windows = false;
// Set on the first attempt, so a failed load is final: later questions neither retry nor print the
// error line again.
bool g_tried = false;
bool g_loaded = false;
WidgetLayerStop g_stop = nullptr;
// Owns what the module made; the start function fills it through the pointer passed in Start.
WidgetLayerParts g_parts;

// Called by OpenOwnModule with the opened library's handle. Both entry points must be found by
// name and the start function must accept this build's identifier; otherwise g_stop is cleared, so
// StopWidgetLayer never calls into a layer that did not start.
bool Start(void* handle) {
  const auto start = reinterpret_cast<WidgetLayerStart>(dlsym(handle, kStartWidgetLayer));
  g_stop = reinterpret_cast<WidgetLayerStop>(dlsym(handle, kStopWidgetLayer));
  // The start function dereferences the count, so a zero stands in when none was installed; static
  // so the pointer outlives this call.
  static int noArguments = 0;
  if (!start || !g_stop || !start(BuildIdentifier(), g_argc ? g_argc : &noArguments, g_argv, g_windows, &g_parts)) {
    g_stop = nullptr;
    return false;
  }
  return true;
}

bool Load() {
  QString why;
  // On failure `why` carries OpenOwnModule's reason into the line written to stderr.
  if (OpenOwnModule(kWidgetLayerModule, &Start, why)) return true;
  WriteConsoleLine(QStringLiteral("ウインドウの部品を読み込めません（%1）。").arg(why), stderr);
  return false;
}

// Until the layer is loaded nothing can be an object and nothing raises events; a question that
// needs the layer loads it and asks it.
class LoadingHost final : public ObjectHost {
 public:
  bool IsObject(const QString& name) override { return LoadWidgetLayer() && g_parts.Host->IsObject(name); }
  bool GetProperty(const QString& name, const QString& arguments, QString& value) override {
    return LoadWidgetLayer() && g_parts.Host->GetProperty(name, arguments, value);
  }
  bool SetPropertyIfAny(const QString& name, const QString& valueText) override {
    return LoadWidgetLayer() && g_parts.Host->SetPropertyIfAny(name, valueText);
  }
  // Asked on the first run of every command statement: before any object exists only a word of
  // the plug-in table can name a plug-in object, and no object can take a verb.
  PluginAnswer RunPluginCommand(const QString& objectName, const QString& verb, const QString& argument) override {
    // Before the layer is loaded, a name that is not a built-in plug-in word is answered NotPlugin
    // without loading, so ordinary command statements do not pull in the window libraries.
    if (!g_loaded && !IsBuiltinPluginWord(objectName)) return PluginAnswer::NotPlugin;
    return LoadWidgetLayer() ? g_parts.Host->RunPluginCommand(objectName, verb, argument) : PluginAnswer::NotPlugin;
  }
  // Unlike property questions, this one does not load the layer: without it no object exists to
  // take the verb, so false is the answer.
  bool RunObjectVerb(const QString& objectName, const QString& verb) override {
    return g_loaded && g_parts.Host->RunObjectVerb(objectName, verb);
  }
  void ProcessEvents() override {
    if (g_loaded) g_parts.Host->ProcessEvents();
  }
  bool HasEventSources() override { return g_loaded && g_parts.Host->HasEventSources(); }
  bool RunConsoleAction(const QString& line) override {
    return LoadWidgetLayer() && g_parts.Host->RunConsoleAction(line);
  }
  void EndRun() override {
    if (g_loaded) g_parts.Host->EndRun();
  }
  int SendMediaCommand(const QString& command, QString& reply) override {
    return LoadWidgetLayer() ? g_parts.Host->SendMediaCommand(command, reply) : -1;
  }
  void PauseMedia(const QString& device) override {
    if (LoadWidgetLayer()) g_parts.Host->PauseMedia(device);
  }
  void CheckMediaRepeat() override {
    if (g_loaded) g_parts.Host->CheckMediaRepeat();
  }
  bool SavePicture(const QString& name, const QString& path) override {
    return LoadWidgetLayer() && g_parts.Host->SavePicture(name, path);
  }
  bool OpenReplaceDialog(const QString& object, const QString& search, const QString& replacement) override {
    return LoadWidgetLayer() && g_parts.Host->OpenReplaceDialog(object, search, replacement);
  }
};

class LoadingDesktop final : public DesktopInfo {
 public:
  // When the layer cannot load, the base class's answer is returned instead.
  QSize ScreenSize() const override { return LoadWidgetLayer() ? g_parts.Desktop->ScreenSize() : DesktopInfo::ScreenSize(); }
  QPoint CursorPosition() const override {
    return LoadWidgetLayer() ? g_parts.Desktop->CursorPosition() : DesktopInfo::CursorPosition();
  }
  QString ClipboardText() const override { return LoadWidgetLayer() ? g_parts.Desktop->ClipboardText() : QString(); }
  bool SetClipboardText(const QString& text) const override {
    return LoadWidgetLayer() && g_parts.Desktop->SetClipboardText(text);
  }
  QStringList FontFamilies() const override { return LoadWidgetLayer() ? g_parts.Desktop->FontFamilies() : QStringList(); }
  QString ActiveWindowTitle() const override {
    return LoadWidgetLayer() ? g_parts.Desktop->ActiveWindowTitle() : QString();
  }
};

}  // namespace

void InstallWidgetLoader(int& argc, char** argv, bool windows) {
  g_argc = &argc;
  g_argv = argv;
  g_windows = windows;
  // Hands the engine a way to trigger the load itself.
  SetDeferredModuleLoader(&LoadWidgetLayer);
  SetObjectHost(std::make_unique<LoadingHost>());
  SetDesktop(std::make_unique<LoadingDesktop>());
  // With windows, the layer is loaded right here. Its prompts are taken only if the module made
  // them; a failed load or a module without prompts falls back to console prompts.
  SetPrompts(windows && LoadWidgetLayer() && g_parts.WindowPrompts ? std::move(g_parts.WindowPrompts) : MakeConsolePrompts());
}

bool LoadWidgetLayer() {
  if (!g_tried) {
    g_tried = true;
    g_loaded = Load();
  }
  return g_loaded;
}

void StopWidgetLayer() {
  if (!g_loaded) return;
  // The layer's parts go while the layer is still whole; the process ends after this.
  g_loaded = false;
  // The window prompts belong to the layer, so console prompts replace them before the layer ends.
  if (g_windows) SetPrompts(MakeConsolePrompts());
  // Destroys the host and desktop while the module's code is still loaded, and only then ends the
  // widget stack.
  g_parts = WidgetLayerParts();
  g_stop();
}

}  // namespace vesko
