// Drawing on a target in its own units: each operation shows the main window when it is still
// hidden, draws into the surface's image through the target's drawing mode and line style, and
// has the changed part repainted.
#pragma once
#include <QPointF>
#include <QString>

#include "base/colours.h"
#include "graphics/drawing_target.h"
#include "graphics/raster.h"

namespace vesko {

PenSpec PenFor(const DrawingTarget& target, Colour colour);
// A point in the target's units as the pixel it falls on.
QPoint ToPixel(const DrawingTarget& target, QPointF units);

void DrawLineOn(const DrawingTarget& target, QPointF from, QPointF to, Colour colour);
void DrawDotOn(const DrawingTarget& target, QPointF at, Colour colour);
void DrawBoxOn(const DrawingTarget& target, QPointF a, QPointF b, Colour colour, bool filled);
void DrawEllipseOn(const DrawingTarget& target, QPointF a, QPointF b, Colour colour, bool filled);
void FloodFillOn(const DrawingTarget& target, QPoint seedUnits, Colour colour);
// The text at the pen in `colour` and the target's font. Each line after a carriage return
// starts at x = 0 below the one before; the pen ends at the start of the line below the last.
void PrintTextOn(const DrawingTarget& target, const QString& text, Colour colour);
// The width of a text in the target's font, in its units.
double TextWidthOn(const DrawingTarget& target, const QString& text);
// A picture with its top-left corner at `at`, scaled to `size` (both in units) when given.
void PaintPictureOn(const DrawingTarget& target, const QImage& picture, QPointF at, QSizeF size = QSizeF());

}  // namespace vesko
