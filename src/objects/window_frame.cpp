// The top-level widget of a script window.
#include "objects/window_frame.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QPainter>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "objects/script_object.h"
#include "objects/script_windows.h"

namespace vesko {

ClientArea::ClientArea(QWidget* parent)
    : QWidget(parent), surface_([this](const QRect& rect) { DrawingChanged(rect); }) {
  setAutoFillBackground(false);
  setAttribute(Qt::WA_OpaquePaintEvent);
  surface_.SetWidgetSize(size());
}

void ClientArea::SetBackground(const QColor& colour) { surface_.SetBackground(colour); }

void ClientArea::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QRect area = event->rect();
  if (!surface_.HasImage()) {
    // Nothing drawn yet: the background alone, without making the image.
    painter.fillRect(area, surface_.Background());
    if (!surface_.Picture().isNull()) painter.drawImage(0, 0, surface_.Picture());
    return;
  }
  const QImage& image = surface_.Image();
  painter.drawImage(area.topLeft(), image, area);
  // A part beyond the image (while a resize is under way) shows the background.
  const QRegion outside = QRegion(area) - QRegion(image.rect());
  for (const QRect& rect : outside) painter.fillRect(rect, surface_.Background());
}

void ClientArea::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  surface_.SetWidgetSize(size());
}

void ClientArea::DrawingChanged(const QRect& rect) {
  pending_ |= rect;
  if (repaintPosted_) return;
  repaintPosted_ = true;
  // One repaint request per pass of the event loop, covering everything drawn meanwhile.
  QMetaObject::invokeMethod(
      this,
      [this] {
        repaintPosted_ = false;
        update(pending_);
        pending_ = QRect();
      },
      Qt::QueuedConnection);
}

WindowFrame::WindowFrame(ScriptWindow* window) : QWidget(nullptr), window_(window) {
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  client_ = new ClientArea(this);
  layout_->addWidget(client_);
  setAcceptDrops(true);
  setWindowTitle(QStringLiteral("Vesko"));
}

QMenuBar* WindowFrame::MenuBar() {
  if (!menuBar_) {
    const QSize inner = client_->size();
    menuBar_ = new QMenuBar(this);
    layout_->setMenuBar(menuBar_);
    // The client area keeps its size: the window grows by the menu bar.
    SetInnerSize(inner.width(), inner.height());
  }
  return menuBar_;
}

int WindowFrame::MenuHeight() const {
  return menuBar_ && !menuBar_->isHidden() ? menuBar_->sizeHint().height() : 0;
}

void WindowFrame::SetInnerSize(int width, int height) {
  width = qMax(width, 0);
  height = qMax(height, 0);
  // The layout places the client area only when shown; a hidden window has its inner size now.
  client_->resize(width, height);
  resize(width, height + MenuHeight());
}

void WindowFrame::closeEvent(QCloseEvent* event) {
  // The closing sequence decides, and hides the window itself when the close goes through.
  event->ignore();
  if (window_) WindowCloseRequested(*window_);
}

void WindowFrame::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (window_ && isVisible()) WindowResized(*window_);
}

void WindowFrame::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && window_) WindowActivated(*window_);
}

}  // namespace vesko
