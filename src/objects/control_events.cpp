// Events of controls and timers. An event filter on each control's widget turns mouse, key,
// focus, resize and drop events into the control's event procedures; the widgets' own signals
// give clicks and changes. Procedures run at once, inside the wait that delivered the event.
#include "objects/control_events.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDropEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>

#include "engine/engine_state.h"
#include "objects/key_names.h"
#include "objects/object_state.h"
#include "objects/window_events.h"

namespace vesko {
namespace {

// Runs the control's procedure for `phrase`; nothing once the control or its window is gone.
void Fire(ScriptObject* object, const QString& phrase) {
  // RunEvent gets the kind's name, the index and the phrase, as in ボタン1をクリック. A window whose
  // Closing flag is set runs no more control procedures.
  if (!object || !object->Window() || object->Window()->Closing) return;
  RunEvent(*object->Window(), KindName(object->Kind()), object->Index(), phrase, object);
}

// Controls whose key down and up are the window's key events.
bool KeysGoToWindow(ObjectKind kind) {
  // For these kinds, KeyDown and KeyUp skip the control's own key procedures and pass the key
  // straight to the window's key-down or key-up handling.
  return kind == ObjectKind::Button || kind == ObjectKind::Picture || kind == ObjectKind::VScrollBar ||
         kind == ObjectKind::HScrollBar;
}

// Kinds that return false get no mouse-down, mouse-up, release-click or move procedures from the
// filter, because Mouse() gates them. Combo boxes and scroll bars still get their clicks from
// ConnectSignals.
bool HasMouseEvents(ObjectKind kind) {
  switch (kind) {
    case ObjectKind::DropDownList:
    case ObjectKind::DropDownCombo:
    case ObjectKind::VScrollBar:
    case ObjectKind::HScrollBar:
    case ObjectKind::Timer:
    case ObjectKind::Shape:
    case ObjectKind::Line:
      return false;
    default:
      return true;
  }
}

// For kinds that return false, KeyDown and KeyUp return at once, so not even the window's key
// procedures run for them.
bool HasKeyEvents(ObjectKind kind) {
  switch (kind) {
    case ObjectKind::Image:
    case ObjectKind::Label:
    case ObjectKind::Frame:
    case ObjectKind::DropDownList:
    case ObjectKind::Shape:
    case ObjectKind::Line:
    case ObjectKind::Turtle:
    case ObjectKind::Toolbar:
      return false;
    default:
      return true;
  }
}

// Kinds whose click is a mouse release over them (the others have a signal for it).
bool ClickIsRelease(ObjectKind kind) {
  return kind == ObjectKind::TextBox || kind == ObjectKind::TextArea || kind == ObjectKind::Picture ||
         kind == ObjectKind::Image || kind == ObjectKind::Label || kind == ObjectKind::Frame;
}

// Kinds that get their double click from the filter's MouseButtonDblClick. A list box gets its
// double click from itemDoubleClicked in ConnectSignals instead.
bool HasDoubleClick(ObjectKind kind) {
  return kind == ObjectKind::TextBox || kind == ObjectKind::TextArea || kind == ObjectKind::Picture ||
         kind == ObjectKind::Image || kind == ObjectKind::Label || kind == ObjectKind::Frame ||
         kind == ObjectKind::OptionButton;
}

// HookControlEvents turns drops on for these kinds. The rich kinds take files too, except the
// browser.
bool AcceptsFiles(ObjectKind kind) {
  return kind == ObjectKind::TextBox || kind == ObjectKind::TextArea || kind == ObjectKind::Picture ||
         kind == ObjectKind::Image || kind == ObjectKind::ListBox || (IsRichKind(kind) && kind != ObjectKind::Browser);
}

// Rounds the event position, in the watched widget's pixels, into the shared mouseX and mouseY
// before a procedure runs. For example, (12.6, 3.4) becomes 13 and 3.
void SetMouse(QPointF at) {
  ObjectState& state = Objects();
  state.mouseX = qRound(at.x());
  state.mouseY = qRound(at.y());
}

// One filter per hooked control, parented to the ScriptObject. The same filter watches the widget
// and, for scroll areas, the viewport too, so pressed_ pairs a press with its release across both.
class ControlEventFilter : public QObject {
 public:
  explicit ControlEventFilter(ScriptObject* object) : QObject(object), object_(object) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    // Returning false passes the event on to the widget untouched, so nothing is intercepted while
    // no script runs.
    if (!object_ || State().Status != RunStatus::Running) return false;
    switch (event->type()) {
      // Mouse events are swallowed only for passive kinds. Every other kind still receives them,
      // so its widget keeps working as usual.
      case QEvent::MouseButtonPress: MousePress(static_cast<QMouseEvent*>(event)); return Passive();
      case QEvent::MouseButtonRelease: MouseRelease(watched, static_cast<QMouseEvent*>(event)); return Passive();
      case QEvent::MouseButtonDblClick: DoubleClick(); return Passive();
      case QEvent::MouseMove: MouseMove(static_cast<QMouseEvent*>(event)); return Passive();
      // Key, focus and resize events fall through to the final return false and always reach the
      // widget.
      case QEvent::KeyPress: KeyDown(static_cast<QKeyEvent*>(event)); break;
      case QEvent::KeyRelease: KeyUp(static_cast<QKeyEvent*>(event)); break;
      case QEvent::FocusIn:
        if (object_->Kind() == ObjectKind::TextBox) Fire(object_, QStringLiteral("をアクティブ"));
        break;
      case QEvent::FocusOut:
        if (object_->Kind() == ObjectKind::TextBox) Fire(object_, QStringLiteral("を離れる"));
        break;
      case QEvent::Resize:
        // Only the picture's own widget counts, not another watched object, and only while it is
        // visible. Sizing before it is shown fires nothing.
        if (object_->Kind() == ObjectKind::Picture && watched == object_->Widget() && object_->Widget()->isVisible())
          Fire(object_, QStringLiteral("の大きさが変わる"));
        break;
      // Returning true consumes the drag or drop once the control takes the files. Otherwise the
      // event continues on.
      case QEvent::DragEnter: return DragEnter(static_cast<QDragEnterEvent*>(event));
      case QEvent::Drop: return Drop(static_cast<QDropEvent*>(event));
      default: break;
    }
    return false;
  }

