// The drawing commands (円, 線, 四角形, 点, 塗れ, 書け, スタンプ, 大きくスタンプ, 画像コピー) at
// the pen in the pen colour, the 色 function that reads a pixel, and the clearing of surfaces
// that クリア asks for.
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <cmath>

#include "base/number_text.h"
#include "base/text_routines.h"
#include "engine/arguments.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/evaluate.h"
#include "engine/functions.h"
#include "engine/particles.h"
#include "engine/registry.h"
#include "graphics/drawing_target.h"
#include "graphics/image_files.h"
#include "graphics/surface_ops.h"
#include "graphics/turtle.h"
#include "graphics/turtle_pictures.h"
#include "objects/object_registry.h"
#include "objects/object_state.h"
#include "objects/surface_clearing.h"
#include "objects/window_frame.h"

namespace vesko {
namespace {

constexpr uint32_t kSourceCopy = 0xCC0020;

// The pen as whole numbers, as the shapes take it.
QPointF WholePen(const DrawingTarget& target) {
  const QPointF pen = target.Pen();
  return QPointF(std::nearbyint(pen.x()), std::nearbyint(pen.y()));
}

// A から point, when one is given, is where the shape starts: the pen goes there first.
void MovePenToStart(DrawingTarget& target, const QString& from) {
  if (from.isEmpty()) return;
  const ArgumentList start(from, true);
  target.SetPen(static_cast<float>(start.Int32(0)), static_cast<float>(start.Int32(1)));
}

// ⟦10,10から100,50で円⟧, ⟦…で塗りつぶして円⟧: the ellipse in the box whose corner is the pen.
void CmdEllipse(StatementRecord& record, ExecContext&) {
  const QStringList extras = BoundExtras(record, {u"で", u"から", u"して"});
  DrawingTarget target = CurrentTarget();
  if (!target.Valid()) return;
  const ArgumentList size(extras[0], true);
  MovePenToStart(target, extras[1]);
  const GraphicsState& graphics = Graphics();
  Surface& canvas = target.Canvas();
  const bool filled = extras[2] == u"塗りつぶ";
  if (filled) canvas.FillColour = graphics.penColour;
  const QPointF corner = WholePen(target);
  DrawEllipseOn(target, corner, corner + QPointF(size.Int32(0), size.Int32(1)), graphics.penColour, filled);
}

// ⟦10,10から100,50で線⟧: a line to the で point, from the から point or the pen.
void CmdLine(StatementRecord& record, ExecContext&) {
  const QStringList extras = BoundExtras(record, {u"で", u"から"});
  DrawingTarget target = CurrentTarget();
  if (!target.Valid()) return;
  const ArgumentList to(extras[0], true);
  MovePenToStart(target, extras[1]);
  const QPointF end(to.Int32(0), to.Int32(1));
  DrawLineOn(target, target.Pen(), end, Graphics().penColour);
  target.SetPen(static_cast<float>(end.x()), static_cast<float>(end.y()));
}

// ⟦20,30で四角形⟧, ⟦10,10から100,100へ四角形⟧: the pen ends at the opposite corner.
void CmdBox(StatementRecord& record, ExecContext&) {
  const QStringList extras = BoundExtras(record, {u"で", u"から", u"して"});
  DrawingTarget target = CurrentTarget();
  if (!target.Valid()) return;
  const ArgumentList size(extras[0], true);
  MovePenToStart(target, extras[1]);
  const QPointF pen = target.Pen();
  QPointF corner = pen + QPointF(size.Int32(0), size.Int32(1));
  if (!record.Target.isEmpty()) {
    const ArgumentList to(record.Target, true);
    corner = QPointF(to.Int32(0), to.Int32(1));
  }
  DrawBoxOn(target, pen, corner, Graphics().penColour, extras[2] == u"塗りつぶ");
  target.SetPen(static_cast<float>(corner.x()), static_cast<float>(corner.y()));
}

// ⟦赤で30,40へ点⟧ (the colour stays the pen's), ⟦30,40で点⟧.
void CmdDot(StatementRecord& record, ExecContext&) {
  const QString with = BoundExtras(record, {u"で"})[0];
  if (!record.Target.isEmpty()) {
    if (!with.isEmpty()) Graphics().penColour = ParseColour(with);
    SetPenPositionFromText(record.Target);
  } else if (!with.isEmpty()) {
    SetPenPositionFromText(with);
  }
  const DrawingTarget target = CurrentTarget();
  if (target.Valid()) DrawDotOn(target, target.Pen(), Graphics().penColour);
}

// ⟦100,100へ赤で塗れ⟧: the area of the start pixel's colour around it.
void CmdFill(StatementRecord& record, ExecContext&) {
  const QString with = BoundExtras(record, {u"で"})[0];
  const DrawingTarget target = CurrentTarget();
  if (!target.Valid()) return;
  QPoint start;
  if (!record.Target.isEmpty()) {
    const ArgumentList at(record.Target, true);
    start = QPoint(at.Int16(0), at.Int16(1));
  } else {
    int16_t x = 0, y = 0;
    const QPointF pen = target.Pen();
    if (!RoundToInt16(pen.x(), x) || !RoundToInt16(pen.y(), y)) return;
    start = QPoint(x, y);
  }
  const Colour colour = with.isEmpty() ? Graphics().penColour : ParseColour(with);
  FloodFillOn(target, start, colour);
}

// ⟦「こんにちは」を赤で10,10へ書け⟧: one line leaves the pen after the text, a text with line
// breaks leaves it at the left edge below.
void CmdWrite(StatementRecord& record, ExecContext&) {
  const QString with = BoundExtras(record, {u"で"})[0];
  if (!with.isEmpty()) Graphics().penColour = ParseColour(with);
  if (!record.Target.isEmpty()) SetPenPositionFromText(record.Target);
  DrawingTarget target = CurrentTarget();
  if (!target.Valid()) return;
  const QPointF start = target.Pen();
  QString text = EvaluateValue(record.Operand);
  text.remove(u'\n');
  PrintTextOn(target, text, Graphics().penColour);
  if (!text.contains(u'\r'))
    target.SetPen(static_cast<float>(start.x() + TextWidthOn(target, text)), static_cast<float>(start.y()));
  LetEventsRun();
}

// The current turtle's picture and its size in the target's units.
QImage StampPicture(const DrawingTarget& target, QSizeF& size) {
  ScriptObject* turtle = CurrentTurtle();
  if (!turtle || !turtle->Widget()) return QImage();
  auto* label = qobject_cast<QLabel*>(turtle->Widget());
  if (label && label->pixmap().isNull() && Graphics().iconFollowsHeading) UpdateTurtleIcon();
  const QSize pixels = TurtleSize(*turtle);
  size = QSizeF(target.ToUnits(pixels.width()), target.ToUnits(pixels.height()));
  return label ? label->pixmap().toImage() : QImage();
}

// The stamp's corner: the に/へ point, or the unscaled icon's corner centred on the pen.
QPointF StampCorner(const StatementRecord& record, const DrawingTarget& target, QSizeF size) {
  if (!record.Target.isEmpty()) {
    const ArgumentList at(record.Target, true);
    return QPointF(static_cast<float>(at.Double(0)), static_cast<float>(at.Double(1)));
  }
  const QPointF pen = target.Pen();
  return QPointF(pen.x() - size.width() / 2, pen.y() - size.height() / 2);
}

void CmdStamp(StatementRecord& record, ExecContext&) {
  const DrawingTarget target = CurrentTarget();
  if (!target.Valid()) return;
  QSizeF size;
  const QImage picture = StampPicture(target, size);
  PaintPictureOn(target, picture, StampCorner(record, target, size), size);
}

// ⟦2,2で大きくスタンプ⟧: scaled by the で factors (none given: nothing visible).
void CmdLargeStamp(StatementRecord& record, ExecContext&) {
  const QString with = BoundExtras(record, {u"で"})[0];
  const DrawingTarget target = CurrentTarget();
  if (!target.Valid()) return;
  QSizeF size;
  const QImage picture = StampPicture(target, size);
  const ArgumentList scale(with, true);
  const QSizeF scaled(size.width() * static_cast<float>(scale.Double(0)),
                      size.height() * static_cast<float>(scale.Double(1)));
  PaintPictureOn(target, picture, StampCorner(record, target, size), scaled);
}

// A rectangle written "x,y から w,h", in the object's units, as pixels; `hasSize` tells whether
// the から part was there.
QRect RectangleOf(const DrawingTarget& object, const QString& text, bool& hasSize) {
  const int from = FindNextOutside(text, QStringLiteral("から"), 0);
  hasSize = from > 0;
  const ArgumentList corner(hasSize ? text.left(from - 1) : text, true);
  const ArgumentList size(hasSize ? text.mid(from + 1) : QString(), true);
  // Kept within a range where rectangle arithmetic cannot overflow; beyond it nothing is seen.
  auto pixels = [&](double units) {
    const double value = std::nearbyint(object.Valid() ? object.ToPixels(units) : units);
    return static_cast<int>(std::clamp(value, -double(1 << 24), double(1 << 24)));
  };
  return QRect(pixels(corner.Int32(0)), pixels(corner.Int32(1)), pixels(size.Int32(0)), pixels(size.Int32(1)));
}

// The pixels of a window's frame or of the screen into the destination's top-left corner.
void CopyCapture(const QImage& capture, const QString& destination) {
  ScriptObject* object = FindObject(destination, true);
  const DrawingTarget target(object);
  if (!target.Valid() || capture.isNull()) return;
  target.ShowIfHidden();
  QImage& image = target.Canvas().Image();
  target.Canvas().Changed(CopyPixels(image, QRect(QPoint(0, 0), capture.size()), capture, capture.rect(), 0xCC, 0));
}

// The picture of an image object, cut to `from` and scaled to `size`.
void GiveImagePicture(ScriptObject& image, const QImage& picture, const QRect& from, QSize size) {
  auto* label = qobject_cast<QLabel*>(image.Widget());
  if (!label) return;
  QImage part = picture.copy(from);
  if (part.size() != size && size.width() > 0 && size.height() > 0) part = part.scaled(size);
  label->setPixmap(QPixmap::fromImage(part));
}

// ⟦ピクチャー1をピクチャー2へ画像コピー⟧, with a source rectangle after の, a destination
// place (and size) after the last の, and a raster operation as the で argument.
void CmdCopyImage(StatementRecord& record, ExecContext&) {
  const QString operationText = BoundExtras(record, {u"で"})[0];
  if (State().RestrictedMode || !DrawingAvailable()) return;
  uint32_t code = kSourceCopy;
  if (!operationText.isEmpty()) {
    const QString value = EvaluateValue(operationText);
    code = IsNumeric(value) ? static_cast<uint32_t>(static_cast<int64_t>(NumericValue(value))) : 0;
  }
  const QString source = record.Operand, destination = record.Target;
  if (source == u"アクティブウィンドウ") {
    ScriptWindow* active = Objects().activeWindow;
    if (active) CopyCapture(active->Frame()->grab().toImage(), destination);
    return;
  }
  if (source == u"画面") {
    if (QScreen* screen = QGuiApplication::primaryScreen()) CopyCapture(screen->grabWindow(0).toImage(), destination);
    return;
  }
  if (source == u"クリップボード") {
    ScriptObject* object = FindObject(destination, true);
    if (object) GivePicture(*object, QGuiApplication::clipboard()->image(), false);
    return;
  }
  // The source object and its rectangle.
  const int of = FindNextOutside(source, QStringLiteral("の"), 0);
  ScriptObject* from = FindObject(of > 0 ? source.left(of - 1) : source, true);
  if (!from) return;
  const DrawingTarget sourceSurface(from);
  const QImage picture = PictureOf(*from);
  QRect sourceRect;
  if (of > 0) {
    bool hasSize = false;
    sourceRect = RectangleOf(sourceSurface, source.mid(of), hasSize);
    if (!hasSize) sourceRect = QRect();
  } else if (from->Widget()) {
    sourceRect = QRect(QPoint(0, 0), sourceSurface.Valid() ? sourceSurface.Area()->size() : from->Widget()->size());
  }
  if (destination == u"クリップボード") {
    QImage whole = sourceSurface.Valid() ? sourceSurface.Canvas().Image().copy(QRect(QPoint(0, 0), sourceSurface.Area()->size()))
                                         : picture;
    QGuiApplication::clipboard()->setImage(whole);
    return;
  }
  // The destination object, place and size.
  const int last = FindLastOutside(destination, QStringLiteral("の"), -1);
  ScriptObject* to = FindObject(last > 0 ? destination.left(last - 1) : destination, true);
  if (!to) return;
  const DrawingTarget target(to);
  QRect targetRect(QPoint(0, 0), sourceRect.size());
  if (last > 0) {
    bool hasSize = false;
    targetRect = RectangleOf(target, destination.mid(last), hasSize);
    if (!hasSize) targetRect.setSize(sourceRect.size());
  }
  const bool images = from->Kind() == ObjectKind::Image || to->Kind() == ObjectKind::Image;
  if (!images && sourceSurface.Valid() && target.Valid()) {
    target.ShowIfHidden();
    const QImage& sourceImage = from == to ? sourceSurface.Canvas().Image().copy() : sourceSurface.Canvas().Image();
    QImage& image = target.Canvas().Image();
    target.Canvas().ChangedUnlessLocked(CopyPixels(image, targetRect, sourceImage, sourceRect, static_cast<uint8_t>(code >> 16),
                                       PixelColour(target.Canvas().FillColour)));
    return;
  }
  // An image object takes part: its picture is painted, without the raster operation.
  if (picture.isNull() || sourceRect.isEmpty()) return;
  if (to->Kind() == ObjectKind::Image) {
    GiveImagePicture(*to, picture, sourceRect, targetRect.size());
    return;
  }
  if (!target.Valid()) return;
  const QImage part = picture.copy(sourceRect);
  PaintPictureOn(target, part, QPointF(target.ToUnits(targetRect.x()), target.ToUnits(targetRect.y())),
                 QSizeF(target.ToUnits(targetRect.width()), target.ToUnits(targetRect.height())));
}

// 色 with x, y or at the pen: the pixel's colour, &hFFFFFFFF outside the image.
void FnPixelColour(FunctionCall& call) {
  const DrawingTarget target = CurrentTarget();
  Colour colour = -1;
  if (target.Valid()) {
    QPoint at;
    if (TrimBlanks(call.Arguments).isEmpty()) {
      at = ToPixel(target, WholePen(target));
    } else {
      const ArgumentList items(call.Arguments, true);
      at = ToPixel(target, QPointF(items.Int32(0), items.Int32(1)));
    }
    // The turtle is not part of the drawing: nothing needs hiding before the pixel is read.
    LetEventsRun();
    if (QRgb pixel = 0; target.Canvas().Pixel(at.x(), at.y(), pixel)) colour = ColourOfPixel(pixel);
  }
  call.Result = ColorToHex(colour);
}

const CommandBinding kCommands[] = {
    {u"円", CmdEllipse},  {u"線", CmdLine},          {u"四角形", CmdBox},   {u"点", CmdDot},
    {u"塗れ", CmdFill},   {u"書け", CmdWrite},       {u"スタンプ", CmdStamp}, {u"大きくスタンプ", CmdLargeStamp},
    {u"画像コピー", CmdCopyImage},
};
constexpr FunctionBinding kFunctions[] = {
    {u"色", FnPixelColour},
};

}  // namespace

// A window or picture box loses its background picture and drawing; its line width becomes 1.
void ClearSurface(ScriptObject& object) {
  const DrawingTarget target(&object);
  if (!target.Valid()) return;
  Surface& canvas = target.Canvas();
  canvas.SetPicture(QImage());
  canvas.LineWidth = 1;
}

// The drawing target is cleared and the pen (on a window the turtle too) goes to its centre;
// heading, pen state and pen colour stay.
void ClearDrawingTarget() {
  const DrawingTarget target = CurrentTarget();
  if (!target.Valid()) return;
  ClearSurface(*target.Object());
  const QSizeF inner = target.InnerSize();
  SetPenPosition(static_cast<float>(inner.width() / 2), static_cast<float>(inner.height() / 2));
}

void BindDrawingCommands() {
  BindCommands(kCommands);
  BindFunctions(kFunctions);
}

}  // namespace vesko
