// Scroll bars: range, steps and position. Positions are 16-bit numbers; a position above the
// maximum is the maximum.
#include <QScrollBar>

#include "base/number_text.h"
#include "engine/arguments.h"
#include "engine/errors.h"
#include "objects/property_table.h"

namespace vesko {
namespace {

// Assumes the widget is a QScrollBar. ScrollProperty checks this before any row runs.
QScrollBar& Bar(ScriptObject& o) { return *qobject_cast<QScrollBar*>(o.Widget()); }

// The value as a 16-bit number; false when it does not fit.
bool Int16Of(const PropertyItem& item, int& value) {
  // Rounding and range are left to RoundToInt16. A value such as 40000 does not fit, so it gives
  // false.
  int16_t n = 0;
  if (!RoundToInt16(item.Number, n)) return false;
  value = n;
  return true;
}

// A value outside 16 bits reports an error, but the item still counts as handled. A fitting value
// is clamped to the bar's range; for example, 250 with maximum 100 becomes 100.
bool SetPosition(ScriptObject& o, const PropertyItem& item) {
  int value = 0;
  if (!Int16Of(item, value)) {
    ShowError(Message::NumberTooLarge, Icon::Error);
    return true;
  }
  Bar(o).setValue(qBound(Bar(o).minimum(), value, Bar(o).maximum()));
  return true;
}

// One setter serves the range and both steps. A value that does not fit 16 bits is dropped without
// a report, unlike 数字.
template <void (QAbstractSlider::*Setter)(int)>
bool SetNumber(ScriptObject& o, const PropertyItem& item) {
  int value = 0;
  if (Int16Of(item, value)) (Bar(o).*Setter)(value);
  return true;
}

bool GetMaximum(ScriptObject& o, QString& r) { return Answer(r, FormatNumber(Bar(o).maximum())); }
bool GetMinimum(ScriptObject& o, QString& r) { return Answer(r, FormatNumber(Bar(o).minimum())); }

// 最高値 and 最低値 read and write the same values as 最大値 and 最小値.
constexpr PropertyRow kRows[] = {
    {u"最大値", GetMaximum, SetNumber<&QAbstractSlider::setMaximum>},
    {u"最高値", GetMaximum, SetNumber<&QAbstractSlider::setMaximum>},
    {u"最小値", GetMinimum, SetNumber<&QAbstractSlider::setMinimum>},
    {u"最低値", GetMinimum, SetNumber<&QAbstractSlider::setMinimum>},
    {u"最大幅", [](ScriptObject& o, QString& r) { return Answer(r, FormatNumber(Bar(o).pageStep())); },
     SetNumber<&QAbstractSlider::setPageStep>},
    {u"最小幅", [](ScriptObject& o, QString& r) { return Answer(r, FormatNumber(Bar(o).singleStep())); },
     SetNumber<&QAbstractSlider::setSingleStep>},
    {u"数字", [](ScriptObject& o, QString& r) { return Answer(r, FormatNumber(Bar(o).value())); }, SetPosition},
};

// A widget that is not a scroll bar makes the item unknown. Otherwise the common items are tried
// before these rows.
bool ScrollProperty(PropertyMode mode, ScriptObject& object, const PropertyItem& item, QString& result) {
  return qobject_cast<QScrollBar*>(object.Widget()) && CommonThenRows(kRows, mode, object, item, result);
}

}  // namespace

void BindScrollProperties() {
  RegisterPropertyHandler(ObjectKind::VScrollBar, ScrollProperty);
  RegisterPropertyHandler(ObjectKind::HScrollBar, ScrollProperty);
}

}  // namespace vesko
