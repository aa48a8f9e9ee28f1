// Labels: a transparent or opaque background, sizing to the caption, alignment, the access key
// marked with "&", and wrapping. Images: whether the picture is stretched to the image's size.
#include <QLabel>

#include "objects/control_colours.h"
#include "objects/control_text.h"
#include "objects/picture_files.h"
#include "objects/property_table.h"

namespace vesko {
namespace {

const QStringList& AlignmentWords() {
  static const QStringList words = {QStringLiteral("左"), QStringLiteral("右"), QStringLiteral("中央")};
  return words;
}

constexpr Qt::Alignment kAlignments[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};

QLabel& LabelOf(ScriptObject& o) { return *qobject_cast<QLabel*>(o.Widget()); }

int AlignmentIndex(const QLabel& label) {
  if (label.alignment() & Qt::AlignRight) return 1;
  if (label.alignment() & Qt::AlignHCenter) return 2;
  return 0;
}

bool SetTransparent(ScriptObject& o, const PropertyItem& item) {
  const bool transparent = item.Number == 1;
  o.Settings.Transparent = transparent;
  QLabel& label = LabelOf(o);
  // An opaque label paints its own background; a transparent one shows what is behind it.
  label.setAttribute(Qt::WA_TranslucentBackground, transparent);
  label.setAttribute(Qt::WA_NoSystemBackground, transparent);
  label.setAutoFillBackground(!transparent);
  if (!transparent) SetBackColour(o, o.Settings.Back);
  return true;
}

bool SetAlignment(ScriptObject& o, const PropertyItem& item) {
  const int index = ChoiceIndex(item, AlignmentWords());
  if (index < 0 || index > 2) return true;
  LabelOf(o).setAlignment(kAlignments[index] | Qt::AlignTop);
  return true;
}

// With the access key on, "&" marks the next character (shown underlined, "&&" shows "&"); the
// label is its own buddy, which is how a label processes its mnemonic.
bool SetMnemonic(ScriptObject& o, const PropertyItem& item) {
  o.Settings.Mnemonic = item.Number != 0;
  QLabel& label = LabelOf(o);
  label.setBuddy(o.Settings.Mnemonic ? &label : nullptr);
  // The label lays its caption out again only for a new text.
  const QString caption = label.text();
  label.clear();
  label.setText(caption);
  FitToCaption(o);
  return true;
}

constexpr PropertyRow kLabelRows[] = {
    {u"透明化", [](ScriptObject& o, QString& r) { return Answer(r, Flag(o.Settings.Transparent)); }, SetTransparent},
    {u"自動調整", [](ScriptObject& o, QString& r) { return Answer(r, Flag(o.Settings.AutoSize)); },
     [](ScriptObject& o, const PropertyItem& item) {
       o.Settings.AutoSize = item.Number != 0;
       FitToCaption(o);
       return true;
     }},
    {u"表示位置", [](ScriptObject& o, QString& r) { return Answer(r, AlignmentWords().value(AlignmentIndex(LabelOf(o)))); },
     SetAlignment},
    {u"アクセスキー", [](ScriptObject& o, QString& r) { return Answer(r, Flag(o.Settings.Mnemonic)); }, SetMnemonic},
    {u"折り返し", [](ScriptObject& o, QString& r) { return Answer(r, Flag(LabelOf(o).wordWrap())); },
     [](ScriptObject& o, const PropertyItem& item) {
       LabelOf(o).setWordWrap(item.Number != 0);
       FitToCaption(o);
       return true;
     }},
};

constexpr PropertyRow kImageRows[] = {
    {u"拡大縮小", [](ScriptObject& o, QString& r) { return Answer(r, Flag(LabelOf(o).hasScaledContents())); },
     [](ScriptObject& o, const PropertyItem& item) {
       LabelOf(o).setScaledContents(item.Number != 0);
       RefreshObjectPicture(o);
       return true;
     }},
};

bool LabelProperty(PropertyMode mode, ScriptObject& object, const PropertyItem& item, QString& result) {
  return qobject_cast<QLabel*>(object.Widget()) && CommonThenRows(kLabelRows, mode, object, item, result);
}

bool ImageProperty(PropertyMode mode, ScriptObject& object, const PropertyItem& item, QString& result) {
  return qobject_cast<QLabel*>(object.Widget()) && CommonThenRows(kImageRows, mode, object, item, result);
}

}  // namespace

void BindLabelProperties() {
  RegisterPropertyHandler(ObjectKind::Label, LabelProperty);
  RegisterPropertyHandler(ObjectKind::Image, ImageProperty);
}

}  // namespace vesko