 private:
  // Also false once the control is gone, since object_ is a QPointer.
  bool Mouse() const { return object_ && HasMouseEvents(object_->Kind()); }

  // Labels, images, pictures, frames and shapes do nothing with the mouse themselves: the event
  // ends with them and does not reach the window behind.
  bool Passive() const {
    if (!object_) return true;
    switch (object_->Kind()) {
      case ObjectKind::Label: case ObjectKind::Image: case ObjectKind::Picture: case ObjectKind::Frame:
      case ObjectKind::Shape: case ObjectKind::Line: case ObjectKind::Turtle:
        return true;
      default:
        return false;
    }
  }

  void MousePress(QMouseEvent* event) {
    // Set before the Mouse() check because turtles and release-clicks rely on it. A release whose
    // press began elsewhere gives no click.
    pressed_ = true;
    if (!Mouse()) return;
    // Stored as text before the procedure runs, so the procedure can read which button was used.
    Objects().pressedButton = QString::number(ButtonNumber(event->button()));
    SetMouse(event->position());
    Fire(object_, QStringLiteral("でマウスのボタンを下げる"));
  }

  void MouseRelease(QObject* watched, QMouseEvent* event) {
    const bool wasPressed = pressed_;
    pressed_ = false;
    // Procedures run at once and may delete the control. Fire is then given this null guard and
    // does nothing.
    const QPointer<ScriptObject> object = object_;
    const int button = ButtonNumber(event->button());
    // A turtle's click runs the window's クリック procedure by name, and only after a press on the
    // turtle.
    if (object_->Kind() == ObjectKind::Turtle) {
      if (wasPressed && object_->Window()) RunProcedureFor(QStringLiteral("クリック"), object_->Window());
      return;
    }
    if (!Mouse()) return;
    const auto* widget = qobject_cast<QWidget*>(watched);
    // A press that is dragged off the widget and released outside gives no click.
    const bool inside = widget && widget->rect().contains(event->position().toPoint());
    if (object_->Kind() == ObjectKind::OptionButton) {
      // An option button's own click is its mouse-up: right button or any other.
      Fire(object, button == 2 ? QStringLiteral("を右クリック") : QStringLiteral("をクリック"));
      Fire(object, QStringLiteral("でマウスのボタンを上げる"));
      return;
    }
    // Order for a left release inside a text box: を左クリック, then でマウスのボタンを上げる, then をクリック. For a
    // frame the order is でマウスのボタンを上げる, をクリック, then を左クリック.
    SetMouse(event->position());
    Objects().pressedButton = QString::number(button);
    if (button == 2) Fire(object, QStringLiteral("を右クリック"));
    else if (button == 1 && object && object->Kind() != ObjectKind::Frame) Fire(object, QStringLiteral("を左クリック"));
    Fire(object, QStringLiteral("でマウスのボタンを上げる"));
    // The click comes after the button is up; a frame's left click follows its click.
    if (object && wasPressed && inside && button == 1 && ClickIsRelease(object->Kind())) {
      Fire(object, QStringLiteral("をクリック"));
      // The object is checked again because the click procedure may have deleted the frame.
      if (object && object->Kind() == ObjectKind::Frame && button == 1) Fire(object, QStringLiteral("を左クリック"));
    }
  }

