// Dictionary texts: lines of key "=" value, keys matched exactly, the first line of a key counts,
// a line break inside a value stored as "{/n}".
#pragma once
#include <QString>

namespace vesko {

QString DictGet(const QString& dictionary, const QString& key);
QString DictSet(const QString& dictionary, const QString& key, const QString& value);

}  // namespace vesko
