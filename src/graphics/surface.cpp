// The persistent drawing of a window or picture box.
#include "graphics/surface.h"

#include <QPainter>
#include <algorithm>
#include <vector>

namespace vesko {

namespace {
// Shared by every surface: while it is true, ChangedUnlessLocked collects rectangles instead of
// calling the listener.
bool g_drawingLock = false;
// A surface is added only when its held_ rectangle goes from null to non-null, so a run of locked
// drawing lists it once.
std::vector<Surface*> g_holding;  // surfaces with repaints held back by the lock
}  // namespace

Surface::Surface(ChangeListener listener) : listener_(std::move(listener)) {}

// Taking the surface out of the waiting list means unlocking never repaints a destroyed surface.
Surface::~Surface() { g_holding.erase(std::remove(g_holding.begin(), g_holding.end(), this), g_holding.end()); }

void Surface::SetDrawingLock(bool on) {
  g_drawingLock = on;
  if (on) return;
  // The list is moved out and emptied before any listener runs, so a surface held again during
  // these repaints starts a fresh list.
  const std::vector<Surface*> holding = std::move(g_holding);
  g_holding.clear();
  for (Surface* surface : holding) {
    const QRect held = surface->held_;
    // held_ is reset before Changed, so the next locked drawing lists this surface again.
    surface->held_ = QRect();
    surface->Changed(held);
  }
}

bool Surface::DrawingLock() { return g_drawingLock; }

void Surface::ChangedUnlessLocked(const QRect& rect) {
  if (!g_drawingLock) {
    Changed(rect);
    return;
  }
  if (held_.isNull()) g_holding.push_back(this);
  held_ |= rect;
}

QImage& Surface::Image() {
  if (image_.isNull()) {
    // The size is at least 1 × 1, so an unset or zero widget size still gives a non-null image and
    // later calls do not rebuild it.
    image_ = QImage(widgetSize_.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    Paint(image_.rect());
  }
  return image_;
}

void Surface::SetWidgetSize(const QSize& size) {
  widgetSize_ = size;
  // A smaller widget keeps the larger image; only growth in width or height rebuilds it.
  if (image_.isNull() || (size.width() <= image_.width() && size.height() <= image_.height())) return;
  // Grown: the old drawing stays at the top-left, the new parts show the background.
  const QImage old = image_;
  // Each side is the larger of old and new, e.g. 400 × 300 grown to 350 × 500 gives 400 × 500.
  image_ = QImage(old.size().expandedTo(size), QImage::Format_RGB32);
  Paint(image_.rect());
  // No repaint is requested here; the widget repaints the newly grown area itself.
  QPainter(&image_).drawImage(0, 0, old);
}

void Surface::SetBackground(const QColor& colour) {
  background_ = colour;
  Clear();
}

void Surface::SetPicture(const QImage& picture) {
  // Stored premultiplied so that Paint can draw it over the background with its transparency.
  picture_ = picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  Clear();
}

// Only the widget-sized part becomes the picture, not any larger area kept from an earlier size.
void Surface::KeepDrawingAsPicture() { picture_ = Image().copy(0, 0, widgetSize_.width(), widgetSize_.height()); }

void Surface::Clear() {
  if (image_.isNull()) {
    // With no image yet there is nothing to paint: the whole widget is repainted, and Image()
    // paints the background when it is first used.
    listener_(QRect(QPoint(0, 0), widgetSize_));
    return;
  }
  Paint(image_.rect());
  Changed(image_.rect());
}

void Surface::Paint(const QRect& rect) {
  QPainter painter(&image_);
  painter.fillRect(rect, background_);
  // The picture is drawn unscaled at the top-left; the background colour shows beyond its edges.
  if (!picture_.isNull()) painter.drawImage(0, 0, picture_);
}

bool Surface::Pixel(int x, int y, QRgb& colour) {
  const QImage& image = Image();
  if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return false;
  // In RGB32 each row is an array of QRgb values, so x indexes the pixel directly.
  colour = reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
  return true;
}

void Surface::Changed(const QRect& rect) {
  // Clipping to the image drops parts outside it; an empty result, as for a drawing entirely off
  // the image, calls no listener.
  const QRect clipped = rect & QRect(QPoint(0, 0), Image().size());
  if (!clipped.isEmpty()) listener_(clipped);
}

}  // namespace vesko
