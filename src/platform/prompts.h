// The one interface through which every message box, question, input box and common dialog is
// shown. Two implementations: Qt widgets, and the console (prompts on standard output, answers
// read from standard input), so that scripts run and test without a display.
#pragma once
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace vesko {

// Message-box styles and answers keep the platform's numbers, which scripts see.
namespace MessageStyle {
constexpr int Ok = 0, OkCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5;
constexpr int Stop = 16, Question = 32, Warning = 48, Information = 64;
constexpr int ButtonsMask = 0x0F, IconMask = 0xF0;
}  // namespace MessageStyle
namespace MessageAnswer {
constexpr int Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7;
}

// A file or folder dialog: what it asks for and where it starts.
struct FileDialogRequest {
  enum class Kind { Open, Save, Folder };
  Kind Dialog = Kind::Open;
  QString Title;        // empty: the dialog's own title
  QString Filter;       // "name|pattern|…"
  QString StartFolder;
  QString FileName;     // the name it starts with
  bool Multiple = false;
  bool ConfirmOverwrite = false;
};

// The page of the page setup dialog: the paper as the printer's 用紙サイズ numbers it (9 A4 …),
// 1 portrait or 2 landscape, and the margins left, top, right, bottom in millimetres.
struct PageSetupRequest {
  int PaperSize = 9;
  int Orientation = 1;
  int Margins[4] = {10, 10, 10, 10};
};

class Prompts {
 public:
  virtual ~Prompts() = default;
  // A message box; returns the answer (MessageAnswer). `report` marks a report of the error
  // routine, which the console prints to standard error and answers with OK.
  virtual int MessageBox(const QString& text, const QString& title, int style, bool report) = 0;
  // A single-line input box; nullopt when cancelled.
  virtual std::optional<QString> InputBox(const QString& prompt, const QString& title,
                                          const QString& defaultText) = 0;
  // The open-file dialog; nullopt when cancelled. `filter` is "name|pattern|…".
  virtual std::optional<QString> OpenFileDialog(const QString& title, const QString& filter) = 0;

  // The common dialogs; nullopt when cancelled. A file dialog gives its chosen paths. The colour
  // and font dialogs take and give texts as scripts write them: a colour ("&hRRGGBB", or a
  // colour name from the console) and "name,size[,太字][,斜体]" (what a console answer leaves
  // out keeps its value). The printer dialog gives a printer's name or number; an empty answer
  // keeps the settings.
  virtual std::optional<QStringList> FileDialog(const FileDialogRequest&) { return std::nullopt; }
  virtual std::optional<QString> ChooseColour(const QString& /*initial*/) { return std::nullopt; }
  virtual std::optional<QString> ChooseFont(const QString& /*initial*/) { return std::nullopt; }
  virtual std::optional<QString> ChoosePrinter(const QString& /*prompt*/, const QStringList& /*printers*/) {
    return std::nullopt;
  }
  // The page setup dialog over `page`, which it changes when confirmed; false when cancelled.
  // From the console: the four margins "left,top,right,bottom" in millimetres, or any other
  // answer to keep the page as it is.
  virtual bool PageSetup(PageSetupRequest& /*page*/) { return false; }
};

Prompts& CurrentPrompts();
void SetPrompts(std::unique_ptr<Prompts> prompts);

// True when prompts go to the console: VESKO_CONSOLE=1, or no display is available.
bool ConsoleModeRequested();

std::unique_ptr<Prompts> MakeConsolePrompts();

// Buttons of a style, as their answers, in order.
std::vector<int> ButtonAnswers(int style);
QString AnswerName(int answer);

}  // namespace vesko
