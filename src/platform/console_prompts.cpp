// Console prompts: a box prints its text and a line break to standard output (reports to
// standard error) in UTF-8, flushed at once; a box that needs an answer reads one line.
#include <cstdio>
#include <vector>

#include "platform/console_io.h"
#include "platform/prompts.h"

#include <algorithm>
#include <iterator>

namespace vesko {
namespace {

// Created on the first CurrentPrompts call and replaced by SetPrompts.
std::unique_ptr<Prompts> g_prompts;

// "a\r\nb\rc" is printed as three lines.
QString ForConsole(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  return text;
}

class ConsolePrompts final : public Prompts {
 public:
  // Reports and one-button boxes return without reading any input. Otherwise the answer may be a
  // button's number, its Japanese name or its English name, in any case, so "no" picks No in a
  // Yes/No box. An empty line, the end of input or no match picks the first button.
  int MessageBox(const QString& text, const QString& title, int style, bool report) override {
    Q_UNUSED(title);
    WriteConsoleLine(ForConsole(text), report ? stderr : stdout);
    const std::vector<int> buttons = ButtonAnswers(style);
    if (report || buttons.size() == 1) return buttons.front();
    const std::optional<QString> line = ReadConsoleLine();
    if (!line || line->trimmed().isEmpty()) return buttons.front();
    const QString answer = line->trimmed();
    bool isNumber = false;
    const int number = answer.toInt(&isNumber);
    for (int b : buttons) {
      if (isNumber ? number == b : (answer.compare(AnswerName(b), Qt::CaseInsensitive) == 0 ||
                                    answer.compare(EnglishName(b), Qt::CaseInsensitive) == 0))
        return b;
    }
    return buttons.front();
  }

  std::optional<QString> InputBox(const QString& prompt, const QString& title,
                                  const QString& defaultText) override {
    Q_UNUSED(title);
    Q_UNUSED(defaultText);
    WriteConsoleLine(ForConsole(prompt), stdout);
    std::optional<QString> line = ReadConsoleLine();
    // An empty line means cancel, so an empty text can never be entered; the default text is
    // ignored.
    if (!line || line->isEmpty()) return std::nullopt;
    return line;
  }

  std::optional<QString> OpenFileDialog(const QString& title, const QString& filter) override {
    Q_UNUSED(filter);
    WriteConsoleLine(ForConsole(title), stdout);
    std::optional<QString> line = ReadConsoleLine();
    if (!line || line->isEmpty()) return std::nullopt;
    return line;
  }

  std::optional<QStringList> FileDialog(const FileDialogRequest& request) override {
    QString title = request.Title;
    // A request without a title gets the usual title for its kind of dialog.
    if (title.isEmpty()) {
      switch (request.Dialog) {
        case FileDialogRequest::Kind::Open: title = QStringLiteral("ファイルを開く"); break;
        case FileDialogRequest::Kind::Save: title = QStringLiteral("名前を付けて保存"); break;
        case FileDialogRequest::Kind::Folder: title = QStringLiteral("フォルダを選択してください。"); break;
      }
    }
    const std::optional<QString> answer = Ask(title);
    if (!answer) return std::nullopt;
    // Several files of a multiple selection are separated by "|".
    return request.Multiple ? answer->split(u'|', Qt::SkipEmptyParts) : QStringList{*answer};
  }

  std::optional<QString> ChooseColour(const QString&) override { return Ask(QStringLiteral("色の設定")); }
  std::optional<QString> ChooseFont(const QString&) override { return Ask(QStringLiteral("フォント")); }
  std::optional<QString> ChoosePrinter(const QString& prompt, const QStringList&) override { return Ask(prompt); }

  // Only a cancelled prompt returns false. "10, 20, 10, 20" sets all four margins, but any answer
  // that is not exactly four non-negative integers, such as "10,20", still returns true and leaves
  // the margins as they were.
  bool PageSetup(PageSetupRequest& page) override {
    const std::optional<QString> answer = Ask(QStringLiteral("ページ設定"));
    if (!answer) return false;
    const QStringList parts = answer->split(u',');
    int margins[4];
    for (int i = 0; i < 4; ++i) {
      bool ok = false;
      margins[i] = parts.value(i).trimmed().toInt(&ok);
      if (!ok || parts.size() != 4 || margins[i] < 0) return true;
    }
    std::copy(std::begin(margins), std::end(margins), std::begin(page.Margins));
    return true;
  }

 private:
  // Prints the prompt and reads one line; an empty line or the end of input cancels.
  static std::optional<QString> Ask(const QString& prompt) {
    WriteConsoleLine(ForConsole(prompt), stdout);
    std::optional<QString> line = ReadConsoleLine();
    if (!line || line->isEmpty()) return std::nullopt;
    return line;
  }

  // Accepted in MessageBox alongside the Japanese names from AnswerName.
  static QString EnglishName(int answer) {
    switch (answer) {
      case MessageAnswer::Ok: return QStringLiteral("OK");
      case MessageAnswer::Cancel: return QStringLiteral("Cancel");
      case MessageAnswer::Abort: return QStringLiteral("Abort");
      case MessageAnswer::Retry: return QStringLiteral("Retry");
      case MessageAnswer::Ignore: return QStringLiteral("Ignore");
      case MessageAnswer::Yes: return QStringLiteral("Yes");
      case MessageAnswer::No: return QStringLiteral("No");
    }
    return QString();
  }
};

}  // namespace

// The first entry is the answer that MessageBox falls back on, and any style it does not know
// gives OK alone.
std::vector<int> ButtonAnswers(int style) {
  using namespace MessageAnswer;
  switch (style & MessageStyle::ButtonsMask) {
    case MessageStyle::OkCancel: return {Ok, Cancel};
    case MessageStyle::AbortRetryIgnore: return {Abort, Retry, Ignore};
    case MessageStyle::YesNoCancel: return {Yes, No, Cancel};
    case MessageStyle::YesNo: return {Yes, No};
    case MessageStyle::RetryCancel: return {Retry, Cancel};
    default: return {Ok};
  }
}

QString AnswerName(int answer) {
  switch (answer) {
    case MessageAnswer::Ok: return QStringLiteral("OK");
    case MessageAnswer::Cancel: return QStringLiteral("キャンセル");
    case MessageAnswer::Abort: return QStringLiteral("中止");
    case MessageAnswer::Retry: return QStringLiteral("再試行");
    case MessageAnswer::Ignore: return QStringLiteral("無視");
    case MessageAnswer::Yes: return QStringLiteral("はい");
    case MessageAnswer::No: return QStringLiteral("いいえ");
  }
  return QString();
}

std::unique_ptr<Prompts> MakeConsolePrompts() { return std::make_unique<ConsolePrompts>(); }

// Gives console prompts until SetPrompts installs others.
Prompts& CurrentPrompts() {
  if (!g_prompts) g_prompts = MakeConsolePrompts();
  return *g_prompts;
}

// A null pointer clears the prompts, so the next CurrentPrompts call makes console prompts again.
void SetPrompts(std::unique_ptr<Prompts> prompts) { g_prompts = std::move(prompts); }

// VESKO_CONSOLE set to anything but "0" forces console mode; otherwise console mode applies when
// neither DISPLAY nor WAYLAND_DISPLAY has a value.
bool ConsoleModeRequested() {
  const QByteArray console = qgetenv("VESKO_CONSOLE");
  if (!console.isEmpty() && console != "0") return true;
  return qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

}  // namespace vesko
