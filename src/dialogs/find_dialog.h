// The find and replace dialog over a text box or rich-text box: one at a time, not modal; the
// command that opens it waits until it is closed while events (and console actions) go on.
// Console actions reach its parts by their captions: 検索する文字列, 置換後の文字列,
// 大文字と小文字を区別する, 次を検索, 置換して次に, すべて置換, キャンセル.
#pragma once
#include <QString>

class QWidget;

namespace vesko {

class ScriptObject;

// The dialog's flag bits (those of the Windows find dialog, which scripts pass).
namespace FindFlags {
constexpr int MatchCase = 4, FindNext = 8, Replace = 16, ReplaceAll = 32;
}

// Opens the dialog over `target` and returns once it is closed; nothing when one is open.
void ShowFindDialog(ScriptObject& target, const QString& find, bool replaceMode, const QString& replacement);
// What the dialog does for a request: replace the selection, replace all, find the next.
void FindAction(QWidget& target, int flags, const QString& find, const QString& replacement);
// The part of the open dialog with that caption, for console actions; none without a dialog.
QWidget* FindDialogPart(const QString& caption);
// The open dialog when its title (検索 or 置換) is `title`, for screenshots; none otherwise.
QWidget* OpenFindDialog(const QString& title);
// Closes the open dialog when its title (検索 or 置換) is `title`, as its close button would.
bool CloseFindDialog(const QString& title);

}  // namespace vesko
