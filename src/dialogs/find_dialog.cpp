// The find and replace dialog.
#include "dialogs/find_dialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QThread>

#include "engine/engine_state.h"
#include "engine/object_host.h"
#include "objects/script_object.h"
#include "objects/window_frame.h"
#include "platform/prompts.h"

namespace vesko {
namespace {

// The text and selection of the three kinds of text objects, read and written alike.
struct TextAccess {
  // Each accessor tries QLineEdit, then QPlainTextEdit, then QTextEdit through qobject_cast. Any
  // other widget reads as empty text, and writes to it do nothing.
  QWidget& Widget;

  // Rich text is read as plain text, so the positions given by Selection and used by Select index
  // the same string that FindAction searches.
  QString Text() const {
    if (auto* edit = qobject_cast<QLineEdit*>(&Widget)) return edit->text();
    if (auto* area = qobject_cast<QPlainTextEdit*>(&Widget)) return area->toPlainText();
    if (auto* rich = qobject_cast<QTextEdit*>(&Widget)) return rich->toPlainText();
    return QString();
  }
  // Selection start and length.
  std::pair<int, int> Selection() const {
    // A line edit with nothing selected reports its cursor position with length zero, so a search
    // starts at the caret.
    if (auto* edit = qobject_cast<QLineEdit*>(&Widget))
      return edit->hasSelectedText() ? std::pair{edit->selectionStart(), static_cast<int>(edit->selectedText().size())}
                                     : std::pair{edit->cursorPosition(), 0};
    // QTextCursor::selectionStart is the lower end whichever way the selection was dragged, so the
    // length here is never negative.
    QTextCursor cursor;
    if (auto* area = qobject_cast<QPlainTextEdit*>(&Widget)) cursor = area->textCursor();
    else if (auto* rich = qobject_cast<QTextEdit*>(&Widget)) cursor = rich->textCursor();
    return {cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()};
  }
  // Selects the characters from start up to start + length. For example, start 4 and length 3
  // select characters 4, 5 and 6.
  void Select(int start, int length) {
    if (auto* edit = qobject_cast<QLineEdit*>(&Widget)) {
      edit->setSelection(start, length);
      return;
    }
    // textCursor returns a copy, so the moved cursor has to be set back on the widget before the
    // visible selection changes.
    QTextCursor cursor;
    if (auto* area = qobject_cast<QPlainTextEdit*>(&Widget)) cursor = area->textCursor();
    else if (auto* rich = qobject_cast<QTextEdit*>(&Widget)) cursor = rich->textCursor();
    // The first call puts both anchor and position at start; the second call moves only the
    // position, which spans the selection.
    cursor.setPosition(start);
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    if (auto* area = qobject_cast<QPlainTextEdit*>(&Widget)) area->setTextCursor(cursor);
    else if (auto* rich = qobject_cast<QTextEdit*>(&Widget)) rich->setTextCursor(cursor);
  }
  // Inserting over a selection replaces it; with no selection the text goes in at the caret.
  void ReplaceSelection(const QString& text) {
    if (auto* edit = qobject_cast<QLineEdit*>(&Widget)) edit->insert(text);
    else if (auto* area = qobject_cast<QPlainTextEdit*>(&Widget)) area->insertPlainText(text);
    else if (auto* rich = qobject_cast<QTextEdit*>(&Widget)) rich->insertPlainText(text);
  }
  void SetText(const QString& text) {
    if (auto* edit = qobject_cast<QLineEdit*>(&Widget)) edit->setText(text);
    else if (auto* area = qobject_cast<QPlainTextEdit*>(&Widget)) area->setPlainText(text);
    else if (auto* rich = qobject_cast<QTextEdit*>(&Widget)) rich->setPlainText(text);
  }
};

class FindReplaceDialog : public QDialog {
 public:
  // With an owner the dialog is parented to the script's top-level window; with a null owner it is
  // a window of its own.
  FindReplaceDialog(QWidget* target, QWidget* owner, const QString& find, bool replaceMode, const QString& replacement)
      : QDialog(owner), target_(target) {
    // OpenFindDialog and CloseFindDialog compare against this title.
    setWindowTitle(replaceMode ? QStringLiteral("置換") : QStringLiteral("検索"));
    auto* grid = new QGridLayout(this);
    find_ = new QLineEdit(find, this);
    // The replacement box exists even in find mode so Act can always read it; there it is hidden,
    // and Part then reports no such part.
    replacement_ = new QLineEdit(replacement, this);
    matchCase_ = new QCheckBox(QStringLiteral("大文字と小文字を区別する"), this);
    auto* next = new QPushButton(QStringLiteral("次を検索"), this);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    grid->addWidget(new QLabel(QStringLiteral("検索する文字列:"), this), 0, 0);
    grid->addWidget(find_, 0, 1);
    grid->addWidget(next, 0, 2);
    if (replaceMode) {
      grid->addWidget(new QLabel(QStringLiteral("置換後の文字列:"), this), 1, 0);
      grid->addWidget(replacement_, 1, 1);
      auto* replace = new QPushButton(QStringLiteral("置換して次に"), this);
      auto* all = new QPushButton(QStringLiteral("すべて置換"), this);
      grid->addWidget(replace, 1, 2);
      grid->addWidget(all, 2, 2);
      // parts_ holds the buttons and boxes that Part searches by caption.
      parts_ << replace << all;
      connect(replace, &QPushButton::clicked, this, [this] { Act(FindFlags::Replace); });
      connect(all, &QPushButton::clicked, this, [this] { Act(FindFlags::ReplaceAll); });
    } else {
      replacement_->hide();
    }
    grid->addWidget(matchCase_, 3, 0, 1, 2);
    grid->addWidget(cancel, 3, 2);
    // Being the default button, 次を検索 also runs when Enter is pressed in a box.
    next->setDefault(true);
    parts_ << find_.data() << replacement_.data() << matchCase_.data() << next << cancel;
    connect(next, &QPushButton::clicked, this, [this] { Act(FindFlags::FindNext); });
    // QDialog::close only hides this dialog; the hidden state ends the waiting loop in
    // ShowFindDialog, which then deletes it.
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
  }

