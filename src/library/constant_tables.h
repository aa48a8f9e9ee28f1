// Named constant tables: numbered tables of "key=value" lines built into the executable, read
// once per process. Table 106 holds the numbered error messages.
#pragma once
#include <QString>

namespace vesko {

// The value of the key in the table, or "" when absent. Case and width must match exactly.
QString TextByKey(int table, const QString& key);

// The value as a whole number: -1 when the key is absent, 0 when the value is not a number.
int NumberByKey(int table, const QString& key);

// Evaluates a value text while the table is active, so that its names read as the table's values
// (⟦はいといいえ＋警告⟧ with the message-box style table gives 52).
QString EvaluateWithTable(int table, const QString& text);

// The value of `name` in the active table; false when no table is active or it has no such row.
bool ActiveTableConstant(const QString& name, QString& value);

}  // namespace vesko
