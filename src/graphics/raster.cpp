// Pixel work on drawing surfaces.
#include "graphics/raster.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

namespace vesko {
namespace {

constexpr QRgb kOpaque = 0xFF000000;
constexpr int kCopyPen = 13, kNoOperation = 11;

// Direct access to an RGB32 image's rows, taken once per operation.
struct Pixels {
  explicit Pixels(QImage& image)
      : bits(reinterpret_cast<QRgb*>(image.bits())), stride(image.bytesPerLine() / 4), width(image.width()),
        height(image.height()) {}
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  QRgb& At(int x, int y) const { return bits[y * stride + x]; }
  QRgb* bits;
  qsizetype stride;
  int width, height;
};

// On and off lengths of the line styles of one-pixel pens.
struct DashPattern {
  int lengths[6];
  int count;
};
const DashPattern kPatterns[] = {
    {{18, 6}, 2},               // dash
    {{3, 3}, 2},                // dot
    {{9, 6, 3, 6}, 4},          // dash-dot
    {{9, 3, 3, 3, 3, 3}, 6},    // dash-dot-dot
};

// Walks a dash pattern one pixel at a time.
class Dasher {
 public:
  explicit Dasher(int style) : pattern_(style >= 1 && style <= 4 ? &kPatterns[style - 1] : nullptr) {}
  bool NextOn() {
    if (!pattern_) return true;
    const bool on = segment_ % 2 == 0;
    if (++run_ >= pattern_->lengths[segment_]) {
      run_ = 0;
      segment_ = (segment_ + 1) % pattern_->count;
    }
    return on;
  }

