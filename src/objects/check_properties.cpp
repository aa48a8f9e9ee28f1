// Check boxes and option buttons: チェック. A check box has three states (0 off, 1 on, 2 grey); an
// option button is chosen or not, and choosing one clears the others of its container.
#include <QCheckBox>
#include <QRadioButton>

#include "base/number_text.h"
#include "objects/property_table.h"

namespace vesko {
namespace {

bool GetChecked(ScriptObject& o, QString& r) {
  if (auto* check = qobject_cast<QCheckBox*>(o.Widget())) return Answer(r, FormatNumber(check->checkState()));
  auto* option = qobject_cast<QRadioButton*>(o.Widget());
  return option && Answer(r, Flag(option->isChecked()));
}

bool SetChecked(ScriptObject& o, const PropertyItem& item) {
  const int state = static_cast<int>(item.Number);
  if (auto* check = qobject_cast<QCheckBox*>(o.Widget())) {
    if (state < 0 || state > 2) return true;
    if (state == 2) check->setTristate(true);
    check->setCheckState(static_cast<Qt::CheckState>(state));
    return true;
  }
  auto* option = qobject_cast<QRadioButton*>(o.Widget());
  if (!option) return false;
  // An option button of an exclusive group refuses to be cleared directly; the script may
  // clear it, leaving none of the group chosen.
  const bool exclusive = option->autoExclusive();
  if (state == 0) option->setAutoExclusive(false);
  option->setChecked(state != 0);
  option->setAutoExclusive(exclusive);
  return true;
}

constexpr PropertyRow kRows[] = {
    {u"チェック", GetChecked, SetChecked},
};

bool CheckProperty(PropertyMode mode, ScriptObject& object, const PropertyItem& item, QString& result) {
  return CommonThenRows(kRows, mode, object, item, result);
}

}  // namespace

void BindCheckProperties() {
  RegisterPropertyHandler(ObjectKind::CheckBox, CheckProperty);
  RegisterPropertyHandler(ObjectKind::OptionButton, CheckProperty);
}

}  // namespace vesko