  // A turtle's double click runs the window's ダブルクリック procedure.
  void DoubleClick() {
    if (object_->Kind() == ObjectKind::Turtle) {
      if (object_->Window()) RunProcedureFor(QStringLiteral("ダブルクリック"), object_->Window());
      return;
    }
    if (HasDoubleClick(object_->Kind())) Fire(object_, QStringLiteral("をダブルクリック"));
  }

  void MouseMove(QMouseEvent* event) {
    if (!Mouse()) return;
    ScriptWindow* window = object_->Window();
    // A move that arrives while the window's move procedure runs is dropped.
    if (!window || window->MouseMoveRunning) return;
    SetMouse(event->position());
    const QPointer<ScriptWindow> guard(window);
    // The flag lives on the window. While the procedure runs, moves over any control of that
    // window are dropped, not only moves over this one.
    window->MouseMoveRunning = true;
    Fire(object_, QStringLiteral("でマウスが動く"));
    // The procedure may close and delete the window, so the flag is cleared through the guard.
    if (guard) guard->MouseMoveRunning = false;
  }

  // Order: the control's keyboard-press procedure, then the window's key-down when a modifier bit
  // is set, then the typed-character procedures.
  void KeyDown(QKeyEvent* event) {
    if (!HasKeyEvents(object_->Kind())) return;
    const int code = VirtualKeyCode(*event);
    const int modifiers = ModifierBits(*event);
    const QPointer<ScriptObject> object = object_;
    const QPointer<ScriptWindow> window = object_->Window();
    if (KeysGoToWindow(object_->Kind())) {
      if (window) RunWindowKeyDown(*window, code, modifiers);
      return;
    }
    Objects().pressedKey = KeyName(code, modifiers);
    Fire(object, QStringLiteral("でキーボードを押す"));
    if (modifiers && window) RunWindowKeyDown(*window, code, modifiers);
    // A typed character: the key press of the same key.
    const QString text = event->text();
    // The character procedures fire only for printable text, and only when neither bit of the mask
    // 6 is set in the modifiers.
    if (object && !text.isEmpty() && text[0].isPrint() && !(modifiers & 6)) {
      // Set again because the procedures just run share and may overwrite pressedKey.
      Objects().pressedKey = KeyName(code, modifiers);
      // Two procedures run: one with the key name inside the phrase (に + name + を入力), then the
      // general に入力.
      Fire(object, QStringLiteral("に") + Objects().pressedKey + QStringLiteral("を入力"));
      Fire(object, QStringLiteral("に入力"));
    }
  }

