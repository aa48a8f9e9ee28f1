// The persistent drawing of a window's client area or of a picture box: one RGB32 image that
// every drawing command paints into and that the widget repaints from, so that a drawing
// survives hiding, covering and resizing. The image only grows with its widget: a window made
// smaller and then larger again shows what was drawn at its edge. Its content is the background
// colour, the background picture at the top-left corner, and the drawing over both.
#pragma once
#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <functional>

#include "base/colours.h"

namespace vesko {

class Surface {
 public:
  // Told the pixel rectangle that changed, so that the widget repaints it.
  using ChangeListener = std::function<void(const QRect&)>;
  explicit Surface(ChangeListener listener);
  ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  // The drawing lock (描画ロック): while it is on, the commands that draw much at once (円, 塗れ,
  // 画像コピー) leave their repaint for later, and switching it off repaints what they drew.
  static void SetDrawingLock(bool on);
  static bool DrawingLock();

  // The image, made on first use with the widget's size.
  QImage& Image();
  // The widget's size; the image grows to cover it (new parts in the background colour).
  void SetWidgetSize(const QSize& size);
  QSize WidgetSize() const { return widgetSize_; }
  bool HasImage() const { return !image_.isNull(); }

  QColor Background() const { return background_; }
  // A new background colour erases the drawing, as a fresh surface of that colour.
  void SetBackground(const QColor& colour);
  const QImage& Picture() const { return picture_; }
  // A new background picture (none for a null image) erases the drawing too.
  void SetPicture(const QImage& picture);
  // The drawing as it is becomes the background picture (what the effects work on).
  void KeepDrawingAsPicture();
  // Background colour and picture only.
  void Clear();

  // The colour at a pixel, or false outside the image.
  bool Pixel(int x, int y, QRgb& colour);
  // After drawing into the image: the listener repaints that part.
  void Changed(const QRect& rect);
  // As Changed, but held back while the drawing lock is on.
  void ChangedUnlessLocked(const QRect& rect);

  // The drawing state of a picture box (a window keeps its own in its script object).
  QPointF Position;     // the pen, in pixels
  // Shared by windows and picture boxes.
  int LineWidth = 1;
  bool FillSolid = false;
  Colour FillColour = 0;

 private:
  void Paint(const QRect& rect);

  ChangeListener listener_;
  QImage image_;
  QSize widgetSize_;
  QColor background_ = Qt::white;
  QImage picture_;
  QRect held_;  // drawn under the drawing lock, not yet repainted
};

}  // namespace vesko
