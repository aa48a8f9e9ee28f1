// Fore and back colours onto the widgets: the palette roles each kind of widget paints with.
#include "objects/control_colours.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

#include "objects/script_object.h"
#include "objects/script_windows.h"
#include "objects/window_frame.h"

namespace vesko {
namespace {

// Pairs the low byte of a system colour with the palette role that shows it. ToQColor takes the
// first row whose index matches, and several indices share one role (0 and 15 are both Button).
struct RoleOfSystemColour {
  int Index;  // the system colour's role index
  QPalette::ColorRole Role;
};

// The system colour roles that the palette has a role for; the others use the fixed theme.
constexpr RoleOfSystemColour kRoles[] = {
    {0, QPalette::Button},           {4, QPalette::Window},         {5, QPalette::Base},
    {6, QPalette::Shadow},           {7, QPalette::WindowText},     {8, QPalette::Text},
    {9, QPalette::HighlightedText},  {12, QPalette::Dark},          {13, QPalette::Highlight},
    {14, QPalette::HighlightedText}, {15, QPalette::Button},        {16, QPalette::Dark},
    {17, QPalette::PlaceholderText}, {18, QPalette::ButtonText},    {19, QPalette::WindowText},
    {20, QPalette::Light},           {21, QPalette::Shadow},        {22, QPalette::Midlight},
    {23, QPalette::ToolTipText},     {24, QPalette::ToolTipBase},   {26, QPalette::Link},
    {29, QPalette::Highlight},       {30, QPalette::Window},
};

// Red is the lowest byte, then green, then blue; bits above the third byte are ignored. For
// example, 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF.
QColor FromRgb(Colour rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }

// Works on a copy of the palette and sets it back whole, so roles not listed keep the widget's
// earlier colours.
void SetRoles(QWidget& widget, std::initializer_list<QPalette::ColorRole> roles, const QColor& colour) {
  QPalette palette = widget.palette();
  for (QPalette::ColorRole role : roles) palette.setColor(role, colour);
  widget.setPalette(palette);
}

}  // namespace

// A system colour becomes the application palette's colour for its role only when kRoles has its
// index and an application exists. Otherwise, as with any plain colour, RgbOf's packed value is
// read as RGB.
QColor ToQColor(Colour colour) {
  if (IsSystemColour(colour)) {
    const int index = colour & 0xFF;
    for (const RoleOfSystemColour& row : kRoles)
      if (row.Index == index && QApplication::instance()) return QApplication::palette().color(row.Role);
  }
  return FromRgb(RgbOf(colour));
}

Colour ForeColour(const ScriptObject& object) { return object.Settings.Fore; }

// Windows keep their back colour in Background, not in Settings.Back, so both must be read through
// here.
Colour BackColour(const ScriptObject& object) {
  if (object.IsWindow()) return static_cast<const ScriptWindow&>(object).Background;
  return object.Settings.Back;
}

// The script's value is stored before painting so that reading gives it back unchanged. On a
// window, the client area takes the colour rather than the frame.
void SetForeColour(ScriptObject& object, Colour colour) {
  object.Settings.Fore = colour;
  QWidget* widget = object.Widget();
  if (ScriptWindow* window = AsWindow(&object)) widget = window->Client();
  if (widget) SetRoles(*widget, {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}, ToQColor(colour));
}

void SetBackColour(ScriptObject& object, Colour colour) {
  object.Settings.Back = colour;
  if (ScriptWindow* window = AsWindow(&object)) return SetWindowBackground(*window, colour);
  QWidget* widget = object.Widget();
  if (!widget) return;
  const QColor shown = ToQColor(colour);
  // Each kind paints its back with different roles; text-holding kinds need Base for the area
  // under their text.
  switch (object.Kind()) {
    case ObjectKind::Picture:
      if (auto* area = dynamic_cast<ClientArea*>(widget)) area->SetBackground(shown);
      break;
    case ObjectKind::Button:
      // A button shown with a colour of its own: the style paints its face with the button role.
      SetRoles(*widget, {QPalette::Button, QPalette::Window}, shown);
      break;
    case ObjectKind::TextBox: case ObjectKind::TextArea: case ObjectKind::ListBox: case ObjectKind::DropDownList:
    case ObjectKind::DropDownCombo: case ObjectKind::RichText: case ObjectKind::Grid: case ObjectKind::ListView:
    case ObjectKind::TreeView:
      SetRoles(*widget, {QPalette::Base, QPalette::Button, QPalette::Window}, shown);
      break;
    // A shape has no palette fill: it is only marked opaque and repainted.
    case ObjectKind::Shape:
      object.Settings.BackOpaque = true;
      widget->update();
      break;
    // A transparent label keeps its Window colour but does not fill with it.
    case ObjectKind::Label:
      SetRoles(*widget, {QPalette::Window}, shown);
      widget->setAutoFillBackground(!object.Settings.Transparent);
      break;
    // Every other kind is made to fill its whole background.
    default:
      SetRoles(*widget, {QPalette::Window, QPalette::Button}, shown);
      widget->setAutoFillBackground(true);
      break;
  }
}

}  // namespace vesko
