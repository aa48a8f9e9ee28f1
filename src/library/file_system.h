// The file-system commands and functions need two services that live elsewhere: the clipboard
// (for ⟦…をコピー⟧ without a target) and the deletion of registry keys and settings-file entries
// (⟦レジストリの…を削除⟧, ⟦設定ファイルの…を削除⟧). Their modules install them here.
#pragma once
#include <QString>

namespace vesko {

using ClipboardWriter = void (*)(const QString& text);
void SetClipboardWriter(ClipboardWriter writer);

// Receives the "を" text of 削除 as written, beginning with "レジストリの" or "設定ファイルの",
// and its "に" text ("完全" deletes a whole registry tree).
using SettingsDeleter = void (*)(const QString& operand, const QString& target);
void SetSettingsDeleter(SettingsDeleter deleter);

}  // namespace vesko
