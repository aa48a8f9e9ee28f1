// What a rich-text box refuses as the user types: changes to protected text (選択文字ロック) and
// text beyond its character limit (制限文字数). Keys that would change protected characters are
// dropped before the box sees them; text past the limit is cut off after any change.
#include <QKeyEvent>
#include <QKeySequence>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include "dialogs/rtf_reader.h"
#include "objects/rich_text_guard.h"

namespace vesko {
namespace {

bool IsProtectedAt(QTextDocument& document, int position) {
  if (position < 0 || position >= document.characterCount() - 1) return false;
  QTextCursor cursor(&document);
  cursor.setPosition(position + 1);
  return cursor.charFormat().property(kProtectedProperty).toBool();
}

bool AnyProtected(QTextDocument& document, int from, int to) {
  for (int p = from; p < to; ++p)
    if (IsProtectedAt(document, p)) return true;
  return false;
}

class RichTextGuard : public QObject {
 public:
  explicit RichTextGuard(QTextEdit* edit) : QObject(edit), edit_(edit) {
    QObject::connect(edit->document(), &QTextDocument::contentsChange, this, [this](int at, int, int added) {
      CutToLimit(at, added);
    });
  }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !edit_ || edit_->isReadOnly()) return false;
    return ChangesProtected(*static_cast<QKeyEvent*>(event));
  }

 private:
  bool ChangesProtected(const QKeyEvent& key) {
    QTextDocument& document = *edit_->document();
    const QTextCursor cursor = edit_->textCursor();
    const int start = cursor.selectionStart(), end = cursor.selectionEnd();
    const bool removes = key.key() == Qt::Key_Backspace || key.key() == Qt::Key_Delete || key.matches(QKeySequence::Cut);
    const bool inserts = (!key.text().isEmpty() && key.text()[0].isPrint()) || key.key() == Qt::Key_Return ||
                         key.key() == Qt::Key_Enter || key.key() == Qt::Key_Tab || key.matches(QKeySequence::Paste);
    if (!removes && !inserts) return false;
    if (start != end) return AnyProtected(document, start, end);
    if (key.key() == Qt::Key_Backspace) return IsProtectedAt(document, start - 1);
    if (key.key() == Qt::Key_Delete) return IsProtectedAt(document, start);
    // Typing inside protected text; at its edge the new text joins the unprotected side.
    return IsProtectedAt(document, start - 1) && IsProtectedAt(document, start);
  }

  void CutToLimit(int at, int added) {
    if (!edit_ || cutting_) return;
    const int limit = edit_->property("maxLength").toInt();
    const int length = edit_->document()->characterCount() - 1;
    if (limit <= 0 || length <= limit || added <= 0) return;
    cutting_ = true;
    QTextCursor cursor(edit_->document());
    const int excess = std::min(length - limit, added);
    cursor.setPosition(at + added - excess);
    cursor.setPosition(at + added, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cutting_ = false;
  }

  QPointer<QTextEdit> edit_;
  bool cutting_ = false;
};

}  // namespace

void GuardRichText(QTextEdit& edit) {
  if (edit.property("guarded").toBool()) return;
  edit.setProperty("guarded", true);
  edit.installEventFilter(new RichTextGuard(&edit));
}

}  // namespace vesko
