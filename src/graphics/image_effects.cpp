// The effect commands: 右回転, 左右回転, 上下回転, ネガポジ, 透過処理, the filters (白黒, セピア,
// エンボス, ソラリゼーション, 鮮明化, ぼかし, モザイク, コントラスト, 回転, 合成, グラデーション)
// and the transitions (フェードイン/アウト, スライドイン/アウト, ランダムライン/ドット). 色反転,
// ストライプイン and ストライプアウト are names without an effect. Each works on the drawing of a
// window or picture box (its image as shown); a transition shows its steps on the に object with
// events running between them, and ends at a stop request.
#include "graphics/image_effects.h"

#include <QBitmap>
#include <QPainter>
#include <QRegion>
#include <QThread>
#include <algorithm>
#include <functional>
#include <numeric>
#include <random>

#include "base/number_text.h"
#include "base/random.h"
#include "base/text_routines.h"
#include "engine/arguments.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/evaluate.h"
#include "engine/event_sources.h"
#include "engine/object_host.h"
#include "engine/particles.h"
#include "engine/registry.h"
#include "graphics/drawing_target.h"
#include "graphics/filters.h"
#include "graphics/image_files.h"
#include "objects/object_registry.h"
#include "objects/object_state.h"
#include "objects/window_frame.h"

