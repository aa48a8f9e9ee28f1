// Turning and moving the turtle, the pen position, and the branch figure.
#include "graphics/turtle.h"

#include <QLabel>
#include <cmath>

#include "engine/functions.h"
#include "base/text_routines.h"
#include "engine/engine_state.h"
#include "engine/evaluate.h"
#include "graphics/drawing_target.h"
#include "graphics/surface_ops.h"
#include "graphics/turtle_pictures.h"
#include "objects/object_state.h"

namespace vesko {
namespace {

// The language's degree-to-radian factor: 3.14159 / 180, not π / 180.
constexpr double kRadiansPerDegree = 0.017453277777777776;
// Deeper branches are drawn as this deep: each level is two thirds of the one before, so level
// 24 of even a 10,000-pixel trunk is below a pixel, and 2^25 segments already take long.
constexpr int16_t kDeepestBranch = 24;

// nearest(h): the whole number nearest to h, a half going to the even neighbour.
double Nearest(double value) { return std::nearbyint(value); }

// |nearest(h) mod 360 + 360|, with mod keeping the sign of the dividend.
float FoldNegative(double value) {
  return static_cast<float>(std::fabs(std::fmod(Nearest(value), 360.0) + 360.0));
}

// The turtle's widget, when it still has one.
QWidget* TurtleWidget() {
  ScriptObject* turtle = CurrentTurtle();
  return turtle ? turtle->Widget() : nullptr;
}

// Puts the current turtle's centre on a point given in the target's units.
void CentreTurtleOn(const DrawingTarget& target, QPointF units) {
  QWidget* widget = TurtleWidget();
  if (!widget || !target.Valid()) return;
  const QSize size = widget->size();
  widget->move(static_cast<int>(std::lround(target.ToPixels(units.x()) - size.width() / 2.0)),
               static_cast<int>(std::lround(target.ToPixels(units.y()) - size.height() / 2.0)));
}

void DrawBranchLevel(float length, int16_t depth, float angle) {
  if (State().StopRequested) return;
  GraphicsState& graphics = Graphics();
  DrawingTarget target = CurrentTarget();
  const QPointF start = target.Valid() ? target.Pen() : QPointF();
  const float heading = graphics.heading;
  MoveTurtle(static_cast<float>(length * 0.6666666666666666));
  if (depth != 0) {
    TurnTurtle(angle / 2);
    DrawBranchLevel(2 * length / 3, static_cast<int16_t>(depth - 1), angle);
    TurnTurtle(-angle);
    DrawBranchLevel(2 * length / 3, static_cast<int16_t>(depth - 1), angle);
  }
  // Back where this branch began; the heading comes back as it was, unfolded, and the icon stays
  // where the last step left it.
  Graphics().heading = heading;
  if (target.Valid() && CurrentTarget().Object() == target.Object())
    target.SetPen(static_cast<float>(start.x()), static_cast<float>(start.y()));
}

}  // namespace

QSize TurtleSize(const ScriptObject& turtle) {
  return turtle.Widget() ? turtle.Widget()->size() : QSize(kTurtleSize, kTurtleSize);
}

void TurnTurtle(float delta) {
  GraphicsState& graphics = Graphics();
  graphics.heading = graphics.heading + delta;
  if (graphics.heading < 0) graphics.heading = FoldNegative(graphics.heading);
  UpdateTurtleIcon();
}

void UpdateTurtleIcon() {
  GraphicsState& graphics = Graphics();
  if (!graphics.iconFollowsHeading) return;
  auto* label = qobject_cast<QLabel*>(TurtleWidget());
  if (!label) return;
  const double t = std::trunc(Nearest(-static_cast<double>(graphics.heading)) / 15.0);
  double v = t * 15 + 90;
  if (v < 0) v = FoldNegative(v);
  const int bearing = v == 360 ? 0 : static_cast<int>(v);
  // The picture is set only when the bearing changed: a spiral turns at every step.
  const QVariant shown = label->property("vesko-bearing");
  if (shown.isValid() && shown.toInt() == bearing && label->size() == QSize(kTurtleSize, kTurtleSize)) return;
  label->setProperty("vesko-bearing", bearing);
  label->setScaledContents(false);
  label->setPixmap(TurtlePicture(bearing));
  label->resize(kTurtleSize, kTurtleSize);
}

void MoveTurtle(float distance) {
  GraphicsState& graphics = Graphics();
  DrawingTarget target = CurrentTarget();
  if (!target.Valid()) return;
  const double r = kRadiansPerDegree * graphics.heading;
  const auto dx = static_cast<float>(distance * std::cos(r));
  const auto dy = static_cast<float>(distance * std::sin(r));
  const QPointF from = target.Pen();
  const QPointF to(static_cast<float>(from.x()) + dx, static_cast<float>(from.y()) - dy);
  target.ShowIfHidden();
  if (graphics.penDown) DrawLineOn(target, from, to, graphics.penColour);
  target.SetPen(static_cast<float>(to.x()), static_cast<float>(to.y()));
  CentreTurtleOn(target, to);
  LetEventsRun();
}

void MoveAlongHeading(float distance, ScriptObject* object) {
  if (!object || !object->Widget()) return;
  const double r = kRadiansPerDegree * Graphics().heading;
  QWidget* widget = object->Widget();
  const DrawingTarget container(object->Window());
  const double dx = container.Valid() ? container.ToPixels(distance * std::cos(r)) : distance * std::cos(r);
  const double dy = container.Valid() ? container.ToPixels(distance * std::sin(r)) : distance * std::sin(r);
  widget->move(static_cast<int>(std::lround(widget->x() + dx)), static_cast<int>(std::lround(widget->y() - dy)));
  LetEventsRun();
}

void SetPenPosition(float x, float y) {
  DrawingTarget target = CurrentTarget();
  if (!target.Valid()) return;
  if (target.Window()) CentreTurtleOn(target, QPointF(x, y));
  target.SetPen(x, y);
  LetEventsRun();
}

void SetPenPositionFromText(const QString& text) {
  // One item may be a value that holds the place: 中央, or a list such as 100,50.
  const bool single = NextSeparator(text, 0, true) == 0;
  const QString value = single ? EvaluateValue(text) : text;
  if (value == u"中央") {
    const DrawingTarget target = CurrentTarget();
    if (!target.Valid()) return;
    const QSizeF inner = target.InnerSize();
    SetPenPosition(static_cast<float>(inner.width() / 2), static_cast<float>(inner.height() / 2));
    return;
  }
  const ArgumentList items(value, !single);
  SetPenPosition(static_cast<float>(items.Double(0)), static_cast<float>(items.Double(1)));
}

void DrawBranch(float length, int16_t depth, float angle) {
  // A negative depth would never reach the end of the recursion: nothing is drawn.
  if (depth < 0) return;
  DrawBranchLevel(length, std::min(depth, kDeepestBranch), angle);
}

}  // namespace vesko
