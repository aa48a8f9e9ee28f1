// The functions that read what the last event left: 押したボタン, 押したキー, マウスの横/縦,
// ドロップされたファイル. Before any object exists they read empty (or 0).
#include "engine/functions.h"
#include "objects/object_state.h"

namespace vesko {
namespace {

void FnDroppedFiles(FunctionCall& call) { call.Result = ObjectsStarted() ? Objects().droppedFiles : QString(); }
void FnPressedButton(FunctionCall& call) { call.Result = ObjectsStarted() ? Objects().pressedButton : QString(); }
void FnPressedKey(FunctionCall& call) { call.Result = ObjectsStarted() ? Objects().pressedKey : QString(); }
void FnMouseX(FunctionCall& call) { call.Result = QString::number(ObjectsStarted() ? Objects().mouseX : 0); }
void FnMouseY(FunctionCall& call) { call.Result = QString::number(ObjectsStarted() ? Objects().mouseY : 0); }

constexpr FunctionBinding kBindings[] = {
    {u"ドロップされたファイル", FnDroppedFiles},
    {u"押したボタン", FnPressedButton},
    {u"押したキー", FnPressedKey},
    {u"マウスの横", FnMouseX},
    {u"マウスの縦", FnMouseY},
};

}  // namespace

void BindEventFunctions() { BindFunctions(kBindings); }

}  // namespace vesko