namespace vesko {
namespace {

constexpr int kTransitionSteps = 20;
constexpr int kStepMilliseconds = 10;

// A number as a whole number of pixels, within a range where rectangle arithmetic cannot
// overflow (nothing beyond it is ever seen).
int Whole(double value, int limit = 1 << 24) {
  return static_cast<int>(std::clamp(std::nearbyint(value), -double(limit), double(limit)));
}

// The drawing as shown: the image cut to the widget's size.
QImage DrawingOf(const DrawingTarget& target) {
  return target.Canvas().Image().copy(QRect(QPoint(0, 0), target.Area()->size()));
}

// Writes `picture` into the drawing at the top-left corner and has it repainted.
void ShowDrawing(const DrawingTarget& target, const QImage& picture) {
  target.ShowIfHidden();
  QImage& image = target.Canvas().Image();
  QPainter(&image).drawImage(0, 0, picture);
  target.Canvas().Changed(QRect(QPoint(0, 0), picture.size()));
}

// The を object as a surface; the lookup reports a missing name.
DrawingTarget Subject(const StatementRecord& record) {
  return DrawingAvailable() ? DrawingTarget(FindObject(record.Operand, false)) : DrawingTarget();
}

// Flips and the negative make the changed drawing the surface's background picture for good.
void ReplacePicture(const StatementRecord& record, const std::function<QImage(const QImage&)>& change) {
  const DrawingTarget target = Subject(record);
  if (!target.Valid()) return;
  target.ShowIfHidden();
  target.Canvas().SetPicture(change(DrawingOf(target)));
}

void CmdHalfTurn(StatementRecord& record, ExecContext&) {
  ReplacePicture(record, [](const QImage& image) { return image.mirrored(true, true); });
}
void CmdMirror(StatementRecord& record, ExecContext&) {
  ReplacePicture(record, [](const QImage& image) { return image.mirrored(true, false); });
}
void CmdUpsideDown(StatementRecord& record, ExecContext&) {
  ReplacePicture(record, [](const QImage& image) { return image.mirrored(false, true); });
}
void CmdNegative(StatementRecord& record, ExecContext&) {
  ReplacePicture(record, [](const QImage& image) {
    QImage negative = image;
    negative.invertPixels();
    return negative;
  });
}
void CmdNoEffect(StatementRecord&, ExecContext&) {}

// ---- filters -------------------------------------------------------------------------------

enum class Filter { Grey, Sepia, Emboss, Solarise, Sharpen, Blur, Mosaic, Contrast, Turn, Blend, Gradient };

struct FilterArguments {
  QString upTo, from, with, andObject;
};

// The area of から and まで (x1,y1 and x2,y2, right and bottom edges left out), or everything.
QRect AreaOf(const DrawingTarget& target, const FilterArguments& args) {
  const QRect whole(QPoint(0, 0), target.Area()->size());
  if (args.from.isEmpty() || args.upTo.isEmpty()) return whole;
  const QStringList items =
      SplitNumberList(EvaluateValue(args.from) + QStringLiteral(",") + EvaluateValue(args.upTo));
  auto pixels = [&](int i) { return Whole(target.ToPixels(ToNumber(items.value(i)))); };
  return QRect(QPoint(pixels(0), pixels(1)), QPoint(pixels(2) - 1, pixels(3) - 1)).normalized() & whole;
}

// A number argument; false (with the report of a value of the wrong type) when it is no number.
bool NumberOf(const QString& text, int& number) {
  if (text.isEmpty()) return true;
  const QString value = EvaluateValue(text);
  int32_t whole = 0;
  if (!IsNumeric(value) || !RoundToInt32(NumericValue(value), whole)) {
    ShowError(Message::MissingNumber, Icon::Information);
    return false;
  }
  number = whole;
  return true;
}

int GradientDirection(const QString& word) {
  if (word == u"横") return 1;
  if (word == u"斜め左上") return 2;
  return 0;
}

void RunFilter(StatementRecord& record, Filter filter) {
  const QStringList extras = BoundExtras(record, {u"まで", u"から", u"で", u"と"});
  const FilterArguments args{extras[0], extras[1], extras[2], extras[3]};
  const DrawingTarget target = Subject(record);
  if (!target.Valid()) return;
  QImage image = DrawingOf(target);
  const QRect area = AreaOf(target, args);
  int number = 0;
  switch (filter) {
    case Filter::Grey: FilterGrey(image, area); break;
    case Filter::Sepia: FilterSepia(image, area); break;
    case Filter::Emboss: FilterEmboss(image, area); break;
    case Filter::Solarise: FilterSolarise(image, area); break;
    case Filter::Sharpen: FilterSharpen(image, area); break;
    case Filter::Blur: FilterBlur(image, area); break;
    case Filter::Mosaic:
      if (!NumberOf(args.with, number)) return;
      FilterMosaic(image, area, number > 1 ? std::min(number, 4096) : 8);
      break;
    case Filter::Contrast:
      if (!NumberOf(args.with, number)) return;
      FilterContrast(image, area, std::clamp(number, -100, 10000));
      break;
    case Filter::Turn:
      if (!NumberOf(args.with, number)) return;
      FilterTurn(image, EvaluateNumber(args.with), target.Canvas().Background());
      break;
    case Filter::Blend: {
      if (!NumberOf(args.with, number)) return;
      const DrawingTarget first(FindObject(args.andObject, true)), second(FindObject(record.Target, true));
      if (!first.Valid() || !second.Valid()) return;
      FilterBlend(image, DrawingOf(first), DrawingOf(second), number);
      break;
    }
    case Filter::Gradient:
      // ⟦黒から白で横へグラデーション⟧: from the から colour to the で colour.
      FilterGradient(image, QColor::fromRgb(PixelColour(ParseColour(args.from))),
                     QColor::fromRgb(PixelColour(ParseColour(args.with))), GradientDirection(record.Target));
      break;
  }
  ShowDrawing(target, image);
}

template <Filter kind>
void CmdFilter(StatementRecord& record, ExecContext&) {
  RunFilter(record, kind);
}

// ---- transparent layering ------------------------------------------------------------------

// ⟦背景と人物＝50,20を ピクチャー3で透過処理⟧: each layer after the first is laid over the
// destination without the pixels of its top-left colour, at its own place when given.
void CmdLayers(StatementRecord& record, ExecContext&) {
  const QString destinationName = BoundExtras(record, {u"で"})[0];
  if (State().RestrictedMode || !DrawingAvailable()) return;
  const DrawingTarget destination(FindObject(destinationName, true));
  const QStringList layers = SplitOutside(record.Operand, QStringLiteral("と"));
  if (!destination.Valid() || layers.size() < 2) return;
  const QSize size = destination.Area()->size();
  QImage result = DrawingOf(destination);
  QPainter painter(&result);
  for (qsizetype i = 0; i < layers.size(); ++i) {
    const int equals = static_cast<int>(layers[i].indexOf(u'＝'));
    const QString name = equals >= 0 ? layers[i].left(equals) : layers[i];
    ScriptObject* object = FindObject(TrimBlanks(name), true);
    if (!object) continue;
    QImage layer = PictureOf(*object).convertToFormat(QImage::Format_RGB32);
    if (layer.isNull()) continue;
    QPoint place;
    if (equals >= 0) {
      const QStringList at = SplitOutside(layers[i].mid(equals + 1), QStringLiteral(","));
      place = QPoint(Whole(EvaluateNumber(at.value(0))), Whole(EvaluateNumber(at.value(1))));
    }
    if (i == 0) {
      if (object != destination.Object()) painter.drawImage(place, layer);
      continue;
    }
    // The colour of the layer's top-left pixel is its transparent colour.
    QImage masked = layer.convertToFormat(QImage::Format_ARGB32);
    const QRgb clear = layer.pixel(0, 0);
    for (int y = 0; y < masked.height(); ++y) {
      auto* row = reinterpret_cast<QRgb*>(masked.scanLine(y));
      for (int x = 0; x < masked.width(); ++x)
        if ((row[x] | 0xFF000000) == (clear | 0xFF000000)) row[x] = 0;
    }
    painter.drawImage(place, masked);
  }
  painter.end();
  ShowDrawing(destination, result.copy(QRect(QPoint(0, 0), size)));
}

// ---- transitions ---------------------------------------------------------------------------

// Shows `frame(step)` for each step on the target, with events and a short pause in between;
// a stop request ends it.
void Animate(const DrawingTarget& target, int steps, const std::function<QImage(int step)>& frame) {
  target.ShowIfHidden();
  for (int step = 1; step <= steps; ++step) {
    if (State().StopRequested) return;
    ShowDrawing(target, frame(step));
    PumpEvents(true);
    PollEventSources();
    QThread::msleep(kStepMilliseconds);
  }
}

struct TransitionObjects {
  DrawingTarget first;   // where it is shown: the に object
  QImage from, to;       // what it shows before, and the を object's picture
};

bool TransitionSetup(StatementRecord& record, bool silent, TransitionObjects& objects) {
  if (!DrawingAvailable()) return false;
  objects.first = DrawingTarget(FindObject(record.Target, true));
  ScriptObject* second = record.Operand.isEmpty() ? nullptr : FindObject(record.Operand, silent);
  if (!objects.first.Valid() || !second) return false;
  objects.from = DrawingOf(objects.first);
  objects.to = PictureOf(*second).convertToFormat(QImage::Format_RGB32);
  if (objects.to.isNull()) return false;
  objects.to = objects.to.copy(QRect(QPoint(0, 0), objects.from.size()));
  return true;
}

QImage Faded(const QImage& picture, int alpha) {
  QImage frame(picture.size(), QImage::Format_RGB32);
  frame.fill(Qt::black);
  QPainter painter(&frame);
  painter.setOpacity(std::clamp(alpha, 0, 255) / 255.0);
  painter.drawImage(0, 0, picture);
  return frame;
}

// The で speed of a fade: how much brighter (or darker) each step gets, out of 255.
bool FadeSpeed(StatementRecord& record, int& speed) {
  const QString with = BoundExtras(record, {u"で"})[0];
  if (with.isEmpty()) {
    ShowError(Message::MustSpecify, Icon::Information, QStringLiteral("速度"));
    return false;
  }
  int16_t value = 0;
  RoundToInt16(EvaluateNumber(with), value);
  speed = std::max<int>(value, 1);
  return true;
}

void CmdFadeIn(StatementRecord& record, ExecContext&) {
  int speed = 0;
  TransitionObjects objects;
  if (!FadeSpeed(record, speed) || !TransitionSetup(record, false, objects)) return;
  const int steps = (255 + speed - 1) / speed;
  Animate(objects.first, steps, [&](int step) { return Faded(objects.to, step * speed); });
}

void CmdFadeOut(StatementRecord& record, ExecContext&) {
  int speed = 0;
  TransitionObjects objects;
  if (!FadeSpeed(record, speed) || !TransitionSetup(record, false, objects)) return;
  const int steps = (255 + speed - 1) / speed;
  Animate(objects.first, steps, [&](int step) { return Faded(objects.to, 255 - step * speed); });
}

// The で argument as two numbers: a direction for the slides, a size for the random pieces.
QPointF PairOf(StatementRecord& record) {
  const QStringList items = SplitArguments(BoundExtras(record, {u"で"})[0], true);
  return QPointF(ToNumber(items.value(0)), ToNumber(items.value(1)));
}

// The を picture slides in over the に object from the side the で direction points away from
// (from the left when none is given).
void CmdSlideIn(StatementRecord& record, ExecContext&) {
  QPointF way = PairOf(record);
  TransitionObjects objects;
  if (!TransitionSetup(record, false, objects)) return;
  if (way.isNull()) way = QPointF(1, 0);
  const QSize size = objects.from.size();
  const QPointF start(way.x() > 0 ? -size.width() : way.x() < 0 ? size.width() : 0,
                      way.y() > 0 ? -size.height() : way.y() < 0 ? size.height() : 0);
  Animate(objects.first, kTransitionSteps, [&](int step) {
    QImage frame = objects.from;
    const double left = 1.0 - double(step) / kTransitionSteps;
    QPainter(&frame).drawImage(start * left, objects.to);
    return frame;
  });
}

// The に object's drawing slides out toward the で direction (to the right when none is given),
// uncovering the を picture.
void CmdSlideOut(StatementRecord& record, ExecContext&) {
  QPointF way = PairOf(record);
  TransitionObjects objects;
  if (!TransitionSetup(record, false, objects)) return;
  if (way.isNull()) way = QPointF(1, 0);
  const QSize size = objects.from.size();
  const QPointF end(way.x() > 0 ? size.width() : way.x() < 0 ? -size.width() : 0,
                    way.y() > 0 ? size.height() : way.y() < 0 ? -size.height() : 0);
  Animate(objects.first, kTransitionSteps, [&](int step) {
    QImage frame = objects.to;
    QPainter(&frame).drawImage(end * (double(step) / kTransitionSteps), objects.from);
    return frame;
  });
}

// The を picture replaces the に object's drawing piece by piece in random order.
void Pieces(StatementRecord& record, bool lines) {
  const QPointF size = PairOf(record);
  TransitionObjects objects;
  if (!TransitionSetup(record, true, objects)) return;
  // Lines are rows of the で height (2 pixels by default), dots squares of the で width (4).
  const int given = Whole(lines ? size.y() : size.x(), 4096);
  const int side = given > 0 ? given : (lines ? 2 : 4);
  const QSize area = objects.from.size();
  const int columns = lines ? 1 : (area.width() + side - 1) / side;
  const int rows = (area.height() + side - 1) / side;
  std::vector<int> order(static_cast<size_t>(columns) * rows);
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), RandomEngine());
  QImage frame = objects.from;
  size_t shown = 0;
  Animate(objects.first, kTransitionSteps, [&](int step) {
    const size_t until = order.size() * static_cast<size_t>(step) / kTransitionSteps;
    QPainter painter(&frame);
    for (; shown < until; ++shown) {
      const int piece = order[shown];
      const QRect rect = lines ? QRect(0, piece * side, area.width(), side)
                               : QRect((piece % columns) * side, (piece / columns) * side, side, side);
      painter.drawImage(rect.topLeft(), objects.to, rect);
    }
    return frame;
  });
}

