// The settings each kind starts with: its default colours as the system colours of its roles.
#include "objects/control_settings.h"

namespace vesko {

ControlSettings DefaultSettings(ObjectKind kind) {
  ControlSettings settings;
  switch (kind) {
    case ObjectKind::TextBox:
    case ObjectKind::TextArea:
    case ObjectKind::ListBox:
    case ObjectKind::DropDownList:
    case ObjectKind::DropDownCombo:
    case ObjectKind::RichText:
    case ObjectKind::Grid:
      settings.Fore = SystemColour(8);  // window text
      settings.Back = SystemColour(5);  // window
      break;
    case ObjectKind::Picture:
    case ObjectKind::Window:
      settings.Back = RgbColour(255, 255, 255);
      settings.AutoSize = kind == ObjectKind::Picture;
      break;
    case ObjectKind::Label:
      settings.Transparent = true;
      settings.AutoSize = true;
      break;
    case ObjectKind::Shape:
      settings.Back = SystemColour(5);
      break;
    default:
      break;
  }
  return settings;
}

}  // namespace vesko
