// Plug-in wrappers: the script objects that stand for plug-in objects (メール1, ＦＴＰ, an empty
// 拡張オブジェクト1). A wrapper carries the plug-in's object and, for a control type, the host
// picture it draws into; it turns property items and commands of the script into calls of the
// plug-in protocol and reads the answers back ("True" and 1 mean "not handled").
#pragma once
#include <QString>

#include "objects/script_object.h"

namespace vesko {

// A wrapper with no plug-in object yet, in `window` (none: owned by the window registry).
ScriptObject* NewPluginWrapper(ScriptWindow* window, const QString& name);
// Gives the wrapper a control-type object of the class and its host picture in the current
// window; false when no object could be made.
bool MakeControlObj(ScriptObject& wrapper, const QString& identifier);
// A program-type object of the plug-in word `word` (⟦メールの送信⟧ names メール): made, told its
// name and registered under the word. None when it cannot be made, or when the class is a control
// type (reported as no such object).
ScriptObject* CreatePluginByWord(const QString& word, const QString& identifier);

// The wrapper's command routine: false when the plug-in handled the statement.
bool PluginRunCmd(ScriptObject& wrapper, const QString& verb, const QString& noun);

}  // namespace vesko
