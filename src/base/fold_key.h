// Names compare without regard to letter case or character width: full-width and half-width
// letters, digits, signs and katakana are one key. Keys are folded once, when stored or looked up.
#pragma once
#include <QString>

namespace vesko {

// The comparison form of a key: half-width ASCII, lower case, full-width katakana.
QString FoldKey(const QString& key);

}  // namespace vesko