void CmdRandomDots(StatementRecord& record, ExecContext&) { Pieces(record, false); }
void CmdRandomLines(StatementRecord& record, ExecContext&) { Pieces(record, true); }

const CommandBinding kCommands[] = {
    {u"右回転", CmdHalfTurn},
    {u"左右回転", CmdMirror},
    {u"上下回転", CmdUpsideDown},
    {u"ネガポジ", CmdNegative},
    {u"透過処理", CmdLayers},
    {u"白黒", CmdFilter<Filter::Grey>},
    {u"セピア", CmdFilter<Filter::Sepia>},
    {u"エンボス", CmdFilter<Filter::Emboss>},
    {u"ソラリゼーション", CmdFilter<Filter::Solarise>},
    {u"鮮明化", CmdFilter<Filter::Sharpen>},
    {u"ぼかし", CmdFilter<Filter::Blur>},
    {u"モザイク", CmdFilter<Filter::Mosaic>},
    {u"コントラスト", CmdFilter<Filter::Contrast>},
    {u"回転", CmdFilter<Filter::Turn>},
    {u"合成", CmdFilter<Filter::Blend>},
    {u"グラデーション", CmdFilter<Filter::Gradient>},
    {u"フェードイン", CmdFadeIn},
    {u"フェードアウト", CmdFadeOut},
    {u"スライドイン", CmdSlideIn},
    {u"スライドアウト", CmdSlideOut},
    {u"ランダムライン", CmdRandomLines},
    {u"ランダムドット", CmdRandomDots},
    {u"色反転", CmdNoEffect},
    {u"ストライプイン", CmdNoEffect},
    {u"ストライプアウト", CmdNoEffect},
};

}  // namespace

void ShapeWindowFromPicture(ScriptWindow& window) {
  const DrawingTarget target(&window);
  if (!target.Valid()) return;
  const QImage image = DrawingOf(target);
  if (image.isNull()) return;
  const QRgb clear = image.pixel(0, 0);
  QRegion region;
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width();) {
      if (row[x] == clear) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < image.width() && row[x] != clear) ++x;
      region += QRect(start, y, x - start, 1);
    }
  }
  WindowFrame* frame = window.Frame();
  frame->setMask(region.translated(frame->Client()->mapTo(frame, QPoint(0, 0))));
}

void BindImageEffects() { BindCommands(kCommands); }

}  // namespace vesko
