// The task-tray icon, on QSystemTrayIcon where a tray exists.
#include "objects/task_tray.h"

#include <QApplication>
#include <QIcon>
#include <QPointer>
#include <QSystemTrayIcon>
#include <memory>

#include "base/text_routines.h"
#include "engine/engine_state.h"
#include "objects/image_lists.h"
#include "objects/object_state.h"
#include "objects/window_events.h"
#include "objects/window_frame.h"

namespace vesko {
namespace {

// One record serves the whole run. Added says whether the script asked for an icon, separately
// from System, so the tip and icon are kept and read back even where no tray exists. Window turns
// null when its window object is destroyed, and clicks are then refused.
struct TrayState {
  bool Added = false;
  QPointer<ScriptWindow> Window;
  QString Tip;
  QString IconDescription;
  QIcon Icon;
  // Created at most once, by AddTrayIcon; RemoveTrayIcon only hides it, so a later add reuses it
  // and its connection.
  std::unique_ptr<QSystemTrayIcon> System;  // only where the desktop has a tray
};

TrayState& Tray() {
  static TrayState tray;
  return tray;
}

// The record goes to the system icon after every change.
void Update() {
  TrayState& tray = Tray();
  // Without a system icon the record alone changes, and TrayProperty still answers from it.
  if (!tray.System) return;
  tray.System->setToolTip(tray.Tip);
  // A null icon is not passed on, so the system icon keeps its previous picture.
  if (!tray.Icon.isNull()) tray.System->setIcon(tray.Icon);
}

void BringToFront(ScriptWindow& window) {
  // The frame is shown before it is raised and activated, so a hidden frame comes back first.
  window.Frame()->show();
  window.Frame()->raise();
  window.Frame()->activateWindow();
}

}  // namespace

void AddTrayIcon() {
  TrayState& tray = Tray();
  ScriptWindow* window = Objects().currentWindow;
  // With no current window nothing changes, and Added keeps its old value.
  if (!window) return;
  tray.Added = true;
  tray.Window = window;
  // The tip is the window title cut to 127 characters, the same cap that 説明 gets in TrayProperty.
  tray.Tip = window->Frame()->windowTitle().left(127);
  tray.Icon = window->Frame()->windowIcon();
  // The icon falls back in turn: the window's icon, then the application's, then a picture loaded
  // from a fixed description at size 16.
  if (tray.Icon.isNull()) tray.Icon = QApplication::windowIcon();
  if (tray.Icon.isNull()) tray.Icon = QIcon(LoadPictureDescription(QStringLiteral("shell32.dll,2,小"), 16));
  // The later part of the condition keeps a second add from making another icon and connecting its
  // clicks twice.
  if (QSystemTrayIcon::isSystemTrayAvailable() && !tray.System) {
    tray.System = std::make_unique<QSystemTrayIcon>();
    QObject::connect(tray.System.get(), &QSystemTrayIcon::activated, [](QSystemTrayIcon::ActivationReason reason) {
      // Only these three activation reasons become clicks (1, 2, 3); any other reason is ignored.
      if (reason == QSystemTrayIcon::Trigger) ClickTrayIcon(1);
      else if (reason == QSystemTrayIcon::Context) ClickTrayIcon(2);
      else if (reason == QSystemTrayIcon::DoubleClick) ClickTrayIcon(3);
    });
  }
  // The tip and icon are set before show, so the icon appears with them.
  Update();
  if (tray.System) tray.System->show();
}

void RemoveTrayIcon() {
  TrayState& tray = Tray();
  // Tip, icon and window stay in the record; with Added false, clicks and balloons are refused
  // until the next add.
  tray.Added = false;
  if (tray.System) tray.System->hide();
}

void ShowTrayBalloon(const QString& text, int kind) {
  TrayState& tray = Tray();
  if (!tray.Added || !tray.System) return;
  // 3 gives the critical icon, 2 the warning icon, and any other kind, 0 included, gives
  // information.
  const QSystemTrayIcon::MessageIcon icon = kind == 3   ? QSystemTrayIcon::Critical
                                            : kind == 2 ? QSystemTrayIcon::Warning
                                                        : QSystemTrayIcon::Information;
  // The title is the tip cut to 64 characters and the text is cut to 255; the display time is
  // 15000 ms.
  tray.System->showMessage(tray.Tip.left(64), text.left(255), icon, 15000);
}

bool TrayProperty(PropertyMode mode, const QString& item, const PropertyItem& value, QString& result) {
  TrayState& tray = Tray();
  if (mode == PropertyMode::Get) {
    // Get answers the stored description, not the icon, so アイコン reads back what the script set.
    if (item == u"アイコン") result = tray.IconDescription;
    else if (item == u"説明") result = tray.Tip;
    else return false;
    return true;
  }
  // For an unknown item, set still runs Update and then returns false.
  bool known = true;
  if (item == u"アイコン") {
    const QPixmap picture = LoadPictureDescription(value.Value, 16);
    // A description that fails to load leaves the old icon, but the description below is still
    // stored.
    if (!picture.isNull()) tray.Icon = QIcon(picture);
    // Only the first comma field is kept, trimmed: "x.ico, 3" is stored as "x.ico".
    tray.IconDescription = TrimBlanks(value.Value.section(u',', 0, 0));
  } else if (item == u"説明") {
    tray.Tip = value.Value.left(127);
  } else {
    known = false;
  }
  Update();
  return known;
}

bool ClickTrayIcon(int click) {
  TrayState& tray = Tray();
  // False means the click went nowhere: there is no icon, the window is gone, or the run is not
  // Running.
  if (!tray.Added || !tray.Window || State().Status != RunStatus::Running) return false;
  ScriptWindow& window = *tray.Window;
  // Each window event runs script, which may close the window, so the guard is checked before the
  // window is touched again.
  const QPointer<ScriptWindow> guard(&window);
  // The click arrives as a mouse move over the window first.
  Objects().mouseX = click == 2 ? 517 : click == 3 ? 515 : 514;
  // The coordinates are set before the move event, so its handler reads them.
  Objects().mouseY = 0;
  RunWindowEvent(window, QStringLiteral("でマウスが動く"));
  // The click still counts as delivered when the window vanished during the move event.
  if (!guard) return true;
  BringToFront(window);
  if (click == 2) {
    // The button is recorded before the right-click event; the button-up event follows only if the
    // window survived.
    Objects().pressedButton = QStringLiteral("2");
    RunWindowEvent(window, QStringLiteral("を右クリック"));
    if (guard) RunWindowEvent(window, QStringLiteral("でマウスのボタンを上げる"));
  } else if (click == 3) {
    RunWindowEvent(window, QStringLiteral("をダブルクリック"));
  } else {
    RunWindowEvent(window, QStringLiteral("をクリック"));
  }
  return true;
}

void ReleaseTrayIcon() {
  TrayState& tray = Tray();
  // The system icon is destroyed first, then the record returns to its defaults, so the next run
  // starts with no icon, no window and Added false.
  tray.System.reset();
  tray = TrayState{};
}

}  // namespace vesko
