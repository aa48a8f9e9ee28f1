// The object state of a run, made on first use and dropped at the end of the run.
#include "objects/object_state.h"

#include <QApplication>
#include <QCoreApplication>
#include <memory>

#include "base/fold_key.h"
#include "dialogs/printing.h"
#include "objects/menus.h"
#include "objects/object_creation.h"
#include "objects/qt_application.h"
#include "objects/script_windows.h"
#include "objects/task_tray.h"
#include "objects/window_frame.h"

namespace vesko {
namespace {

std::unique_ptr<ObjectState> g_state;

// The words of the plug-in class table that a run starts with.
constexpr const char16_t* kPluginClasses[][2] = {
    {u"メール", u"VeskExtra.MailClass"},        {u"スージー", u"VeskExtra.Susie"},
    {u"エクセル", u"VeskExtra.OfficeExcel"},    {u"ワード", u"VeskExtra.OfficeWord"},
    {u"ＣＰＵ", u"VeskExtra.InfoCPU"},          {u"ＦＴＰ", u"VeskExtra.FTP"},
    {u"バイナリ操作", u"VeskExtra.Binary"},     {u"ファイル情報", u"VeskExtra.File"},
    {u"メモリ", u"VeskExtra.InfoMemory"},       {u"マウスカーソル", u"VeskExtra.Mouse"},
    {u"ダイレクト３Ｄ", u"VeskDirectX.Dx3DVesk"}, {u"ダイレクトサウンド", u"VeskDirectX.DxSdVesk"},
};

void DeleteWindow(ScriptWindow* window) {
  if (!window) return;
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

bool IsBuiltinPluginWord(const QString& name) {
  const QString key = FoldKey(name.trimmed());
  for (const auto& row : kPluginClasses)
    if (key == FoldKey(QString::fromUtf16(row[0]))) return true;
  return false;
}

void InitObjects() {
  ReleaseObjects();
  EnsureWidgetStack();
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) app->setQuitOnLastWindowClosed(false);
  g_state = std::make_unique<ObjectState>();
  ResetMenuBuilding();
  for (const auto& row : kPluginClasses)
    g_state->pluginClasses.insert(FoldKey(QString::fromUtf16(row[0])), QString::fromUtf16(row[1]));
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
  for (const QPointer<ScriptObject>& entry : state->windowRegistry) delete entry.data();
  delete state->commonDialog.data();
  delete state->printer.data();
  if (QCoreApplication::instance()) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

std::vector<ScriptWindow*> LiveWindows() {
  std::vector<ScriptWindow*> windows;
  if (!g_state) return windows;
  if (g_state->mainWindow) windows.push_back(g_state->mainWindow);
  for (const QPointer<ScriptObject>& entry : g_state->windowRegistry) {
    ScriptWindow* window = AsWindow(entry);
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
