// The task-tray icon of the run: one icon for the current window, with its tip, a notification
// balloon, and clicks that reach the window as its own clicks. Where the desktop has no tray
// (offscreen, a bare X server) the icon's state is still kept and read back, and console
// actions on タスクトレイ raise its clicks.
#pragma once
#include <QString>

#include "objects/property_access.h"

namespace vesko {

void AddTrayIcon();
void RemoveTrayIcon();
// ⟦「終わりました」をタスクトレイに警告で表示⟧: kind 1 information, 2 warning, 3 error.
void ShowTrayBalloon(const QString& text, int kind);
// The pseudo object タスクトレイ: アイコン and 説明.
bool TrayProperty(PropertyMode mode, const QString& item, const PropertyItem& value, QString& result);
// A click on the icon as the window would get it: 1 left, 2 right, 3 double click. False when
// there is no icon.
bool ClickTrayIcon(int click);
// The end of a run: the icon goes away.
void ReleaseTrayIcon();

}  // namespace vesko
