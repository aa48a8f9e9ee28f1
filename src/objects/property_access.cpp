// Property access: resolving the target, filling the item record, calling the kind's handler, the
// platform properties of unnamed objects and the pseudo objects.
#include "objects/property_access.h"
#include "objects/property_table.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <vector>

#include "base/fold_key.h"
#include "base/number_text.h"
#include "base/text_routines.h"
#include "engine/arguments.h"
#include "engine/errors.h"
#include "engine/evaluate.h"
#include "objects/object_registry.h"
#include "objects/object_state.h"
#include "objects/window_frame.h"

namespace vesko {
namespace {

// Platform properties of a kind: its handler and the items it can only set, which NamesProperty
// counts as known without running the getter.
struct PlatformProperties {
  PropertyHandler Handler = nullptr;
  QStringList SetOnly;
};

// Names are stored already folded, and FindPseudo folds the name it looks up the same way, so a
// pseudo object is found by its folded name; its handler gets the name rather than an object.
struct PseudoObject {
  QStringList Names;  // folded
  PseudoPropertyHandler Handler = nullptr;
  QStringList SetOnly;
};

// Function-local statics, so a module may register from its own static setup before any lookup
// runs. Keyed by the kind's integer value; registering a kind again replaces its handler.
QHash<int, PropertyHandler>& Handlers() {
  static QHash<int, PropertyHandler> handlers;
  return handlers;
}

QHash<int, PlatformProperties>& Platform() {
  static QHash<int, PlatformProperties> platform;
  return platform;
}

std::vector<PseudoObject>& Pseudo() {
  static std::vector<PseudoObject> pseudo;
  return pseudo;
}

// Searches in registration order, so when two pseudo objects share a name, the first one
// registered wins.
const PseudoObject* FindPseudo(const QString& name) {
  const QString key = FoldKey(TrimBlanks(name));
  for (const PseudoObject& pseudo : Pseudo())
    if (pseudo.Names.contains(key)) return &pseudo;
  return nullptr;
}

// Only the item is trimmed, not the listed entries, and the match is exact and case-sensitive.
bool ListsItem(const QStringList& items, const QString& item) { return items.contains(TrimBlanks(item)); }

// ResolvePropertyTarget, except that a pseudo object's name does not start the widget stack when
// no object exists yet (no alias can then hide it).
PropertyTarget Resolve(const QString& text, bool silent) {
  // The code reads FindNextOutside's result as a 1-based position, with 0 meaning none. For
  // "画面の幅", "の" gives 3, left(2) is "画面" and mid(3) is "幅".
  if (!ObjectsStarted()) {
    const int of = FindNextOutside(text, QStringLiteral("の"), 0);
    if (of > 0 && FindPseudo(text.left(of - 1))) {
      PropertyTarget target;
      target.HasOf = true;
      target.ObjectName = text.left(of - 1);
      target.Item = TrimBlanks(text.mid(of));
      return target;
    }
  }
  return ResolvePropertyTarget(text, silent);
}

// Which route an object's items take.
enum class Route { Handler, Platform, Common, Nothing };

// The order decides the route: a kind's own handler first, then its platform properties, then the
// common items for a widget that is no window. Only Route::Nothing leaves `handler` null, so
// callers must not call it on that route.
Route RouteOf(const ScriptObject& object, PropertyHandler& handler) {
  handler = Handlers().value(static_cast<int>(object.Kind()), nullptr);
  if (handler) return Route::Handler;
  const auto platform = Platform().constFind(static_cast<int>(object.Kind()));
  if (platform != Platform().constEnd()) {
    handler = platform->Handler;
    return Route::Platform;
  }
  // Controls whose kind has no handler of its own yet (the rich kinds until their modules come)
  // answer the common items.
  if (object.Widget() && !object.IsWindow()) {
    handler = CommonProperty;
    return Route::Common;
  }
  return Route::Nothing;
}

QString Quoted(const QString& text) { return QStringLiteral("「") + text + QStringLiteral("」"); }

void ReportUnknownItem(const QString& objectName, const QString& item) {
  ShowError(Message::NoSuchProperty, Icon::Information, Quoted(objectName) + QStringLiteral("に") + Quoted(item));
}

}  // namespace

// QHash::insert replaces any handler the kind already had.
void RegisterPropertyHandler(ObjectKind kind, PropertyHandler handler) {
  Handlers().insert(static_cast<int>(kind), handler);
}

void RegisterPlatformProperties(ObjectKind kind, PropertyHandler handler, const QStringList& setOnlyItems) {
  Platform().insert(static_cast<int>(kind), PlatformProperties{handler, setOnlyItems});
}

// Each call appends a new entry, even when a name is already registered; FindPseudo then only ever
// finds the earlier one.
void RegisterPseudoObject(const QStringList& names, PseudoPropertyHandler handler, const QStringList& setOnlyItems) {
  PseudoObject pseudo;
  for (const QString& name : names) pseudo.Names << FoldKey(name);
  pseudo.Handler = handler;
  pseudo.SetOnly = setOnlyItems;
  Pseudo().push_back(pseudo);
}

bool IsPseudoObjectName(const QString& name) { return FindPseudo(name) != nullptr; }

// A raw value that contains a separator is a list: it is kept unevaluated and Number stays 0.
// Otherwise it is evaluated once and Number is narrowed to float, so 16777217 is read as 16777216.
PropertyItem MakePropertyItem(const QString& item, const QString& rawValue) {
  PropertyItem record;
  record.Item = item;
  record.RawValue = rawValue;
  if (NextSeparator(rawValue, 0, true) > 0) {
    record.Value = rawValue;
  } else {
    record.Value = EvaluateValue(rawValue);
    record.Number = static_cast<float>(ToNumber(record.Value));
  }
  return record;
}

// A list is split from its raw text, and a single value from its evaluated text, matching how
// MakePropertyItem filled the record.
QStringList ValueItems(const PropertyItem& item) {
  if (NextSeparator(item.RawValue, 0, true) > 0) return SplitArguments(item.RawValue, true);
  return SplitArguments(item.Value, false);
}

// An index past the end gives 0 rather than an error.
int ItemInt16(const QStringList& items, int i) {
  if (i >= items.size()) return 0;
  int16_t value = 0;
  RoundToInt16(ToNumber(items[i]), value);
  return value;
}

int ChoiceIndex(const PropertyItem& item, const QStringList& words) {
  return IndexByName(TrimBlanks(item.Value), words);
}

// NaN gives 0, and the rest is truncated toward zero and then clamped: 3.9 gives 3, -3.9 gives -3,
// and 1e12 gives 2147483647.
int WholeNumber(double number) {
  if (std::isnan(number)) return 0;
  return static_cast<int>(std::clamp(std::trunc(number), -2147483648.0, 2147483647.0));
}

QString Flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }
QString TrueFalse(bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); }

