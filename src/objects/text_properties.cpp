// Text boxes, single-line and multi-line: the hidden character, the selection, the caret's line
// and column, the length limit, the lock, the input-method mode, and the multi-line box's
// wrapping. Positions and lengths count a line break as two characters, as the script's texts do.
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QTextBlock>

#include "base/number_text.h"
#include "objects/control_text.h"
#include "objects/object_state.h"
#include "objects/property_table.h"

namespace vesko {
namespace {

// The character a password box shows for each typed one.
class HiddenCharacterStyle : public QProxyStyle {
 public:
  // Holds the one character that replaces each typed character in Password echo mode.
  explicit HiddenCharacterStyle(QChar shown) : shown_(shown) {}
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    // Only the password-character hint is replaced; every other hint comes from the base style.
    if (hint == SH_LineEdit_PasswordCharacter) return shown_.unicode();
    return QProxyStyle::styleHint(hint, option, widget, data);
  }

 private:
  QChar shown_;
};

// The length of a multi-line box's text as the script counts it.
int ScriptLength(const QPlainTextEdit& edit) { return ScriptPosition(edit, edit.document()->characterCount() - 1); }

// Keeps typing and pasting into a multi-line box within its 制限文字数; the script's own sets of
// 内容 are not limited, as in a single-line box.
class LengthLimit : public QObject {
 public:
  // Parented to the box, so it is deleted with it; SetLimit finds it by this object name, so it
  // never installs a second one.
  LengthLimit(QPlainTextEdit* edit, ScriptObject* object) : QObject(edit), edit_(edit), object_(object) {
    setObjectName(QStringLiteral("vesko-length-limit"));
  }
  // Returning true swallows the event, so an addition that would pass the limit is refused whole;
  // a paste is not shortened. A limit of 0, or a destroyed object, passes every event.
  bool eventFilter(QObject*, QEvent* event) override {
    if (!object_ || object_->Settings.MaxLength <= 0) return false;
    QString added;
    // The text that would be added is found here. Paste uses the clipboard text, Return and Enter
    // add "\r\n", printable typing adds its text, and the input method adds its commit string.
    // Other keys, such as Backspace or arrows, leave it empty and pass through.
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->matches(QKeySequence::Paste)) added = QApplication::clipboard()->text();
      else if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) added = QStringLiteral("\r\n");
      else if (!key->text().isEmpty() && key->text()[0].isPrint()) added = key->text();
    } else if (event->type() == QEvent::InputMethod) {
      added = static_cast<QInputMethodEvent*>(event)->commitString();
    }
    if (added.isEmpty()) return false;
    const QTextCursor cursor = edit_->textCursor();
    const int selected =
        ScriptPosition(*edit_, cursor.selectionEnd()) - ScriptPosition(*edit_, cursor.selectionStart());
    // Selected text is replaced, so it is subtracted. Example: length 10, limit 12, three
    // characters selected, typing "ab": 10 − 3 + 2 = 9, allowed. With length 11, no selection and
    // Enter: 11 + 2 = 13 > 12, refused. The added text goes through ToWidgetText and
    // FromWidgetText first, so it is measured in the script's form.
    return ScriptLength(*edit_) - selected + FromWidgetText(ToWidgetText(added)).size() > object_->Settings.MaxLength;
  }

 private:
  QPlainTextEdit* edit_;
  // A guarded pointer, so a filter that outlives its script object stops limiting instead of
  // reading it.
  QPointer<ScriptObject> object_;
};

const QStringList& ImeWords() {
  // The index in this list is what Settings.ImeMode stores; index 3 (無効) is the one that SetIme
  // checks.
  static const QStringList words = {QStringLiteral("普通"),     QStringLiteral("オン"),   QStringLiteral("オフ"),
                                    QStringLiteral("無効"),     QStringLiteral("ひらがな"), QStringLiteral("カタカナ"),
                                    QStringLiteral("半角カタカナ"), QStringLiteral("英数字"), QStringLiteral("半角英数字")};
  return words;
}

// Each cast yields null for the other kind of box, so the code tests which one is present.
QLineEdit* Line(ScriptObject& o) { return qobject_cast<QLineEdit*>(o.Widget()); }
QPlainTextEdit* Area(ScriptObject& o) { return qobject_cast<QPlainTextEdit*>(o.Widget()); }