  // The two edit boxes have no text of their own, so they are matched by their label captions
  // without the colon. The check box and buttons are matched by their own text, because QCheckBox
  // is a QAbstractButton too.
  QWidget* Part(const QString& caption) const {
    if (caption == u"検索する文字列") return find_;
    if (caption == u"置換後の文字列") return replacement_->isHidden() ? nullptr : replacement_.data();
    for (QWidget* part : parts_)
      if (auto* button = qobject_cast<QAbstractButton*>(part); button && button->text() == caption) return button;
    return nullptr;
  }

 private:
  // With an empty search string, or a target that was destroyed (the QPointer reads null), every
  // button does nothing.
  void Act(int flags) {
    if (!target_ || find_->text().isEmpty()) return;
    if (matchCase_->isChecked()) flags |= FindFlags::MatchCase;
    FindAction(*target_, flags, find_->text(), replacement_->text());
  }

  QPointer<QWidget> target_;
  QPointer<QLineEdit> find_, replacement_;
  QPointer<QCheckBox> matchCase_;
  QList<QPointer<QWidget>> parts_;
};

// The one dialog that may be open. QPointer turns null once the dialog is deleted, which lets
// ShowFindDialog open the next one.
QPointer<FindReplaceDialog> g_dialog;

}  // namespace

void FindAction(QWidget& target, int flags, const QString& find, const QString& replacement) {
  TextAccess text{target};
  // For example, flags 12 (FindNext 8 plus MatchCase 4) search case-sensitively for the next
  // match.
  const Qt::CaseSensitivity sensitivity = flags & FindFlags::MatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
  if (flags & FindFlags::Replace) {
    // Only a selection that is the text searched for is replaced (a caret, or a selection the
    // user made elsewhere, is left alone).
    const auto [start, length] = text.Selection();
    // Replacing leaves the caret after the inserted text, so the find step below starts after the
    // replacement and never finds inside it.
    if (length > 0 && text.Text().mid(start, length).compare(find, sensitivity) == 0) text.ReplaceSelection(replacement);
  }
  if (flags & FindFlags::ReplaceAll) {
    // SetText resets the cursor, so the caret is saved first and clamped afterwards. For example,
    // a caret at 50 in a text that shrinks to 40 characters ends at 40.
    const int caret = text.Selection().first;
    QString all = text.Text();
    all.replace(find, replacement, sensitivity);
    text.SetText(all);
    text.Select(qMin(caret, static_cast<int>(all.size())), 0);
    return;
  }
  if (flags & (FindFlags::FindNext | FindFlags::Replace)) {
    const auto [start, length] = text.Selection();
    // The search starts at the selection's end and does not wrap. After a 3-character match at 10
    // it resumes at 13; with no later match the message is shown.
    const int found = static_cast<int>(text.Text().indexOf(find, start + length, sensitivity));
    // A find right at the caret of a fresh start counts too; after a match it moves on.
    if (found >= 0) text.Select(found, static_cast<int>(find.size()));
    else CurrentPrompts().MessageBox(QStringLiteral("すべて検索しました"), QStringLiteral("検索"), 64, false);
  }
}

void ShowFindDialog(ScriptObject& target, const QString& find, bool replaceMode, const QString& replacement) {
  // Returns at once when a dialog is already open or the target has no widget to search.
  if (g_dialog || !target.Widget()) return;
  QWidget* owner = target.Window() ? target.Window()->Frame()->window() : nullptr;
  g_dialog = new FindReplaceDialog(target.Widget(), owner, find, replaceMode, replacement);
  g_dialog->show();
  bool input = ConsoleModeRequested();
  // Events keep running while the command waits. The loop ends when the dialog is hidden or
  // deleted, or when the run is asked to stop.
  while (g_dialog && g_dialog->isVisible() && !State().StopRequested) {
    PumpEvents(true);
    if (input) {
      const ConsoleInput served = ServeConsoleInput();
      // At the end of the input the dialog is closed as a user would close it.
      if (served == ConsoleInput::Ended) {
        input = false;
        if (g_dialog) g_dialog->close();
      }
      // After console input has been served, the loop goes round again without sleeping so that
      // queued console actions follow one another quickly.
      if (served != ConsoleInput::Waiting) continue;
    }
    QThread::msleep(10);
  }
  // On a stop request the dialog may still be showing; it is closed and deleted here so that
  // g_dialog turns null.
  if (g_dialog) {
    g_dialog->close();
    delete g_dialog.data();
  }
}

QWidget* OpenFindDialog(const QString& title) {
  return g_dialog && g_dialog->isVisible() && g_dialog->windowTitle() == title ? g_dialog.data() : nullptr;
}

// Gives false when no visible dialog has that title. Otherwise it hides the dialog, which lets the
// waiting ShowFindDialog return.
bool CloseFindDialog(const QString& title) {
  if (!g_dialog || !g_dialog->isVisible() || g_dialog->windowTitle() != title) return false;
  g_dialog->close();
  return true;
}

// The caption rules are those of FindReplaceDialog::Part; a hidden dialog has no parts.
QWidget* FindDialogPart(const QString& caption) {
  if (!g_dialog || !g_dialog->isVisible()) return nullptr;
  return g_dialog->Part(caption);
}

}  // namespace vesko
