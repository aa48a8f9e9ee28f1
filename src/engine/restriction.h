// The restriction setting: when the per-user setting holds the restriction value, packaged
// programs do not start and operations that write files, list folder trees, load foreign code or
// reach the network do nothing.
#pragma once
#include <QString>

namespace vesko {

// Where the setting lives and the value that restricts.
inline const QString kRestrictionSection = QStringLiteral("settings");
inline const QString kRestrictionName = QStringLiteral("Path");
inline const QString kRestrictionValue = QStringLiteral("制限");

bool RestrictionSettingHolds();

}  // namespace vesko