QString JoinedNumbers(std::initializer_list<double> numbers) {
  QStringList parts;
  for (double n : numbers) parts << FormatNumber(n);
  return parts.join(u',');
}

// Pixels are counted at 96 per inch. Unit 1 is points (72 per inch), 2 is millimetres and 3 is
// centimetres, so 96 pixels in unit 1 gives 72; any other unit is pixels.
double PixelsToUnit(int unit, double pixels) {
  switch (unit) {
    case 1: return pixels * 72.0 / 96.0;
    case 2: return pixels * 25.4 / 96.0;
    case 3: return pixels * 2.54 / 96.0;
    default: return pixels;
  }
}

// The inverse of PixelsToUnit: 72 in unit 1 gives 96 pixels.
double UnitToPixels(int unit, double units) {
  switch (unit) {
    case 1: return units * 96.0 / 72.0;
    case 2: return units * 96.0 / 25.4;
    case 3: return units * 96.0 / 2.54;
    default: return units;
  }
}

double ToUnits(const ScriptWindow& window, double pixels) { return PixelsToUnit(window.CoordinateUnit, pixels); }
double FromUnits(const ScriptWindow& window, double units) { return UnitToPixels(window.CoordinateUnit, units); }

// The first row whose name equals the item decides the result. When that row has no getter or
// setter for the mode, the answer is false and later rows are never tried.
bool RunPropertyRow(std::span<const PropertyRow> rows, PropertyMode mode, ScriptObject& object,
                    const PropertyItem& item, QString& result) {
  for (const PropertyRow& row : rows) {
    if (item.Item != QStringView(row.Name)) continue;
    if (mode == PropertyMode::Get) return row.Get && row.Get(object, result);
    return row.Set && row.Set(object, item);
  }
  return false;
}