  void KeyUp(QKeyEvent* event) {
    // Auto-repeated releases are skipped. Holding a key repeats the key-down procedures but gives
    // a single key-up.
    if (!HasKeyEvents(object_->Kind()) || event->isAutoRepeat()) return;
    const int code = VirtualKeyCode(*event);
    const int modifiers = ModifierBits(*event);
    const QPointer<ScriptWindow> window = object_->Window();
    if (KeysGoToWindow(object_->Kind())) {
      if (window) RunWindowKeyUp(*window, code, modifiers);
      return;
    }
    Objects().pressedKey = KeyName(code, modifiers);
    Fire(object_, QStringLiteral("でキーボードを離す"));
    if (modifiers && window) RunWindowKeyUp(*window, code, modifiers);
  }

  bool DragEnter(QDragEnterEvent* event) {
    // Only files are taken (the copy cursor shows for files alone).
    if (!TakesFiles() || !event->mimeData()->hasUrls()) return false;
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
  }

  // The kind takes files, unless the script switched its drop mode (ドラッグ＆ドロップ) off.
  bool TakesFiles() const {
    // acceptDrops is switched on by HookControlEvents for these kinds. A script can switch it off
    // again later.
    return AcceptsFiles(object_->Kind()) && object_->Widget() && object_->Widget()->acceptDrops();
  }

  bool Drop(QDropEvent* event) {
    if (!TakesFiles() || !event->mimeData()->hasUrls()) return false;
    QStringList files;
    for (const QUrl& url : event->mimeData()->urls())
      if (url.isLocalFile()) files << url.toLocalFile();
    event->acceptProposedAction();
    // The drop is still accepted when no local file is in it, but no procedure runs.
    if (files.isEmpty()) return true;
    // Paths are joined with commas, so /tmp/a.txt and /tmp/b.txt become "/tmp/a.txt,/tmp/b.txt".
    Objects().droppedFiles = files.join(u',');
    Fire(object_, QStringLiteral("にドラッグ＆ドロップ"));
    return true;
  }