// The selection as script positions: start and length.
std::pair<int, int> Selection(ScriptObject& o) {
  if (QLineEdit* line = Line(o)) {
    // A single-line box has no line breaks, so its own positions are already script positions;
    // with no selection, the caret counts as a start with length 0.
    if (line->hasSelectedText()) return {line->selectionStart(), line->selectionLength()};
    return {line->cursorPosition(), 0};
  }
  if (QPlainTextEdit* area = Area(o)) {
    const QTextCursor cursor = area->textCursor();
    // Both ends are turned into script positions, so a line break inside the selection adds 2 to
    // the length.
    const int start = ScriptPosition(*area, cursor.selectionStart());
    return {start, ScriptPosition(*area, cursor.selectionEnd()) - start};
  }
  return {0, 0};
}

void Select(ScriptObject& o, int start, int length) {
  // Negative values become 0. For a single-line box the start is also capped at the text length,
  // and length 0 just places the caret.
  start = qMax(start, 0);
  length = qMax(length, 0);
  if (QLineEdit* line = Line(o)) {
    start = qMin(start, static_cast<int>(line->text().size()));
    if (length == 0) line->setCursorPosition(start);
    else line->setSelection(start, length);
  } else if (QPlainTextEdit* area = Area(o)) {
    QTextCursor cursor = area->textCursor();
    // The anchor goes to the start and the cursor moves to the end with KeepAnchor, so the
    // selection runs forward from start.
    cursor.setPosition(WidgetPosition(*area, start));
    cursor.setPosition(WidgetPosition(*area, start + length), QTextCursor::KeepAnchor);
    area->setTextCursor(cursor);
  }
}

bool GetSelected(ScriptObject& o, QString& r) {
  if (QLineEdit* line = Line(o)) return Answer(r, line->selectedText());
  QString text = Area(o)->textCursor().selectedText();
  // QPlainTextEdit gives line breaks in selected text as U+2029; they become \n before the
  // conversion to script text.
  text.replace(QChar::ParagraphSeparator, u'\n');
  return Answer(r, FromWidgetText(text));
}

bool SetSelected(ScriptObject& o, const PropertyItem& item) {
  if (QLineEdit* line = Line(o)) {
    // The value replaces the selection, or is inserted at the caret when there is none.
    line->insert(item.Value);
  } else {
    QTextCursor cursor = Area(o)->textCursor();
    cursor.insertText(ToWidgetText(item.Value));
    Area(o)->setTextCursor(cursor);
  }
  return true;
}

bool GetHidden(ScriptObject& o, QString& r) {
  // A single-line box in Normal echo answers empty; a multi-line box answers its stored character
  // even though its text is shown.
  if (QLineEdit* line = Line(o); line && line->echoMode() == QLineEdit::Normal) return Answer(r, QString());
  return Answer(r, o.Settings.PasswordChar);
}

bool SetHidden(ScriptObject& o, const PropertyItem& item) {
  // Only the first character is kept; an empty value turns hiding off.
  o.Settings.PasswordChar = item.Value.left(1);
  QLineEdit* line = Line(o);
  if (!line) return true;  // a multi-line box keeps the character and shows its text
  // The old style goes only after the box has stopped using it.
  auto* old = dynamic_cast<HiddenCharacterStyle*>(line->style());
  if (o.Settings.PasswordChar.isEmpty()) {
    line->setEchoMode(QLineEdit::Normal);
    // Going back to the default style happens only when the box had a hiding style of its own.
    if (old) line->setStyle(nullptr);
  } else {
    auto* style = new HiddenCharacterStyle(o.Settings.PasswordChar[0]);
    // The new style is parented to the box, so it is freed with it.
    style->setParent(line);
    line->setStyle(style);
    line->setEchoMode(QLineEdit::Password);
  }
  // Runs only after setStyle has moved the box to another style; deleting a null pointer does
  // nothing.
  delete old;
  return true;
}

bool GetLine(ScriptObject& o, QString& r) {
  if (Line(o)) return Answer(r, QStringLiteral("1"));
  return Answer(r, FormatNumber(Area(o)->textCursor().blockNumber() + 1));
}

bool GetColumn(ScriptObject& o, QString& r) {
  if (QLineEdit* line = Line(o)) return Answer(r, FormatNumber(line->cursorPosition() + 1));
  // The column is 1-based and counts characters within the caret's line.
  return Answer(r, FormatNumber(Area(o)->textCursor().positionInBlock() + 1));
}

bool GetLimit(ScriptObject& o, QString& r) {
  // 32767 is QLineEdit's default maximum and reads back as 0, meaning no limit; SetLimit writes 0
  // as 32767 in the same way.
  if (QLineEdit* line = Line(o)) return Answer(r, FormatNumber(line->maxLength() == 32767 ? 0 : line->maxLength()));
  return Answer(r, FormatNumber(o.Settings.MaxLength));
}

