// Script windows: creation, kinds, showing, closing.
#include "objects/script_windows.h"

#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <cmath>

#include "engine/engine_state.h"
#include "engine/event_sources.h"
#include "engine/object_host.h"
#include "objects/menus.h"
#include "objects/object_creation.h"
#include "objects/object_registry.h"
#include "objects/object_state.h"
#include "objects/window_events.h"
#include "objects/window_frame.h"
#include "objects/window_input.h"
#include "platform/prompts.h"

namespace vesko {
namespace {

// The client area a new window starts with, in pixels. NewScriptWindow sets it before the kind is
// applied, and SetWindowKind keeps whatever client size it finds.
constexpr int kInitialWidth = 312, kInitialHeight = 213;

// Kinds 2 and 5 get a frameless top-level window, so their button switches have no effect. Every
// other kind gets a customised title bar with a close button, and a system menu, minimise or
// maximise hint only where that switch is on. Topmost adds the stays-on-top hint for every kind.
Qt::WindowFlags FlagsOf(const ScriptWindow& window) {
  Qt::WindowFlags flags = Qt::Window;
  switch (window.KindNumber) {
    case 2:
    case 5:
      flags |= Qt::FramelessWindowHint;
      break;
    default:
      flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
      if (window.SystemMenu) flags |= Qt::WindowSystemMenuHint;
      if (window.MinButton) flags |= Qt::WindowMinimizeButtonHint;
      if (window.MaxButton) flags |= Qt::WindowMaximizeButtonHint;
      break;
  }
  if (window.Topmost) flags |= Qt::WindowStaysOnTopHint;
  return flags;
}

// Fixed frames (kinds 1 and 4) cannot be resized by the user; the script still sets sizes.
bool Resizable(const ScriptWindow& window) { return window.KindNumber != 1 && window.KindNumber != 4; }

// Resizable kinds drop any fixed size left by an earlier kind. Kinds 1 and 4 are pinned at the
// frame's current size, so this must run after the inner size is set; SetWindowKind calls it right
// after SetInnerSize.
void ApplySizePolicy(ScriptWindow& window) {
  WindowFrame* frame = window.Frame();
  if (Resizable(window)) {
    frame->setMinimumSize(0, 0);
    frame->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  } else {
    frame->setFixedSize(frame->size());
  }
}

// The window's turtle icon 0 goes to the middle of the client area, and the drawing position
// with it: new objects first appear there.
void CentreTurtle(ScriptWindow& window) {
  // Worked example for the initial 312×213 client: the corner is ((312-32)/2, (213-32)/2) = (140,
  // 90) with integer division, and the drawing position is (156, 106).
  const QSize inner = window.Client()->size();
  const QPoint corner((inner.width() - 32) / 2, (inner.height() - 32) / 2);
  if (ScriptObject* turtle = TurtleOf(window, 0); turtle && turtle->Widget()) turtle->Widget()->move(corner);
  window.DrawPosition = QPointF(corner.x() + 16, corner.y() + 16);
}

// Gives the primary screen's available area. When no primary screen is reported, a 1024×768
// rectangle at the origin is used instead.
QRect ScreenArea() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// Loops until the frame is deleted (the QPointer reads null), hidden, or a stop is requested. Each
// pass pumps events and polls the event sources. In console mode it serves one piece of input. The
// 10 ms sleep is skipped whenever input was served, so input is read without delay. Modality is
// reset at the end, so a later plain show is not modal.
void RunModal(ScriptWindow& window) {
  const QPointer<WindowFrame> frame = window.Frame();
  bool input = ConsoleModeRequested();
  while (frame && !frame->isHidden() && !State().StopRequested) {
    PumpEvents(true);
    PollEventSources();
    if (input) {
      const ConsoleInput served = ServeConsoleInput();
      // At the end of input the window is closed as a user would close it.
      if (served == ConsoleInput::Ended) {
        // Console input is not served again after it ends.
        input = false;
        if (frame && !frame->isHidden()) frame->close();
      }
      if (served != ConsoleInput::Waiting) continue;
    }
    QThread::msleep(10);
  }
  if (frame) frame->setWindowModality(Qt::NonModal);
}

}  // namespace

// The turtle is centred on the initial client size. A kind other than 0 is applied afterwards and
// keeps that client size. Events are hooked last. The caller must register the window.
ScriptWindow* NewScriptWindow(int kind) {
  auto* window = new ScriptWindow(kind);
  WindowFrame* frame = window->Frame();
  frame->setFont(WindowDefaultFont());
  frame->SetInnerSize(kInitialWidth, kInitialHeight);
  CentreTurtle(*window);
  if (kind != 0) SetWindowKind(*window, kind);
  HookWindowEvents(*window);
  return window;
}

// An existing window of that name is returned unchanged, so `alias` and `show` are ignored for it.
// A name without a known leading kind word gives none. A new window becomes the current window,
// drawing target, "that" object, and its turtle 0 the current turtle, even when it is not shown.
ScriptWindow* MakeWindow(const QString& name, const QString& alias, bool show) {
  ObjectState& state = Objects();
  if (ScriptWindow* existing = FindWindowByKindName(name)) return existing;
  const int kind = LeadingWindowKind(name);
  if (kind < 0) return nullptr;
  ScriptWindow* window = NewScriptWindow(kind);
  ++state.windowCount;
  const QString word = QString::fromUtf16(WindowKindWords()[kind]);
  const QString rest = name.mid(word.size());
  // The Tag is the kind word alone when nothing follows it. Otherwise it is the word plus the
  // number StandardIndex makes of the rest.
  const QString standard = rest.isEmpty() ? word : word + QString::number(StandardIndex(rest, ObjectKind::Window));
  window->Tag = alias.isEmpty() ? standard : alias;
  window->WindowType = word;
  RegisterWindow(window, window->Tag);
  if (show) {
    ApplyInitialState(*window);
    window->Frame()->show();
    window->Frame()->activateWindow();
    state.activeWindow = window;
  }
  // Pending events, including the show, are processed before the window becomes current.
  PumpEvents(true);
  state.currentWindow = window;
  state.drawingTarget = window;
  state.thatObject = window;
  state.currentTurtle = TurtleOf(*window, 0);
  return window;
}

// The client size is read before the flags change, so the frame change does not alter the inner
// size. The kind resets the switches the script may have set: system menu for all but 2 and 5,
// minimise only for 0 and 1, maximise only for 0, and taskbar always. Kind 5 is then maximised.
void SetWindowKind(ScriptWindow& window, int kind) {
  const QSize inner = window.Client()->size();
  window.KindNumber = kind;
  window.SystemMenu = kind != 2 && kind != 5;
  window.MinButton = kind == 0 || kind == 1;
  window.MaxButton = kind == 0;
  window.TaskbarButton = true;
  RefreshFrame(window);
  window.Frame()->SetInnerSize(inner.width(), inner.height());
  ApplySizePolicy(window);
  if (kind == 5) SetWindowState(window, 2);
}

void RefreshFrame(ScriptWindow& window) {
  // Changing the flags hides a window: it comes back where it was.
  WindowFrame* frame = window.Frame();
  // Visibility and geometry are captured before setWindowFlags, which would otherwise lose both.
  const bool visible = !frame->isHidden();
  const QRect geometry = frame->geometry();
  frame->setWindowFlags(FlagsOf(window));
  frame->setGeometry(geometry);
  if (visible) frame->show();
}

// For state 1, the outer frame is centred in the available screen area. For example, a 1920×1040
// area and a 330×250 frame give (795, 395). State 2 maximises, 3 minimises, and any other value
// leaves the window as it is.
void ApplyInitialState(ScriptWindow& window) {
  switch (window.InitialState) {
    case 1: {
      const QRect screen = ScreenArea();
      const QRect outer = window.Frame()->frameGeometry();
      window.Frame()->move(screen.x() + (screen.width() - outer.width()) / 2,
                           screen.y() + (screen.height() - outer.height()) / 2);
      break;
    }
    case 2: SetWindowState(window, 2); break;
    case 3: SetWindowState(window, 1); break;
    default: break;
  }
}

// Topmost is applied before the show, because RefreshFrame may hide and reshow the frame. Modality
// must be set before show() to take effect. Passing false for topmost does not clear an earlier
// topmost.
void ShowScriptWindow(ScriptWindow& window, bool topmost, bool modal) {
  ObjectState& state = Objects();
  state.currentWindow = &window;
  if (topmost) SetTopmost(window, true);
  ApplyInitialState(window);
  if (modal) window.Frame()->setWindowModality(Qt::ApplicationModal);
  window.Frame()->show();
  window.Frame()->raise();
  window.Frame()->activateWindow();
  state.activeWindow = &window;
  if (modal) RunModal(window);
}

void SetTopmost(ScriptWindow& window, bool on) {
  window.Topmost = on;
  // The switch is also kept in the property bag under 最前面, for the script to read back.
  window.Prop.insert(QStringLiteral("最前面"), on);
  RefreshFrame(window);
}

void SetTransparency(ScriptWindow& window, double percent) {
  window.Transparency = percent;
  window.Prop.insert(QStringLiteral("透明度"), percent);
  // Percent maps to alpha: 0 → 255 (opaque), 100 → 0, and 40 → 153, which is opacity 0.6. The
  // clamp keeps values beyond 0–100 in range, while Transparency keeps the value as set.
  const double alpha = std::nearbyint(255.0 - percent / 100.0 * 255.0);
  window.Frame()->setWindowOpacity(qBound(0.0, alpha, 255.0) / 255.0);
}

void SetWindowBackground(ScriptWindow& window, Colour colour) {
  window.Background = colour;
  const Colour rgb = RgbOf(colour);
  // RgbOf's value holds red in the low byte, then green, then blue. For example, 0x336699 gives
  // red 0x99, green 0x66 and blue 0x33.
  window.Frame()->Client()->SetBackground(QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF));
}

