// Drawing on a target in its own units.
#include "graphics/surface_ops.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "objects/window_frame.h"

namespace vesko {
namespace {

// The image to draw into, with the main window shown first when it is still hidden.
QImage& ImageOf(const DrawingTarget& target) {
  // Showing comes before Image(), so the image is obtained only after the window is shown.
  target.ShowIfHidden();
  return target.Canvas().Image();
}

int Whole(double value) {
  // Coordinates far outside any image are kept in range; what is drawn there is never seen.
  return static_cast<int>(std::clamp(std::nearbyint(value), -1.0e9, 1.0e9));
}

}  // namespace

PenSpec PenFor(const DrawingTarget& target, Colour colour) {
  PenSpec pen;
  pen.colour = PixelColour(colour);
  // A line width of zero or less is drawn as 1 pixel.
  pen.width = std::max(1, target.Canvas().LineWidth);
  pen.mode = target.DrawMode();
  pen.style = target.DrawStyle();
  return pen;
}

QPoint ToPixel(const DrawingTarget& target, QPointF units) {
  // Each axis is scaled to pixels on its own and then rounded.
  return QPoint(Whole(target.ToPixels(units.x())), Whole(target.ToPixels(units.y())));
}

void DrawLineOn(const DrawingTarget& target, QPointF from, QPointF to, Colour colour) {
  QImage& image = ImageOf(target);
  // The rectangle that DrawLine returns is the only part repainted.
  target.Canvas().Changed(DrawLine(image, ToPixel(target, from), ToPixel(target, to), PenFor(target, colour)));
}

void DrawDotOn(const DrawingTarget& target, QPointF at, Colour colour) {
  QImage& image = ImageOf(target);
  target.Canvas().Changed(DrawDot(image, ToPixel(target, at), PenFor(target, colour)));
}

void DrawBoxOn(const DrawingTarget& target, QPointF a, QPointF b, Colour colour, bool filled) {
  QImage& image = ImageOf(target);
  const PenSpec pen = PenFor(target, colour);
  // A filled box uses the pen colour for its inside, not the canvas's FillColour as ellipses do.
  target.Canvas().Changed(DrawBox(image, ToPixel(target, a), ToPixel(target, b), pen, filled, pen.colour));
}

void DrawEllipseOn(const DrawingTarget& target, QPointF a, QPointF b, Colour colour, bool filled) {
  QImage& image = ImageOf(target);
  const Surface& canvas = target.Canvas();
  const QRgb fill = PixelColour(canvas.FillColour);
  // Either the command's own fill flag or the canvas's FillSolid setting fills the ellipse, always
  // in FillColour.
  const bool solid = filled || canvas.FillSolid;
  // Ellipses and flood fills are drawing-lock commands: their repaint waits while the lock is on.
  target.Canvas().ChangedUnlessLocked(DrawEllipse(image, ToPixel(target, a), ToPixel(target, b), PenFor(target, colour), solid, fill));
}

void FloodFillOn(const DrawingTarget& target, QPoint seedUnits, Colour colour) {
  QImage& image = ImageOf(target);
  const QPoint seed = ToPixel(target, QPointF(seedUnits));
  target.Canvas().ChangedUnlessLocked(FloodFill(image, seed, PixelColour(colour), target.DrawMode()));
}

void PrintTextOn(const DrawingTarget& target, const QString& text, Colour colour) {
  QImage& image = ImageOf(target);
  const QFont font = target.Area()->font();
  const QFontMetricsF metrics(font);
  // Only carriage returns split lines; any other character, a line feed included, is drawn as part
  // of the text.
  const QStringList lines = text.split(u'\r');
  QPointF pen = target.Pen();
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(QColor::fromRgb(PixelColour(colour)));
  QRectF touched;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    // Only the first line starts at the pen's x; the pen's y moves down one line each pass.
    const QPointF corner(target.ToPixels(i == 0 ? pen.x() : 0), target.ToPixels(pen.y()));
    // drawText places the baseline, so the ascent is added to the line's top-left corner.
    painter.drawText(corner + QPointF(0, metrics.ascent()), lines[i]);
    // The touched rectangle is two pixels wider than the advance, covering glyphs that overhang
    // it.
    touched |= QRectF(corner, QSizeF(metrics.horizontalAdvance(lines[i]) + 2, metrics.height()));
    // The line height is converted back to units, so the pen stays in the target's own
    // coordinates.
    pen = QPointF(0, pen.y() + target.ToUnits(metrics.height()));
  }
  painter.end();
  // Two extra pixels on every side cover antialiased edges outside the measured box.
  target.Canvas().Changed(touched.toAlignedRect().adjusted(-2, -2, 2, 2));
  // The pen is set through a copy because the parameter is const.
  DrawingTarget(target).SetPen(static_cast<float>(pen.x()), static_cast<float>(pen.y()));
}

double TextWidthOn(const DrawingTarget& target, const QString& text) {
  // The advance is measured in pixels and returned in the target's units.
  return target.ToUnits(QFontMetricsF(target.Area()->font()).horizontalAdvance(text));
}

void PaintPictureOn(const DrawingTarget& target, const QImage& picture, QPointF at, QSizeF size) {
  if (picture.isNull()) return;
  QImage& image = ImageOf(target);
  const QPointF corner(target.ToPixels(at.x()), target.ToPixels(at.y()));
  // Without a valid size the picture keeps its own pixel size, whatever the target's units.
  const QSizeF pixels = size.isValid() ? QSizeF(target.ToPixels(size.width()), target.ToPixels(size.height()))
                                       : QSizeF(picture.size());
  const QRectF area(corner, pixels);
  // Below half a pixel in either direction nothing is drawn and nothing is repainted; negative
  // sizes pass this test.
  if (std::abs(pixels.width()) < 0.5 || std::abs(pixels.height()) < 0.5) return;
  QPainter painter(&image);
  painter.drawImage(area, picture);
  painter.end();
  // A negative width or height is normalized first, so the repaint rectangle is a proper one.
  target.Canvas().Changed(area.normalized().toAlignedRect());
}

}  // namespace vesko
