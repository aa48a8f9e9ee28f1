// The turtle's commands (右へ, 左へ, 前へ, 後ろへ, 進, 枝, 出て, 隠れ, 上げ, 下げ), the change
// targets that set its shape, heading, pen and place (形, 向き, 太さ, 位置, 色, 場所), and the
// functions that read the pen (アイコンの横/縦/色, カメの…) and the main window's mouse cursor.
#include <QLabel>
#include <QTextBrowser>
#include <cmath>

#include "base/number_text.h"
#include "base/text_routines.h"
#include "engine/errors.h"
#include "engine/evaluate.h"
#include "engine/functions.h"
#include "engine/particles.h"
#include "engine/registry.h"
#include "graphics/drawing_target.h"
#include "graphics/image_files.h"
#include "graphics/turtle.h"
#include "graphics/turtle_pictures.h"
#include "objects/object_registry.h"
#include "objects/object_state.h"
#include "objects/window_frame.h"

namespace vesko {
namespace {

// The object argument of a turtle move, read as a number; an empty one is reported.
bool NumberArgument(const StatementRecord& record, float& number) {
  if (record.Operand.isEmpty()) {
    ShowError(Message::MissingNumber, Icon::Information);
    return false;
  }
  number = static_cast<float>(EvaluateNumber(record.Operand));
  return true;
}

void CmdTurnRight(StatementRecord& record, ExecContext&) {
  if (float angle = 0; NumberArgument(record, angle)) TurnTurtle(-angle);
}
void CmdTurnLeft(StatementRecord& record, ExecContext&) {
  if (float angle = 0; NumberArgument(record, angle)) TurnTurtle(angle);
}
void CmdForward(StatementRecord& record, ExecContext&) {
  if (float distance = 0; NumberArgument(record, distance)) MoveTurtle(distance);
}
void CmdBackward(StatementRecord& record, ExecContext&) {
  if (float distance = 0; NumberArgument(record, distance)) MoveTurtle(-distance);
}

// ⟦ボタン1を右へ10だけ進⟧: the turtle turns for good, then the object moves along the heading.
void CmdAdvance(StatementRecord& record, ExecContext&) {
  const QString distanceText = BoundExtras(record, {u"だけ"})[0];
  ScriptObject* object = record.Operand.isEmpty() ? nullptr : FindObject(record.Operand, true);
  if (object && object->Kind() == ObjectKind::Browser) {
    if (auto* browser = qobject_cast<QTextBrowser*>(object->Widget())) browser->forward();
    return;
  }
  const QString& way = record.Target;
  auto distance = static_cast<float>(EvaluateNumber(distanceText));
  if (way == u"右") TurnTurtle(-90);
  else if (way == u"左") TurnTurtle(90);
  else if (way == u"後ろ") distance = -distance;
  else if (way != u"前") return;
  MoveAlongHeading(distance, object);
}

// ⟦100,5,60で枝⟧: length, depth and angle.
void CmdBranch(StatementRecord& record, ExecContext&) {
  const ArgumentList items(BoundExtras(record, {u"で"})[0], true);
  DrawBranch(static_cast<float>(items.Double(0)), items.Int16(1), static_cast<float>(items.Double(2)));
}

void CmdShowTurtle(StatementRecord&, ExecContext&) {
  ScriptObject* turtle = CurrentTurtle();
  if (!turtle || !turtle->Widget()) return;
  auto* label = qobject_cast<QLabel*>(turtle->Widget());
  if (label && label->pixmap().isNull() && Graphics().iconFollowsHeading) UpdateTurtleIcon();
  if (turtle->Window()) DrawingTarget(turtle->Window()).ShowIfHidden();
  turtle->Widget()->show();
  turtle->Widget()->raise();
}

void CmdHideTurtle(StatementRecord&, ExecContext&) {
  if (ScriptObject* turtle = CurrentTurtle(); turtle && turtle->Widget()) turtle->Widget()->hide();
}

void CmdPenUp(StatementRecord&, ExecContext&) { Graphics().penDown = false; }
void CmdPenDown(StatementRecord&, ExecContext&) { Graphics().penDown = true; }

void ChangeShape(StatementRecord& record, ExecContext&) {
  const QString value = EvaluateValue(record.Operand);
  GraphicsState& graphics = Graphics();
  if (value == u"かめ" || value == u"亀" || value == u"カメ") {
    graphics.iconFollowsHeading = true;
    if (ScriptObject* turtle = CurrentTurtle(); turtle && turtle->Widget())
      turtle->Widget()->setProperty("vesko-bearing", QVariant());
    UpdateTurtleIcon();
    return;
  }
  graphics.iconFollowsHeading = false;
  if (ScriptObject* turtle = CurrentTurtle()) LoadPictureInto(*turtle, value, false);
}

// ⟦向きは45⟧: a bearing, clockwise from up.
void ChangeHeading(StatementRecord& record, ExecContext&) {
  GraphicsState& graphics = Graphics();
  graphics.heading = static_cast<float>(90 - EvaluateNumber(record.Operand));
  TurnTurtle(0);
}

void ChangeLineWidth(StatementRecord& record, ExecContext&) {
  const DrawingTarget target = CurrentTarget();
  if (!target.Valid()) return;
  const double width = std::nearbyint(EvaluateNumber(record.Operand));
  target.Canvas().LineWidth = static_cast<int>(std::clamp(width, 1.0, 32767.0));
}

// ⟦位置は中央⟧, ⟦位置は100,50⟧, or a value that holds such a text.
void ChangePosition(StatementRecord& record, ExecContext&) { SetPenPositionFromText(record.Operand); }

void ChangeColour(StatementRecord& record, ExecContext&) { Graphics().penColour = ParseColour(record.Operand); }

// ⟦場所は、ピクチャー1⟧: drawing goes there, and the turtle moves into it.
void ChangePlace(StatementRecord& record, ExecContext&) {
  if (!DrawingAvailable()) return;
  // The name as written, or else the value it evaluates to (a variable holding the name).
  ScriptObject* object = FindObject(record.Operand, true);
  if (!object) object = FindObject(EvaluateValue(record.Operand), false);
  if (!object) return;
  ObjectState& state = Objects();
  state.drawingTarget = object;
  // The printer draws in points, and the turtle cannot go onto paper.
  if (object->Kind() == ObjectKind::Printer) {
    object->Settings.Unit = 1;
    return;
  }
  const DrawingTarget target(object);
  ScriptObject* turtle = state.currentTurtle;
  if (!target.Valid() || !turtle || !turtle->Widget()) return;
  QWidget* widget = turtle->Widget();
  const bool visible = !widget->isHidden();
  widget->setParent(target.Area());
  if (visible) widget->show();
}

// A single-precision number as the language writes one: seven significant digits.
QString SingleText(double value) {
  return FormatNumber(QString::number(static_cast<float>(value), 'g', 7).toDouble());
}

void FnPenX(FunctionCall& call) {
  const DrawingTarget target = CurrentTarget();
  call.Result = target.Valid() ? SingleText(target.Pen().x()) : QStringLiteral("0");
}

void FnPenY(FunctionCall& call) {
  const DrawingTarget target = CurrentTarget();
  call.Result = target.Valid() ? SingleText(target.Pen().y()) : QStringLiteral("0");
}

void FnPenColour(FunctionCall& call) { call.Result = ColorToHex(Graphics().penColour); }

// The cursor number that マウスカーソル last gave the windows.
void FnMouseCursor(FunctionCall& call) {
  ScriptWindow* main = ObjectsStarted() ? Objects().mainWindow.data() : nullptr;
  call.Result = QString::number(main ? main->Prop.value(QStringLiteral("マウスカーソル")).toInt() : 0);
}

const CommandBinding kCommands[] = {
    {u"右へ", CmdTurnRight}, {u"左へ", CmdTurnLeft},       {u"前へ", CmdForward},     {u"後ろへ", CmdBackward},
    {u"進", CmdAdvance},     {u"枝", CmdBranch},           {u"出て", CmdShowTurtle},  {u"隠れ", CmdHideTurtle},
    {u"上げ", CmdPenUp},     {u"下げ", CmdPenDown},
};
const CommandBinding kChangeTargets[] = {
    {u"形", ChangeShape},   {u"向き", ChangeHeading}, {u"太さ", ChangeLineWidth},
    {u"位置", ChangePosition}, {u"色", ChangeColour},  {u"場所", ChangePlace},
};
constexpr FunctionBinding kFunctions[] = {
    {u"アイコンの横", FnPenX},
    {u"アイコンの縦", FnPenY},
    {u"アイコンの色", FnPenColour},
    {u"マウスカーソル", FnMouseCursor},
};

}  // namespace

void BindTurtleCommands() {
  BindCommands(kCommands);
  BindChangeTargets(kChangeTargets);
  BindFunctions(kFunctions);
}

}  // namespace vesko
