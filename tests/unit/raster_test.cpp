// The raster operations against their definitions: every drawing mode is the four-entry truth
// table of its number, every named copy code the formula it is known by; and the scan-line flood
// fill against a plain pixel-by-pixel fill on shapes that make it turn back.
#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <random>
#include <vector>

#include "graphics/raster.h"

using namespace vesko;

namespace {

constexpr QRgb kPen = 0xFF3C5AF0, kDest = 0xFFA5C30F, kSource = 0xFF0F0FF0, kPattern = 0xFF33CC99;

}  // namespace

TEST(Raster, DrawingModesAreTheirTruthTables) {
  // Mode m: bit (P·2 + D) of m − 1 is the result for pen bit P and destination bit D.
  for (int mode = 1; mode <= 16; ++mode) {
    QRgb expected = 0;
    for (int bit = 0; bit < 24; ++bit) {
      const int p = (kPen >> bit) & 1, d = (kDest >> bit) & 1;
      expected |= static_cast<QRgb>(((mode - 1) >> (p * 2 + d)) & 1) << bit;
    }
    EXPECT_EQ(Rop2(mode, kPen, kDest), expected | 0xFF000000) << "mode " << mode;
  }
}

TEST(Raster, NamedCopyCodes) {
  const struct {
    uint32_t code;
    std::function<QRgb(QRgb p, QRgb s, QRgb d)> result;
  } cases[] = {
      {0xCC0020, [](QRgb, QRgb s, QRgb) { return s; }},              // source copy
      {0xEE0086, [](QRgb, QRgb s, QRgb d) { return s | d; }},        // source paint
      {0x8800C6, [](QRgb, QRgb s, QRgb d) { return s & d; }},        // source and
      {0x660046, [](QRgb, QRgb s, QRgb d) { return s ^ d; }},        // source invert
      {0x440328, [](QRgb, QRgb s, QRgb d) { return s & ~d; }},       // source erase
      {0x330008, [](QRgb, QRgb s, QRgb) { return ~s; }},             // not source copy
      {0x1100A6, [](QRgb, QRgb s, QRgb d) { return ~(s | d); }},     // not source erase
      {0xC000CA, [](QRgb p, QRgb s, QRgb) { return p & s; }},        // merge copy
      {0xBB0226, [](QRgb, QRgb s, QRgb d) { return ~s | d; }},       // merge paint
      {0xF00021, [](QRgb p, QRgb, QRgb) { return p; }},              // pattern copy
      {0xFB0A09, [](QRgb p, QRgb s, QRgb d) { return p | ~s | d; }}, // pattern paint
      {0x5A0049, [](QRgb p, QRgb, QRgb d) { return p ^ d; }},        // pattern invert
      {0x550009, [](QRgb, QRgb, QRgb d) { return ~d; }},             // destination invert
      {0x000042, [](QRgb, QRgb, QRgb) { return QRgb(0); }},          // blackness
      {0xFF0062, [](QRgb, QRgb, QRgb) { return QRgb(0xFFFFFF); }},   // whiteness
      {0xAA0029, [](QRgb, QRgb, QRgb d) { return d; }},              // no operation
  };
  for (const auto& c : cases)
    EXPECT_EQ(Rop3(static_cast<uint8_t>(c.code >> 16), kPattern, kSource, kDest),
              c.result(kPattern, kSource, kDest) | 0xFF000000)
        << std::hex << c.code;
}

TEST(Raster, FloodFillReachesWhatAPlainFillReaches) {
  // Random walls at several densities make the fill turn back up and down around them.
  std::mt19937 random(7);
  for (const int density : {10, 30, 45, 60}) {
    QImage image(61, 47, QImage::Format_RGB32);
    image.fill(0xFFFFFFFF);
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (int(random() % 100) < density) image.setPixel(x, y, 0xFF000000);
    const QPoint seed(30, 23);
    image.setPixel(seed, 0xFFFFFFFF);
    QImage expected = image;
    std::vector<QPoint> stack{seed};
    while (!stack.empty()) {
      const QPoint p = stack.back();
      stack.pop_back();
      if (!expected.rect().contains(p) || expected.pixel(p) != 0xFFFFFFFF) continue;
      expected.setPixel(p, 0xFF0000FF);
      stack.insert(stack.end(), {p + QPoint(1, 0), p - QPoint(1, 0), p + QPoint(0, 1), p - QPoint(0, 1)});
    }
    FloodFill(image, seed, 0xFF0000FF, 13);
    EXPECT_EQ(image, expected) << "density " << density;
  }
}

TEST(Raster, FillThatChangesNothingEnds) {
  QImage image(8, 8, QImage::Format_RGB32);
  image.fill(0xFF00FF00);
  EXPECT_TRUE(FloodFill(image, QPoint(3, 3), 0xFF00FF00, 13).isEmpty());
  EXPECT_TRUE(FloodFill(image, QPoint(3, 3), 0xFF000000, 11).isEmpty());
  EXPECT_TRUE(FloodFill(image, QPoint(9, 3), 0xFF000000, 13).isEmpty());
}

#include "graphics/surface.h"

TEST(Surface, DrawingLockHoldsRepaintsUntilSwitchedOff) {
  std::vector<QRect> repainted;
  {
    Surface surface([&](const QRect& rect) { repainted.push_back(rect); });
    surface.SetWidgetSize(QSize(50, 50));
    surface.Image();
    Surface::SetDrawingLock(true);
    surface.ChangedUnlessLocked(QRect(0, 0, 5, 5));
    surface.ChangedUnlessLocked(QRect(20, 20, 5, 5));
    surface.Changed(QRect(40, 40, 2, 2));  // lines and text show at once
    ASSERT_EQ(repainted.size(), 1u);
    Surface::SetDrawingLock(false);
    ASSERT_EQ(repainted.size(), 2u);
    EXPECT_EQ(repainted[1], QRect(0, 0, 25, 25));
    Surface::SetDrawingLock(true);
    surface.ChangedUnlessLocked(QRect(1, 1, 2, 2));
  }
  // A surface gone while it held a repaint is forgotten, not called.
  Surface::SetDrawingLock(false);
  EXPECT_EQ(repainted.size(), 2u);
}
