// Property access: resolving the target, filling the item record, calling the kind's handler.
#include "objects/property_access.h"

#include <QHash>
#include <cmath>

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

QHash<int, PropertyHandler>& Handlers() {
  static QHash<int, PropertyHandler> handlers;
  return handlers;
}

PropertyItem MakeItem(const QString& item, const QString& rawValue) {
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

// Calls the object's handler; false when the item is not supported.
bool CallHandler(PropertyMode mode, ScriptObject& object, const PropertyItem& item, QString& result) {
  const PropertyHandler handler = Handlers().value(static_cast<int>(object.Kind()), nullptr);
  if (handler) return handler(mode, object, item, result);
  // Controls whose kind has no handler of its own yet answer the common items.
  if (object.Widget() && !object.IsWindow()) return CommonProperty(mode, object, item, result);
  return false;
}

QString Quoted(const QString& text) { return QStringLiteral("「") + text + QStringLiteral("」"); }

}  // namespace

void RegisterPropertyHandler(ObjectKind kind, PropertyHandler handler) {
  Handlers().insert(static_cast<int>(kind), handler);
}

QStringList ValueItems(const PropertyItem& item) {
  if (NextSeparator(item.RawValue, 0, true) > 0) return SplitArguments(item.RawValue, true);
  return SplitArguments(item.Value, false);
}

int ItemInt16(const QStringList& items, int i) {
  if (i >= items.size()) return 0;
  int16_t value = 0;
  RoundToInt16(ToNumber(items[i]), value);
  return value;
}

double ToUnits(const ScriptWindow& window, double pixels) {
  switch (window.CoordinateUnit) {
    case 1: return pixels * 72.0 / 96.0;
    case 2: return pixels * 25.4 / 96.0;
    case 3: return pixels * 2.54 / 96.0;
    default: return pixels;
  }
}

double FromUnits(const ScriptWindow& window, double units) {
  switch (window.CoordinateUnit) {
    case 1: return units * 96.0 / 72.0;
    case 2: return units * 96.0 / 25.4;
    case 3: return units * 96.0 / 2.54;
    default: return units;
  }
}

void SetProperty(const QString& target, const QString& value) {
  const PropertyTarget resolved = ResolvePropertyTarget(target, false);
  if (!resolved.Object) {
    ShowError(Message::NoSuchObject, Icon::Information, resolved.ObjectName.isEmpty() ? target : resolved.ObjectName);
    return;
  }
  const PropertyItem item = MakeItem(resolved.Item, value);
  QString unused;
  if (!CallHandler(PropertyMode::Set, *resolved.Object, item, unused)) {
    const QString name = resolved.ObjectName.isEmpty() ? ObjectName(resolved.Object) : resolved.ObjectName;
    ShowError(Message::NoSuchProperty, Icon::Information, Quoted(name) + QStringLiteral("に") + Quoted(resolved.Item));
  }
}

bool GetProperty(const QString& target, const QString& arguments, bool silent, QString& value) {
  const PropertyTarget resolved = ResolvePropertyTarget(target, silent);
  if (!resolved.HasOf || !resolved.Object) return false;
  PropertyItem item;
  item.Item = resolved.Item;
  if (!arguments.isEmpty()) item.Item += QStringLiteral("（") + arguments + QStringLiteral("）");
  value.clear();
  if (!CallHandler(PropertyMode::Get, *resolved.Object, item, value)) {
    const ScriptWindow* current = Objects().currentWindow;
    if (!silent && current && !current->Frame()->isHidden())
      ShowError(Message::NoSuchProperty, Icon::Information, resolved.Item);
    value.clear();
  }
  return true;
}

bool NamesProperty(const QString& target) {
  const PropertyTarget resolved = ResolvePropertyTarget(target, true);
  return resolved.HasOf && resolved.Object;
}

}  // namespace vesko
