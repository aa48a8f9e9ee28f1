// The per-user settings of the program: section SECTION is the registry key
// HKEY_CURRENT_USER\Software\Vesko\Ormica\SECTION of the registry store, so the settings and the
// registry a script sees are one store. A section may name a subkey path with "\".
#pragma once
#include <QString>

namespace vesko {

// The text value `name` of `section`, or `defaultText` when absent (a number value reads as its
// decimal digits).
QString ReadUserSetting(const QString& section, const QString& name, const QString& defaultText);
// Stores `value` as the text value `name` of `section`; false when it could not be stored.
bool WriteUserSetting(const QString& section, const QString& name, const QString& value);
// Deletes the value `name` of `section`, or, with an empty `name`, the whole section with its
// subkeys (an empty section is refused then). False when there was nothing to delete or it could
// not be deleted.
bool DeleteUserSetting(const QString& section, const QString& name);

}  // namespace vesko