 private:
  const DashPattern* pattern_;
  int segment_ = 0, run_ = 0;
};

// Cuts the line to the rectangle (Liang-Barsky); false when nothing of it is inside.
bool ClipLine(double& x0, double& y0, double& x1, double& y1, const QRectF& box) {
  double t0 = 0, t1 = 1;
  const double dx = x1 - x0, dy = y1 - y0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - box.left(), box.right() - x0, y0 - box.top(), box.bottom() - y0};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  const double ax = x0 + t0 * dx, ay = y0 + t0 * dy, bx = x0 + t1 * dx, by = y0 + t1 * dy;
  x0 = ax, y0 = ay, x1 = bx, y1 = by;
  return true;
}

// A one-pixel line by Bresenham's walk, without its last pixel (unless `last`).
QRect ThinLine(QImage& image, QPoint from, QPoint to, const PenSpec& pen) {
  const Pixels pixels(image);
  // A line reaching far outside is cut to the image first, so that its walk stays short.
  double x0 = from.x(), y0 = from.y(), x1 = to.x(), y1 = to.y();
  bool last = false;
  if (!image.rect().contains(from) || !image.rect().contains(to)) {
    const QRectF box(-1, -1, image.width() + 1, image.height() + 1);
    if (!ClipLine(x0, y0, x1, y1, box)) return QRect();
    last = std::lround(x1) != to.x() || std::lround(y1) != to.y();
  }
  int x = static_cast<int>(std::lround(x0)), y = static_cast<int>(std::lround(y0));
  const int ex = static_cast<int>(std::lround(x1)), ey = static_cast<int>(std::lround(y1));
  const int dx = std::abs(ex - x), dy = -std::abs(ey - y);
  const int sx = x < ex ? 1 : -1, sy = y < ey ? 1 : -1;
  int err = dx + dy;
  const int steps = std::max(dx, -dy) + (last ? 1 : 0);
  Dasher dasher(pen.style);
  QRect touched;
  const int left = x, top = y;
  for (int i = 0; i < steps; ++i) {
    if (dasher.NextOn() && pixels.Inside(x, y)) {
      QRgb& p = pixels.At(x, y);
      p = Rop2(pen.mode, pen.colour, p);
    }
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
  touched = QRect(QPoint(std::min(left, ex), std::min(top, ey)), QPoint(std::max(left, ex), std::max(top, ey)));
  return touched;
}

// Paints what `draw` draws through the drawing mode: straight into the image for the copy mode,
// otherwise into a coverage mask that is then combined pixel by pixel.
template <typename Draw>
QRect PaintThrough(QImage& image, QRect bounds, QRgb colour, int mode, Draw draw) {
  bounds &= image.rect();
  if (bounds.isEmpty() || mode == kNoOperation) return QRect();
  if (mode == kCopyPen || mode < 1 || mode > 16) {
    QPainter painter(&image);
    painter.setClipRect(bounds);
    draw(painter, QColor::fromRgb(colour));
    return bounds;
  }
  QImage mask(bounds.size(), QImage::Format_Alpha8);
  mask.fill(0);
  {
    QPainter painter(&mask);
    painter.translate(-bounds.x(), -bounds.y());
    draw(painter, QColor(Qt::black));
  }
  const Pixels pixels(image);
  for (int y = 0; y < mask.height(); ++y) {
    const uchar* coverage = mask.constScanLine(y);
    for (int x = 0; x < mask.width(); ++x)
      if (coverage[x]) {
        QRgb& p = pixels.At(bounds.x() + x, bounds.y() + y);
        p = Rop2(mode, colour, p);
      }
  }
  return bounds;
}

QPen OutlinePen(const QColor& colour, const PenSpec& pen) {
  QPen qpen(colour, pen.width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
  if (pen.width == 1 && pen.style >= 1 && pen.style <= 4) {
    const DashPattern& pattern = kPatterns[pen.style - 1];
    QList<qreal> dashes;
    for (int i = 0; i < pattern.count; ++i) dashes << pattern.lengths[i];
    qpen.setDashPattern(dashes);
  }
  return qpen;
}

QRect Normalised(QPoint a, QPoint b) {
  return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
               QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

// Whole-number corners far outside the image are brought near it; the shape's visible part stays.
QPoint Near(QPoint p, const QImage& image) {
  const int margin = 1 << 20;
  return QPoint(std::clamp(p.x(), -margin, image.width() + margin), std::clamp(p.y(), -margin, image.height() + margin));
}

}  // namespace

QRgb Rop2(int mode, QRgb pen, QRgb dest) {
  QRgb r;
  switch (mode) {
    case 1: r = 0; break;                  // black
    case 2: r = ~(dest | pen); break;      // not merge pen
    case 3: r = dest & ~pen; break;        // mask not pen
    case 4: r = ~pen; break;               // not copy pen
    case 5: r = pen & ~dest; break;        // mask pen not
    case 6: r = ~dest; break;              // not
    case 7: r = dest ^ pen; break;         // xor pen
    case 8: r = ~(dest & pen); break;      // not mask pen
    case 9: r = dest & pen; break;         // mask pen
    case 10: r = ~(dest ^ pen); break;     // not xor pen
    case 11: r = dest; break;              // no operation
    case 12: r = dest | ~pen; break;       // merge not pen
    case 14: r = pen | ~dest; break;       // merge pen not
    case 15: r = dest | pen; break;        // merge pen
    case 16: r = 0xFFFFFF; break;          // white
    default: r = pen; break;               // copy pen
  }
  return r | kOpaque;
}

QRgb Rop3(uint8_t operation, QRgb pattern, QRgb source, QRgb dest) {
  // The sum of the minterms whose bit is set: bit (P·4 + S·2 + D) of the operation.
  QRgb r = 0;
  for (int i = 0; i < 8; ++i) {
    if (!(operation & (1 << i))) continue;
    r |= ((i & 4) ? pattern : ~pattern) & ((i & 2) ? source : ~source) & ((i & 1) ? dest : ~dest);
  }
  return r | kOpaque;
}

QRect DrawLine(QImage& image, QPoint from, QPoint to, const PenSpec& pen) {
  if (pen.style == 5) return QRect();
  if (pen.width <= 1) return ThinLine(image, from, to, pen);
  from = Near(from, image);
  to = Near(to, image);
  const int reach = pen.width / 2 + 2;
  const QRect bounds = Normalised(from, to).adjusted(-reach, -reach, reach, reach);
  return PaintThrough(image, bounds, pen.colour, pen.mode, [&](QPainter& painter, const QColor& colour) {
    painter.setPen(QPen(colour, pen.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(QPointF(from) + QPointF(0.5, 0.5), QPointF(to) + QPointF(0.5, 0.5));
  });
}

QRect DrawDot(QImage& image, QPoint at, const PenSpec& pen) {
  if (pen.width <= 1) {
    const Pixels pixels(image);
    if (!pixels.Inside(at.x(), at.y())) return QRect();
    QRgb& p = pixels.At(at.x(), at.y());
    p = Rop2(pen.mode, pen.colour, p);
    return QRect(at, QSize(1, 1));
  }
  const int reach = pen.width / 2 + 2;
  const QRect bounds = QRect(at, QSize(1, 1)).adjusted(-reach, -reach, reach, reach);
  return PaintThrough(image, bounds, pen.colour, pen.mode, [&](QPainter& painter, const QColor& colour) {
    painter.setPen(QPen(colour, pen.width, Qt::SolidLine, Qt::RoundCap));
    painter.drawPoint(QPointF(at) + QPointF(0.5, 0.5));
  });
}

QRect DrawBox(QImage& image, QPoint a, QPoint b, const PenSpec& pen, bool filled, QRgb fillColour) {
  const QRect box = Normalised(Near(a, image), Near(b, image));
  // The right and bottom edges are left out: the box covers width × height pixels.
  const QRect inside(box.topLeft(), QSize(box.width() - 1, box.height() - 1));
  if (inside.width() < 1 || inside.height() < 1) return QRect();
  const int reach = pen.width / 2 + 1;
  const QRect bounds = inside.adjusted(-reach, -reach, reach, reach);
  QRect touched;
  if (filled)
    touched |= PaintThrough(image, inside, fillColour, pen.mode, [&](QPainter& painter, const QColor& colour) {
      painter.fillRect(inside, colour);
    });
  if (pen.style != 5)
    touched |= PaintThrough(image, bounds, pen.colour, pen.mode, [&](QPainter& painter, const QColor& colour) {
      painter.setPen(OutlinePen(colour, pen));
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(QRect(inside.topLeft(), QSize(inside.width() - 1, inside.height() - 1)));
    });
  return touched;
}

QRect DrawEllipse(QImage& image, QPoint a, QPoint b, const PenSpec& pen, bool filled, QRgb fillColour) {
  const QRect box = Normalised(Near(a, image), Near(b, image));
  const QRect inside(box.topLeft(), QSize(box.width() - 1, box.height() - 1));
  if (inside.width() < 1 || inside.height() < 1) return QRect();
  const int reach = pen.width / 2 + 1;
  const QRect bounds = inside.adjusted(-reach, -reach, reach, reach);
  const QRect path(inside.topLeft(), QSize(inside.width() - 1, inside.height() - 1));
  QRect touched;
  if (filled)
    touched |= PaintThrough(image, bounds, fillColour, pen.mode, [&](QPainter& painter, const QColor& colour) {
      painter.setPen(QPen(colour, 1));
      painter.setBrush(colour);
      painter.drawEllipse(path);
    });
  if (pen.style != 5)
    touched |= PaintThrough(image, bounds, pen.colour, pen.mode, [&](QPainter& painter, const QColor& colour) {
      painter.setPen(OutlinePen(colour, pen));
      painter.setBrush(Qt::NoBrush);
      painter.drawEllipse(path);
    });
  return touched;
}

QRect FloodFill(QImage& image, QPoint seed, QRgb colour, int mode) {
  const Pixels pixels(image);
  if (!pixels.Inside(seed.x(), seed.y())) return QRect();
  const QRgb target = pixels.At(seed.x(), seed.y());
  // When the fill would leave the colour as it is there is nothing to do; otherwise every filled
  // pixel stops matching, which is what keeps the walk from coming back.
  if (Rop2(mode, colour, target) == (target | kOpaque)) return QRect();
  int left = seed.x(), right = seed.x(), top = seed.y(), bottom = seed.y();
  std::vector<QPoint> stack{seed};
  while (!stack.empty()) {
    const QPoint p = stack.back();
    stack.pop_back();
    const int y = p.y();
    QRgb* row = &pixels.At(0, y);
    if (row[p.x()] != target) continue;
    int x1 = p.x(), x2 = p.x();
    while (x1 > 0 && row[x1 - 1] == target) --x1;
    while (x2 + 1 < pixels.width && row[x2 + 1] == target) ++x2;
    for (int x = x1; x <= x2; ++x) row[x] = Rop2(mode, colour, row[x]);
    left = std::min(left, x1), right = std::max(right, x2);
    top = std::min(top, y), bottom = std::max(bottom, y);
    // One seed per run of matching pixels in the rows above and below.
    for (const int ny : {y - 1, y + 1}) {
      if (ny < 0 || ny >= pixels.height) continue;
      const QRgb* next = &pixels.At(0, ny);
      for (int x = x1; x <= x2; ++x) {
        if (next[x] != target) continue;
        stack.emplace_back(x, ny);
        while (x <= x2 && next[x] == target) ++x;
      }
    }
  }
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

QRect CopyPixels(QImage& image, const QRect& to, const QImage& source, const QRect& from, uint8_t operation,
                 QRgb pattern) {
  if (to.width() <= 0 || to.height() <= 0 || from.width() <= 0 || from.height() <= 0) return QRect();
  const QRect visible = to & image.rect();
  if (visible.isEmpty()) return QRect();
  const Pixels pixels(image);
  const QImage src = source.format() == QImage::Format_RGB32 ? source : source.convertToFormat(QImage::Format_RGB32);
  const bool stretched = to.size() != from.size();
  // Pixels of the source outside its image read as black, as from an empty bitmap.
  auto sourceAt = [&](int x, int y) -> QRgb {
    if (x < 0 || y < 0 || x >= src.width() || y >= src.height()) return kOpaque;
    return reinterpret_cast<const QRgb*>(src.constScanLine(y))[x];
  };
  for (int y = visible.top(); y <= visible.bottom(); ++y) {
    const int sy = from.y() + (stretched ? static_cast<int>((int64_t(y - to.y()) * from.height()) / to.height())
                                          : y - to.y());
    for (int x = visible.left(); x <= visible.right(); ++x) {
      const int sx = from.x() + (stretched ? static_cast<int>((int64_t(x - to.x()) * from.width()) / to.width())
                                            : x - to.x());
      QRgb& d = pixels.At(x, y);
      d = operation == 0xCC ? (sourceAt(sx, sy) | kOpaque) : Rop3(operation, pattern, sourceAt(sx, sy), d);
    }
  }
  return visible;
}

}  // namespace vesko
