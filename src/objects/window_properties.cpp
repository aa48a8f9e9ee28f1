// The window property handler: title, place and size (outer and inner), state, kind, icon,
// transparency, topmost, initial state, coordinate unit and the drawing switches. Values that
// the window manager may not honour (state, flags, opacity) read back as they were set.
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>

#include "base/number_text.h"
#include "base/text_routines.h"
#include "graphics/image_effects.h"
#include "graphics/surface.h"
#include "objects/property_access.h"
#include "objects/script_windows.h"
#include "objects/window_frame.h"

namespace vesko {
namespace {

// A kind's index is the number passed to SetWindowKind (0–5). Reading back a number outside this
// list gives the number itself as text.
const QStringList& KindValues() {
  static const QStringList values = {QStringLiteral("標準"), QStringLiteral("固定"), QStringLiteral("縁無し"),
                                     QStringLiteral("ツール"), QStringLiteral("固定ツール"),
                                     QStringLiteral("フルスクリーン")};
  return values;
}
// Indices 0–2 are the values WindowState reports and SetWindowState takes.
const QStringList& StateValues() {
  static const QStringList values = {QStringLiteral("標準"), QStringLiteral("最小化"), QStringLiteral("最大化")};
  return values;
}
// Indices 0–3 are stored in InitialState.
const QStringList& InitialStateValues() {
  static const QStringList values = {QStringLiteral("標準"), QStringLiteral("中央"), QStringLiteral("最大化"),
                                     QStringLiteral("最小化")};
  return values;
}
// The index is stored in CoordinateUnit, which ToUnits uses for inner sizes and mouse positions.
const QStringList& UnitValues() {
  static const QStringList values = {QStringLiteral("標準"), QStringLiteral("印刷用"), QStringLiteral("ミリメートル"),
                                     QStringLiteral("センチメートル")};
  return values;
}



// The outer frame's extra size over the widget's own geometry (the window manager's border).
QSize FrameExtra(const WindowFrame& frame) {
  return frame.frameGeometry().size() - frame.geometry().size();
}

// The script's size includes the window manager's border, so the border is taken off the widget
// size, clamped at 0. For example, width 400 with a 16-pixel border gives 384. A fixed-size window
// (minimum equals maximum) would clamp a plain resize to its old size, so it is refixed instead.
void SetOuterSize(ScriptWindow& window, int width, int height) {
  WindowFrame& frame = *window.Frame();
  const QSize extra = FrameExtra(frame);
  const QSize size(qMax(width - extra.width(), 0), qMax(height - extra.height(), 0));
  if (frame.minimumSize() == frame.maximumSize()) frame.setFixedSize(size);
  else frame.resize(size);
}

// The client area is resized directly as well, because its layout places it only once the window
// is shown.
void SetInnerSize(ScriptWindow& window, int width, int height) {
  WindowFrame& frame = *window.Frame();
  const bool fixed = frame.minimumSize() == frame.maximumSize();
  if (fixed) frame.setFixedSize(width, height + frame.MenuHeight());
  else frame.SetInnerSize(width, height);
  frame.Client()->resize(width, height);
}

// This is the primary screen's full geometry, not its available area; with no screen, 1024 × 768
// is used.
QRect Screen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

// On a 1920-pixel screen, a 400-pixel frame goes to x = 760; y is kept.
void CentreHorizontally(WindowFrame& frame) {
  frame.move((Screen().width() - frame.frameGeometry().width()) / 2, frame.frameGeometry().y());
}
void CentreVertically(WindowFrame& frame) {
  frame.move(frame.frameGeometry().x(), (Screen().height() - frame.frameGeometry().height()) / 2);
}


// Outer position and size are read in pixels from the frame geometry, while inner sizes go through
// the window's coordinate unit. 位置と大きさ gives five numbers, the last the state index. 描画モード and
// 描画スタイル read without sign. A state index outside the list reads as an empty string. An unknown
// name returns false so that WindowProperty tries the common properties.
bool GetWindowItem(ScriptWindow& window, const QString& name, QString& result) {
  const WindowFrame& frame = *window.Frame();
  const QRect outer = frame.frameGeometry();
  const QSize inner = frame.Client()->size();
  if (name == u"名前") result = frame.windowTitle();
  else if (name == u"横") result = FormatNumber(outer.x());
  else if (name == u"縦") result = FormatNumber(outer.y());
  else if (name == u"幅") result = FormatNumber(outer.width());
  else if (name == u"高さ") result = FormatNumber(outer.height());
  else if (name == u"中の幅") result = FormatNumber(ToUnits(window, inner.width()));
  else if (name == u"中の高さ") result = FormatNumber(ToUnits(window, inner.height()));
  else if (name == u"位置") result = JoinedNumbers({double(outer.x()), double(outer.y())});
  else if (name == u"大きさ") result = JoinedNumbers({double(outer.width()), double(outer.height())});
  else if (name == u"中の大きさ") result = JoinedNumbers({ToUnits(window, inner.width()), ToUnits(window, inner.height())});
  else if (name == u"状態") result = StateValues().value(WindowState(window));
  else if (name == u"位置と大きさ")
    result = JoinedNumbers({double(outer.x()), double(outer.y()), double(outer.width()), double(outer.height()),
                     double(WindowState(window))});
  else if (name == u"種類") result = KindValues().value(window.KindNumber, QString::number(window.KindNumber));
  else if (name == u"アイコン") result = window.IconDescription;
  else if (name == u"再描画") result = Flag(window.KeepsDrawing);
  else if (name == u"位置固定") result = Flag(window.PositionLocked);
  else if (name == u"描画モード") result = FormatNumber(std::abs(window.DrawMode));
  else if (name == u"描画スタイル") result = FormatNumber(std::abs(window.DrawStyle));
  else if (name == u"透明度") result = FormatNumber(window.Transparency);
  else if (name == u"最前面") result = Flag(window.Topmost);
  else if (name == u"初期状態") result = InitialStateValues().value(window.InitialState);
  else if (name == u"描画ロック") result = Flag(Surface::DrawingLock());
  else if (name == u"座標") result = UnitValues().value(window.CoordinateUnit);
  else if (name == u"タスクバー表示") result = Flag(window.TaskbarButton);
  else if (name == u"最小化ボタン") result = Flag(window.MinButton);
  else if (name == u"最大化ボタン") result = Flag(window.MaxButton);
  else if (name == u"システムメニュー") result = Flag(window.SystemMenu);
  else return false;
  return true;
}

// Only the first comma-separated field is used as the file. Empty clears the icon. A file that
// fails to load keeps the old icon, although IconDescription already holds the new text.
void SetIcon(ScriptWindow& window, const QString& description) {
  window.IconDescription = description;
  const QString file = TrimBlanks(description.section(u',', 0, 0));
  if (file.isEmpty()) {
    window.Frame()->setWindowIcon(QIcon());
    return;
  }
  // Icon files and pictures load as they are; an icon inside a program file has no meaning here.
  const QIcon icon(file);
  if (!icon.isNull()) window.Frame()->setWindowIcon(icon);
}

// `outer` is taken once before any change, so single-coordinate and single-size items keep the
// other value as it was. n is Number truncated to int.
bool SetWindowItem(ScriptWindow& window, const PropertyItem& item) {
  WindowFrame& frame = *window.Frame();
  const QString& name = item.Item;
  const QStringList items = ValueItems(item);
  const QString word = TrimBlanks(item.Value);
  const int n = static_cast<int>(item.Number);
  const QRect outer = frame.frameGeometry();
  if (name == u"名前") {
    frame.setWindowTitle(item.Value);
  } else if (name == u"位置") {
    // Each centring step reads the frame geometry again, so the vertical step keeps the x just
    // set.
    if (word == u"中央") {
      CentreHorizontally(frame);
      CentreVertically(frame);
    } else {
      frame.move(ItemInt16(items, 0), ItemInt16(items, 1));
    }
  } else if (name == u"大きさ") {
    // A state word such as "最大化" sets state 2 instead of a size.
    const int state = StateValues().indexOf(word);
    if (state >= 0) SetWindowState(window, state);
    else SetOuterSize(window, ItemInt16(items, 0), ItemInt16(items, 1));
  } else if (name == u"中の大きさ") {
    SetInnerSize(window, ItemInt16(items, 0), ItemInt16(items, 1));
  } else if (name == u"状態") {
    // Any index below 0 becomes 0 (標準) and any above 2 becomes 2.
    SetWindowState(window, qBound(0, ChoiceIndex(item, StateValues()), 2));
  } else if (name == u"位置と大きさ") {
    // The order is move, then outer size, then the fifth item as state, clamped to 0–2.
    frame.move(ItemInt16(items, 0), ItemInt16(items, 1));
    SetOuterSize(window, ItemInt16(items, 2), ItemInt16(items, 3));
    SetWindowState(window, qBound(0, ItemInt16(items, 4), 2));
  } else if (name == u"縦") {
    if (word == u"中央") CentreVertically(frame);
    else frame.move(outer.x(), n);
  } else if (name == u"横") {
    if (word == u"中央") CentreHorizontally(frame);
    else frame.move(n, outer.y());
  } else if (name == u"幅") {
    // Outer width and height are taken as pixels, with no unit conversion.
    SetOuterSize(window, n, outer.height());
  } else if (name == u"高さ") {
    SetOuterSize(window, outer.width(), n);
  } else if (name == u"中の幅") {
    SetInnerSize(window, n, frame.Client()->height());
  } else if (name == u"中の高さ") {
    SetInnerSize(window, frame.Client()->width(), n);
  } else if (name == u"アイコン") {
    SetIcon(window, item.Value);
  } else if (name == u"再描画") {
    window.KeepsDrawing = item.Number != 0;
  } else if (name == u"オブジェクト再描画") {
    // This is an action only: it repaints the client area and has no read branch here.
    frame.Client()->update();
  } else if (name == u"描画モード") {
    window.DrawMode = n;
  } else if (name == u"描画スタイル") {
    window.DrawStyle = n;
  } else if (name == u"変形") {
    // Only the value 1 cuts the window to its picture; any other value removes the mask.
    window.RegionCut = n == 1;
    if (window.RegionCut) ShapeWindowFromPicture(window);
    else frame.clearMask();
  } else if (name == u"種類") {
    const int kind = ChoiceIndex(item, KindValues());
    // Kind numbers outside 0–5 are ignored and the kind stays as it was.
    if (kind >= 0 && kind <= 5) SetWindowKind(window, kind);
  } else if (name == u"透明度") {
    SetTransparency(window, item.Number);
  } else if (name == u"最前面") {
    SetTopmost(window, item.Number != 0);
  } else if (name == u"初期状態") {
    // The clamped value is also recorded in the window's Prop table.
    window.InitialState = qBound(0, ChoiceIndex(item, InitialStateValues()), 3);
    window.Prop.insert(QStringLiteral("初期状態"), window.InitialState);
  } else if (name == u"描画ロック") {
    // The lock is held by Surface for the whole program, not per window. This window's
    // KeepsDrawing follows it, and turning it on repaints the frame.
    Surface::SetDrawingLock(item.Number != 0);
    window.KeepsDrawing = Surface::DrawingLock();
    if (Surface::DrawingLock()) frame.update();
  } else if (name == u"タスクバー表示") {
    window.TaskbarButton = item.Number != 0;
    RefreshFrame(window);
  } else if (name == u"座標") {
    // An unknown unit word leaves the unit unchanged.
    const int unit = UnitValues().indexOf(word);
    if (unit >= 0) window.CoordinateUnit = unit;
  } else if (name == u"最小化ボタン" || name == u"最大化ボタン" || name == u"システムメニュー") {
    // Whichever of the three flags is named is changed through the reference, and the frame is
    // rebuilt only when its value actually changes.
    bool& flag = name == u"最小化ボタン" ? window.MinButton : name == u"最大化ボタン" ? window.MaxButton : window.SystemMenu;
    if (flag != (item.Number != 0)) {
      flag = item.Number != 0;
      RefreshFrame(window);
    }
  } else {
    return false;
  }
  return true;
}

// Objects that are not windows are refused. An item the window code does not know goes on to
// CommonProperty with the same mode and result.
bool WindowProperty(PropertyMode mode, ScriptObject& object, const PropertyItem& item, QString& result) {
  ScriptWindow* window = AsWindow(&object);
  if (!window) return false;
  const bool handled = mode == PropertyMode::Get ? GetWindowItem(*window, item.Item, result) : SetWindowItem(*window, item);
  return handled || CommonProperty(mode, object, item, result);
}

}  // namespace

void BindWindowProperties() { RegisterPropertyHandler(ObjectKind::Window, WindowProperty); }

}  // namespace vesko
