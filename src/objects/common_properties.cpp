// The items every control shares: place and size in its container's unit, caption and text,
// visibility, names and numbers, tab and stacking order, container, docking and free text. The
// appearance items (colours, fonts, cursor, picture, tip) come from appearance_properties.cpp.
#include <QWidget>

#include "base/number_text.h"
#include "base/text_routines.h"
#include "engine/arguments.h"
#include "engine/errors.h"
#include "objects/control_placement.h"
#include "objects/control_text.h"
#include "objects/object_registry.h"
#include "objects/picture_files.h"
#include "objects/property_table.h"

namespace vesko {

// The rows for colours, fonts, cursor, picture and tip, consulted after this file's own rows.
std::span<const PropertyRow> AppearanceRows();

namespace {

// Texts longer than this do not fit a text box.
constexpr int kLongestText = 65535;

// The index of each word is the value kept in Settings.Dock: 0 なし, 1 上側, 2 下側, 3 左側, 4 右側. An
// index outside this range answers an empty text.
const QStringList& DockWords() {
  static const QStringList words = {QStringLiteral("なし"), QStringLiteral("上側"), QStringLiteral("下側"),
                                    QStringLiteral("左側"), QStringLiteral("右側")};
  return words;
}

// The value 中央, with blanks around it trimmed, asks for centring instead of a number.
bool IsCentre(const PropertyItem& item) { return TrimBlanks(item.Value) == u"中央"; }

int ItemInt32(const QStringList& items, int i) {
  // The value starts at 0, so a missing item, such as the fourth of "1,2,3", gives 0.
  int32_t value = 0;
  if (i < items.size()) RoundToInt32(ToNumber(items[i]), value);
  return value;
}

// A slot of 0 has no handle yet. The first query allocates one and stores it, so later queries
// answer the same number.
int& HandleOf(int& slot) {
  if (slot == 0) slot = NewHandle();
  return slot;
}

QString Number(double value) { return FormatNumber(value); }

// Place and size.

bool GetPosition(ScriptObject& o, QString& r) {
  const QRectF p = Placement(o);
  return Answer(r, JoinedNumbers({p.x(), p.y()}));
}
bool SetPosition(ScriptObject& o, const PropertyItem& item) {
  // 中央 centres on both axes. Otherwise the first two items become the new left and top, and the
  // size is kept.
  if (IsCentre(item)) {
    CentreInContainer(o, true, true);
    return true;
  }
  const QStringList items = ValueItems(item);
  QRectF p = Placement(o);
  p.moveTo(ItemInt16(items, 0), ItemInt16(items, 1));
  SetPlacement(o, p);
  return true;
}
bool GetSize(ScriptObject& o, QString& r) {
  const QRectF p = Placement(o);
  return Answer(r, JoinedNumbers({p.width(), p.height()}));
}
bool SetSize(ScriptObject& o, const PropertyItem& item) {
  const QStringList items = ValueItems(item);
  QRectF p = Placement(o);
  // The left and top are kept; only width and height change.
  p.setSize(QSizeF(ItemInt16(items, 0), ItemInt16(items, 1)));
  SetPlacement(o, p);
  return true;
}
bool GetBounds(ScriptObject& o, QString& r) {
  const QRectF p = Placement(o);
  return Answer(r, JoinedNumbers({p.x(), p.y(), p.width(), p.height()}));
}
bool SetBounds(ScriptObject& o, const PropertyItem& item) {
  const QStringList items = ValueItems(item);
  // Left and top go through ItemInt16 while width and height go through ItemInt32, so the two
  // pairs are converted with different ranges.
  SetPlacement(o, QRectF(ItemInt16(items, 0), ItemInt16(items, 1), ItemInt32(items, 2), ItemInt32(items, 3)));
  return true;
}
bool SetTop(ScriptObject& o, const PropertyItem& item) {
  // 中央 centres vertically only. Otherwise the whole rectangle moves to the new top and keeps its
  // height.
  if (IsCentre(item)) {
    CentreInContainer(o, false, true);
    return true;
  }
  QRectF p = Placement(o);
  p.moveTop(item.Number);
  SetPlacement(o, p);
  return true;
}
bool SetLeft(ScriptObject& o, const PropertyItem& item) {
  // 中央 centres horizontally only. Otherwise the rectangle moves and keeps its width.
  if (IsCentre(item)) {
    CentreInContainer(o, true, false);
    return true;
  }
  QRectF p = Placement(o);
  p.moveLeft(item.Number);
  SetPlacement(o, p);
  return true;
}
bool SetWidth(ScriptObject& o, const PropertyItem& item) {
  QRectF p = Placement(o);
  // The left edge stays; only the right edge moves.
  p.setWidth(item.Number);
  SetPlacement(o, p);
  return true;
}
bool SetHeight(ScriptObject& o, const PropertyItem& item) {
  QRectF p = Placement(o);
  // The top edge stays; only the bottom edge moves.
  p.setHeight(item.Number);
  SetPlacement(o, p);
  return true;
}

// Caption and text. List and tree views answer 内容 themselves.
bool OwnsContent(const ScriptObject& o) { return o.Kind() == ObjectKind::ListView || o.Kind() == ObjectKind::TreeView; }

// List and tree views get false here, so their own handlers answer 内容.
bool GetContent(ScriptObject& o, QString& r) { return !OwnsContent(o) && Answer(r, Content(*o.Widget())); }
bool SetContentItem(ScriptObject& o, const PropertyItem& item) {
  if (OwnsContent(o)) return false;
  const bool textBox = o.Kind() == ObjectKind::TextBox || o.Kind() == ObjectKind::TextArea;
  // Text boxes and areas take at most 65535 characters. A 65536-character value shows the error
  // and leaves the text unchanged; returning true keeps other handlers from trying it.
  if (textBox && item.Value.size() > kLongestText) {
    ShowErrorText(QStringLiteral("64KB以上の内容は代入できません"), Message::OwnText, Icon::Error);
    return true;
  }
  SetContent(o, item.Value);
  return true;
}

// Names and numbers.
bool GetObjectCount(ScriptObject& o, QString& r) {
  ScriptWindow* window = o.Window();
  // A window, or an object outside any window, has no count here.
  if (!window || o.IsWindow()) return false;
  // For rich kinds, the count is kept as a window property under the kind's counter key.
  if (IsRichKind(o.Kind())) return Answer(r, Number(window->Prop.value(QString::fromUtf16(CounterKey(o.Kind()))).toInt()));
  int count = 0;
  const auto set = window->Members.find(o.Kind());
  // Other kinds count the live members of the same kind, leaving out index 0. With members 0, 1
  // and 2, the answer is 2.
  if (set != window->Members.end())
    for (const auto& [index, member] : set->second)
      if (member && index != 0) ++count;
  return Answer(r, Number(count));
}
bool GetObjectNumber(ScriptObject& o, QString& r) {
  if (o.IsWindow()) {
    // A window has no object number: an information message names the item, the answer is empty,
    // and the item still counts as handled.
    ShowErrorText(QStringLiteral("このオブジェクトでは、対応していない設定項目です。\n%1"), Message::None,
                  Icon::Information, QStringLiteral("オブジェクト番号"));
    r.clear();
    return true;
  }
  return Answer(r, Number(o.Index()));
}

// Order, container, docking.
bool SetLayer(ScriptObject& o, const PropertyItem& item) {
  QWidget* widget = o.Widget();
  // 0 brings the control to the front of its siblings and 1 sends it to the back. Any other number
  // changes nothing.
  if (item.Number == 0) {
    widget->raise();
  } else if (item.Number == 1) {
    widget->lower();
  }
  return true;
}
bool GetDock(ScriptObject& o, QString& r) {
  // Toolbars and tab strips answer 配置 through their own handlers.
  if (o.Kind() == ObjectKind::Toolbar || o.Kind() == ObjectKind::TabStrip) return false;
  return Answer(r, DockWords().value(o.Settings.Dock));
}
bool SetDockItem(ScriptObject& o, const PropertyItem& item) {
  if (o.Kind() == ObjectKind::Toolbar || o.Kind() == ObjectKind::TabStrip) return false;
  SetDock(o, ChoiceIndex(item, DockWords()));
  return true;
}
bool SetContainer(ScriptObject& o, const PropertyItem& item) {
  // The container is named as written (⟦表示場所は、フレーム1⟧), or by the value's text.
  ScriptObject* container = FindObject(item.RawValue, true);
  // A second lookup uses the value's text. If neither lookup finds a container, nothing moves.
  if (!container) container = FindObject(item.Value, false);
  if (container) MoveIntoContainer(o, *container);
  return true;
}
bool SetTabStop(ScriptObject& o, const PropertyItem& item) {
  QWidget* widget = o.Widget();
  // A control that never takes focus stays out of the tab order. 0 keeps it focusable by click but
  // skipped by Tab.
  if (widget->focusPolicy() == Qt::NoFocus) return true;
  widget->setFocusPolicy(item.Number != 0 ? Qt::StrongFocus : Qt::ClickFocus);
  return true;
}

constexpr PropertyRow kRows[] = {
    {u"位置", GetPosition, SetPosition},
    {u"大きさ", GetSize, SetSize},
    {u"位置と大きさ", GetBounds, SetBounds},
    {u"縦", [](ScriptObject& o, QString& r) { return Answer(r, Number(Placement(o).y())); }, SetTop},
    {u"横", [](ScriptObject& o, QString& r) { return Answer(r, Number(Placement(o).x())); }, SetLeft},
    {u"幅", [](ScriptObject& o, QString& r) { return Answer(r, Number(Placement(o).width())); }, SetWidth},
    {u"高さ", [](ScriptObject& o, QString& r) { return Answer(r, Number(Placement(o).height())); }, SetHeight},
    {u"名前", [](ScriptObject& o, QString& r) { return Answer(r, Caption(*o.Widget())); },
     [](ScriptObject& o, const PropertyItem& item) {
       SetCaption(o, item.Value);
       return true;
     }},
    {u"内容", GetContent, SetContentItem},
    {u"表示", [](ScriptObject& o, QString& r) { return Answer(r, Flag(!o.Widget()->isHidden())); },
     [](ScriptObject& o, const PropertyItem& item) {
       // The getter reads isHidden, the control's own flag, so a control hidden only because its
       // container is hidden still answers shown.
       o.Widget()->setVisible(item.Number != 0);
       return true;
     }},
    {u"有効", [](ScriptObject& o, QString& r) { return Answer(r, Flag(o.Widget()->isEnabled())); },
     [](ScriptObject& o, const PropertyItem& item) {
       o.Widget()->setEnabled(item.Number != 0);
       return true;
     }},
    {u"イメージ", [](ScriptObject& o, QString& r) { return Answer(r, Number(HandleOf(o.Settings.DrawingHandle))); },
     nullptr},
    {u"ハンドル", [](ScriptObject& o, QString& r) { return Answer(r, Number(HandleOf(o.Settings.Handle))); }, nullptr},
    {u"ＤＣハンドル", [](ScriptObject& o, QString& r) { return Answer(r, Number(HandleOf(o.Settings.DrawingHandle))); },
     nullptr},
    {u"コンテキストハンドル",
     [](ScriptObject& o, QString& r) { return Answer(r, Number(HandleOf(o.Settings.DrawingHandle))); }, nullptr},
    {u"タブインデックス", [](ScriptObject& o, QString& r) { return Answer(r, Number(TabPosition(o))); },
     [](ScriptObject& o, const PropertyItem& item) {
       SetTabPosition(o, static_cast<int>(item.Number));
       return true;
     }},
    {u"タブ移動", [](ScriptObject& o, QString& r) { return Answer(r, Flag(o.Widget()->focusPolicy() & Qt::TabFocus)); },
     SetTabStop},
    {u"オブジェクト名", [](ScriptObject& o, QString& r) { return Answer(r, ObjectName(&o)); }, nullptr},
    {u"オブジェクト数", GetObjectCount, nullptr},
    {u"オブジェクト番号", GetObjectNumber, nullptr},
    {u"ドラッグ＆ドロップ", [](ScriptObject& o, QString& r) { return Answer(r, Flag(o.Widget()->acceptDrops())); },
     [](ScriptObject& o, const PropertyItem& item) {
       o.Widget()->setAcceptDrops(item.Number != 0);
       return true;
     }},
    {u"配置", GetDock, SetDockItem},
    {u"表示場所", [](ScriptObject& o, QString& r) { return Answer(r, ObjectName(ContainerOf(o))); }, SetContainer},
    {u"階層", nullptr, SetLayer},
    {u"情報", [](ScriptObject& o, QString& r) { return Answer(r, o.Settings.Info); },
     [](ScriptObject& o, const PropertyItem& item) {
       o.Settings.Info = item.Value;
       return true;
     }},
};

}  // namespace

bool CommonProperty(PropertyMode mode, ScriptObject& object, const PropertyItem& item, QString& result) {
  // A control without a widget has none of the common items.
  if (!object.Widget()) return false;
  return RunPropertyRow(kRows, mode, object, item, result) ||
         RunPropertyRow(AppearanceRows(), mode, object, item, result);
}

// Frames have the common items only, and pass over any other item without a report.
bool FrameProperty(PropertyMode mode, ScriptObject& object, const PropertyItem& item, QString& result) {
  // An item unknown to frames gives an empty answer on a get. Returning true in every case keeps
  // any error from being reported.
  if (!CommonProperty(mode, object, item, result)) result.clear();
  return true;
}

void BindFrameProperties() { RegisterPropertyHandler(ObjectKind::Frame, FrameProperty); }

}  // namespace vesko
