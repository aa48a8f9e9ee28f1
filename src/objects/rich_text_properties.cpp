// The rich-text box's items: its content as plain text or RTF, its font and wrapping, the
// selection and its formats (bold, colour, font, alignment, indents, protection), the input
// limits. Its own items come before the common ones. Indents are in pixels, sizes in points.
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <cmath>

#include "base/number_text.h"
#include "base/text_routines.h"
#include "dialogs/rtf_reader.h"
#include "dialogs/rtf_writer.h"
#include "engine/evaluate.h"
#include "objects/control_colours.h"
#include "objects/control_text.h"
#include "objects/property_table.h"
#include "objects/rich_text_guard.h"

namespace vesko {
namespace {

// Treats the widget as a QTextEdit. RichTextProperty checks this with qobject_cast before any row
// runs.
QTextEdit& Edit(ScriptObject& o) { return *static_cast<QTextEdit*>(o.Widget()); }
QString Num(double n) { return FormatNumber(n); }

// An indent in pixels, within what a layout can hold.
double Indent(const PropertyItem& item) { return std::clamp(WholeNumber(item.Number), -100000, 100000); }

// A size with at most four decimal places.
QString Size(double points) { return FormatNumber(std::round(points * 10000) / 10000); }

// The order matches kAlign in the alignment setter: 0 is left, 1 right, 2 centre.
const QStringList& AlignWords() {
  static const QStringList words = {QStringLiteral("左揃え"), QStringLiteral("右揃え"), QStringLiteral("中央揃え")};
  return words;
}

// The format of the selection's first character (of the caret's place without a selection).
QTextCharFormat SelectionFormat(ScriptObject& o) {
  // QTextCursor::charFormat gives the format of the character before its position. The second
  // cursor is therefore placed one past the selection start. Example: for a selection 5..9,
  // position 6 reads character 5.
  QTextCursor cursor = Edit(o).textCursor();
  if (!cursor.hasSelection()) return cursor.charFormat();
  QTextCursor first(Edit(o).document());
  first.setPosition(cursor.selectionStart() + 1);
  return first.charFormat();
}

bool MergeSelection(ScriptObject& o, const QTextCharFormat& format) {
  QTextCursor cursor = Edit(o).textCursor();
  // Without a selection the format goes to the caret, so text typed next carries it. Both paths
  // answer true, so the row counts as handled.
  if (cursor.hasSelection()) cursor.mergeCharFormat(format);
  else Edit(o).mergeCurrentCharFormat(format);
  return true;
}

QTextBlockFormat SelectionParagraph(ScriptObject& o) { return Edit(o).textCursor().blockFormat(); }

bool MergeParagraph(ScriptObject& o, const QTextBlockFormat& format) {
  // Qt merges the format into every block the selection touches, or into the caret's block when
  // there is no selection.
  Edit(o).textCursor().mergeBlockFormat(format);
  return true;
}

// Starts from the box's font and overrides the family and size only where the character format
// sets them. A point size of 0 means the format does not set one.
QFont SelectionFont(ScriptObject& o) {
  const QTextCharFormat format = SelectionFormat(o);
  QFont font = Edit(o).font();
  const QStringList families = format.fontFamilies().toStringList();
  if (!families.isEmpty()) font.setFamily(families.first());
  if (format.fontPointSize() > 0) font.setPointSizeF(format.fontPointSize());
  return font;
}

bool SetSelectionStart(ScriptObject& o, const PropertyItem& item) {
  QTextCursor cursor = Edit(o).textCursor();
  // characterCount includes the closing paragraph separator, so the last position is one less. For
  // "abc" it is 4 and end is 3; setting 10 places the caret at 3 with no selection.
  const int end = Edit(o).document()->characterCount() - 1;
  cursor.setPosition(std::clamp(static_cast<int>(std::lround(item.Number)), 0, end));
  Edit(o).setTextCursor(cursor);
  return true;
}

bool SetSelectionLength(ScriptObject& o, const PropertyItem& item) {
  QTextCursor cursor = Edit(o).textCursor();
  const int start = cursor.selectionStart();
  const int end = Edit(o).document()->characterCount() - 1;
  cursor.setPosition(start);
  // The anchor stays at the start and the value is added to it. A negative length selects
  // backwards, clamped at 0. Example: start 2 with length -5 clamps -3 to 0 and selects 0..2.
  cursor.setPosition(std::clamp(start + static_cast<int>(std::lround(item.Number)), 0, end), QTextCursor::KeepAnchor);
  Edit(o).setTextCursor(cursor);
  return true;
}

// Colours the web and mail addresses of the text as links; the text's other formats go.
void ColourAddresses(QTextEdit& edit) {
  const QString text = edit.toPlainText();
  // Resetting the plain text drops every format, including locked text, even when colouring is
  // off. This is how turning the switch off removes earlier link colours.
  edit.setPlainText(text);
  if (!edit.property("addresses").toBool()) return;
  static const QRegularExpression address(
      QStringLiteral(R"((?:https?://|ftp://|file:|mailto:|www\.)[^\s<>"]+)"), QRegularExpression::CaseInsensitiveOption);
  QTextCharFormat link;
  link.setForeground(QColor(Qt::blue));
  link.setFontUnderline(true);
  for (auto it = address.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    QTextCursor cursor(edit.document());
    cursor.setPosition(static_cast<int>(match.capturedStart()));
    cursor.setPosition(static_cast<int>(match.capturedEnd()), QTextCursor::KeepAnchor);
    // Each match becomes a blue, underlined link whose target is the matched text itself.
    link.setAnchorHref(match.captured());
    cursor.mergeCharFormat(link);
  }
}

template <typename Apply>
bool Selection(ScriptObject& o, Apply apply) {
  // The format sets only the one attribute, so merging it keeps the selection's other formats.
  QTextCharFormat format;
  apply(format);
  return MergeSelection(o, format);
}

// A row with a null getter can only be set; reading it counts as not supported.
constexpr PropertyRow kRows[] = {
    {u"内容", [](ScriptObject& o, QString& r) { return Answer(r, FromWidgetText(Edit(o).toPlainText())); },
     [](ScriptObject& o, const PropertyItem& item) {
       // Plain text replaces the whole content and its formats; links are coloured again when the
       // switch is on.
       Edit(o).setPlainText(ToWidgetText(item.Value));
       if (Edit(o).property("addresses").toBool()) ColourAddresses(Edit(o));
       return true;
     }},
    {u"RTF内容", [](ScriptObject& o, QString& r) { return Answer(r, WriteRtf(*Edit(o).document())); },
     [](ScriptObject& o, const PropertyItem& item) {
       ReadRtf(item.Value, *Edit(o).document());
       return true;
     }},
    {u"フォント名", [](ScriptObject& o, QString& r) { return Answer(r, Edit(o).font().family()); },
     [](ScriptObject& o, const PropertyItem& item) {
       QFont font = Edit(o).font();
       // Both the widget font and the document's default font change, so unformatted text already
       // there and new text follow the new font.
       font.setFamily(item.Value);
       Edit(o).setFont(font);
       Edit(o).document()->setDefaultFont(font);
       return true;
     }},
    {u"フォントサイズ", [](ScriptObject& o, QString& r) { return Answer(r, Size(Edit(o).font().pointSizeF())); },
     [](ScriptObject& o, const PropertyItem& item) {
       // A size of 0 or below is ignored but still answers true, so no 102 is reported. Sizes are
       // capped at 1638 points.
       if (item.Number <= 0) return true;
       QFont font = Edit(o).font();
       font.setPointSizeF(std::min<double>(item.Number, 1638));
       Edit(o).setFont(font);
       Edit(o).document()->setDefaultFont(font);
       return true;
     }},
    {u"折り返し", [](ScriptObject& o, QString& r) { return Answer(r, Flag(Edit(o).lineWrapMode() != QTextEdit::NoWrap)); },
     [](ScriptObject& o, const PropertyItem& item) {
       // Any value other than 0 wraps at the widget's width.
       Edit(o).setLineWrapMode(item.Number != 0 ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
       return true;
     }},
    {u"アドレス色付け", nullptr,
     [](ScriptObject& o, const PropertyItem& item) {
       // The value is rounded first, so 0.4 switches colouring off. The text is recoloured at
       // once.
       Edit(o).setProperty("addresses", std::lround(item.Number) != 0);
       ColourAddresses(Edit(o));
       return true;
     }},
    // Qt lays text out horizontally only: the switch is kept, the box shows the text as before.
    {u"縦書き", nullptr,
     [](ScriptObject& o, const PropertyItem&) {
       // Sets the kept switch to true whatever value the script gives.
       Edit(o).setProperty("vertical", true);
       return true;
     }},
    {u"選択", [](ScriptObject& o, QString& r) { return Answer(r, FromWidgetText(Edit(o).textCursor().selectedText().replace(QChar(0x2029), u'\n'))); },
     [](ScriptObject& o, const PropertyItem& item) {
       // Replaces the selected text with the value, or inserts the value at the caret when nothing
       // is selected.
       Edit(o).textCursor().insertText(ToWidgetText(item.Value));
       return true;
     }},
    {u"選択スタート", [](ScriptObject& o, QString& r) { return Answer(r, Num(Edit(o).textCursor().selectionStart())); },
     SetSelectionStart},
    {u"選択長さ",
     [](ScriptObject& o, QString& r) {
       const QTextCursor cursor = Edit(o).textCursor();
       // selectionEnd is never below selectionStart, so the length is 0 or more.
       return Answer(r, Num(cursor.selectionEnd() - cursor.selectionStart()));
     },
     SetSelectionLength},
    {u"選択太字", [](ScriptObject& o, QString& r) { return Answer(r, Flag(SelectionFormat(o).fontWeight() >= QFont::Bold)); },
     [](ScriptObject& o, const PropertyItem& item) {
       // Weights heavier than bold also read as 1.
       return Selection(o, [&](QTextCharFormat& f) { f.setFontWeight(item.Number != 0 ? QFont::Bold : QFont::Normal); });
     }},
    {u"選択斜体", [](ScriptObject& o, QString& r) { return Answer(r, Flag(SelectionFormat(o).fontItalic())); },
     [](ScriptObject& o, const PropertyItem& item) {
       return Selection(o, [&](QTextCharFormat& f) { f.setFontItalic(item.Number != 0); });
     }},
    {u"選択下線", [](ScriptObject& o, QString& r) { return Answer(r, Flag(SelectionFormat(o).fontUnderline())); },
     [](ScriptObject& o, const PropertyItem& item) {
       return Selection(o, [&](QTextCharFormat& f) { f.setFontUnderline(item.Number != 0); });
     }},
    {u"選択取り消し線", [](ScriptObject& o, QString& r) { return Answer(r, Flag(SelectionFormat(o).fontStrikeOut())); },
     [](ScriptObject& o, const PropertyItem& item) {
       return Selection(o, [&](QTextCharFormat& f) { f.setFontStrikeOut(item.Number != 0); });
     }},
    {u"選択色",
     [](ScriptObject& o, QString& r) {
       const QTextCharFormat format = SelectionFormat(o);
       // A foreground with no brush means the character has no colour of its own, so the box's
       // palette text colour is reported.
       const QColor c = format.foreground().style() != Qt::NoBrush ? format.foreground().color()
                                                                     : Edit(o).palette().text().color();
       return Answer(r, ColorToHex(RgbColour(c.red(), c.green(), c.blue())));
     },
     [](ScriptObject& o, const PropertyItem& item) {
       // Uses the raw text of the value, which ParseColour reads.
       return Selection(o, [&](QTextCharFormat& f) { f.setForeground(ToQColor(ParseColour(item.RawValue))); });
     }},
    {u"選択フォント名", [](ScriptObject& o, QString& r) { return Answer(r, SelectionFont(o).family()); },
     [](ScriptObject& o, const PropertyItem& item) {
       return Selection(o, [&](QTextCharFormat& f) { f.setFontFamilies({item.Value}); });
     }},
    {u"選択フォントサイズ", [](ScriptObject& o, QString& r) { return Answer(r, Size(SelectionFont(o).pointSizeF())); },
     [](ScriptObject& o, const PropertyItem& item) {
       if (item.Number <= 0) return true;
       return Selection(o, [&](QTextCharFormat& f) { f.setFontPointSize(std::min<double>(item.Number, 1638)); });
     }},
    {u"選択文字位置",
     [](ScriptObject& o, QString& r) {
       // Centre is checked before right. Any other alignment, justified included, reads as left.
       const Qt::Alignment align = SelectionParagraph(o).alignment();
       return Answer(r, AlignWords()[align & Qt::AlignHCenter ? 2 : (align & Qt::AlignRight ? 1 : 0)]);
     },
     [](ScriptObject& o, const PropertyItem& item) {
       constexpr Qt::Alignment kAlign[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
       QTextBlockFormat format;
       // ChoiceIndex accepts a word or a number; the clamp keeps any index inside kAlign.
       format.setAlignment(kAlign[std::clamp(ChoiceIndex(item, AlignWords()), 0, 2)]);
       return MergeParagraph(o, format);
     }},
    {u"選択左余白", [](ScriptObject& o, QString& r) { return Answer(r, Num(SelectionParagraph(o).leftMargin())); },
     [](ScriptObject& o, const PropertyItem& item) {
       QTextBlockFormat format;
       // Indent rounds the value and clamps it to ±100000 pixels.
       format.setLeftMargin(Indent(item));
       return MergeParagraph(o, format);
     }},
    {u"選択余白", [](ScriptObject& o, QString& r) { return Answer(r, Num(SelectionParagraph(o).leftMargin())); },
     [](ScriptObject& o, const PropertyItem& item) {
       // Sets both margins to the same value, while its getter reports only the left one.
       QTextBlockFormat format;
       format.setLeftMargin(Indent(item));
       format.setRightMargin(Indent(item));
       return MergeParagraph(o, format);
     }},
    {u"選択右余白", [](ScriptObject& o, QString& r) { return Answer(r, Num(SelectionParagraph(o).rightMargin())); },
     [](ScriptObject& o, const PropertyItem& item) {
       QTextBlockFormat format;
       format.setRightMargin(Indent(item));
       return MergeParagraph(o, format);
     }},
    {u"選択文字ロック",
     [](ScriptObject& o, QString& r) { return Answer(r, TrueFalse(SelectionFormat(o).property(kProtectedProperty).toBool())); },
     [](ScriptObject& o, const PropertyItem& item) {
       // The lock is a character property that the guard reads as each key arrives.
       return Selection(o, [&](QTextCharFormat& f) { f.setProperty(kProtectedProperty, item.Number != 0); });
     }},
    {u"制限文字数", [](ScriptObject& o, QString& r) { return Answer(r, Num(Edit(o).property("maxLength").toInt())); },
     [](ScriptObject& o, const PropertyItem& item) {
       // Negative values become 0, which the guard treats as no limit. Existing longer text is cut
       // only by the next change that adds text.
       Edit(o).setProperty("maxLength", std::max(0, static_cast<int>(std::lround(item.Number))));
       return true;
     }},
    {u"入力ロック", [](ScriptObject& o, QString& r) { return Answer(r, Flag(Edit(o).isReadOnly())); },
     [](ScriptObject& o, const PropertyItem& item) {
       // A read-only box also stops the guard's key checks.
       Edit(o).setReadOnly(item.Number != 0);
       return true;
     }},
};

// The guard is installed on the first property access of each box. The box's own rows come before
// the common items, so an item in both (内容) is answered here. A box whose widget has gone answers
// false.
bool RichTextProperty(PropertyMode mode, ScriptObject& object, const PropertyItem& item, QString& result) {
  auto* edit = qobject_cast<QTextEdit*>(object.Widget());
  if (!edit) return false;
  GuardRichText(*edit);
  return RunPropertyRow(kRows, mode, object, item, result) || CommonProperty(mode, object, item, result);
}

}  // namespace

// Registers this handler as the RichText kind's property handler.
void BindRichTextProperties() { RegisterPropertyHandler(ObjectKind::RichText, RichTextProperty); }

}  // namespace vesko
