// A window's own input: mouse on its client area, keys while the window itself has the focus,
// files dropped on it. Input that a control takes is that control's (control_events.cpp).
#include "objects/window_input.h"

#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

#include "engine/engine_state.h"
#include "objects/key_names.h"
#include "objects/object_state.h"
#include "objects/property_access.h"
#include "objects/window_events.h"
#include "objects/window_frame.h"

namespace vesko {
namespace {

// One filter per window is parented to the window, so it dies with it. It is installed on both the
// frame and the client area, and `watched` tells the two apart.
class WindowEventFilter : public QObject {
 public:
  explicit WindowEventFilter(ScriptWindow* window) : QObject(window), window_(window) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    // Returning false lets Qt deliver the event as usual. While the window is closing, gone, or
    // the run is not Running, no script event fires.
    if (!window_ || window_->Closing || State().Status != RunStatus::Running) return false;
    // Mouse events count only on the client area; those on the frame outside it (for instance over
    // the menu bar) are ignored.
    const bool client = watched == window_->Client();
    switch (event->type()) {
      case QEvent::MouseButtonPress:
        if (client) Press(static_cast<QMouseEvent*>(event));
        break;
      case QEvent::MouseButtonRelease:
        if (client) Release(static_cast<QMouseEvent*>(event));
        break;
      case QEvent::MouseButtonDblClick:
        if (client) RunWindowEvent(*window_, QStringLiteral("をダブルクリック"));
        break;
      case QEvent::MouseMove:
        if (client) Move(static_cast<QMouseEvent*>(event));
        break;
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
        // A key the client area leaves goes on to the frame: it is heard once, where it arrived.
        if (QWidget* focus = window_->Frame()->focusWidget(); watched == (focus ? focus : window_->Frame()))
          Key(static_cast<QKeyEvent*>(event));
        break;
      // Only drags that carry URLs are accepted, as a copy. Returning true keeps the widget's own
      // drag handling out.
      case QEvent::DragEnter: {
        auto* enter = static_cast<QDragEnterEvent*>(event);
        if (!enter->mimeData()->hasUrls()) return false;
        enter->setDropAction(Qt::CopyAction);
        enter->accept();
        return true;
      }
      case QEvent::Drop: return Drop(static_cast<QDropEvent*>(event));
      default: break;
    }
    return false;
  }

 private:
  // Positions go into the shared mouse values in the window's coordinate unit, rounded, rather
  // than in pixels.
  void SetMouse(QPointF at) {
    Objects().mouseX = qRound(ToUnits(*window_, at.x()));
    Objects().mouseY = qRound(ToUnits(*window_, at.y()));
  }

  // pressed_ records that the press began on the client area, so a release without one cannot
  // count as a click.
  void Press(QMouseEvent* event) {
    pressed_ = true;
    Objects().pressedButton = QString::number(ButtonNumber(event->button()));
    SetMouse(event->position());
    RunWindowEvent(*window_, QStringLiteral("でマウスのボタンを下げる"));
  }

  // Event procedures may delete the window, so it is rechecked through a QPointer after each one.
  // The order is 左/右クリック, then ボタンを上げる, then クリック. クリック needs a left press here and a release
  // inside the client rect: press, drag out and release outside still gives 左クリック but no クリック. A
  // middle button (4) gives neither.
  void Release(QMouseEvent* event) {
    const bool wasPressed = pressed_;
    pressed_ = false;
    const QPointer<ScriptWindow> window = window_;
    const int button = ButtonNumber(event->button());
    Objects().pressedButton = QString::number(button);
    SetMouse(event->position());
    if (button == 1) RunWindowEvent(*window, QStringLiteral("を左クリック"));
    else if (button == 2) RunWindowEvent(*window, QStringLiteral("を右クリック"));
    if (window) RunWindowEvent(*window, QStringLiteral("でマウスのボタンを上げる"));
    if (window && wasPressed && button == 1 && window->Client()->rect().contains(event->position().toPoint()))
      RunWindowEvent(*window, QStringLiteral("をクリック"));
  }

  // Move events that arrive while the move procedure runs are dropped, not queued, and do not
  // update the mouse position.
  void Move(QMouseEvent* event) {
    if (window_->MouseMoveRunning) return;
    SetMouse(event->position());
    const QPointer<ScriptWindow> window = window_;
    window->MouseMoveRunning = true;
    RunWindowEvent(*window, QStringLiteral("でマウスが動く"));
    if (window) window->MouseMoveRunning = false;
  }

  // Keys are the window's own only while no control of it has the focus (a control passes its
  // keys on itself where the window should hear them).
  void Key(QKeyEvent* event) {
    // Auto-repeated releases are skipped while auto-repeated presses are not, so holding a key
    // gives many key-downs and one key-up.
    if (event->type() == QEvent::KeyRelease) {
      if (!event->isAutoRepeat()) RunWindowKeyUp(*window_, VirtualKeyCode(*event), ModifierBits(*event));
    } else {
      RunWindowKeyDown(*window_, VirtualKeyCode(*event), ModifierBits(*event));
    }
  }

  // Only local files are passed on. The drop is accepted even when none are local, and then no
  // procedure runs.
  bool Drop(QDropEvent* event) {
    if (!event->mimeData()->hasUrls()) return false;
    QStringList files;
    for (const QUrl& url : event->mimeData()->urls())
      if (url.isLocalFile()) files << url.toLocalFile();
    event->acceptProposedAction();
    if (!files.isEmpty()) RunWindowDrop(*window_, files);
    return true;
  }

  QPointer<ScriptWindow> window_;
  bool pressed_ = false;
};

}  // namespace

// Mouse tracking makes moves report without a button held. ClickFocus makes a clicked client area
// the frame's focus widget, which the key check in the filter relies on.
void HookWindowEvents(ScriptWindow& window) {
  auto* filter = new WindowEventFilter(&window);
  window.Frame()->installEventFilter(filter);
  window.Client()->installEventFilter(filter);
  window.Client()->setMouseTracking(true);
  window.Client()->setAcceptDrops(true);
  window.Client()->setFocusPolicy(Qt::ClickFocus);
}

}  // namespace vesko