bool SetLimit(ScriptObject& o, const PropertyItem& item) {
  // The number is truncated toward zero and negatives become 0.
  const int limit = qMax(0, static_cast<int>(item.Number));
  if (QLineEdit* line = Line(o)) {
    line->setMaxLength(limit == 0 ? 32767 : limit);
    return true;
  }
  // A multi-line box has no limit of its own; the filter reads this setting. It is installed on
  // the first set even when the limit is 0, and stays idle until the limit is positive.
  o.Settings.MaxLength = limit;
  QPlainTextEdit* area = Area(o);
  if (!area->findChild<QObject*>(QStringLiteral("vesko-length-limit"), Qt::FindDirectChildrenOnly))
    area->installEventFilter(new LengthLimit(area, &o));
  return true;
}

bool IsReadOnly(ScriptObject& o) { return Line(o) ? Line(o)->isReadOnly() : Area(o)->isReadOnly(); }

bool SetReadOnly(ScriptObject& o, const PropertyItem& item) {
  if (QLineEdit* line = Line(o)) line->setReadOnly(item.Number != 0);
  else Area(o)->setReadOnly(item.Number != 0);
  return true;
}

bool SetIme(ScriptObject& o, const PropertyItem& item) {
  const int mode = ChoiceIndex(item, ImeWords());
  // An unknown word is ignored quietly: true is returned and nothing changes.
  if (mode < 0 || mode >= ImeWords().size()) return true;
  // Only 無効 changes the widget; every other mode is only stored and read back through ＩＭＥの状態.
  o.Settings.ImeMode = mode;
  // 無効: the box takes no input-method text at all.
  o.Widget()->setAttribute(Qt::WA_InputMethodEnabled, mode != 3);
  return true;
}

bool GetWrap(ScriptObject& o, QString& r) {
  // A single-line box answers false, so 折り返し is not handled for it.
  return Area(o) && Answer(r, Flag(Area(o)->lineWrapMode() != QPlainTextEdit::NoWrap));
}

// The wrapping form has only a vertical scroll bar; like every change of form, the box becomes
// その and its caret goes to the start.
bool SetWrap(ScriptObject& o, const PropertyItem& item) {
  QPlainTextEdit* area = Area(o);
  if (!area) return false;
  // Only 1 turns wrapping on; any other number turns it off.
  const bool wrap = item.Number == 1;
  area->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  area->setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
  area->moveCursor(QTextCursor::Start);
  Objects().thatObject = &o;
  return true;
}

// Each row is an item name, its getter and its setter; rows with nullptr have no getter or no
// setter.
constexpr PropertyRow kRows[] = {
    {u"隠し文字", GetHidden, SetHidden},
    {u"選択", GetSelected, SetSelected},
    {u"選択スタート", [](ScriptObject& o, QString& r) { return Answer(r, FormatNumber(Selection(o).first)); },
     [](ScriptObject& o, const PropertyItem& item) {
       // Setting the start collapses the selection to a caret there.
       Select(o, static_cast<int>(item.Number), 0);
       return true;
     }},
    {u"選択長さ", [](ScriptObject& o, QString& r) { return Answer(r, FormatNumber(Selection(o).second)); },
     [](ScriptObject& o, const PropertyItem& item) {
       // Setting the length keeps the current start and selects forward from it.
       Select(o, Selection(o).first, static_cast<int>(item.Number));
       return true;
     }},
    {u"行数", GetLine, nullptr},
    {u"桁数", GetColumn, nullptr},
    {u"制限文字数", GetLimit, SetLimit},
    {u"入力ロック", [](ScriptObject& o, QString& r) { return Answer(r, Flag(IsReadOnly(o))); }, SetReadOnly},
    {u"ＩＭＥの状態", [](ScriptObject& o, QString& r) { return Answer(r, ImeWords().value(o.Settings.ImeMode)); },
     SetIme},
    {u"折り返し", GetWrap, SetWrap},
};

bool TextProperty(PropertyMode mode, ScriptObject& object, const PropertyItem& item, QString& result) {
  // Any other widget answers false, so other handlers or errors take the item.
  if (!Line(object) && !Area(object)) return false;
  return CommonThenRows(kRows, mode, object, item, result);
}

}  // namespace

void BindTextProperties() {
  // Both kinds share one handler, which tells them apart by widget class.
  RegisterPropertyHandler(ObjectKind::TextBox, TextProperty);
  RegisterPropertyHandler(ObjectKind::TextArea, TextProperty);
}

}  // namespace vesko
