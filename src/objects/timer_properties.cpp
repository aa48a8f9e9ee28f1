// Timers: the interval in milliseconds and the switch. A timer runs while it is switched on and
// has an interval; interval 0 keeps it still. Timers have no common items.
#include <QTimer>

#include "base/number_text.h"
#include "engine/errors.h"
#include "objects/property_table.h"

namespace vesko {
namespace {

// The longest interval a timer takes (the script is warned above one minute already).
constexpr int kLongestInterval = 65535;

bool SwitchedOn(const QTimer& timer) { return timer.property("enabled").toBool(); }

void Apply(QTimer& timer) {
  if (SwitchedOn(timer) && timer.interval() > 0) timer.start();
  else timer.stop();
}

bool SetInterval(ScriptObject& o, const PropertyItem& item) {
  QTimer* timer = o.Timer();
  const double interval = item.Number;
  if (interval > 60000)
    ShowErrorText(QStringLiteral("タイマーの間隔は、１分以下です。"), Message::None, Icon::Warning);
  else if (interval < 0)
    ShowErrorText(QStringLiteral("間隔の値が正しくありません。"), Message::None, Icon::Warning);
  if (interval < 0 || interval > kLongestInterval) return true;
  timer->setInterval(static_cast<int>(interval));
  Apply(*timer);
  return true;
}

bool GetInterval(ScriptObject& o, QString& r) { return Answer(r, FormatNumber(o.Timer()->interval())); }

constexpr PropertyRow kRows[] = {
    {u"時間", GetInterval, SetInterval},
    {u"間隔", GetInterval, SetInterval},
    {u"有効", [](ScriptObject& o, QString& r) { return Answer(r, Flag(SwitchedOn(*o.Timer()))); },
     [](ScriptObject& o, const PropertyItem& item) {
       o.Timer()->setProperty("enabled", item.Number != 0);
       Apply(*o.Timer());
       return true;
     }},
};

bool TimerProperty(PropertyMode mode, ScriptObject& object, const PropertyItem& item, QString& result) {
  return object.Timer() && RunPropertyRow(kRows, mode, object, item, result);
}

}  // namespace

void BindTimerProperties() { RegisterPropertyHandler(ObjectKind::Timer, TimerProperty); }

}  // namespace vesko
