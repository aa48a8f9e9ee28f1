// The process-wide object state of a run: the current window, what その and この stand for,
// and the registries of windows and plug-in words. It is made on first use, so a script that
// names no object never starts the widget stack, and it is dropped at the end of every run.
#pragma once
#include <QHash>
#include <QPointer>
#include <QMenu>
#include <QString>
#include <map>
#include <memory>
#include <vector>

#include "base/plugin_words.h"
#include "objects/image_lists.h"
#include "objects/script_object.h"

namespace vesko {

struct CommonDialogState;

struct ObjectState {
  QPointer<ScriptWindow> mainWindow;
  QPointer<ScriptWindow> currentWindow;
  // The window shown or activated last: the active window where the window system names none.
  QPointer<ScriptWindow> activeWindow;
  QPointer<ScriptObject> thatObject;        // その
  QPointer<ScriptObject> thisObject;        // この
  QPointer<ScriptObject> savedThisObject;   // この before the last ～について
  // Windows by folded name, and plug-in objects made from the plug-in class table.
  QHash<QString, QPointer<ScriptObject>> windowRegistry;
  // Words that name plug-in objects, by folded word, with their class identifiers.
  QHash<QString, QString> pluginClasses;
  int windowCount = 1;  // 1 plus the windows made in this run
  // The drawing target: a window, a picture box or a frame.
  QPointer<ScriptObject> drawingTarget;
  QPointer<ScriptObject> currentTurtle;
  bool keepOpen = false;  // 閉じない: the user's next close is refused once
  // The pseudo objects that have no window of their own.
  QPointer<ScriptObject> commonDialog;
  QPointer<ScriptObject> printer;
  std::shared_ptr<CommonDialogState> commonDialogState;  // made on first use
  // Event values (押したボタン, 押したキー, マウスの横/縦, ドロップされたファイル).
  QString pressedButton, pressedKey, droppedFiles;
  int mouseX = 0, mouseY = 0;
  // The image lists of rich controls, by control, and the counter that names tree views' lists.
  std::map<const ScriptObject*, ImageListHolder> imageListHolders;
  int imageListCounter = 0;
  // Windows closed during the run, deleted with the run.
  std::vector<QPointer<ScriptWindow>> closedWindows;
  // Objects removed by 消せ, deleted at the next safe point.
  std::vector<QPointer<ScriptObject>> unloaded;
  int eventDepth = 0;
  // The pop-up menu opened last (ポップアップメニュー): console actions choose in it.
  QPointer<QMenu> openPopup;
};

// The state, made (with the main window) on first use in a run.
ObjectState& Objects();
// True once Objects() was used in this run.
bool ObjectsStarted();

// The start of a run: every window closed, a fresh main window, the registries emptied.
void InitObjects();
// The end of a run: every window goes away without its events; the next use starts afresh.
void ReleaseObjects();

// The script windows that are shown now (a hidden main window does not count).
int VisibleWindowCount(const ScriptWindow* except = nullptr);
// Every live window, the main window first.
std::vector<ScriptWindow*> LiveWindows();

}  // namespace vesko
