// What the desktop reports to the library: the screen, the mouse, the clipboard, the fonts and
// the foreground window. The library itself links no window system; a window-system front end
// installs its own answers, and until then every question is answered with "nothing known".
#pragma once
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>

namespace vesko {

class DesktopInfo {
 public:
  virtual ~DesktopInfo() = default;
  virtual QSize ScreenSize() const { return {0, 0}; }
  virtual QPoint CursorPosition() const { return {0, 0}; }  // screen pixels
  virtual QString ClipboardText() const { return {}; }
  // False when there is no clipboard to write to.
  virtual bool SetClipboardText(const QString& /*text*/) const { return false; }
  virtual QStringList FontFamilies() const { return {}; }  // in the window system's order
  virtual QString ActiveWindowTitle() const { return {}; }
};

const DesktopInfo& Desktop();
// Replaces the answers; a null pointer restores the defaults.
void SetDesktop(std::unique_ptr<DesktopInfo> desktop);

}  // namespace vesko
