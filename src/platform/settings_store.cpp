// Per-user settings. Until the registry store exists, every setting reads as its default.
#include "platform/settings_store.h"

namespace vesko {

QString ReadUserSetting(const QString& section, const QString& name, const QString& defaultText) {
  Q_UNUSED(section);
  Q_UNUSED(name);
  return defaultText;
}

}  // namespace vesko
