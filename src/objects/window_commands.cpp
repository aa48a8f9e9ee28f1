// The window commands (表示, 閉じる, 閉じない, アクティブ, 焦点, 最前面, 最背面, 再描画,
// 移動開始, 手前/しない), the default-object block (～について … ついて終わり) and the change
// targets タイトル, 背景 and マウスカーソル.
#include <QApplication>
#include <QWindow>

#include "base/number_text.h"
#include "base/text_routines.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/evaluate.h"
#include "engine/object_host.h"
#include "engine/particles.h"
#include "engine/registry.h"
#include "objects/control_cursors.h"
#include "objects/object_creation.h"
#include "objects/object_registry.h"
#include "objects/object_state.h"
#include "objects/script_windows.h"
#include "objects/task_tray.h"
#include "objects/window_frame.h"
#include "platform/processes.h"
#include "platform/prompts.h"
#include "system/message_display.h"

namespace vesko {
namespace {

// The window named by a を argument, or the active script window, or the current one.
ScriptWindow* WindowNamed(const QString& name) {
  if (!name.isEmpty()) {
    ScriptObject* object = FindObject(name, false);
    if (ScriptWindow* window = AsWindow(object)) return window;
    return object ? object->Window() : nullptr;
  }
  if (ScriptWindow* active = AsWindow(ObjectOfWidget(QApplication::activeWindow()))) return active;
  return Objects().currentWindow;
}

}  // namespace

void CmdShow(StatementRecord& record, ExecContext&) {
  const ShowArguments arguments = ShowArgumentsOf(record);
  const QString& valueText = arguments.ValueText;
  // A window's name shows that window (made first when a window kind word names a new one);
  // the main window is never made anew. Other values go to a message box.
  ScriptWindow* window = nullptr;
  if (IsMainWindowName(valueText)) window = Objects().mainWindow;
  else if (ObjectsStarted()) window = AsWindow(LookupWindowRegistry(valueText));
  if (!window && LeadingWindowKind(valueText) >= 0 && FindNextOutside(valueText, QStringLiteral("の"), 0) <= 0)
    window = AsWindow(CreateObjectByName(valueText, QString(), false));
  if (window) {
    Objects().thatObject = window;
    const bool modal = WordIs(arguments.StyleText, u"モーダル") || WordIs(arguments.StyleText, u"ダイアログ");
    ShowScriptWindow(*window, WordIs(record.Target, u"常に手前"), modal);
    return;
  }
  if (WordIs(record.Target, u"タスクトレイ")) {
    // The balloon's icon follows the style's icon: warning, error, or information.
    const int icon = MessageBoxStyle(arguments.StyleText) & 0x70;
    ShowTrayBalloon(EvaluateValue(valueText), icon == 48 ? 2 : icon == 16 ? 3 : 1);
    return;
  }
  ShowValueInMessageBox(arguments);
}

void CmdClose(StatementRecord& record, ExecContext&) {
  if (ScriptWindow* window = WindowNamed(record.Operand)) {
    window->Frame()->ClosingByProgram = true;
    CloseScriptWindow(*window, false);
  }
  PumpEvents(true);
}

void CmdKeepOpen(StatementRecord&, ExecContext&) { Objects().keepOpen = true; }

// ⟦「メモ帳」をアクティブ⟧: the running application with that window title comes to the front.
// Only this program's own windows can be reached here.
void CmdActivate(StatementRecord& record, ExecContext&) {
  const QString title = EvaluateValue(record.Operand);
  for (ScriptWindow* window : LiveWindows())
    if (window->Frame()->windowTitle() == title) {
      window->Frame()->raise();
      window->Frame()->activateWindow();
      return;
    }
}

void CmdFocus(StatementRecord& record, ExecContext&) {
  ScriptObject* object = FindObject(record.Target.isEmpty() ? record.Operand : record.Target, false);
  if (object && object->Widget()) object->Widget()->setFocus(Qt::OtherFocusReason);
}

void CmdToFront(StatementRecord& record, ExecContext&) {
  if (ScriptObject* object = FindObject(record.Operand, true); object && object->Widget()) object->Widget()->raise();
}

void CmdToBack(StatementRecord& record, ExecContext&) {
  if (ScriptObject* object = FindObject(record.Operand, true); object && object->Widget()) object->Widget()->lower();
}

void CmdRepaint(StatementRecord& record, ExecContext&) {
  ScriptObject* object = record.Operand.isEmpty() ? Objects().currentWindow.data() : FindObject(record.Operand, false);
  if (object && object->Widget()) object->Widget()->update();
}

// ⟦ウィンドウ2を移動開始⟧: the window follows the mouse as if its title bar had been pressed.
void CmdStartMove(StatementRecord& record, ExecContext&) {
  ScriptObject* object = FindObject(record.Operand, false);
  if (!object || !object->Widget()) return;
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  if (QWindow* handle = object->Widget()->window()->windowHandle()) handle->startSystemMove();
}

// ⟦ウィンドウ2を常に手前⟧ and ⟦ウィンドウ2を常に手前しない⟧.
void CmdTopmost(StatementRecord& record, ExecContext&) {
  // ⟦…を常に手前⟧ puts the window on top; ⟦…を常に手前しない⟧ takes it out of that band.
  const bool off = record.Verb.contains(QStringLiteral("しない"));
  if (!WordIs(record.Target, u"常") && !WordIs(record.Target, u"常に手前")) return;
  const bool on = !off && WordIs(record.Target, u"常");
  if (ScriptWindow* window = WindowNamed(record.Operand)) SetTopmost(*window, on);
}

// ⟦ボタン1について⟧ … ⟦ついて終わり⟧: この names the object in between. One level is kept.
void CmdAbout(StatementRecord& record, ExecContext&) {
  ScriptObject* object = FindObject(record.Target, false);
  ObjectState& state = Objects();
  state.savedThisObject = state.thisObject;
  state.thisObject = object;
}

void CmdAboutEnd(StatementRecord&, ExecContext&) {
  if (!ObjectsStarted() || !Objects().thisObject) {
    ShowErrorText(QStringLiteral("「～について」が使われていません。"), Message::MisplacedEnd, Icon::Information);
    return;
  }
  ObjectState& state = Objects();
  state.thisObject = state.savedThisObject;
}

void ChangeTitle(StatementRecord& record, ExecContext&) { State().AppTitle = EvaluateValue(record.Operand); }

void ChangeBackground(StatementRecord& record, ExecContext&) {
  if (ScriptWindow* window = Objects().currentWindow) SetWindowBackground(*window, ParseColour(record.Operand));
  PumpEvents(true);
}

// The cursor for the whole program: every window shows it.
void ChangeMouseCursor(StatementRecord& record, ExecContext&) {
  const QString value = EvaluateValue(record.Operand);
  const int number = CursorNumber(value, nullptr);
  for (ScriptWindow* window : LiveWindows()) ApplyCursor(*window->Frame(), number, value);
  // The function マウスカーソル reads the number back from the main window.
  if (ScriptWindow* main = Objects().mainWindow) main->Prop.insert(QStringLiteral("マウスカーソル"), number);
}

namespace {
const CommandBinding kCommands[] = {
    {u"表示", CmdShow},         {u"閉じる", CmdClose},        {u"閉じない", CmdKeepOpen},
    {u"アクティブ", CmdActivate}, {u"焦点", CmdFocus},          {u"最前面", CmdToFront},
    {u"最背面", CmdToBack},     {u"再描画", CmdRepaint},      {u"移動開始", CmdStartMove},
    {u"手前", CmdTopmost},      {u"ついて", CmdAbout},        {u"ついておわり", CmdAboutEnd},
};
const CommandBinding kChangeTargets[] = {
    {u"タイトル", ChangeTitle},
    {u"背景", ChangeBackground},
    {u"マウスカーソル", ChangeMouseCursor},
};
}  // namespace

void BindWindowCommands() {
  BindCommands(kCommands);
  BindChangeTargets(kChangeTargets);
}

}  // namespace vesko
