// The file-system commands need one service of the settings module: the deletion of registry
// keys and settings-file entries (⟦レジストリの…を削除⟧, ⟦設定ファイルの…を削除⟧), which that
// module installs here.
#pragma once
#include <QString>

namespace vesko {

// Receives the "を" text of 削除 as written, beginning with "レジストリの" or "設定ファイルの",
// and its "に" text ("完全" deletes a whole registry tree).
using SettingsDeleter = void (*)(const QString& operand, const QString& target);
void SetSettingsDeleter(SettingsDeleter deleter);

}  // namespace vesko
