// Pixel work on a drawing surface's image: the sixteen drawing modes (binary raster operations
// 1-16 of a pen over the destination) and the 256 ternary raster operations of a copy, lines,
// dots, boxes and ellipses with the platform's pixel rules, and flood fill. Lines one pixel wide
// and flood fill are our own loops; wider pens and curves are rasterised by QPainter without
// anti-aliasing and then combined with the destination through the drawing mode.
#pragma once
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <cstdint>

namespace vesko {

// Drawing mode `mode` (1 black … 7 xor … 13 copy … 16 white) of pen colour `pen` over `dest`;
// a mode outside 1-16 copies.
QRgb Rop2(int mode, QRgb pen, QRgb dest);
// The ternary raster operation whose index is `operation` (bits 16-23 of its code: the result
// for each of the eight combinations of pattern, source and destination bits).
QRgb Rop3(uint8_t operation, QRgb pattern, QRgb source, QRgb dest);

struct PenSpec {
  QRgb colour = 0xFF000000;
  int width = 1;
  int mode = 13;   // drawing mode 1-16
  int style = 0;   // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 invisible, 6 inside solid
};

// Each returns the rectangle of pixels it may have changed.
// A line: one pixel wide it leaves out its last pixel; wider, it has round ends.
QRect DrawLine(QImage& image, QPoint from, QPoint to, const PenSpec& pen);
// A dot of the pen's width centred on the point.
QRect DrawDot(QImage& image, QPoint at, const PenSpec& pen);
// A box or an ellipse inside the corners, right and bottom edges left out; filled in
// `fillColour` when `filled`.
QRect DrawBox(QImage& image, QPoint a, QPoint b, const PenSpec& pen, bool filled, QRgb fillColour);
QRect DrawEllipse(QImage& image, QPoint a, QPoint b, const PenSpec& pen, bool filled, QRgb fillColour);
// Every pixel connected to `seed` (up, down, left, right) that has the seed's colour, through
// the drawing mode; linear in the area filled.
QRect FloodFill(QImage& image, QPoint seed, QRgb colour, int mode);
// `source` (RGB32) over the destination rectangle `to` through ternary raster operation
// `operation`, stretched when the sizes differ; `pattern` is the destination's brush colour.
QRect CopyPixels(QImage& image, const QRect& to, const QImage& source, const QRect& from, uint8_t operation,
                 QRgb pattern);

}  // namespace vesko
