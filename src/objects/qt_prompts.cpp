// Qt widget prompts.
#include "objects/qt_prompts.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>

#include "dialogs/printing.h"

namespace vesko {
namespace {

// Reads only the icon bits of the style. Any value other than the four named icons, including no
// icon bits at all, gives a box without an icon.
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
  // Takes the parts in pairs of name and pattern. A trailing '|' leaves an odd last part, which
  // the loop condition skips. Example: "名前|*.vsk|名前2|*.txt|" splits into five parts, pairs start
  // at 0 and 2, and the empty fifth part is dropped. A pair with both halves empty is skipped, and
  // semicolons become spaces because Qt separates the patterns of one filter by spaces
  // ("*.txt;*.log" gives "*.txt *.log").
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
  // Adds buttons in the order ButtonAnswers gives them and makes the first one the default. Each
  // button pointer is paired with its answer, so the clicked button can be matched after exec. The
  // report flag has no effect on this box.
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
    // No Cancel button: the close button counts as the default, which is the first answer.
    return buttons.front().second;
  }

  std::optional<QString> InputBox(const QString& prompt, const QString& title,
                                  const QString& defaultText) override {
    bool ok = false;
    // ok is false only when the user cancels, so an accepted empty text still comes back as an
    // empty string rather than nullopt.
    const QString text = QInputDialog::getText(nullptr, title, prompt, QLineEdit::Normal, defaultText, &ok);
    if (!ok) return std::nullopt;
    return text;
  }

  std::optional<QString> OpenFileDialog(const QString& title, const QString& filter) override {
    // Qt answers a cancelled dialog with an empty path, which is returned as nullopt.
    const QString path = QFileDialog::getOpenFileName(nullptr, title, QString(), QtFilter(filter));
    if (path.isEmpty()) return std::nullopt;
    return path;
  }

  std::optional<QStringList> FileDialog(const FileDialogRequest& request) override {
    // The dialog starts in the request's folder and uses the filter converted by QtFilter.
    QFileDialog dialog(nullptr, request.Title, request.StartFolder, QtFilter(request.Filter));
    // Qt's own dialog widgets: the same on every desktop, and they honour every option here.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    switch (request.Dialog) {
      case FileDialogRequest::Kind::Open:
        // Several files can be chosen only when the request asks for Multiple; either mode accepts
        // only files that exist.
        dialog.setFileMode(request.Multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        break;
      case FileDialogRequest::Kind::Save:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // Qt's option says the opposite of ConfirmOverwrite, so the flag is inverted.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.ConfirmOverwrite);
        break;
      case FileDialogRequest::Kind::Folder:
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        // The folder prompt is the title only when the request gives none.
        if (request.Title.isEmpty()) dialog.setWindowTitle(QStringLiteral("フォルダを選択してください。"));
        break;
    }
    if (!request.FileName.isEmpty()) dialog.selectFile(request.FileName);
    // Cancelling, or accepting with nothing selected, gives nullopt; otherwise every selected path
    // is returned, one path in single mode.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles();
  }

  std::optional<QString> ChooseColour(const QString& initial) override {
    // Script colours written "&hRRGGBB" become "#RRGGBB" for QColor; any other text goes to QColor
    // as it is. On output, red 255, green 128, blue 0 gives "&hff8000", toUpper makes "&HFF8000",
    // and the replace restores the lower-case prefix: "&hFF8000". An invalid colour (the dialog
    // was cancelled) gives nullopt.
    const QColor colour = QColorDialog::getColor(QColor(initial.startsWith(QStringLiteral("&h"), Qt::CaseInsensitive)
                                                            ? u'#' + initial.mid(2)
                                                            : initial));
    if (!colour.isValid()) return std::nullopt;
    return QStringLiteral("&h%1%2%3")
        .arg(colour.red(), 2, 16, QChar(u'0'))
        .arg(colour.green(), 2, 16, QChar(u'0'))
        .arg(colour.blue(), 2, 16, QChar(u'0'))
        .toUpper()
        .replace(QStringLiteral("&H"), QStringLiteral("&h"));
  }

  std::optional<QString> ChooseFont(const QString& initial) override {
    // The initial text is "family,size" followed by optional words. For example "明朝,12,太字" starts
    // the dialog on 明朝 at 12 points, bold. A size of 0 or an unreadable size keeps the font's
    // default size. The answer is built the same way, such as "明朝,10,斜体".
    const QStringList parts = initial.split(u',');
    QFont start(parts.value(0));
    if (const int size = parts.value(1).toInt(); size > 0) start.setPointSize(size);
    start.setBold(parts.contains(QStringLiteral("太字")));
    start.setItalic(parts.contains(QStringLiteral("斜体")));
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, start);
    if (!ok) return std::nullopt;
    QString answer = font.family() + u',' + QString::number(font.pointSize());
    if (font.bold()) answer += QStringLiteral(",太字");
    if (font.italic()) answer += QStringLiteral(",斜体");
    return answer;
  }

  // The printer to print on (or, for the page setup, to keep): one of the printers' names.
  bool PageSetup(PageSetupRequest& page) override {
    // The printer starts from the request. Margins[0..3] are left, top, right and bottom in
    // millimetres. Orientation 2 is landscape and any other value portrait.
    QPrinter printer;
    printer.setPageSize(PageSizeOf(page.PaperSize));
    printer.setPageOrientation(page.Orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(page.Margins[0], page.Margins[1], page.Margins[2], page.Margins[3]),
                           QPageLayout::Millimeter);
    QPageSetupDialog dialog(&printer);
    // Cancelling returns false and leaves the request as it was.
    if (dialog.exec() != QDialog::Accepted) return false;
    const QPageLayout layout = printer.pageLayout();
    // The previous paper code is passed to PaperCodeOf along with Qt's page size. The margins are
    // read back rounded to whole millimetres.
    page.PaperSize = PaperCodeOf(layout.pageSize(), page.PaperSize);
    page.Orientation = layout.orientation() == QPageLayout::Landscape ? 2 : 1;
    const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
    page.Margins[0] = qRound(margins.left());
    page.Margins[1] = qRound(margins.top());
    page.Margins[2] = qRound(margins.right());
    page.Margins[3] = qRound(margins.bottom());
    return true;
  }

  std::optional<QString> ChoosePrinter(const QString& prompt, const QStringList& printers) override {
    // With no printers the answer is an empty name, not nullopt, so the caller does not see a
    // cancel.
    if (printers.isEmpty()) return QString();
    bool ok = false;
    const QString chosen =
        QInputDialog::getItem(nullptr, prompt, QStringLiteral("プリンタ:"), printers, 0, false, &ok);
    if (!ok) return std::nullopt;
    return chosen;
  }

 private:
  // Ok, Yes and Retry accept; No has the no role; Cancel and Abort reject; any other answer
  // becomes an action button.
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

// Each call returns a new, separate prompts object.
std::unique_ptr<Prompts> MakeQtPrompts() { return std::make_unique<QtPrompts>(); }

}  // namespace vesko
