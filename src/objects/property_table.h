// A kind's items as a table: one row per item name, with how it reads and how it is set. A row
// without a getter or setter is set-only or read-only; a function that answers false declines
// the item for this object, which then counts as not supported.
#pragma once
#include <QString>
#include <span>

#include "objects/property_access.h"

namespace vesko {

struct PropertyRow {
  const char16_t* Name;
  bool (*Get)(ScriptObject& object, QString& result);
  bool (*Set)(ScriptObject& object, const PropertyItem& item);
};

// Runs the row of the item; false when there is none for the item and mode, or it declines.
bool RunPropertyRow(std::span<const PropertyRow> rows, PropertyMode mode, ScriptObject& object,
                    const PropertyItem& item, QString& result);

// The handler of a kind with its own rows after the common items. A control whose widget has
// gone (its window is closing) has no items left.
inline bool CommonThenRows(std::span<const PropertyRow> rows, PropertyMode mode, ScriptObject& object,
                           const PropertyItem& item, QString& result) {
  if (!object.Widget()) return false;
  return CommonProperty(mode, object, item, result) || RunPropertyRow(rows, mode, object, item, result);
}

// The settings-backed reads most rows share.
inline bool Answer(QString& result, const QString& value) {
  result = value;
  return true;
}

// A look switch the widget has no place for, kept on the widget as the script set it.
template <const char16_t* Name>
bool GetKeptFlag(ScriptObject& object, QString& result) {
  return Answer(result, Flag(object.Widget()->property(QString::fromUtf16(Name).toUtf8()).toBool()));
}
template <const char16_t* Name>
bool SetKeptFlag(ScriptObject& object, const PropertyItem& item) {
  object.Widget()->setProperty(QString::fromUtf16(Name).toUtf8(), item.Number != 0);
  return true;
}

}  // namespace vesko
