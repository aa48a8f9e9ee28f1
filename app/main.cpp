// ormica: the interpreter, a "/run " script runner, or, under any other name, a packaged program.
#include <QApplication>
#include <QByteArray>

#include "engine/startup.h"
#include "platform/prompts.h"
#include "platform/qt_desktop.h"
#include "platform/qt_prompts.h"

namespace {

// Qt's own diagnostics would mix with a script's console output; they show only on request.
void QuietMessageHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtFatalMsg || qEnvironmentVariableIsSet("VESKO_QT_LOG")) {
    const QByteArray bytes = message.toLocal8Bit();
    fprintf(stderr, "%s\n", bytes.constData());
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool console = vesko::ConsoleModeRequested();
  if (console) qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(QuietMessageHandler);
  QApplication app(argc, argv);
  vesko::InstallQtDesktop();
  vesko::SetPrompts(console ? vesko::MakeConsolePrompts() : vesko::MakeQtPrompts());

  QStringList arguments = QCoreApplication::arguments();
  const QString executable = arguments.isEmpty() ? QString() : arguments.takeFirst();
  if (vesko::ChooseStartMode(QString(), executable) == vesko::StartMode::Interpreter)
    if (const std::optional<int> status = vesko::RunInterpreterOptions(arguments)) return *status;
  const QString commandLine = vesko::JoinCommandLine(arguments);
  const vesko::StartResult result = vesko::StartUp(commandLine, executable);
  return static_cast<int>(result);
}
