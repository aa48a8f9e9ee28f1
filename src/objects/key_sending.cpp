// Sending keys to this program's windows or to another program's.
#include "objects/key_sending.h"

#include <unistd.h>

#include <QApplication>
#include <QTest>

#include "engine/errors.h"
#include "objects/object_state.h"
#include "objects/window_frame.h"
#include "platform/key_strokes.h"

namespace vesko {
namespace {

Qt::Key QtKey(const KeyStroke& stroke, QString& text) {
  using N = KeyStroke::Named;
  text.clear();
  switch (stroke.Key) {
    case N::Enter: return Qt::Key_Return;
    case N::Tab: return Qt::Key_Tab;
    case N::Escape: return Qt::Key_Escape;
    case N::Backspace: return Qt::Key_Backspace;
    case N::Delete: return Qt::Key_Delete;
    case N::Insert: return Qt::Key_Insert;
    case N::Up: return Qt::Key_Up;
    case N::Down: return Qt::Key_Down;
    case N::Left: return Qt::Key_Left;
    case N::Right: return Qt::Key_Right;
    case N::Home: return Qt::Key_Home;
    case N::End: return Qt::Key_End;
    case N::PageUp: return Qt::Key_PageUp;
    case N::PageDown: return Qt::Key_PageDown;
    case N::Function: return static_cast<Qt::Key>(Qt::Key_F1 + stroke.Function - 1);
    case N::None: break;
  }
  text = stroke.Character;
  const QChar upper = stroke.Character.toUpper();
  return upper.unicode() < 128 ? static_cast<Qt::Key>(upper.unicode()) : Qt::Key_unknown;
}

// The window of ours that a target names (a title, or our own process number), or the active one.
ScriptWindow* OwnWindow(const QString& target) {
  if (!ObjectsStarted()) return nullptr;
  if (target.isEmpty()) {
    if (ScriptWindow* active = Objects().activeWindow; active && !active->Frame()->isHidden()) return active;
    return nullptr;
  }
  bool numeric = false;
  const long pid = target.toLong(&numeric);
  for (ScriptWindow* window : LiveWindows()) {
    if (window->Frame()->isHidden()) continue;
    if (numeric ? pid == static_cast<long>(getpid()) : window->Frame()->windowTitle() == target) return window;
  }
  return nullptr;
}

void SendToOwnWindow(ScriptWindow& window, const std::vector<KeyStroke>& strokes) {
  window.Frame()->raise();
  window.Frame()->activateWindow();
  for (const KeyStroke& stroke : strokes) {
    QWidget* focus = window.Frame()->focusWidget();
    QWidget* target = focus ? focus : window.Client();
    QString text;
    const Qt::Key key = QtKey(stroke, text);
    Qt::KeyboardModifiers modifiers;
    if (stroke.Shift) modifiers |= Qt::ShiftModifier;
    if (stroke.Control) modifiers |= Qt::ControlModifier;
    if (stroke.Alt) modifiers |= Qt::AltModifier;
    if (stroke.Control || stroke.Alt) text.clear();
    else if (stroke.Shift) text = text.toUpper();
    if (key == Qt::Key_unknown) {
      QInputMethodEvent event;
      event.setCommitString(text);
      QApplication::sendEvent(target, &event);
    } else {
      QTest::sendKeyEvent(QTest::Click, target, key, text, modifiers);
    }
  }
}

}  // namespace

void SendKeys(const QString& keys, const QString& target) {
  std::vector<KeyStroke> strokes;
  QString error;
  if (!ParseKeyStrokes(keys, strokes, error)) {
    ShowErrorText(QStringLiteral("キーの書き方が正しくありません。\n%1"), Message::None, Icon::Information, error);
    return;
  }
  if (ScriptWindow* window = OwnWindow(target)) {
    SendToOwnWindow(*window, strokes);
    return;
  }
  if (!SendStrokesToOtherProgram(strokes, target, error))
    ShowErrorText(QStringLiteral("キーを送れませんでした。\n%1"), Message::None, Icon::Information, error);
}

}  // namespace vesko
