// The desktop as Qt's GUI module sees it. Qt only knows this program's own windows, so the
// foreground window's title is read only when that window is one of ours.
#include "objects/qt_desktop.h"

#include <QClipboard>
#include <QCursor>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include "objects/qt_application.h"
#include "platform/desktop_info.h"

namespace vesko {
namespace {

class QtDesktop final : public DesktopInfo {
 public:
  QSize ScreenSize() const override {
    EnsureWidgetStack();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize(0, 0);
  }
  QPoint CursorPosition() const override {
    EnsureWidgetStack();
    return QCursor::pos();
  }
  QString ClipboardText() const override {
    EnsureWidgetStack();
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->text() : QString();
  }
  bool SetClipboardText(const QString& text) const override {
    EnsureWidgetStack();
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard) clipboard->setText(text);
    return clipboard != nullptr;
  }
  QStringList FontFamilies() const override {
    EnsureWidgetStack();
    return QFontDatabase::families();
  }
  QString ActiveWindowTitle() const override {
    EnsureWidgetStack();
    const QWindow* window = QGuiApplication::focusWindow();
    return window ? window->title() : QString();
  }
};

}  // namespace

std::unique_ptr<DesktopInfo> MakeQtDesktop() { return std::make_unique<QtDesktop>(); }

void InstallQtDesktop() { SetDesktop(MakeQtDesktop()); }

}  // namespace vesko
