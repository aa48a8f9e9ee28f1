// Keys for other programs' windows on an X server, through the XTest extension. libX11 and
// libXtst are opened on first use (a system without them, or without a display, gets a clear
// answer); the few X types used are declared here as the X protocol fixes them.
#include <unistd.h>

#include <QByteArray>
#include <cstring>

#include "platform/key_strokes.h"
#include "platform/system_library.h"

namespace vesko {
namespace {

using Display = struct _XDisplay;
using Window = unsigned long;
using Atom = unsigned long;
using KeySym = unsigned long;
using KeyCode = unsigned char;

struct X11 {
  Display* (*OpenDisplay)(const char*) = nullptr;
  int (*CloseDisplay)(Display*) = nullptr;
  Window (*DefaultRootWindow)(Display*) = nullptr;
  int (*QueryTree)(Display*, Window, Window*, Window*, Window**, unsigned int*) = nullptr;
  int (*FetchName)(Display*, Window, char**) = nullptr;
  int (*Free)(void*) = nullptr;
  Atom (*InternAtom)(Display*, const char*, int) = nullptr;
  int (*GetWindowProperty)(Display*, Window, Atom, long, long, int, Atom, Atom*, int*, unsigned long*,
                           unsigned long*, unsigned char**) = nullptr;
  int (*RaiseWindow)(Display*, Window) = nullptr;
  int (*SetInputFocus)(Display*, Window, int, unsigned long) = nullptr;
  KeyCode (*KeysymToKeycode)(Display*, KeySym) = nullptr;
  KeySym (*KeycodeToKeysym)(Display*, KeyCode, int) = nullptr;
  int (*Flush)(Display*) = nullptr;
  int (*Sync)(Display*, int) = nullptr;
  int (*FakeKeyEvent)(Display*, unsigned int, int, unsigned long) = nullptr;
  bool Ready = false;
};

const X11& Library() {
  static SystemLibrary x11("libX11.so.6");
  static SystemLibrary xtst("libXtst.so.6");
  static X11 x = [] {
    X11 f;
    bool ok = x11.Loaded() && xtst.Loaded();
    ok = ok && x11.Resolve(f.OpenDisplay, "XOpenDisplay") && x11.Resolve(f.CloseDisplay, "XCloseDisplay");
    ok = ok && x11.Resolve(f.DefaultRootWindow, "XDefaultRootWindow") && x11.Resolve(f.QueryTree, "XQueryTree");
    ok = ok && x11.Resolve(f.FetchName, "XFetchName") && x11.Resolve(f.Free, "XFree");
    ok = ok && x11.Resolve(f.InternAtom, "XInternAtom") && x11.Resolve(f.GetWindowProperty, "XGetWindowProperty");
    ok = ok && x11.Resolve(f.RaiseWindow, "XRaiseWindow") && x11.Resolve(f.SetInputFocus, "XSetInputFocus");
    ok = ok && x11.Resolve(f.KeysymToKeycode, "XKeysymToKeycode") && x11.Resolve(f.KeycodeToKeysym, "XKeycodeToKeysym");
    ok = ok && x11.Resolve(f.Flush, "XFlush") && x11.Resolve(f.Sync, "XSync");
    ok = ok && xtst.Resolve(f.FakeKeyEvent, "XTestFakeKeyEvent");
    f.Ready = ok;
    return f;
  }();
  return x;
}

// The process number a window says it belongs to (_NET_WM_PID), or 0.
long WindowProcess(const X11& x, Display* display, Window window) {
  const Atom pidAtom = x.InternAtom(display, "_NET_WM_PID", 1);
  if (!pidAtom) return 0;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  long pid = 0;
  constexpr Atom kCardinal = 6;
  if (x.GetWindowProperty(display, window, pidAtom, 0, 1, 0, kCardinal, &type, &format, &count, &after, &data) == 0 &&
      data && count == 1 && format == 32)
    std::memcpy(&pid, data, sizeof(long));
  if (data) x.Free(data);
  return pid;
}

// Depth-first over the window tree: the first window whose title or process number matches.
Window FindWindow(const X11& x, Display* display, Window from, const QString& target, long pid, int depth) {
  if (depth > 64) return 0;
  char* name = nullptr;
  if (x.FetchName(display, from, &name) && name) {
    const bool match = pid == 0 && QString::fromLocal8Bit(name) == target;
    x.Free(name);
    if (match) return from;
  }
  if (pid != 0 && WindowProcess(x, display, from) == pid) return from;
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (!x.QueryTree(display, from, &root, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && !found; ++i) found = FindWindow(x, display, children[i], target, pid, depth + 1);
  if (children) x.Free(children);
  return found;
}

KeySym SymbolOf(const KeyStroke& stroke) {
  using N = KeyStroke::Named;
  switch (stroke.Key) {
    case N::Enter: return 0xff0d;
    case N::Tab: return 0xff09;
    case N::Escape: return 0xff1b;
    case N::Backspace: return 0xff08;
    case N::Delete: return 0xffff;
    case N::Insert: return 0xff63;
    case N::Up: return 0xff52;
    case N::Down: return 0xff54;
    case N::Left: return 0xff51;
    case N::Right: return 0xff53;
    case N::Home: return 0xff50;
    case N::End: return 0xff57;
    case N::PageUp: return 0xff55;
    case N::PageDown: return 0xff56;
    case N::Function: return 0xffbe + static_cast<KeySym>(stroke.Function - 1);
    case N::None: break;
  }
  const char16_t c = stroke.Character.unicode();
  // Latin-1 characters are their own key symbols; others have the Unicode form.
  return c < 0x100 ? c : 0x01000000 + c;
}

void Press(const X11& x, Display* display, KeySym symbol, bool down) {
  if (const KeyCode code = x.KeysymToKeycode(display, symbol)) x.FakeKeyEvent(display, code, down ? 1 : 0, 0);
}

}  // namespace

bool SendStrokesToOtherProgram(const std::vector<KeyStroke>& strokes, const QString& target, QString& error) {
  const X11& x = Library();
  if (!x.Ready) {
    error = QStringLiteral("キーを送るには、X サーバーの XTest 拡張（libXtst）が必要です。");
    return false;
  }
  Display* display = x.OpenDisplay(nullptr);
  if (!display) {
    error = QStringLiteral("キーを送る X サーバーがありません。");
    return false;
  }
  bool ok = true;
  if (!target.isEmpty()) {
    bool numeric = false;
    const long pid = target.toLong(&numeric);
    const Window window = FindWindow(x, display, x.DefaultRootWindow(display), target, numeric ? pid : 0, 0);
    if (!window) {
      error = QStringLiteral("「%1」と言うウィンドウが見つかりません。").arg(target);
      ok = false;
    } else {
      x.RaiseWindow(display, window);
      constexpr int kRevertToParent = 2;
      x.SetInputFocus(display, window, kRevertToParent, 0);
    }
  }
  for (size_t i = 0; ok && i < strokes.size(); ++i) {
    const KeyStroke& stroke = strokes[i];
    const KeySym symbol = SymbolOf(stroke);
    const KeyCode code = x.KeysymToKeycode(display, symbol);
    if (!code) continue;
    // A character on the shifted level of its key needs Shift as well.
    const bool shifted = stroke.Shift || (stroke.Key == KeyStroke::Named::None && x.KeycodeToKeysym(display, code, 0) != symbol &&
                                          x.KeycodeToKeysym(display, code, 1) == symbol);
    if (stroke.Control) Press(x, display, 0xffe3, true);
    if (stroke.Alt) Press(x, display, 0xffe9, true);
    if (shifted) Press(x, display, 0xffe1, true);
    x.FakeKeyEvent(display, code, 1, 0);
    x.FakeKeyEvent(display, code, 0, 0);
    if (shifted) Press(x, display, 0xffe1, false);
    if (stroke.Alt) Press(x, display, 0xffe9, false);
    if (stroke.Control) Press(x, display, 0xffe3, false);
  }
  x.Sync(display, 0);
  x.CloseDisplay(display);
  return ok;
}

}  // namespace vesko
