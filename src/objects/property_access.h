// Reading and setting object properties by name and item (ボタン1の名前, ウィンドウ2の位置). Each
// kind has one property handler; a control's handler offers the item to the common items first.
// An item that no handler knows is "not supported" and reported as 102 by the callers.
//
// Three other sorts of target have no handler of their kind: objects without a script name (the
// printer, the common-dialog object, drives) read their items as platform properties, and pseudo
// objects (メディア, ＭＩＤＩ, メニュー, タスクトレイ, 呼び出し元 …) are names with properties and no
// object at all. For both a failing get means "not a property", so the value or assignment is
// read as a variable instead; items they can only set are declared, so that the assignment probe
// still takes ⟦メディアのファイルは「a.wav」⟧ as a set.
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
// A pseudo object's handler; `name` is the pseudo object's name as written.
using PseudoPropertyHandler = bool (*)(PropertyMode mode, const QString& name, const PropertyItem& item,
                                       QString& result);

// Binds the handler of a kind (later modules add their kinds' handlers the same way).
void RegisterPropertyHandler(ObjectKind kind, PropertyHandler handler);
// The platform properties of a kind whose objects have no script name (printer, common dialog,
// drive): a get that answers false is no property; a set that answers false is reported as 102.
void RegisterPlatformProperties(ObjectKind kind, PropertyHandler handler, const QStringList& setOnlyItems = {});
// A pseudo object under each of `names` (compared in folded form). A set-only item "*" gives it
// every item: the assignment probe then never asks its getter.
void RegisterPseudoObject(const QStringList& names, PseudoPropertyHandler handler,
                          const QStringList& setOnlyItems = {});
bool IsPseudoObjectName(const QString& name);

// ⟦ボタン1の名前は「OK」⟧: sets the item; reports 104 for no object and 102 for an unknown item.
void SetProperty(const QString& target, const QString& value);
// A value that names an object's item; false when `target` names no object's property. Unless
// `silent`, an unknown item reports 102 (while the current window is shown).
bool GetProperty(const QString& target, const QString& arguments, bool silent, QString& value);
// The assignment probe: true when `target` names a property that a set reaches. It reports
// nothing and runs no handler of an object with a handler.
bool NamesProperty(const QString& target);

// The items every control shares (place, size, caption, text, visibility …).
bool CommonProperty(PropertyMode mode, ScriptObject& object, const PropertyItem& item, QString& result);

// The item record of a set: the value evaluated unless it is a list.
PropertyItem MakePropertyItem(const QString& item, const QString& rawValue);
// The items of a list value: each raw item evaluated when the raw text is a list, otherwise the
// evaluated value split; numbers read as 16-bit integers (0 where unreadable).
QStringList ValueItems(const PropertyItem& item);
int ItemInt16(const QStringList& items, int i);
// A choice set by word or by number (IndexByName).
int ChoiceIndex(const PropertyItem& item, const QStringList& words);
// A number as a whole number within 32 bits (0 for a number that is none), so that no value a
// script writes overflows a conversion.
int WholeNumber(double number);

// "1" or "0".
QString Flag(bool on);
// "True" or "False".
QString TrueFalse(bool on);
// Numbers joined by commas, each in its shortest form.
QString JoinedNumbers(std::initializer_list<double> numbers);

// Pixels in a coordinate unit (0 pixels, 1 points, 2 millimetres, 3 centimetres) and back.
double PixelsToUnit(int unit, double pixels);
double UnitToPixels(int unit, double units);
double ToUnits(const ScriptWindow& window, double pixels);
double FromUnits(const ScriptWindow& window, double units);

}  // namespace vesko
