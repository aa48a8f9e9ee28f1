// Shapes and lines: the shape (rectangle, square, ellipse, circle, rounded rectangle or square),
// the border's width, style and colour, and the back and fill colours that the common items set.
// An item a shape does not know is passed over without a report.
#include "base/number_text.h"
#include "base/text_routines.h"
#include "engine/evaluate.h"
#include "objects/control_colours.h"
#include "objects/object_widgets.h"
#include "objects/property_table.h"

namespace vesko {
namespace {

const QStringList& ShapeWords() {
  static const QStringList words = {QStringLiteral("長方形"), QStringLiteral("正方形"), QStringLiteral("楕円"),
                                    QStringLiteral("円"), QStringLiteral("丸めの長方形")};
  return words;
}

constexpr Qt::PenStyle kBorderStyles[] = {Qt::NoPen,      Qt::SolidLine,      Qt::DashLine, Qt::DotLine,
                                          Qt::DashDotLine, Qt::DashDotDotLine, Qt::SolidLine};

// Draws the shape again from its settings.
void Redraw(ScriptObject& o) {
  auto* shape = dynamic_cast<ShapeWidget*>(o.Widget());
  if (!shape) return;
  const ControlSettings& s = o.Settings;
  ShapeLook look;
  look.Shape = s.Shape;
  look.BorderWidth = qMax(1, s.BorderWidth);
  look.BorderStyle = kBorderStyles[qBound(0, s.BorderStyle, 6)];
  look.Border = ToQColor(s.BorderColour);
  if (s.BackOpaque) look.Back = ToQColor(s.Back);
  if (s.FillSolid) look.Fill = ToQColor(s.Fill);
  shape->SetLook(look);
}

bool SetShape(ScriptObject& o, const PropertyItem& item) {
  const int shape = ChoiceIndex(item, ShapeWords());
  if (shape >= 0 && shape <= 5) o.Settings.Shape = shape;
  return true;
}

bool SetBorderWidth(ScriptObject& o, const PropertyItem& item) {
  if (item.Number >= 1 && item.Number <= 8192) o.Settings.BorderWidth = static_cast<int>(item.Number);
  return true;
}

bool SetBorderStyle(ScriptObject& o, const PropertyItem& item) {
  if (item.Number >= 0 && item.Number <= 6) o.Settings.BorderStyle = static_cast<int>(item.Number);
  return true;
}

constexpr PropertyRow kShapeRows[] = {
    // Shape 5, the rounded square, reads as the rounded rectangle too.
    {u"形", [](ScriptObject& o, QString& r) { return Answer(r, ShapeWords().value(qMin(o.Settings.Shape, 4))); },
     SetShape},
    {u"線の太さ", [](ScriptObject& o, QString& r) { return Answer(r, FormatNumber(o.Settings.BorderWidth)); },
     SetBorderWidth},
    {u"線の種類", [](ScriptObject& o, QString& r) { return Answer(r, FormatNumber(o.Settings.BorderStyle)); },
     SetBorderStyle},
    {u"線の色", [](ScriptObject& o, QString& r) { return Answer(r, ColorToHex(o.Settings.BorderColour)); },
     [](ScriptObject& o, const PropertyItem& item) {
       o.Settings.BorderColour = ParseColour(item.Value);
       return true;
     }},
};

bool ShapeProperty(PropertyMode mode, ScriptObject& object, const PropertyItem& item, QString& result) {
  const bool known = CommonThenRows(kShapeRows, mode, object, item, result);
  if (mode == PropertyMode::Set) Redraw(object);
  return known || object.Kind() == ObjectKind::Shape;
}

}  // namespace

void BindShapeProperties() {
  RegisterPropertyHandler(ObjectKind::Shape, ShapeProperty);
  RegisterPropertyHandler(ObjectKind::Line, ShapeProperty);
}

}  // namespace vesko
