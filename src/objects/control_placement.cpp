// Places, sizes, docking, tab order and containers of controls.
#include "objects/control_placement.h"

#include <QEvent>
#include <algorithm>
#include <QHash>
#include <QWidget>
#include <vector>

#include "objects/object_registry.h"
#include "objects/property_access.h"
#include "objects/script_object.h"
#include "objects/window_frame.h"

namespace vesko {
namespace {

const char* const kDockProperty = "vesko-dock";
const char* const kDockKeeper = "vesko-dock-keeper";

// The coordinate unit of the control's container: a window's or picture box's 座標; a frame
// places its controls in pixels.
int ContainerUnit(const ScriptObject& object) {
  const ScriptObject* container = ContainerOf(object);
  if (!container) return 0;
  if (const ScriptWindow* window = AsWindow(const_cast<ScriptObject*>(container))) return window->CoordinateUnit;
  if (container->Kind() == ObjectKind::Picture) return container->Settings.Unit;
  return 0;
}

void Dock(QWidget& widget, int side) {
  const QWidget* container = widget.parentWidget();
  if (!container) return;
  const QSize area = container->size();
  switch (side) {
    case 1: widget.setGeometry(0, 0, area.width(), widget.height()); break;
    case 2: widget.setGeometry(0, area.height() - widget.height(), area.width(), widget.height()); break;
    case 3: widget.setGeometry(0, 0, widget.width(), area.height()); break;
    case 4: widget.setGeometry(area.width() - widget.width(), 0, widget.width(), area.height()); break;
    default: break;
  }
}

// Keeps the docked controls of a container at their sides when the container is resized.
class DockKeeper : public QObject {
 public:
  explicit DockKeeper(QObject* container) : QObject(container) { setObjectName(QString::fromLatin1(kDockKeeper)); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize)
      for (QObject* child : watched->children())
        if (auto* widget = qobject_cast<QWidget*>(child); widget && widget->property(kDockProperty).toInt() > 0)
          Dock(*widget, widget->property(kDockProperty).toInt());
    return false;
  }
};

// The window's controls in their tab order: the focus chain from the window's frame, keeping the
// widgets of members that can take the focus (templates stay out: a script never tabs to them;
// labels, frames and shapes never take the focus and have no place in the order).
std::vector<QWidget*> TabChain(const ScriptWindow& window) {
  QHash<const QWidget*, bool> members;
  for (const auto& [kind, set] : window.Members)
    for (const auto& [index, member] : set)
      if (member && index != 0 && member->Widget() && member->Widget()->focusPolicy() != Qt::NoFocus)
        members.insert(member->Widget(), true);
  std::vector<QWidget*> chain;
  QWidget* start = window.Frame();
  for (QWidget* w = start->nextInFocusChain(); w && w != start; w = w->nextInFocusChain())
    if (members.contains(w)) chain.push_back(w);
  return chain;
}

}  // namespace

ScriptObject* ContainerOf(const ScriptObject& object) {
  if (object.IsWindow() || !object.Widget()) return nullptr;
  return ObjectOfWidget(object.Widget()->parentWidget());
}

QRectF Placement(const ScriptObject& object) {
  const QWidget* widget = object.Widget();
  if (!widget) return {};
  const int unit = ContainerUnit(object);
  const QRect g = widget->geometry();
  return QRectF(PixelsToUnit(unit, g.x()), PixelsToUnit(unit, g.y()), PixelsToUnit(unit, g.width()),
                PixelsToUnit(unit, g.height()));
}

void SetPlacement(ScriptObject& object, const QRectF& rect) {
  QWidget* widget = object.Widget();
  if (!widget) return;
  const int unit = ContainerUnit(object);
  widget->setGeometry(qRound(UnitToPixels(unit, rect.x())), qRound(UnitToPixels(unit, rect.y())),
                      qMax(0, qRound(UnitToPixels(unit, rect.width()))),
                      qMax(0, qRound(UnitToPixels(unit, rect.height()))));
}

void CentreInContainer(ScriptObject& object, bool horizontally, bool vertically) {
  QWidget* widget = object.Widget();
  if (!widget || !widget->parentWidget()) return;
  const QSize area = widget->parentWidget()->size();
  QPoint at = widget->pos();
  if (horizontally) at.setX((area.width() - widget->width()) / 2);
  if (vertically) at.setY((area.height() - widget->height()) / 2);
  widget->move(at);
}

void SetDock(ScriptObject& object, int side) {
  QWidget* widget = object.Widget();
  if (!widget || side < 0 || side > 4) return;
  object.Settings.Dock = side;
  widget->setProperty(kDockProperty, side);
  if (QWidget* container = widget->parentWidget(); container && side > 0) {
    if (!container->findChild<QObject*>(QString::fromLatin1(kDockKeeper), Qt::FindDirectChildrenOnly))
      container->installEventFilter(new DockKeeper(container));
    Dock(*widget, side);
  }
}

int TabPosition(const ScriptObject& object) {
  const ScriptWindow* window = object.Window();
  if (!window || !object.Widget()) return 0;
  const std::vector<QWidget*> chain = TabChain(*window);
  const auto it = std::find(chain.begin(), chain.end(), object.Widget());
  return it == chain.end() ? 0 : static_cast<int>(it - chain.begin());
}

void SetTabPosition(ScriptObject& object, int index) {
  const ScriptWindow* window = object.Window();
  QWidget* widget = object.Widget();
  if (!window || !widget) return;
  std::vector<QWidget*> chain = TabChain(*window);
  chain.erase(std::remove(chain.begin(), chain.end(), widget), chain.end());
  const int at = qBound(0, index, static_cast<int>(chain.size()));
  chain.insert(chain.begin() + at, widget);
  // Each widget is moved right behind the one before it, so the members end up in this order.
  // A widget moved behind the last one of the chain would land at its start instead: a stand-in
  // at the end, gone afterwards, keeps every member off the last place meanwhile.
  QWidget end(window->Client());
  end.setFocusPolicy(Qt::StrongFocus);
  for (size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

bool MoveIntoContainer(ScriptObject& object, ScriptObject& container) {
  QWidget* widget = object.Widget();
  QWidget* target = nullptr;
  if (ScriptWindow* window = AsWindow(&container)) {
    if (window == object.Window()) target = window->Client();
  } else if ((container.Kind() == ObjectKind::Frame || container.Kind() == ObjectKind::Picture) &&
             container.Window() == object.Window()) {
    target = container.Widget();
  }
  // A control cannot go into itself or into a control inside it.
  if (!widget || !target || target == widget || widget->isAncestorOf(target)) return false;
  const bool shown = !widget->isHidden();
  const QPoint at = widget->pos();
  widget->setParent(target);
  widget->move(at);
  widget->setVisible(shown);
  return true;
}

}  // namespace vesko
