// Paths of the language on this platform: "\" and "/" both separate, and a drive prefix such
// as "C:" means nothing where a real file is opened.
#pragma once
#include <QString>

namespace vesko {

// The path as the file system takes it: separators made "/", a leading drive letter dropped.
QString NativePath(const QString& path);

}  // namespace vesko
