// Path conversion for opening real files.
#include "base/file_paths.h"

namespace vesko {

QString NativePath(const QString& path) {
  QString p = path;
  p.replace(u'\\', u'/');
  if (p.size() >= 2 && p[1] == u':' && p[0].isLetter() && p[0].unicode() < 0x80) p.remove(0, 2);
  return p;
}

}  // namespace vesko
