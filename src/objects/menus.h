// Menu bars built line by line: メニュー「ファイル」を作る starts a menu of the current window,
// サブメニュー「開く」を作る adds an entry, サブメニュー「<最近」 opens a nested submenu and
// サブメニュー「>」 closes it. Choosing an entry runs the procedure named after the window and the
// entry's path (ウィンドウ1のファイルの開くをクリック). The entries' states are properties of the
// pseudo object メニュー.
#pragma once
#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <vector>

#include "objects/property_access.h"
#include "objects/script_object.h"

namespace vesko {

// The menu records of a window, in the order they were made.
inline std::vector<MenuRecord>& MenuInfo(ScriptWindow& window) { return window.MenuInfo; }

// メニュー「…」を作る and サブメニュー「…」を作る (the text after the kind word, as written).
void MakeMenu(const QString& title);
void AddMenuLine(const QString& text);

// Runs the procedure of the entry with that command number in `window`.
void RunMenuEvent(int command, ScriptWindow& window);
// The entry or menu of `window` at `path` (ファイルの開く); none when there is none.
MenuRecord* FindMenuRecord(ScriptWindow& window, const QString& path);
// Drops a closing window's menu records.
void ReleaseMenus(ScriptWindow& window);
// Forgets the process-wide building state (start of a run).
void ResetMenuBuilding();

// The pseudo object メニュー: ⟦メニューのファイルの開くのチェック⟧.
bool MenuProperty(PropertyMode mode, const QString& item, const PropertyItem& value, QString& result);

}  // namespace vesko
