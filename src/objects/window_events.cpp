// Event procedures of windows and objects.
#include "objects/window_events.h"

#include "engine/engine_state.h"
#include "engine/procedures.h"
#include "objects/key_names.h"
#include "objects/object_state.h"

namespace vesko {

// この is saved in a QPointer, so an object deleted by the procedure comes back as null rather than
// dangling. The current window is switched to the event's window but is not switched back
// afterwards. eventDepth counts nested event procedures and is lowered only while the object state
// still exists.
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
  // A procedure under the window's own Tag makes the result false, so the key and drop routines
  // that stop on true still go on to their later forms.
  if (RunProcedureFor(window.Tag + phrase, &window)) return false;
  // The main window has neither name nor kind word: its procedure is the bare phrase, tried once.
  if (window.Tag.isEmpty() && window.WindowType.isEmpty()) return false;
  return RunProcedureFor(window.WindowType + phrase, &window);
}

// With Tag "ウィンドウ2", kind "ボタン", index 3 and no alias, the names tried are "ウィンドウ2のボタン3" + phrase,
// then "ウィンドウ2のボタン" + phrase. Index 0 runs only the kind form and always returns false.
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

// The general and the key-specific window events both run. The bare "キーボード…を押す" is tried only when
// the kind-word form of the third phrase did not run.
void RunWindowKeyDown(ScriptWindow& window, int code, int modifiers) {
  const QString key = KeyName(code, modifiers);
  Objects().pressedKey = key;
  RunWindowEvent(window, QStringLiteral("でキーボードを押す"));
  RunWindowEvent(window, QStringLiteral("で") + key + QStringLiteral("を押す"));
  if (RunWindowEvent(window, QStringLiteral("でキーボード") + key + QStringLiteral("を押す"))) return;
  if (!State().StopRequested) RunProcedureFor(QStringLiteral("キーボード") + key + QStringLiteral("を押す"), &window);
}

// Key up has no "でキーボード…を離す" window form. The bare "<key>を離す" comes first, and "キーボード<key>を離す" is
// tried only when it is not defined.
void RunWindowKeyUp(ScriptWindow& window, int code, int modifiers) {
  const QString key = KeyName(code, modifiers);
  Objects().pressedKey = key;
  RunWindowEvent(window, QStringLiteral("でキーボードを離す"));
  RunWindowEvent(window, QStringLiteral("で") + key + QStringLiteral("を離す"));
  if (State().StopRequested) return;
  if (RunProcedureFor(key + QStringLiteral("を離す"), &window)) return;
  RunProcedureFor(QStringLiteral("キーボード") + key + QStringLiteral("を離す"), &window);
}

// Files are offered one at a time only until one is not taken. From then on every later file is
// collected without being offered. With a, b, c: if a is taken and b is not, the group procedure
// gets "b,c".
void RunWindowDrop(ScriptWindow& window, const QStringList& files) {
  const QPointer<ScriptWindow> guard(&window);
  QStringList collected;
  for (const QString& file : files) {
    if (!guard) return;
    if (collected.isEmpty()) {
      // それ holds the file while a procedure decides whether it takes it alone.
      State().ResponseValue = file;
      if (RunProcedureFor(QStringLiteral("ドラッグ＆ドロップされた"), &window)) continue;
      if (RunWindowEvent(window, QStringLiteral("にドラッグ＆ドロップされた"))) continue;
    }
    collected << file;
  }
  if (collected.isEmpty() || !guard) return;
  Objects().droppedFiles = collected.join(u',');
  RunWindowEvent(window, QStringLiteral("にドラッグ＆ドロップ"));
}

int ButtonNumber(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
  }
}

}  // namespace vesko
