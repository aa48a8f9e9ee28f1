// Picture filters.
#include "graphics/filters.h"

#include <QPainter>
#include <algorithm>
#include <vector>

namespace vesko {
namespace {

// Keeps a channel in 0–255, for example sepia's v − 20 when v is below 20.
int Clamp(int value) { return std::clamp(value, 0, 255); }

QRgb* Row(QImage& image, int y) { return reinterpret_cast<QRgb*>(image.scanLine(y)); }

// Applies `change` to every pixel of the area.
template <typename Change>
void EachPixel(QImage& image, const QRect& area, Change change) {
  // The area is cut to the image, so an area partly or wholly outside it is harmless.
  const QRect inside = area & image.rect();
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    QRgb* row = Row(image, y);
    // OR-ing 0xFF000000 makes every written pixel fully opaque.
    for (int x = inside.left(); x <= inside.right(); ++x) row[x] = change(row[x]) | 0xFF000000;
  }
}

// Weighted luminance in thousandths; white gives (255·1000)/1000 = 255, and pure red gives 76.
int Grey(QRgb p) { return (qRed(p) * 299 + qGreen(p) * 587 + qBlue(p) * 114) / 1000; }

// A 3 × 3 weighted sum over the area, read from a copy so that results do not feed each other;
// pixels beyond the image repeat its edge.
void Convolve(QImage& image, const QRect& area, const int (&weights)[9], int divisor, int offset, bool grey) {
  const QRect inside = area & image.rect();
  if (inside.isEmpty()) return;
  // Every read comes from `source`, so pixels already written never feed their neighbours.
  const QImage source = image.copy();
  const int w = image.width(), h = image.height();
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    const QRgb* rows[3];
    for (int k = 0; k < 3; ++k)
      rows[k] = reinterpret_cast<const QRgb*>(source.constScanLine(std::clamp(y + k - 1, 0, h - 1)));
    QRgb* out = Row(image, y);
    for (int x = inside.left(); x <= inside.right(); ++x) {
      int r = 0, g = 0, b = 0;
      for (int k = 0; k < 9; ++k) {
        // Zero weights are skipped; the emboss uses only 2 of the 9 entries.
        if (weights[k] == 0) continue;
        const QRgb p = rows[k / 3][std::clamp(x + k % 3 - 1, 0, w - 1)];
        if (grey) {
          const int v = Grey(p) * weights[k];
          r += v, g += v, b += v;
        } else {
          r += qRed(p) * weights[k], g += qGreen(p) * weights[k], b += qBlue(p) * weights[k];
        }
      }
      // Integer division truncates toward zero before the offset is added, and the result is then
      // clamped to 0–255.
      out[x] = qRgb(Clamp(r / divisor + offset), Clamp(g / divisor + offset), Clamp(b / divisor + offset));
    }
  }
}

}  // namespace

void FilterGrey(QImage& image, const QRect& area) {
  EachPixel(image, area, [](QRgb p) {
    const int v = Grey(p);
    return qRgb(v, v, v);
  });
}

void FilterSepia(QImage& image, const QRect& area) {
  EachPixel(image, area, [](QRgb p) {
    const int v = Grey(p);
    // Each pixel becomes a warm tint of its grey: v = 100 gives (140, 120, 80).
    return qRgb(Clamp(v + 40), Clamp(v + 20), Clamp(v - 20));
  });
}

void FilterEmboss(QImage& image, const QRect& area) {
  // The result is grey(bottom-right) − grey(top-left) + 128, so a flat area becomes mid-grey 128.
  static const int weights[9] = {-1, 0, 0, 0, 0, 0, 0, 0, 1};
  Convolve(image, area, weights, 1, 128, true);
}

void FilterSolarise(QImage& image, const QRect& area) {
  EachPixel(image, area, [](QRgb p) {
    // Bright channels are mirrored: 200 becomes 55, while 100 stays 100.
    auto flip = [](int c) { return c > 127 ? 255 - c : c; };
    return qRgb(flip(qRed(p)), flip(qGreen(p)), flip(qBlue(p)));
  });
}

void FilterSharpen(QImage& image, const QRect& area) {
  // The weights sum to 1, so a flat area is left unchanged.
  static const int weights[9] = {0, -1, 0, -1, 5, -1, 0, -1, 0};
  Convolve(image, area, weights, 1, 0, false);
}

