// Settings, the settings file and registry values as scripts see them; the file-system commands
// use the same routines to delete registry keys and settings-file entries.
#pragma once
#include <QString>
#include <QStringList>

namespace vesko {

// The file named by the change target "設定ファイル" (empty until it is set).
const QString& SettingsFile();

// True for one of the seven root names (letter case ignored); any other name is reported as
// message 32 with the name.
bool RegistryRootKnown(const QString& root);
// The value as text: strings as they are, a 32-bit number as eight hexadecimal digits, other
// data as its bytes up to the first zero byte in hexadecimal joined with ","; the default when
// the root, key or value is missing.
QString RegistryRead(const QString& root, const QString& keyPath, const QString& valueName, const QString& defaultText);
// Writes a string value when the registry protection allows it; true when it was written.
bool RegistryWriteString(const QString& root, const QString& keyPath, const QString& valueName, const QString& text);

}  // namespace vesko
