// Script objects and windows: construction and teardown.
#include "objects/script_object.h"

#include <QTimer>

#include "objects/window_frame.h"

namespace vesko {

ScriptObject::ScriptObject(ObjectKind kind, int index, ScriptWindow* window)
    : QObject(window), Settings(DefaultSettings(kind)), kind_(kind), index_(index), window_(window) {}

ScriptObject::~ScriptObject() {
  // A control's widget belongs to the window's client area; deleting the object removes it too.
  if (widget_ && !IsWindow()) delete widget_.data();
}

ScriptWindow::ScriptWindow(int kind) : ScriptObject(ObjectKind::Window, 0, nullptr), KindNumber(kind) {
  frame_ = new WindowFrame(this);
  SetWidget(frame_);
}

ScriptWindow::~ScriptWindow() {
  // The controls' widgets go with the frame; their script objects (children of this one) follow
  // and find their widgets gone.
  delete frame_;
}

QWidget* ScriptWindow::Client() const { return frame_->Client(); }

ScriptWindow* AsWindow(ScriptObject* object) {
  return object && object->IsWindow() ? static_cast<ScriptWindow*>(object) : nullptr;
}

}  // namespace vesko
