// Named constant tables: numbered tables of "key=value" lines built into the executable, read
// once per process. Table 106 holds the numbered error messages.
#pragma once
#include <QString>

namespace vesko {

// The value of the key in the table, or "" when absent. Case and width must match exactly.
QString TextByKey(int table, const QString& key);

// The value as a whole number: -1 when the key is absent, 0 when the value is not a number.
int NumberByKey(int table, const QString& key);

}  // namespace vesko
