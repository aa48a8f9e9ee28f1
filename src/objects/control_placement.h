// Where a control sits: its container (a window, a frame or a picture box), its place and size in
// the container's coordinate unit (a window's or picture box's 座標; pixels inside a frame), its
// docking side, its place in the tab order and in the stacking order.
#pragma once
#include <QRectF>

namespace vesko {

class ScriptObject;

// The object the control's widget sits in; none for a window or an object without a widget.
ScriptObject* ContainerOf(const ScriptObject& object);

// Left, top, width and height in the container's unit.
QRectF Placement(const ScriptObject& object);
// Moves and sizes the control to `rect`, given in the container's unit.
void SetPlacement(ScriptObject& object, const QRectF& rect);
// Centres the control in its container in the directions asked for.
void CentreInContainer(ScriptObject& object, bool horizontally, bool vertically);

// 配置: 0 none, 1 top, 2 bottom, 3 left, 4 right. A docked control follows its container's size.
void SetDock(ScriptObject& object, int side);

// The control's position in its window's tab order (0-based), and a move to position `index`.
int TabPosition(const ScriptObject& object);
void SetTabPosition(ScriptObject& object, int index);

// 表示場所: the control moves into `container` (a frame, a picture box or a window of its own
// window), keeping its place numbers; false when that is no container of the control's window.
bool MoveIntoContainer(ScriptObject& object, ScriptObject& container);

}  // namespace vesko