void FilterBlur(QImage& image, const QRect& area) {
  // The weights sum to 16, the divisor, so a flat colour keeps its value.
  static const int weights[9] = {1, 2, 1, 2, 4, 2, 1, 2, 1};
  Convolve(image, area, weights, 16, 0, false);
}

void FilterMosaic(QImage& image, const QRect& area, int block) {
  const QRect inside = area & image.rect();
  // A block below 1 is treated as 1, which leaves every pixel unchanged.
  block = std::max(block, 1);
  for (int top = inside.top(); top <= inside.bottom(); top += block) {
    for (int left = inside.left(); left <= inside.right(); left += block) {
      // Edge squares are cut to the area, so n is never zero; with block 8 and a width of 20, the
      // columns are 8, 8 and 4 pixels wide.
      const QRect square = QRect(left, top, block, block) & inside;
      long r = 0, g = 0, b = 0;
      for (int y = square.top(); y <= square.bottom(); ++y)
        for (int x = square.left(); x <= square.right(); ++x) {
          const QRgb p = Row(image, y)[x];
          r += qRed(p), g += qGreen(p), b += qBlue(p);
        }
      const long n = long(square.width()) * square.height();
      const QRgb average = qRgb(int(r / n), int(g / n), int(b / n));
      for (int y = square.top(); y <= square.bottom(); ++y) std::fill_n(Row(image, y) + square.left(), square.width(), average);
    }
  }
}

void FilterContrast(QImage& image, const QRect& area, int amount) {
  // A factor of 0 (amount ≤ −100) makes everything 128; with amount 50, a channel of 200 becomes
  // 72·150/100 + 128 = 236.
  const int factor = std::max(0, 100 + amount);
  EachPixel(image, area, [factor](QRgb p) {
    auto stretch = [factor](int c) { return Clamp((c - 128) * factor / 100 + 128); };
    return qRgb(stretch(qRed(p)), stretch(qGreen(p)), stretch(qBlue(p)));
  });
}

void FilterTurn(QImage& image, double degrees, const QColor& background) {
  // The copy must come first, because fill() overwrites the pixels that are drawn back.
  const QImage source = image.copy();
  image.fill(background);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // Translating to the centre, rotating and translating back turns the picture about its middle.
  painter.translate(image.width() / 2.0, image.height() / 2.0);
  painter.rotate(degrees);
  painter.translate(-image.width() / 2.0, -image.height() / 2.0);
  painter.drawImage(0, 0, source);
}

void FilterBlend(QImage& image, const QImage& first, const QImage& second, int percent) {
  percent = std::clamp(percent, 0, 100);
  auto at = [](const QImage& picture, int x, int y) -> QRgb {
    return picture.rect().contains(x, y) ? picture.pixel(x, y) : 0xFF000000;
  };
  for (int y = 0; y < image.height(); ++y) {
    QRgb* row = Row(image, y);
    for (int x = 0; x < image.width(); ++x) {
      const QRgb a = at(first, x, y), b = at(second, x, y);
      // For example, percent 25 mixes 200 with 0 into 200·75/100 = 150.
      auto mix = [percent](int u, int v) { return (u * (100 - percent) + v * percent) / 100; };
      row[x] = qRgb(mix(qRed(a), qRed(b)), mix(qGreen(a), qGreen(b)), mix(qBlue(a), qBlue(b)));
    }
  }
}

void FilterGradient(QImage& image, const QColor& from, const QColor& to, int direction) {
  const int w = image.width(), h = image.height();
  // The span is the largest t for the direction, at least 1, so a one-pixel-wide picture divides
  // by 1 and not 0.
  const int span = std::max(1, direction == 1 ? w - 1 : direction == 2 ? w + h - 2 : h - 1);
  for (int y = 0; y < h; ++y) {
    QRgb* row = Row(image, y);
    for (int x = 0; x < w; ++x) {
      const int t = direction == 1 ? x : direction == 2 ? x + y : y;
      // From 0 to 255 across width 5 (span 4), x = 2 gives 255·2/4 = 127, and the last column gets
      // exactly `to`.
      auto mix = [&](int u, int v) { return u + (v - u) * t / span; };
      row[x] = qRgb(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()));
    }
  }
}

}  // namespace vesko
