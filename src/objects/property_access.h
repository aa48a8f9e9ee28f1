// Reading and setting object properties by name and item (ボタン1の名前, ウィンドウ2の位置). Each
// kind has one property handler; a control's handler offers the item to the common items first.
// An item that no handler knows is "not supported" and reported as 102 by the callers.
#pragma once
#include <QString>
#include <QStringList>

#include "objects/script_object.h"

namespace vesko {

// An item and the value a statement gives it.
struct PropertyItem {
  QString Item;      // the item name ("内容")
  QString RawValue;  // the value as written
  QString Value;     // RawValue itself when it is a list (a comma outside brackets), else evaluated
  float Number = 0;  // Value read as a number; 0 for a list
};

enum class PropertyMode { Get, Set };
// Handles the item and answers true, or answers false when it does not know it.
using PropertyHandler = bool (*)(PropertyMode mode, ScriptObject& object, const PropertyItem& item, QString& result);

// Binds the handler of a kind (later modules add their kinds' handlers the same way).
void RegisterPropertyHandler(ObjectKind kind, PropertyHandler handler);

// ⟦ボタン1の名前は「OK」⟧: sets the item; reports 104 for no object and 102 for an unknown item.
void SetProperty(const QString& target, const QString& value);
// A value that names an object's item; false when `target` names no object's property. Unless
// `silent`, an unknown item reports 102 (while the current window is shown).
bool GetProperty(const QString& target, const QString& arguments, bool silent, QString& value);
// The assignment probe: true when `target` names an object and an item.
bool NamesProperty(const QString& target);

// The items every control shares (place, size, caption, text, visibility …).
bool CommonProperty(PropertyMode mode, ScriptObject& object, const PropertyItem& item, QString& result);

// The items of a list value: each raw item evaluated when the raw text is a list, otherwise the
// evaluated value split; numbers read as 16-bit integers (0 where unreadable).
QStringList ValueItems(const PropertyItem& item);
int ItemInt16(const QStringList& items, int i);

// Pixels in the coordinate unit of a window's 座標 and back.
double ToUnits(const ScriptWindow& window, double pixels);
double FromUnits(const ScriptWindow& window, double units);

}  // namespace vesko
