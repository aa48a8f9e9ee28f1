// Names to objects and back: FindObject turns ボタン1, ウィンドウ2のボタン1, その, アクティブ …
// into a live object, ObjectName gives the name a script knows an object by, and
// ResolvePropertyTarget splits ボタン1の内容 into an object and an item. Keys compare in their
// folded form, so ボタン1 and ボタン１ are one name.
#pragma once
#include <QString>

#include "objects/script_object.h"

namespace vesko {

// ウィンドウ０ (in any width): the main window.
bool IsMainWindowName(const QString& name);
// The window registry's entry of that name (no evaluation, no other step).
ScriptObject* LookupWindowRegistry(const QString& name);

// Looks a name up; reports 105 or 104 unless `silent`. The result becomes その.
ScriptObject* FindObject(const QString& name, bool silent);
// A registered plug-in wrapper, or the program-type object of a plug-in word made now; none for
// anything else. Unless `silent`, その and この with nothing behind them say so.
ScriptObject* FindPluginObject(const QString& name, bool silent);

struct PropertyTarget {
  ScriptObject* Object = nullptr;
  QString ObjectName;  // as written
  QString Item;
  bool HasOf = false;  // false: the text has no "の" outside brackets
};
PropertyTarget ResolvePropertyTarget(const QString& text, bool silent);

QString ObjectName(const ScriptObject* object);
// Enters an object under a name into the window's registries; with no object, removes the name.
void RegisterObjectName(ScriptWindow& window, ScriptObject* object, const QString& name);
// Enters a window or plug-in object into the window registry, replacing an entry of that name.
void RegisterWindow(ScriptObject* object, const QString& name);
// Removes every name under which the registry holds `object`.
void UnregisterWindow(const ScriptObject* object);
// A window named by a window kind word and a number (ウィンドウ2); it becomes current.
ScriptWindow* FindWindowByKindName(const QString& name);

// The index written after a kind word: evaluated and read as a 16-bit integer (0 when it is no
// number); for timers read as a number and rounded.
int StandardIndex(const QString& rest, ObjectKind kind);

// The script object a widget belongs to (a control, or a window for its frame or client area).
ScriptObject* ObjectOfWidget(const QWidget* widget);

// Handles handed to scripts are numbers of our own: no script can use a window system handle
// here. NewHandle gives the next; an object's own handle is given on first request.
int NewHandle();
int HandleOfObject(ScriptObject& object);
// The object (a window or a control) whose handle is `handle`, null when none.
ScriptObject* ObjectOfHandle(int handle);

}  // namespace vesko
