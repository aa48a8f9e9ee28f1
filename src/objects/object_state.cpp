// The object state of a run, made on first use and dropped at the end of the run.
#include "objects/object_state.h"

#include <QApplication>
#include <QCoreApplication>
#include <memory>

#include "base/fold_key.h"
#include "base/plugin_words.h"
#include "dialogs/printing.h"
#include "objects/menus.h"
#include "objects/object_creation.h"
#include "objects/qt_application.h"
#include "objects/script_windows.h"
#include "objects/task_tray.h"
#include "objects/window_frame.h"

namespace vesko {
namespace {

// Holds the single ObjectState of a run. Objects() builds it lazily through InitObjects, which
// first releases any earlier state, starts the widget stack and loads the built-in plug-in words.
// It then makes the main window, which starts as current window, drawing target and owner of
// turtle 0. ReleaseObjects moves the state out of g_state before tearing anything down, so
// ObjectsStarted is already false while windows are deleted. It then frees unloaded objects,
// closed and registered windows, the main window, and finally the pseudo objects.
std::unique_ptr<ObjectState> g_state;

void DeleteWindow(ScriptWindow* window) {
  if (!window) return;
  // Closing makes LiveWindows and VisibleWindowCount skip this window.
  window->Closing = true;
  if (window->Frame()) window->Frame()->hide();
  delete window;
}

}  // namespace

ObjectState& Objects() {
  if (!g_state) InitObjects();
  return *g_state;
}

bool ObjectsStarted() { return g_state != nullptr; }

void InitObjects() {
  ReleaseObjects();
  EnsureWidgetStack();
  // Closing the last script window must not end the application.
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) app->setQuitOnLastWindowClosed(false);
  g_state = std::make_unique<ObjectState>();
  ResetMenuBuilding();
  for (const PluginWord& row : BuiltinPluginWords())
    g_state->pluginClasses.insert(FoldKey(QString::fromUtf16(row.Word)), QString::fromUtf16(row.ClassName));
  ScriptWindow* main = NewScriptWindow(0);
  g_state->mainWindow = main;
  g_state->currentWindow = main;
  g_state->drawingTarget = main;
  g_state->currentTurtle = TurtleOf(*main, 0);
}

void ReleaseObjects() {
  if (!g_state) return;
  std::unique_ptr<ObjectState> state = std::move(g_state);
  ReleaseTrayIcon();
  // A job the script left open ends here: its file is complete.
  ReleasePrinting();
  for (const QPointer<ScriptObject>& object : state->unloaded) delete object.data();
  for (const QPointer<ScriptWindow>& window : state->closedWindows) DeleteWindow(window);
  for (const QPointer<ScriptObject>& entry : state->windowRegistry)
    if (ScriptWindow* window = AsWindow(entry)) DeleteWindow(window);
  DeleteWindow(state->mainWindow);
  // Registered windows were deleted above and their pointers are now null, so this deletes the
  // remaining entries, such as plug-in objects.
  for (const QPointer<ScriptObject>& entry : state->windowRegistry) delete entry.data();
  delete state->commonDialog.data();
  delete state->printer.data();
  // Runs the deleteLater requests queued during teardown now, rather than leaving them pending.
  if (QCoreApplication::instance()) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

std::vector<ScriptWindow*> LiveWindows() {
  std::vector<ScriptWindow*> windows;
  if (!g_state) return windows;
  if (g_state->mainWindow) windows.push_back(g_state->mainWindow);
  for (const QPointer<ScriptObject>& entry : g_state->windowRegistry) {
    ScriptWindow* window = AsWindow(entry);
    // A window registered under several names, or the main window also in the registry, is listed
    // only once.
    if (window && !window->Closing && std::find(windows.begin(), windows.end(), window) == windows.end())
      windows.push_back(window);
  }
  return windows;
}

int VisibleWindowCount(const ScriptWindow* except) {
  int count = 0;
  for (ScriptWindow* window : LiveWindows())
    if (window != except && !window->Closing && window->Frame() && !window->Frame()->isHidden()) ++count;
  return count;
}

}  // namespace vesko
