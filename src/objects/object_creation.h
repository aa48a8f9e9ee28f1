// Making objects from their names: ボタン1を作る makes member 1 of the window's button set,
// リストビュー1をファイル一覧として作る a list-view component registered as ファイル一覧. Index 0 of
// each standard kind is the window's hidden template, made when first named; a member copies
// its template's settings. Windows are made by script_windows, menus by the menu module.
#pragma once
#include <QString>

#include "objects/script_object.h"

namespace vesko {

// The entry point of 作る and 使う; shows the object when `visible`.
ScriptObject* CreateObjectByName(const QString& name, const QString& alias, bool visible);
// Makes the object in the current window (rewriting `name` to its standard form) and, with
// `registerName`, registers it under the alias or that name.
ScriptObject* NewNamedObject(QString& name, const QString& alias, bool registerName);
// Makes (or finds) the object of `name` in `window`; `name` becomes the standard name.
ScriptObject* NewObj(ScriptWindow& window, QString& name);

// Member `index` of a standard kind in `window`: the existing one, or, with `create`, a new
// one (index 0 is the template, which stays hidden).
ScriptObject* MemberOf(ScriptWindow& window, ObjectKind kind, int index, bool create);
// The window's turtle icon `index`: the template 0 always exists; others once made.
ScriptObject* TurtleOf(ScriptWindow& window, int index);

// The font objects take from their window.
QFont WindowDefaultFont();

}  // namespace vesko
