// The turtle: an icon of its window that carries the pen. Turning and moving follow the
// language's own angle arithmetic (single precision, its degree-to-radian factor 3.14159 / 180,
// negative headings folded to whole degrees), so that drawings land on the same pixels as the
// scripts expect. The drawing commands share the pen position and colour with it.
#pragma once
#include <QSize>
#include <QString>
#include <cstdint>

namespace vesko {

class ScriptObject;

void TurnTurtle(float delta);
void MoveTurtle(float distance);
// Moves `object` along the heading; the pen stays and nothing is drawn.
void MoveAlongHeading(float distance, ScriptObject* object);
// The current turtle's picture turned to the heading (while it follows the heading).
void UpdateTurtleIcon();
void SetPenPosition(float x, float y);
// "中央", or x and y as a comma list of expressions.
void SetPenPositionFromText(const QString& text);
void DrawBranch(float length, int16_t depth, float angle);

// The turtle icon's size in pixels (32 × 32 unless a picture shape changed it).
QSize TurtleSize(const ScriptObject& turtle);

}  // namespace vesko
