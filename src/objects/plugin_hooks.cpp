// The message hook of control-type plug-ins.
#include "objects/plugin_hooks.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QResizeEvent>
#include <vector>

#include "include/vesko_plugin.h"
#include "objects/key_names.h"
#include "objects/plugin_loader.h"
#include "objects/script_object.h"
#include "objects/window_frame.h"

namespace vesko {
namespace {

// Finds the one hook a frame already has, so every plug-in on that window shares it.
const char* const kHookName = "vesko-message-hook";

// Packs the low 16 bits of each value into one number, low first; for example (10, 20) gives
// 0x0014000A, and -1 becomes 0xFFFF.
intptr_t Pair(int low, int high) {
  return static_cast<intptr_t>((static_cast<uint32_t>(low) & 0xFFFF) | ((static_cast<uint32_t>(high) & 0xFFFF) << 16));
}

// Carries every button held during the event, not only the one that changed, plus Shift and
// Control.
intptr_t MouseBits(const QMouseEvent& event) {
  intptr_t bits = 0;
  if (event.buttons() & Qt::LeftButton) bits |= VESKO_MOUSE_LEFT;
  if (event.buttons() & Qt::RightButton) bits |= VESKO_MOUSE_RIGHT;
  if (event.buttons() & Qt::MiddleButton) bits |= VESKO_MOUSE_MIDDLE;
  if (event.modifiers() & Qt::ShiftModifier) bits |= VESKO_MOUSE_SHIFT;
  if (event.modifiers() & Qt::ControlModifier) bits |= VESKO_MOUSE_CONTROL;
  return bits;
}

// The message of a mouse button event: down, up or double click of left, right or middle.
uint32_t ButtonMessage(QEvent::Type type, Qt::MouseButton button) {
  // Press adds 0, release 1 and double click 2 to the button's down message, so the up and
  // double-click messages are taken as the next two numbers after it.
  const int step = type == QEvent::MouseButtonPress ? 0 : type == QEvent::MouseButtonRelease ? 1 : 2;
  switch (button) {
    case Qt::LeftButton: return VESKO_MESSAGE_LBUTTONDOWN + step;
    case Qt::RightButton: return VESKO_MESSAGE_RBUTTONDOWN + step;
    case Qt::MiddleButton: return VESKO_MESSAGE_MBUTTONDOWN + step;
    // Other buttons give 0, which eventFilter treats as no message to send.
    default: return 0;
  }
}

class MessageHook final : public QObject {
 public:
  // The frame owns the hook, so the hook is deleted along with the window's frame.
  explicit MessageHook(ScriptWindow& window) : QObject(window.Frame()), client_(window.Client()) {
    setObjectName(QString::fromLatin1(kHookName));
    // Installed after the window's own input filter, so it is asked first.
    window.Frame()->installEventFilter(this);
    window.Client()->installEventFilter(this);
  }

  void Add(const std::shared_ptr<PluginInstance>& instance) { hooked_.push_back(instance); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Mouse and size come from the client area; move, focus and close come from the frame; keys
    // are taken from both.
    const bool client = watched == client_;
    switch (event->type()) {
      case QEvent::MouseMove:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick: {
        if (!client) return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const uint32_t message = event->type() == QEvent::MouseMove ? uint32_t{VESKO_MESSAGE_MOUSEMOVE}
                                                                    : ButtonMessage(event->type(), mouse->button());
        const QPoint at = mouse->position().toPoint();
        // A handled mouse message returns true, so the window never sees that event.
        return message != 0 && Send(message, MouseBits(*mouse), Pair(at.x(), at.y()));
      }
      case QEvent::KeyPress:
      case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool down = event->type() == QEvent::KeyPress;
        // Every key press also sends one character message for each code point of its text, so a
        // character made of two UTF-16 units is sent once.
        bool handled = Send(down ? VESKO_MESSAGE_KEYDOWN : VESKO_MESSAGE_KEYUP, VirtualKeyCode(*key), ModifierBits(*key));
        if (down && !key->text().isEmpty()) {
          const QList<uint> points = key->text().toUcs4();
          // Send comes before the or, so every character is still sent after one was handled.
          for (uint point : points) handled = Send(VESKO_MESSAGE_CHAR, static_cast<intptr_t>(point), 0) || handled;
        }
        return handled;
      }
      case QEvent::Resize:
        if (!client) return false;
        Send(VESKO_MESSAGE_SIZE, 0, Pair(static_cast<QResizeEvent*>(event)->size().width(),
                                         static_cast<QResizeEvent*>(event)->size().height()));
        return false;  // the window always takes its new size
      case QEvent::Move:
        if (client) return false;
        Send(VESKO_MESSAGE_MOVE, 0, Pair(static_cast<QMoveEvent*>(event)->pos().x(), static_cast<QMoveEvent*>(event)->pos().y()));
        return false;
      case QEvent::FocusIn:
      case QEvent::FocusOut:
        if (client) return false;
        Send(event->type() == QEvent::FocusIn ? VESKO_MESSAGE_SETFOCUS : VESKO_MESSAGE_KILLFOCUS, 0, 0);
        return false;
      case QEvent::Close:
        if (client) return false;
        // A handled close is ignored and consumed, so the window stays open.
        if (Send(VESKO_MESSAGE_CLOSE, 0, 0)) {
          event->ignore();
          return true;
        }
        return false;
      default:
        return false;
    }
  }

 private:
  // Every hooked object hears the message; it is handled when any of them handled it.
  bool Send(uint32_t message, intptr_t first, intptr_t second) {
    // Instances whose objects have gone are dropped before each message.
    std::erase_if(hooked_, [](const std::weak_ptr<PluginInstance>& weak) { return weak.expired(); });
    bool handled = false;
    // A plug-in's handler may hook more objects and grow hooked_, which would break iteration over
    // the original vector.
    const std::vector<std::weak_ptr<PluginInstance>> hooked = hooked_;  // a call may hook more
    for (const std::weak_ptr<PluginInstance>& weak : hooked)
      if (const std::shared_ptr<PluginInstance> instance = weak.lock())
        handled = instance->WindowMessage(message, first, second) || handled;
    return handled;
  }

  QWidget* client_;  // the client area lives as long as the frame, which owns this hook
  // Weak pointers keep the hook from holding plug-in objects alive after the script lets them go.
  std::vector<std::weak_ptr<PluginInstance>> hooked_;
};

}  // namespace

void HookWindowMessages(ScriptWindow& window, const std::shared_ptr<PluginInstance>& instance) {
  // Nothing is hooked for a null instance, one without a window-message entry, or a window without
  // a frame.
  if (!instance || !instance->HasWindowMessage() || !window.Frame()) return;
  auto* hook = window.Frame()->findChild<MessageHook*>(QString::fromLatin1(kHookName), Qt::FindDirectChildrenOnly);
  // The first hooked plug-in on a window creates the hook; later ones join it.
  if (!hook) hook = new MessageHook(window);
  hook->Add(instance);
}

}  // namespace vesko
