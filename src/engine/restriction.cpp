// Reading the restriction setting from the per-user settings store.
#include "engine/restriction.h"

#include "platform/settings_store.h"

namespace vesko {

bool RestrictionSettingHolds() {
  return ReadUserSetting(kRestrictionSection, kRestrictionName, QStringLiteral("!")) == kRestrictionValue;
}

}  // namespace vesko
