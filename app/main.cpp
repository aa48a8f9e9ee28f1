// ormica: the interpreter, a "/run " script runner, or, under any other name, a packaged program.
#include <QByteArray>

#include "app/modules.h"
#include "app/widget_loader.h"
#include "engine/startup.h"
#include "package/packaged_program.h"
#include "package/packer.h"
#include "platform/prompts.h"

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
  // Console mode runs its windows offscreen unless a platform is asked for (a test on a real X
  // server asks for xcb).
  if (console && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(QuietMessageHandler);
  vesko::BindCoreModules();
  vesko::InstallPackageHost();
  // A console script that opens no window never loads the widget layer; with a display, message
  // boxes are windows from the first statement on.
  vesko::InstallWidgetLoader(argc, argv, !console);

  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  const QString executable = arguments.isEmpty() ? QString() : arguments.takeFirst();
  if (vesko::ChooseStartMode(QString(), executable) == vesko::StartMode::Interpreter) {
    if (const std::optional<int> status = vesko::RunPackerOption(arguments)) return *status;
    if (const std::optional<int> status = vesko::RunInterpreterOptions(arguments)) return *status;
  }
  const QString commandLine = vesko::JoinCommandLine(arguments);
  const vesko::StartResult result = vesko::StartUp(commandLine, executable);
  vesko::StopWidgetLayer();
  return static_cast<int>(result);
}