int WindowState(const ScriptWindow& window) { return window.State; }

void SetWindowState(ScriptWindow& window, int state) {
  window.State = state;
  // Only the minimised and maximised bits are replaced; other state bits stay. A state other than
  // 1 or 2 shows as normal but is stored as given.
  Qt::WindowStates flags = window.Frame()->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
  if (state == 1) flags |= Qt::WindowMinimized;
  if (state == 2) flags |= Qt::WindowMaximized;
  window.Frame()->setWindowState(flags);
}

bool CloseScriptWindow(ScriptWindow& window, bool byUser) {
  // While a close is under way, a repeated request reports the window as closed without running
  // the event again.
  if (window.Closing) return true;
  const QPointer<ScriptWindow> guard(&window);
  RunWindowEvent(window, QStringLiteral("を閉じる"));
  // The を閉じる procedure may delete the window or end the objects. Either case counts as closed.
  if (!guard || !ObjectsStarted()) return true;
  ObjectState& state = Objects();
  // A user close is refused once when keepOpen is set, and the switch is cleared so the next close
  // goes through.
  if (byUser && state.keepOpen) {
    state.keepOpen = false;
    return false;
  }
  window.Frame()->hide();
  ReleaseMenus(window);
  // Nothing is left to use: the run ends.
  if (State().Status != RunStatus::Idle && VisibleWindowCount() == 0) State().StopRequested = true;
  // The main window is only hidden; it stays registered and current.
  if (&window == state.mainWindow) return true;
  // The window goes out of the registry now; it is deleted with the run's other objects, since a
  // statement may still be using it.
  window.Closing = true;
  // Once unregistered, the window is no longer found by name. The current window and drawing
  // target then fall back to the main window.
  UnregisterWindow(&window);
  state.closedWindows.push_back(&window);
  if (state.currentWindow == &window) state.currentWindow = state.mainWindow;
  if (state.drawingTarget && state.drawingTarget->Window() == &window) state.drawingTarget = state.mainWindow;
  return true;
}

// The close button always counts as a user close; whether the close was refused is not needed
// here.
void WindowCloseRequested(ScriptWindow& window) { CloseScriptWindow(window, true); }

// Resizes and activations are ignored while the window closes or before the objects have started.
void WindowResized(ScriptWindow& window) {
  if (window.Closing || !ObjectsStarted()) return;
  RunWindowEvent(window, QStringLiteral("の大きさが変わる"));
}

void WindowActivated(ScriptWindow& window) {
  if (window.Closing || !ObjectsStarted()) return;
  Objects().currentWindow = &window;
  Objects().activeWindow = &window;
}

}  // namespace vesko
