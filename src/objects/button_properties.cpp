// Push buttons: エンター (Enter anywhere in the window presses the button) and キャンセル (Escape
// presses it). A window has at most one button in each role: giving the role to one button takes
// it from the others.
#include <QPushButton>
#include <QShortcut>

#include "objects/property_table.h"

namespace vesko {
namespace {

struct ButtonRole {
  const char* Name;  // the object name of the role's shortcut under the button
  QList<QKeySequence> Keys;
};

const ButtonRole& EnterRole() {
  static const ButtonRole role{"vesko-enter", {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}};
  return role;
}
const ButtonRole& CancelRole() {
  static const ButtonRole role{"vesko-cancel", {QKeySequence(Qt::Key_Escape)}};
  return role;
}

QShortcut* RoleShortcut(const QWidget& button, const ButtonRole& role) {
  return button.findChild<QShortcut*>(QString::fromLatin1(role.Name), Qt::FindDirectChildrenOnly);
}

void ClearRole(QWidget& button, const ButtonRole& role) {
  delete RoleShortcut(button, role);
  if (&role == &EnterRole())
    if (auto* push = qobject_cast<QPushButton*>(&button)) push->setDefault(false);
}

void SetRole(ScriptObject& object, const ButtonRole& role, bool on) {
  auto* button = qobject_cast<QPushButton*>(object.Widget());
  if (!button) return;
  if (!on) return ClearRole(*button, role);
  if (ScriptWindow* window = object.Window())
    for (const auto& [index, other] : window->Members[ObjectKind::Button])
      if (other && other != &object && other->Widget()) ClearRole(*other->Widget(), role);
  if (RoleShortcut(*button, role)) return;
  // The key reaches the button wherever the focus is in its window, as long as the button itself
  // is shown and enabled (the shortcut's context checks both).
  auto* shortcut = new QShortcut(button);
  shortcut->setObjectName(QString::fromLatin1(role.Name));
  shortcut->setKeys(role.Keys);
  shortcut->setContext(Qt::WindowShortcut);
  QObject::connect(shortcut, &QShortcut::activated, button, [button] { button->click(); });
  if (&role == &EnterRole()) button->setDefault(true);
}

constexpr PropertyRow kRows[] = {
    {u"エンター", [](ScriptObject& o, QString& r) { return Answer(r, Flag(RoleShortcut(*o.Widget(), EnterRole()) != nullptr)); },
     [](ScriptObject& o, const PropertyItem& item) {
       SetRole(o, EnterRole(), item.Number != 0);
       return true;
     }},
    {u"キャンセル", [](ScriptObject& o, QString& r) { return Answer(r, Flag(RoleShortcut(*o.Widget(), CancelRole()) != nullptr)); },
     [](ScriptObject& o, const PropertyItem& item) {
       SetRole(o, CancelRole(), item.Number != 0);
       return true;
     }},
};

bool ButtonProperty(PropertyMode mode, ScriptObject& object, const PropertyItem& item, QString& result) {
  return CommonThenRows(kRows, mode, object, item, result);
}

}  // namespace

void BindButtonProperties() { RegisterPropertyHandler(ObjectKind::Button, ButtonProperty); }

}  // namespace vesko