// When no object is resolved the name may be a pseudo object; the error names the whole target
// when not even an object name was found.
void SetProperty(const QString& target, const QString& value) {
  const PropertyTarget resolved = Resolve(target, false);
  if (!resolved.Object) {
    const PseudoObject* pseudo = FindPseudo(resolved.ObjectName);
    if (!pseudo) {
      ShowError(Message::NoSuchObject, Icon::Information, resolved.ObjectName.isEmpty() ? target : resolved.ObjectName);
      return;
    }
    QString unused;
    if (!pseudo->Handler(PropertyMode::Set, TrimBlanks(resolved.ObjectName), MakePropertyItem(resolved.Item, value),
                         unused))
      ReportUnknownItem(TrimBlanks(resolved.ObjectName), resolved.Item);
    return;
  }
  // The object may go away while the value is evaluated (an event procedure can close its
  // window), so it is held by a guarded pointer across the evaluation.
  const QPointer<ScriptObject> object = resolved.Object;
  const PropertyItem item = MakePropertyItem(resolved.Item, value);
  // The object vanished during evaluation: the value is dropped with no message.
  if (!object) return;
  PropertyHandler handler = nullptr;
  const Route route = RouteOf(*object, handler);
  QString unused;
  // Route::Nothing is tested first, so the null handler is never called.
  if (route == Route::Nothing || !handler(PropertyMode::Set, *object, item, unused)) {
    const QString name = resolved.ObjectName.isEmpty() ? ObjectName(object) : resolved.ObjectName;
    ReportUnknownItem(name, resolved.Item);
  }
}

// False only when the text has no "の" or a pseudo object does not answer. Arguments join the item
// in full-width parentheses, so 名前 with "1,2" becomes "名前（1,2）", the form the plug-in wrapper
// splits back into a function call.
bool GetProperty(const QString& target, const QString& arguments, bool silent, QString& value) {
  const PropertyTarget resolved = Resolve(target, silent);
  if (!resolved.HasOf) return false;
  PropertyItem item;
  item.Item = resolved.Item;
  if (!arguments.isEmpty()) item.Item += QStringLiteral("（") + arguments + QStringLiteral("）");
  value.clear();
  if (!resolved.Object) {
    const PseudoObject* pseudo = FindPseudo(resolved.ObjectName);
    return pseudo && pseudo->Handler(PropertyMode::Get, TrimBlanks(resolved.ObjectName), item, value);
  }
  PropertyHandler handler = nullptr;
  switch (RouteOf(*resolved.Object, handler)) {
    // A platform handler's answer is returned as it is, with no message.
    case Route::Platform:
      return handler(PropertyMode::Get, *resolved.Object, item, value);
    case Route::Nothing:
      // An object with a name but nothing to read gives the empty text; an unnamed one (the
      // printer or the common dialog before their modules bind them) has no property at all.
      return !ObjectName(resolved.Object).isEmpty();
    case Route::Handler:
    case Route::Common:
      break;
  }
  // An item the handler does not know still returns true with empty text; the message appears only
  // when not silent and the current window is shown.
  if (!handler(PropertyMode::Get, *resolved.Object, item, value)) {
    const ScriptWindow* current = Objects().currentWindow;
    if (!silent && current && !current->Frame()->isHidden())
      ShowError(Message::NoSuchProperty, Icon::Information, resolved.Item);
    value.clear();
  }
  return true;
}

// Probes whether the target names an item without reading it, except that a pseudo object's or a
// platform kind's getter may be run.
bool NamesProperty(const QString& target) {
  const PropertyTarget resolved = Resolve(target, true);
  if (!resolved.HasOf) return false;
  if (!resolved.Object) {
    const PseudoObject* pseudo = FindPseudo(resolved.ObjectName);
    if (!pseudo) return false;
    // "*" among the set-only items: every item is the pseudo object's (its getter reports what it
    // does not know, so the probe must not run it).
    if (ListsItem(pseudo->SetOnly, resolved.Item) || pseudo->SetOnly.contains(QStringLiteral("*"))) return true;
    // The getter gets a record holding only the item name.
    QString unused;
    return pseudo->Handler(PropertyMode::Get, TrimBlanks(resolved.ObjectName), PropertyItem{resolved.Item, {}, {}, 0},
                           unused);
  }
  PropertyHandler handler = nullptr;
  const Route route = RouteOf(*resolved.Object, handler);
  if (route == Route::Nothing) return !ObjectName(resolved.Object).isEmpty();
  // Handler and common routes are taken to know every item without being asked.
  if (route != Route::Platform) return true;
  // An item the platform kind can only set counts as known, since its getter would not answer for
  // it.
  if (ListsItem(Platform().value(static_cast<int>(resolved.Object->Kind())).SetOnly, resolved.Item)) return true;
  QString unused;
  return handler(PropertyMode::Get, *resolved.Object, PropertyItem{resolved.Item, {}, {}, 0}, unused);
}

}  // namespace vesko
