// The per-user settings of the program (HKEY_CURRENT_USER\Software\Vesko\Ormica in the
// language's terms), kept in the registry store under $XDG_CONFIG_HOME/vesko/registry/.
#pragma once
#include <QString>

namespace vesko {

// The text value `name` of `section`, or `defaultText` when absent.
QString ReadUserSetting(const QString& section, const QString& name, const QString& defaultText);

}  // namespace vesko
