// Script windows: making them, their kinds and frames, showing (plain, modal, on top),
// transparency, and the closing sequence. The run ends when a window closes and no visible
// script window remains.
#pragma once
#include <QString>

#include "objects/script_object.h"

namespace vesko {

// A new window of kind 0-5 with its frame, client area and defaults (not registered).
ScriptWindow* NewScriptWindow(int kind);
// ウィンドウ2を作る: the window of that name, made when it does not exist yet.
ScriptWindow* MakeWindow(const QString& name, const QString& alias, bool show);

void SetWindowKind(ScriptWindow& window, int kind);
// Shows the window; a modal show returns once it is closed (console actions drive it meanwhile).
void ShowScriptWindow(ScriptWindow& window, bool topmost, bool modal);
void ApplyInitialState(ScriptWindow& window);
void SetTopmost(ScriptWindow& window, bool on);
void SetTransparency(ScriptWindow& window, double percent);
// After a change of frame flags: the window keeps its place, size and visibility.
void RefreshFrame(ScriptWindow& window);
void SetWindowBackground(ScriptWindow& window, Colour colour);

// The closing sequence; `byUser` lets the keep-open switch refuse it once. True when closed.
bool CloseScriptWindow(ScriptWindow& window, bool byUser);

// From the frame: the close button, a resize, an activation.
void WindowCloseRequested(ScriptWindow& window);
void WindowResized(ScriptWindow& window);
void WindowActivated(ScriptWindow& window);

// The window's state: 0 normal, 1 minimised, 2 maximised, as last set (kept where the window
// manager cannot honour it).
int WindowState(const ScriptWindow& window);
void SetWindowState(ScriptWindow& window, int state);

}  // namespace vesko
