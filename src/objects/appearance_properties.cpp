// The appearance items every control shares: colours, fonts, mouse cursor, picture and tip.
// Colours read as "&h" texts of the value the script gave and are set from the value as written
// (so that a colour name is never taken for a variable's value first).
#include <QWidget>

#include "base/number_text.h"
#include "engine/evaluate.h"
#include "objects/control_colours.h"
#include "objects/control_cursors.h"
#include "objects/control_fonts.h"
#include "objects/control_text.h"
#include "objects/object_state.h"
#include "objects/picture_files.h"
#include "objects/property_table.h"

namespace vesko {
namespace {

// The widget whose font every font item reads and changes.
QWidget& FontHolder(ScriptObject& o) { return *o.Widget(); }

// A font change: the widget takes the changed font, and a label that sizes itself refits.
template <typename Change>
bool ChangeFont(ScriptObject& o, Change change) {
  // The font is copied, changed and set back whole. A self-sizing label then refits to the new
  // size.
  QFont font = FontHolder(o).font();
  change(font);
  FontHolder(o).setFont(font);
  FitToCaption(o);
  return true;
}

// A button given a colour or a picture is shown in its graphical form; like every change of a
// control's form, the control becomes その.
void TakeGraphicalForm(ScriptObject& o) {
  // Only buttons become その here; other kinds are left as they are.
  if (o.Kind() == ObjectKind::Button) Objects().thatObject = &o;
}

bool SetBack(ScriptObject& o, const PropertyItem& item) {
  // The colour comes from RawValue, the value as written, which is what the file's rule requires.
  SetBackColour(o, ParseColour(item.RawValue));
  TakeGraphicalForm(o);
  return true;
}

bool SetMask(ScriptObject& o, const PropertyItem& item) {
  o.Settings.Mask = ParseColour(item.RawValue);
  // Giving a mask colour also turns masking on, and the picture is redrawn with it.
  o.Settings.MaskOn = true;
  RefreshObjectPicture(o);
  return true;
}

bool SetFill(ScriptObject& o, const PropertyItem& item) {
  o.Settings.Fill = ParseColour(item.RawValue);
  // Giving a fill colour makes the fill solid; update() schedules a repaint.
  o.Settings.FillSolid = true;
  o.Widget()->update();
  return true;
}

bool SetPicture(ScriptObject& o, const PropertyItem& item) {
  // The graphical form follows only when the picture was set. The item counts as handled either
  // way.
  if (SetObjectPicture(o, item.Value)) TakeGraphicalForm(o);
  return true;
}

bool GetCursor(ScriptObject& o, QString& r) {
  // With cursor number 99 the getter answers the cursor's picture text instead of the number.
  return Answer(r, o.Settings.Cursor == 99 ? o.Settings.CursorPicture : FormatNumber(o.Settings.Cursor));
}

bool SetCursor(ScriptObject& o, const PropertyItem& item) {
  o.Settings.Cursor = CursorNumber(item.Value, &o);
  QWidget* widget = o.Widget();
  // For a window, the cursor goes on its client area instead of the outer widget.
  if (ScriptWindow* window = AsWindow(&o)) widget = window->Client();
  ApplyCursor(*widget, o.Settings.Cursor, o.Settings.CursorPicture);
  return true;
}

// Each row holds the item's name, its getter and its setter. The getters answer colours as "&h"
// text.
constexpr PropertyRow kRows[] = {
    {u"色", [](ScriptObject& o, QString& r) { return Answer(r, ColorToHex(ForeColour(o))); },
     [](ScriptObject& o, const PropertyItem& item) {
       SetForeColour(o, ParseColour(item.RawValue));
       return true;
     }},
    {u"背景", [](ScriptObject& o, QString& r) { return Answer(r, ColorToHex(BackColour(o))); }, SetBack},
    {u"透明色", [](ScriptObject& o, QString& r) { return Answer(r, ColorToHex(o.Settings.Mask)); }, SetMask},
    {u"塗りつぶし色", [](ScriptObject& o, QString& r) { return Answer(r, ColorToHex(o.Settings.Fill)); }, SetFill},
    {u"絵", [](ScriptObject& o, QString& r) { return Answer(r, o.Settings.Picture); }, SetPicture},
    {u"フォント名", [](ScriptObject& o, QString& r) { return Answer(r, FontHolder(o).font().family()); },
     [](ScriptObject& o, const PropertyItem& item) {
       return ChangeFont(o, [&](QFont& font) { SetFontFamily(font, item.Value); });
     }},
    {u"フォントサイズ", [](ScriptObject& o, QString& r) { return Answer(r, FormatNumber(FontPoints(FontHolder(o).font()))); },
     [](ScriptObject& o, const PropertyItem& item) {
       // A size of 0 or less changes nothing, yet still counts as handled.
       return item.Number <= 0 || ChangeFont(o, [&](QFont& font) { font.setPointSizeF(item.Number); });
     }},
    {u"太字", [](ScriptObject& o, QString& r) { return Answer(r, Flag(FontHolder(o).font().bold())); },
     [](ScriptObject& o, const PropertyItem& item) {
       // Any nonzero number turns bold on, and 0 turns it off; the next three rows work the same
       // way.
       return ChangeFont(o, [&](QFont& font) { font.setBold(item.Number != 0); });
     }},
    {u"斜体", [](ScriptObject& o, QString& r) { return Answer(r, Flag(FontHolder(o).font().italic())); },
     [](ScriptObject& o, const PropertyItem& item) {
       return ChangeFont(o, [&](QFont& font) { font.setItalic(item.Number != 0); });
     }},
    {u"下線", [](ScriptObject& o, QString& r) { return Answer(r, Flag(FontHolder(o).font().underline())); },
     [](ScriptObject& o, const PropertyItem& item) {
       return ChangeFont(o, [&](QFont& font) { font.setUnderline(item.Number != 0); });
     }},
    {u"取り消し線", [](ScriptObject& o, QString& r) { return Answer(r, Flag(FontHolder(o).font().strikeOut())); },
     [](ScriptObject& o, const PropertyItem& item) {
       return ChangeFont(o, [&](QFont& font) { font.setStrikeOut(item.Number != 0); });
     }},
    {u"文字セット", [](ScriptObject& o, QString& r) { return Answer(r, FormatNumber(o.Settings.Charset)); },
     [](ScriptObject& o, const PropertyItem& item) {
       // The charset is only stored; nothing is applied to the widget.
       o.Settings.Charset = static_cast<int>(item.Number);
       return true;
     }},
    {u"マウスカーソル", GetCursor, SetCursor},
    {u"ヒント", [](ScriptObject& o, QString& r) { return Answer(r, o.Widget()->toolTip()); },
     [](ScriptObject& o, const PropertyItem& item) {
       // The tip text is taken as given.
       o.Widget()->setToolTip(item.Value);
       return true;
     }},
};

}  // namespace

// The caller reads this table of rows for every control.
std::span<const PropertyRow> AppearanceRows() { return kRows; }

}  // namespace vesko
