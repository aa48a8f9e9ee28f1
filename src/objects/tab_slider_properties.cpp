// Items of the tab strip and its tabs (2番目の選択), the slider (whole numbers) and the progress
// bar (decimal numbers). Each offers an item to the common ones first.
#include <QSlider>
#include <QTabBar>

#include "base/number_text.h"
#include "base/text_routines.h"
#include "engine/errors.h"
#include "engine/evaluate.h"
#include "objects/bars.h"
#include "objects/control_placement.h"
#include "objects/property_table.h"

namespace vesko {
namespace {

// Numbers are formatted the same way for every row of this file.
QString Num(double n) { return FormatNumber(n); }

// Tab strip.

QTabBar& Tabs(ScriptObject& o) { return *static_cast<QTabBar*>(o.Widget()); }

// The order gives the numbers Side returns and the order of the shapes 配置 sets.
const QStringList& SideWords() {
  static const QStringList words = {QStringLiteral("上側"), QStringLiteral("下側"), QStringLiteral("左側"),
                                    QStringLiteral("右側")};
  return words;
}

const QStringList& TabLookWords() {
  static const QStringList words = {QStringLiteral("標準"), QStringLiteral("ボタン"), QStringLiteral("フラット")};
  return words;
}

// Rounded and triangular shapes map alike: south 1, west 2, east 3. North, and anything else, is
// 0.
int Side(QTabBar& tabs) {
  switch (tabs.shape()) {
    case QTabBar::RoundedSouth: case QTabBar::TriangularSouth: return 1;
    case QTabBar::RoundedWest: case QTabBar::TriangularWest: return 2;
    case QTabBar::RoundedEast: case QTabBar::TriangularEast: return 3;
    default: return 0;
  }
}

// With no tab selected (index -1), the caption is empty.
QString SelectedCaption(ScriptObject& o) {
  return Tabs(o).currentIndex() >= 0 ? Tabs(o).tabText(Tabs(o).currentIndex()) : QString();
}

// Tabs are matched on the key kept as tab data, which AddTab sets to the caption the tab was made
// with. Renaming a tab through 名前 does not change its key. An unknown key reports an error, yet
// the item still counts as handled.
bool SelectKey(ScriptObject& o, const PropertyItem& item) {
  for (int i = 0; i < Tabs(o).count(); ++i)
    if (Tabs(o).tabData(i).toString() == item.Value) {
      Tabs(o).setCurrentIndex(i);
      return true;
    }
  ShowError(Message::NoSuchItem, Icon::Error, item.Value);
  return true;
}

// The area under (or beside) the tabs, in the window's place of the strip.
QRectF Inner(ScriptObject& o) {
  // Uses the tab bar's size hint, not its actual size. For example, a strip at (10, 20) of 300×200
  // with a 280×24 hint and tabs on top gives (12, 46, 296, 172).
  const QRectF strip = Placement(o);
  const QSize tabs = Tabs(o).sizeHint();
  switch (Side(Tabs(o))) {
    case 1: return QRectF(strip.x() + 2, strip.y() + 2, strip.width() - 4, strip.height() - tabs.height() - 4);
    case 2: return QRectF(strip.x() + tabs.width() + 2, strip.y() + 2, strip.width() - tabs.width() - 4, strip.height() - 4);
    case 3: return QRectF(strip.x() + 2, strip.y() + 2, strip.width() - tabs.width() - 4, strip.height() - 4);
    default: return QRectF(strip.x() + 2, strip.y() + tabs.height() + 2, strip.width() - 4, strip.height() - tabs.height() - 4);
  }
}

// The caption is stored as the tab's data, so it later serves as the tab's key.
void AddTab(QTabBar& tabs, const QString& caption) { tabs.setTabData(tabs.addTab(caption), caption); }

// The empty item reads the selected caption. Rows with no setter are read-only.
constexpr PropertyRow kTabRows[] = {
    {u"選択内容", [](ScriptObject& o, QString& r) { return Answer(r, SelectedCaption(o)); }, SelectKey},
    {u"選択", [](ScriptObject& o, QString& r) { return Answer(r, SelectedCaption(o)); }, SelectKey},
    {u"", [](ScriptObject& o, QString& r) { return Answer(r, SelectedCaption(o)); }, nullptr},
    {u"個数", [](ScriptObject& o, QString& r) { return Answer(r, Num(Tabs(o).count())); }, nullptr},
    {u"番号", [](ScriptObject& o, QString& r) { return Answer(r, Num(Tabs(o).currentIndex() + 1)); }, nullptr},
    {u"配置", [](ScriptObject& o, QString& r) { return Answer(r, SideWords()[Side(Tabs(o))]); },
     [](ScriptObject& o, const PropertyItem& item) {
       constexpr QTabBar::Shape kShapes[] = {QTabBar::RoundedNorth, QTabBar::RoundedSouth, QTabBar::RoundedWest,
                                             QTabBar::RoundedEast};
       // A choice outside 0–3 is clamped, so a negative result from ChoiceIndex gives tabs on top.
       Tabs(o).setShape(kShapes[std::clamp(ChoiceIndex(item, SideWords()), 0, 3)]);
       return true;
     }},
    {u"見た目", [](ScriptObject& o, QString& r) { return Answer(r, TabLookWords().value(Tabs(o).property("look").toInt())); },
     [](ScriptObject& o, const PropertyItem& item) {
       const int look = std::clamp(ChoiceIndex(item, TabLookWords()), 0, 2);
       // The look is kept as a dynamic property, since the tab bar has none of its own, so that
       // the getter can read it back. Only the standard look draws the base line.
       Tabs(o).setProperty("look", look);
       Tabs(o).setDrawBase(look == 0);
       return true;
     }},
    {u"中の縦", [](ScriptObject& o, QString& r) { return Answer(r, Num(Inner(o).y())); }, nullptr},
    {u"中の横", [](ScriptObject& o, QString& r) { return Answer(r, Num(Inner(o).x())); }, nullptr},
    {u"中の高さ", [](ScriptObject& o, QString& r) { return Answer(r, Num(Inner(o).height())); }, nullptr},
    {u"中の幅", [](ScriptObject& o, QString& r) { return Answer(r, Num(Inner(o).width())); }, nullptr},
    {u"区切り線", [](ScriptObject& o, QString& r) { return Answer(r, Flag(Tabs(o).property("separators").toBool())); },
     [](ScriptObject& o, const PropertyItem& item) {
       // Separators are only recorded in a dynamic property here; any nonzero number turns them
       // on.
       Tabs(o).setProperty("separators", item.Number != 0);
       return true;
     }},
    {u"一覧",
     [](ScriptObject& o, QString& r) {
       QStringList captions;
       for (int i = 0; i < Tabs(o).count(); ++i) captions << Tabs(o).tabText(i);
       // Captions are read back joined by commas.
       return Answer(r, captions.join(u','));
     },
     [](ScriptObject& o, const PropertyItem& item) {
       while (Tabs(o).count() > 0) Tabs(o).removeTab(0);
       // The set first removes every tab, then adds one tab per entry. Keys restart from the new
       // captions.
       for (const QString& caption : SplitNumberList(item.Value)) AddTab(Tabs(o), caption);
       return true;
     }},
};

// "2番目の選択", "1番目の名前", "3番目のヒント".
bool TabItem(PropertyMode mode, ScriptObject& o, const PropertyItem& item, QString& r) {
  // Handles items of the form "N番目のname". A missing "番目の", or one with nothing before it, leaves
  // the item to others.
  const qsizetype of = item.Item.indexOf(QStringLiteral("番目の"));
  if (of <= 0) return false;
  // The part before 番目の is evaluated, so it may be an expression. It is 1-based: "2番目の選択"
  // addresses index 1.
  const QString number = EvaluateValue(item.Item.left(of));
  const QString name = item.Item.mid(of + 3);
  const int index = WholeNumber(ToNumber(number)) - 1;
  // An index out of range reports an error with the evaluated text, but the item counts as
  // handled.
  if (index < 0 || index >= Tabs(o).count()) {
    ShowError(Message::NoSuchItem, Icon::Error, number);
    return true;
  }
  const bool get = mode == PropertyMode::Get;
  if (name == u"選択") {
    if (get) return Answer(r, TrueFalse(Tabs(o).currentIndex() == index));
    // A nonzero value selects the tab; zero leaves the selection unchanged.
    if (item.Number != 0) Tabs(o).setCurrentIndex(index);
  } else if (name == u"名前") {
    if (get) return Answer(r, Tabs(o).tabText(index));
    Tabs(o).setTabText(index, item.Value);
  } else if (name == u"ヒント") {
    if (get) return Answer(r, Tabs(o).tabToolTip(index));
    Tabs(o).setTabToolTip(index, item.Value);
  } else {
    // An unknown name after 番目の is reported with the information icon and still counts as handled.
    ShowError(Message::NoSuchProperty, Icon::Information, name);
  }
  return true;
}

bool TabProperty(PropertyMode mode, ScriptObject& object, const PropertyItem& item, QString& result) {
  // スタイル is read as 見た目 for the rows, while TabItem receives the item unchanged. TabItem is tried
  // only when neither the common items nor the rows know the item.
  if (!qobject_cast<QTabBar*>(object.Widget())) return false;
  PropertyItem named = item;
  if (named.Item == u"スタイル") named.Item = QStringLiteral("見た目");
  return CommonThenRows(kTabRows, mode, object, named, result) || TabItem(mode, object, item, result);
}

// Slider.

QSlider& Slider(ScriptObject& o) { return *static_cast<QSlider*>(o.Widget()); }

// Rounds to the nearest whole number, with halves following the current rounding mode, before
// WholeNumber converts the result.
int Int32(double value) { return WholeNumber(std::nearbyint(value)); }

constexpr PropertyRow kSliderRows[] = {
    {u"最大幅", [](ScriptObject& o, QString& r) { return Answer(r, Num(Slider(o).pageStep())); },
     [](ScriptObject& o, const PropertyItem& item) {
       Slider(o).setPageStep(Int32(item.Number));
       return true;
     }},
    {u"最小幅", [](ScriptObject& o, QString& r) { return Answer(r, Num(Slider(o).singleStep())); },
     [](ScriptObject& o, const PropertyItem& item) {
       Slider(o).setSingleStep(Int32(item.Number));
       return true;
     }},
    {u"最大値", [](ScriptObject& o, QString& r) { return Answer(r, Num(Slider(o).maximum())); },
     [](ScriptObject& o, const PropertyItem& item) {
       Slider(o).setMaximum(Int32(item.Number));
       return true;
     }},
    {u"最小値", [](ScriptObject& o, QString& r) { return Answer(r, Num(Slider(o).minimum())); },
     [](ScriptObject& o, const PropertyItem& item) {
       Slider(o).setMinimum(Int32(item.Number));
       return true;
     }},
    {u"目盛間隔", [](ScriptObject& o, QString& r) { return Answer(r, Num(Slider(o).tickInterval())); },
     [](ScriptObject& o, const PropertyItem& item) {
       Slider(o).setTickInterval(Int32(item.Number));
       return true;
     }},
    // The slider keeps its position within its range.
    {u"数字", [](ScriptObject& o, QString& r) { return Answer(r, Num(Slider(o).value())); },
     [](ScriptObject& o, const PropertyItem& item) {
       // Out-of-range values are not reported here.
       Slider(o).setValue(Int32(item.Number));
       return true;
     }},
    {u"目盛位置", nullptr,
     [](ScriptObject& o, const PropertyItem& item) {
       constexpr QSlider::TickPosition kTicks[] = {QSlider::TicksBelow, QSlider::TicksAbove, QSlider::TicksBothSides,
                                                   QSlider::NoTicks};
       // The order is below, above, both, none. Values outside 0–3 are clamped, and this item has
       // no getter.
       Slider(o).setTickPosition(kTicks[std::clamp(Int32(item.Number), 0, 3)]);
       return true;
     }},
};

// Progress bar.

ProgressBarWidget& Progress(ScriptObject& o) { return *static_cast<ProgressBarWidget*>(o.Widget()); }

// Values are single-precision numbers, as the bar keeps them.
QString Single(double value) { return FormatNumber(static_cast<double>(static_cast<float>(value))); }

const QStringList& OrientationWords() {
  static const QStringList words = {QStringLiteral("水平"), QStringLiteral("垂直")};
  return words;
}

const QStringList& BarLookWords() {
  static const QStringList words = {QStringLiteral("枠"), QStringLiteral("棒")};
  return words;
}

// Setting one end keeps the other, so each range set sends the current opposite end along.
constexpr PropertyRow kProgressRows[] = {
    {u"最大値", [](ScriptObject& o, QString& r) { return Answer(r, Single(Progress(o).Maximum())); },
     [](ScriptObject& o, const PropertyItem& item) {
       Progress(o).SetRange(Progress(o).Minimum(), item.Number);
       return true;
     }},
    {u"最小値", [](ScriptObject& o, QString& r) { return Answer(r, Single(Progress(o).Minimum())); },
     [](ScriptObject& o, const PropertyItem& item) {
       Progress(o).SetRange(item.Number, Progress(o).Maximum());
       return true;
     }},
    {u"数字", [](ScriptObject& o, QString& r) { return Answer(r, Single(Progress(o).Value())); },
     [](ScriptObject& o, const PropertyItem& item) {
       Progress(o).SetValue(item.Number);
       return true;
     }},
    {u"方向", [](ScriptObject& o, QString& r) { return Answer(r, OrientationWords()[Progress(o).orientation() == Qt::Vertical]); },
     [](ScriptObject& o, const PropertyItem& item) {
       // Only the second word (垂直) gives vertical; any other word gives horizontal.
       Progress(o).setOrientation(ChoiceIndex(item, OrientationWords()) == 1 ? Qt::Vertical : Qt::Horizontal);
       return true;
     }},
    {u"見た目", [](ScriptObject& o, QString& r) { return Answer(r, BarLookWords()[Progress(o).Smooth]); },
     [](ScriptObject& o, const PropertyItem& item) {
       // Smooth is true only for 棒, the second word; the getter indexes the word list with it.
       Progress(o).Smooth = ChoiceIndex(item, BarLookWords()) == 1;
       return true;
     }},
};

// 最高値 and 最低値 are other names of 最大値 and 最小値; スタイル of 見た目.
PropertyItem Renamed(const PropertyItem& item) {
  // The copy leaves the caller's item untouched, because the handler receives a const reference.
  PropertyItem named = item;
  if (item.Item == u"最高値") named.Item = QStringLiteral("最大値");
  else if (item.Item == u"最低値") named.Item = QStringLiteral("最小値");
  else if (item.Item == u"スタイル") named.Item = QStringLiteral("見た目");
  return named;
}

// Slider and progress items are offered to the common ones first, after renaming. There is no
// numbered-tab form for them.
bool SliderProperty(PropertyMode mode, ScriptObject& object, const PropertyItem& item, QString& result) {
  if (!qobject_cast<QSlider*>(object.Widget())) return false;
  return CommonThenRows(kSliderRows, mode, object, Renamed(item), result);
}

bool ProgressProperty(PropertyMode mode, ScriptObject& object, const PropertyItem& item, QString& result) {
  if (!dynamic_cast<ProgressBarWidget*>(object.Widget())) return false;
  return CommonThenRows(kProgressRows, mode, object, Renamed(item), result);
}

}  // namespace

// Each handler also checks the widget's type itself, so a kind whose widget is of another type
// reads as unknown.
void BindTabSliderProperties() {
  RegisterPropertyHandler(ObjectKind::TabStrip, TabProperty);
  RegisterPropertyHandler(ObjectKind::Slider, SliderProperty);
  RegisterPropertyHandler(ObjectKind::ProgressBar, ProgressProperty);
}

}  // namespace vesko
