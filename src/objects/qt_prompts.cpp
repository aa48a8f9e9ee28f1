// Qt widget prompts.
#include "objects/qt_prompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace vesko {
namespace {

QMessageBox::Icon IconOf(int style) {
  switch (style & MessageStyle::IconMask) {
    case MessageStyle::Stop: return QMessageBox::Critical;
    case MessageStyle::Question: return QMessageBox::Question;
    case MessageStyle::Warning: return QMessageBox::Warning;
    case MessageStyle::Information: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

// "名前|*.vsk|名前2|*.txt|" to Qt's "名前 (*.vsk);;名前2 (*.txt)".
QString QtFilter(const QString& filter) {
  const QStringList parts = filter.split(u'|');
  QStringList out;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].isEmpty() && parts[i + 1].isEmpty()) continue;
    QString pattern = parts[i + 1];
    pattern.replace(u';', u' ');
    out << parts[i] + QStringLiteral(" (") + pattern + u')';
  }
  return out.join(QStringLiteral(";;"));
}

class QtPrompts final : public Prompts {
 public:
  int MessageBox(const QString& text, const QString& title, int style, bool report) override {
    Q_UNUSED(report);
    QMessageBox box(IconOf(style), title, text);
    std::vector<std::pair<QPushButton*, int>> buttons;
    for (int answer : ButtonAnswers(style))
      buttons.emplace_back(box.addButton(AnswerName(answer), RoleOf(answer)), answer);
    box.setDefaultButton(buttons.front().first);
    box.exec();
    for (const auto& [button, answer] : buttons)
      if (box.clickedButton() == button) return answer;
    // Closed with the window's close button: Cancel when there is one, else the default.
    for (const auto& [button, answer] : buttons)
      if (answer == MessageAnswer::Cancel) return answer;
    return buttons.front().second;
  }

  std::optional<QString> InputBox(const QString& prompt, const QString& title,
                                  const QString& defaultText) override {
    bool ok = false;
    const QString text = QInputDialog::getText(nullptr, title, prompt, QLineEdit::Normal, defaultText, &ok);
    if (!ok) return std::nullopt;
    return text;
  }

  std::optional<QString> OpenFileDialog(const QString& title, const QString& filter) override {
    const QString path = QFileDialog::getOpenFileName(nullptr, title, QString(), QtFilter(filter));
    if (path.isEmpty()) return std::nullopt;
    return path;
  }

 private:
  static QMessageBox::ButtonRole RoleOf(int answer) {
    switch (answer) {
      case MessageAnswer::Ok: case MessageAnswer::Yes: case MessageAnswer::Retry: return QMessageBox::AcceptRole;
      case MessageAnswer::No: return QMessageBox::NoRole;
      case MessageAnswer::Cancel: case MessageAnswer::Abort: return QMessageBox::RejectRole;
      default: return QMessageBox::ActionRole;
    }
  }
};

}  // namespace

std::unique_ptr<Prompts> MakeQtPrompts() { return std::make_unique<QtPrompts>(); }

}  // namespace vesko
