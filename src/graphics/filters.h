// Picture filters on an RGB32 image, each limited to an area of it: grey, sepia, emboss,
// solarise, sharpen, blur, mosaic, contrast, and the whole-picture turn, blend and gradient.
// They are plain pixel loops (the blur and sharpen in one pass over a copy of the rows they
// read), so a filter costs time in proportion to the area.
#pragma once
#include <QColor>
#include <QImage>
#include <QRect>

namespace vesko {

void FilterGrey(QImage& image, const QRect& area);
void FilterSepia(QImage& image, const QRect& area);
void FilterEmboss(QImage& image, const QRect& area);
void FilterSolarise(QImage& image, const QRect& area);
void FilterSharpen(QImage& image, const QRect& area);
void FilterBlur(QImage& image, const QRect& area);
// Squares of `block` pixels take their average colour.
void FilterMosaic(QImage& image, const QRect& area, int block);
// `amount` percent more contrast (negative: less) around the middle grey.
void FilterContrast(QImage& image, const QRect& area, int amount);
// The picture turned by `degrees` clockwise about its centre; uncovered corners in `background`.
void FilterTurn(QImage& image, double degrees, const QColor& background);
// `percent` of `second` over `first`, into `image` (each read at the same pixel; black outside).
void FilterBlend(QImage& image, const QImage& first, const QImage& second, int percent);
// From `from` to `to`: direction 1 left to right, 2 from the top-left corner, else top to bottom.
void FilterGradient(QImage& image, const QColor& from, const QColor& to, int direction);

}  // namespace vesko
