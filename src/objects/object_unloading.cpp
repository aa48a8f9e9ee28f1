// Unloading objects and deleting them at safe points.
#include "objects/object_unloading.h"

#include <QTimer>

#include "objects/object_registry.h"
#include "objects/object_state.h"
#include "objects/script_windows.h"
#include "objects/window_frame.h"

namespace vesko {

// Takes objects out of a running script. Windows are closed through CloseScriptWindow and
// templates are left alone. A control is hidden, its timer stopped and its names erased from its
// window's maps and the window registry, then it is queued in ObjectState::unloaded.
// DeleteUnloaded frees that queue only when no event procedure is running.
void UnloadObject(ScriptObject& object) {
  if (ScriptWindow* window = AsWindow(&object)) {
    window->Frame()->ClosingByProgram = true;
    CloseScriptWindow(*window, false);
    return;
  }
  if (object.IsTemplate()) return;
  ObjectState& state = Objects();
  if (QWidget* widget = object.Widget()) widget->hide();
  if (QTimer* timer = object.Timer()) timer->stop();
  if (ScriptWindow* window = object.Window()) {
    for (auto it = window->CollObj.begin(); it != window->CollObj.end();) {
      if (it->data() == &object) it = window->CollObj.erase(it);
      else ++it;
    }
    window->CollObAlias.remove(&object);
    auto members = window->Members.find(object.Kind());
    if (members != window->Members.end()) {
      const auto member = members->second.find(object.Index());
      if (member != members->second.end() && member->second == &object) members->second.erase(member);
    }
  }
  UnregisterWindow(&object);
  // If the drawing target is removed, drawing falls back to its window.
  if (state.drawingTarget == &object) state.drawingTarget = object.Window();
  state.unloaded.push_back(&object);
}

void UnloadAllObjects(ScriptWindow& window) {
  // Objects are collected first because each UnloadObject erases from the maps being walked; index
  // 0 templates are skipped.
  std::vector<ScriptObject*> objects;
  for (const auto& [kind, members] : window.Members)
    for (const auto& [index, member] : members)
      if (member && index != 0) objects.push_back(member);
  for (const QPointer<ScriptObject>& entry : window.CollObj)
    if (entry && entry->Kind() == ObjectKind::Plugin) objects.push_back(entry);
  for (ScriptObject* object : objects) UnloadObject(*object);
}

void DeleteUnloaded() {
  if (!ObjectsStarted() || Objects().eventDepth > 0 || Objects().unloaded.empty()) return;
  std::vector<QPointer<ScriptObject>> unloaded;
  // Swapped out first, so anything unloaded while these are deleted goes into a fresh list.
  unloaded.swap(Objects().unloaded);
  for (const QPointer<ScriptObject>& object : unloaded) delete object.data();
}

}  // namespace vesko
