// Event procedures of windows and objects.
#include "objects/window_events.h"

#include "engine/engine_state.h"
#include "engine/procedures.h"
#include "objects/object_state.h"

namespace vesko {

bool RunProcedureFor(const QString& name, ScriptObject* object) {
  ObjectState& state = Objects();
  const QPointer<ScriptObject> savedThis = state.thisObject;
  state.thisObject = object;
  if (ScriptWindow* window = AsWindow(object)) state.currentWindow = window;
  ++state.eventDepth;
  const bool ran = RunEventProcedure(name);
  // The procedure may have ended the run and with it this state: look it up again.
  if (ObjectsStarted()) {
    --Objects().eventDepth;
    Objects().thisObject = savedThis;
  }
  return ran;
}

bool RunWindowEvent(ScriptWindow& window, const QString& phrase) {
  if (State().StopRequested) return false;
  if (RunProcedureFor(window.Tag + phrase, &window)) return false;
  // The main window has neither name nor kind word: its procedure is the bare phrase, tried once.
  if (window.Tag.isEmpty() && window.WindowType.isEmpty()) return false;
  return RunProcedureFor(window.WindowType + phrase, &window);
}

bool RunEvent(ScriptWindow& window, const QString& kind, int index, const QString& phrase, ScriptObject* object) {
  if (State().StopRequested) return false;
  const QString prefix = window.Tag.isEmpty() ? QString() : window.Tag + QStringLiteral("の");
  if (index == 0) {
    RunProcedureFor(prefix + kind + phrase, object);
    return false;
  }
  const QString name = window.CollObAlias.value(object, kind + QString::number(index));
  if (RunProcedureFor(prefix + name + phrase, object)) return false;
  return RunProcedureFor(prefix + kind + phrase, object);
}

}  // namespace vesko
