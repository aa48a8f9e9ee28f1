// Captions and texts of controls.
#include "objects/control_text.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextEdit>

#include "objects/script_object.h"

namespace vesko {

// Buttons, labels and group boxes are tested in that order, and any other widget falls back to its
// window title, the same fallback SetCaption writes.
QString Caption(const QWidget& widget) {
  if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) return button->text();
  if (const auto* label = qobject_cast<const QLabel*>(&widget)) return label->text();
  if (const auto* box = qobject_cast<const QGroupBox*>(&widget)) return box->title();
  return widget.windowTitle();
}

void SetCaption(ScriptObject& object, const QString& text) {
  QWidget* widget = object.Widget();
  // An object with no widget ignores the caption.
  if (!widget) return;
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) button->setText(text);
  else if (auto* label = qobject_cast<QLabel*>(widget)) label->setText(text);
  else if (auto* box = qobject_cast<QGroupBox*>(widget)) box->setTitle(text);
  else widget->setWindowTitle(text);
  // Runs after every caption change, but only resizes labels set to size themselves.
  FitToCaption(object);
}

QString Content(const QWidget& widget) {
  if (const auto* edit = qobject_cast<const QLineEdit*>(&widget)) return edit->text();
  // Multi-line boxes hand their text back with CR LF, so "a\nb" in the widget reads as "a\r\nb".
  if (const auto* area = qobject_cast<const QPlainTextEdit*>(&widget)) return FromWidgetText(area->toPlainText());
  if (const auto* rich = qobject_cast<const QTextEdit*>(&widget)) return FromWidgetText(rich->toPlainText());
  if (const auto* combo = qobject_cast<const QComboBox*>(&widget)) return combo->currentText();
  // A list or grid with no current entry reads as empty rather than falling through to the
  // caption.
  if (const auto* list = qobject_cast<const QListWidget*>(&widget))
    return list->currentItem() ? list->currentItem()->text() : QString();
  if (const auto* grid = qobject_cast<const QTableWidget*>(&widget))
    return grid->currentItem() ? grid->currentItem()->text() : QString();
  return Caption(widget);
}

void SetContent(ScriptObject& object, const QString& text) {
  QWidget* widget = object.Widget();
  if (!widget) return;
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    // A text set by the script leaves the caret at its start, where a search begins.
    edit->setText(text);
    edit->setCursorPosition(0);
  } else if (auto* area = qobject_cast<QPlainTextEdit*>(widget)) {
    // ToWidgetText leaves one break character per line, so "a\r\nb" is stored as "a\nb".
    area->setPlainText(ToWidgetText(text));
  } else if (auto* rich = qobject_cast<QTextEdit*>(widget)) {
    rich->setPlainText(ToWidgetText(text));
  } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    // An editable combo box takes the text as its edit text; otherwise only an item with that text
    // becomes current.
    combo->setCurrentText(text);
  } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
    // A list's text is its selected entry: setting it selects the entry of that text.
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    // With no matching entry the selection stays as it was; among duplicates the first one is
    // chosen.
    if (!found.isEmpty()) list->setCurrentItem(found.first());
  } else if (auto* grid = qobject_cast<QTableWidget*>(widget)) {
    if (grid->currentRow() >= 0 && grid->currentColumn() >= 0) {
      // A cell that has no item yet gets an empty one, so that the text has somewhere to go.
      if (!grid->currentItem()) grid->setItem(grid->currentRow(), grid->currentColumn(), new QTableWidgetItem);
      grid->currentItem()->setText(text);
    }
  } else {
    // Any other widget takes the text as its caption, which also refits an auto-sized label.
    SetCaption(object, text);
  }
}

QString ToWidgetText(const QString& text) {
  QString out = text;
  // CR LF must be replaced before a lone CR, or each CR LF would turn into two breaks.
  out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  out.replace(u'\r', u'\n');
  return out;
}

QString FromWidgetText(const QString& text) {
  QString out = text;
  out.replace(u'\n', QStringLiteral("\r\n"));
  return out;
}

// The block number counts the breaks before the position, and each break is one character more on
// the script's side: in "ab\ncd" position 4 ('d') lies in block 1, giving 5, the index of 'd' in
// "ab\r\ncd"; a position past the text counts every break.
int ScriptPosition(const QPlainTextEdit& edit, int position) {
  const QTextBlock block = edit.document()->findBlock(position);
  return position + (block.isValid() ? block.blockNumber() : edit.document()->blockCount() - 1);
}

int WidgetPosition(const QPlainTextEdit& edit, int position) {
  // Negative script positions count as 0.
  int remaining = qMax(position, 0);
  for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next()) {
    // The block's length includes its break, or the final terminator in the last block, so
    // subtracting one leaves just the line's text.
    const int length = block.length() - 1;
    if (remaining <= length) return block.position() + remaining;
    remaining -= length;
    // The last line has no break to skip, so a position beyond it clamps to the end of the text.
    if (!block.next().isValid()) break;
    // A position between CR and LF falls at the end of the line.
    if (remaining < 2) return block.position() + length;
    // Skips the CR LF pair; for script position 5 in "ab\r\ncd": 5−2=3, 3−2=1, block 1 starts at
    // 3, giving 4.
    remaining -= 2;
  }
  // Past the end of the text, this is the position after its last character.
  return edit.document()->characterCount() - 1;
}

void FitToCaption(ScriptObject& object) {
  auto* label = qobject_cast<QLabel*>(object.Widget());
  if (!label || object.Kind() != ObjectKind::Label || !object.Settings.AutoSize) return;
  // A word-wrapped label keeps its width and takes the height its text needs there; otherwise it
  // takes its size hint.
  if (label->wordWrap()) label->resize(label->width(), label->heightForWidth(label->width()));
  else label->resize(label->sizeHint());
}

}  // namespace vesko