  QPointer<ScriptObject> object_;
  bool pressed_ = false;
};

// A timer's tick: the timer rests while its procedure runs, so a tick never overtakes itself.
void TimerTick(ScriptObject* object) {
  if (!object || !object->Timer() || !object->Window() || State().Status != RunStatus::Running) return;
  const QPointer<ScriptObject> guard(object);
  QTimer* timer = object->Timer();
  // Stopped before the procedure runs, so a slow procedure cannot queue further ticks behind
  // itself.
  timer->stop();
  ScriptWindow& window = *object->Window();
  // For timer 3 the procedure is タイマー3 with が時間になった, run with index 0 and the window as the
  // object.
  RunEvent(window, QStringLiteral("タイマー") + QString::number(object->Index()), 0, QStringLiteral("が時間になった"),
           &window);
  // The timer restarts only if it still exists, its "enabled" property is true and its interval is
  // above 0. A procedure that disables the timer or sets the interval to 0 leaves it stopped.
  if (guard && guard->Timer() && guard->Timer()->property("enabled").toBool() && guard->Timer()->interval() > 0)
    guard->Timer()->start();
}

// Each lambda holds a QPointer and checks it and the run status. The connections use the object as
// context, so they end when the object is destroyed.
void ConnectSignals(ScriptObject* object, QWidget* widget) {
  const QPointer<ScriptObject> o(object);
  switch (object->Kind()) {
    case ObjectKind::Button:
      QObject::connect(static_cast<QAbstractButton*>(widget), &QAbstractButton::clicked, object, [o] {
        if (!o || State().Status != RunStatus::Running) return;
        // A button's click first makes the button's window the current window, then runs the click
        // procedure.
        if (o->Window()) Objects().currentWindow = o->Window();
        Fire(o, QStringLiteral("をクリック"));
      });
      break;
    case ObjectKind::CheckBox:
      QObject::connect(static_cast<QAbstractButton*>(widget), &QAbstractButton::clicked, object, [o] {
        if (o && State().Status == RunStatus::Running) Fire(o, QStringLiteral("をクリック"));
      });
      break;
    case ObjectKind::TextBox:
      QObject::connect(static_cast<QLineEdit*>(widget), &QLineEdit::textChanged, object, [o] {
        if (o && State().Status == RunStatus::Running) Fire(o, QStringLiteral("が変化"));
      });
      break;
    case ObjectKind::TextArea:
      QObject::connect(static_cast<QPlainTextEdit*>(widget), &QPlainTextEdit::textChanged, object, [o] {
        if (o && State().Status == RunStatus::Running) Fire(o, QStringLiteral("が変化"));
      });
      break;
    case ObjectKind::ListBox: {
      auto* list = static_cast<QListWidget*>(widget);
      QObject::connect(list, &QListWidget::itemClicked, object, [o] {
        if (o && State().Status == RunStatus::Running) Fire(o, QStringLiteral("をクリック"));
      });
      QObject::connect(list, &QListWidget::itemDoubleClicked, object, [o] {
        if (o && State().Status == RunStatus::Running) Fire(o, QStringLiteral("をダブルクリック"));
      });
      // Scrolling the list's vertical bar, by any means, fires を移動.
      QObject::connect(list->verticalScrollBar(), &QScrollBar::valueChanged, object, [o] {
        if (o && State().Status == RunStatus::Running) Fire(o, QStringLiteral("を移動"));
      });
      break;
    }
    case ObjectKind::DropDownList:
    case ObjectKind::DropDownCombo: {
      auto* combo = static_cast<QComboBox*>(widget);
      // activated fires on each choice the user makes, even a choice of the item already shown.
      QObject::connect(combo, &QComboBox::activated, object, [o] {
        if (o && State().Status == RunStatus::Running) Fire(o, QStringLiteral("をクリック"));
      });
      if (object->Kind() == ObjectKind::DropDownCombo)
        QObject::connect(combo, &QComboBox::editTextChanged, object, [o] {
          if (o && State().Status == RunStatus::Running) Fire(o, QStringLiteral("が変化"));
        });
      break;
    }
    case ObjectKind::VScrollBar:
    case ObjectKind::HScrollBar: {
      auto* bar = static_cast<QScrollBar*>(widget);
      // Dragging the thumb moves it; any other change of the value is the bar's click.
      QObject::connect(bar, &QScrollBar::valueChanged, object, [o, bar] {
        if (!o || State().Status != RunStatus::Running) return;
        Fire(o, bar->isSliderDown() ? QStringLiteral("を移動") : QStringLiteral("をクリック"));
      });
      break;
    }
    default:
      break;
  }
}

}  // namespace

void HookControlEvents(ScriptObject& object) {
  // Timers get only the timeout connection, with no filter and no signals.
  if (object.Kind() == ObjectKind::Timer) {
    if (QTimer* timer = object.Timer()) {
      const QPointer<ScriptObject> o(&object);
      QObject::connect(timer, &QTimer::timeout, &object, [o] { TimerTick(o); });
    }
    return;
  }
  QWidget* widget = object.Widget();
  // The status bar and the progress bar have no events; the browser reports its own.
  const ObjectKind kind = object.Kind();
  if (!widget || kind == ObjectKind::StatusBar || kind == ObjectKind::ProgressBar || kind == ObjectKind::Browser) return;
  // A new filter is made on every call, parented to the object.
  auto* filter = new ControlEventFilter(&object);
  widget->installEventFilter(filter);
  // Mouse tracking lets MouseMove arrive without a button held.
  widget->setMouseTracking(true);
  // Scrolling views take their mouse input on the viewport.
  if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) {
    // Scroll areas receive their mouse input on the viewport, so the same filter is installed
    // there too.
    area->viewport()->installEventFilter(filter);
    area->viewport()->setMouseTracking(true);
  }
  if (AcceptsFiles(object.Kind())) widget->setAcceptDrops(true);
  // The rich kinds get their signals from ConnectRichSignals instead of ConnectSignals.
  if (IsRichKind(kind)) ConnectRichSignals(&object, widget);
  else ConnectSignals(&object, widget);
}

void FireControlEvent(ScriptObject* object, const QString& phrase) {
  // Adds the run-status check that Fire itself does not make.
  if (object && State().Status == RunStatus::Running) Fire(object, phrase);
}

}  // namespace vesko
