// Launching programs: 起動 starts one and leaves its process number, 起動して待 also waits for
// it to end. The command line is split here into program and arguments and handed to the
// process starter directly, never to a shell, so its text can do nothing but start that program.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <optional>

#include "base/constant_tables.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/evaluate.h"
#include "engine/event_sources.h"
#include "engine/object_host.h"
#include "engine/particles.h"
#include "engine/protection.h"
#include "engine/registry.h"
#include "platform/processes.h"

namespace vesko {
namespace {

constexpr int kLaunchCategory = 2;
constexpr int kApplicationTable = 203;
constexpr int kWaitStepMs = 20;

// Blanks separate the pieces of a command line; double quotes group blanks into one piece and
// are removed (⟦"/usr/local/my tool" "a b"⟧ is a program and one argument). A quoted empty
// piece is an empty argument.
QStringList SplitCommandLine(const QString& line) {
  QStringList pieces;
  QString piece;
  bool inQuotes = false;
  bool started = false;
  for (const QChar c : line) {
    if (c == u'"') {
      inQuotes = !inQuotes;
      started = true;
    } else if (!inQuotes && (c == u' ' || c == u'\t')) {
      if (started) pieces.append(piece);
      piece.clear();
      started = false;
    } else {
      piece.append(c);
      started = true;
    }
  }
  if (started) pieces.append(piece);
  return pieces;
}

enum class Resolution { Program, Missing, NotProgram };

// Finds the file a program name stands for: a name with a folder part as given, a bare name on
// the search path and then in the current folder.
Resolution ResolveProgram(const QString& name, QString& path) {
  if (name.isEmpty()) return Resolution::Missing;
  QString candidate;
  if (name.contains(u'/')) {
    candidate = name;
  } else {
    candidate = QStandardPaths::findExecutable(name);
    if (candidate.isEmpty()) candidate = QDir::current().filePath(name);
  }
  const QFileInfo info(candidate);
  if (!info.exists()) return Resolution::Missing;
  if (!info.isFile() || !info.isExecutable()) return Resolution::NotProgram;
  path = info.absoluteFilePath();
  return Resolution::Program;
}

// A file marked executable that the system still refuses to run is a document unless it begins
// like a program (a compiled one, or a script naming its interpreter).
bool HasProgramHeader(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return true;
  const QByteArray head = file.read(4);
  return head.startsWith("\x7f" "ELF") || head.startsWith("#!");
}

// Starts the program of the を argument; the process number on success, after a report otherwise.
// The で argument's window state (裏, 最小化, 最大化) is the window manager's to honour: a
// started program places its own windows here.
std::optional<qint64> LaunchProgram(StatementRecord& record) {
  BoundExtras(record, {u"で"});
  if (!CheckProtection(kLaunchCategory)) return std::nullopt;
  const QString command = EvaluateWithTable(kApplicationTable, record.Operand);
  QStringList arguments = SplitCommandLine(command);
  QString program;
  switch (ResolveProgram(arguments.isEmpty() ? QString() : arguments.first(), program)) {
    case Resolution::Missing:
      ShowError(Message::NotFound, Icon::Error, command);
      return std::nullopt;
    case Resolution::NotProgram:
      ShowError(Message::NotAnApplication, Icon::Error, command);
      return std::nullopt;
    case Resolution::Program:
      break;
  }
  arguments.removeFirst();
  QProcess process;
  process.setProgram(program);
  process.setArguments(arguments);
  qint64 pid = 0;
  if (!process.startDetached(&pid)) {
    if (HasProgramHeader(program))
      ShowError(Message::Unknown, Icon::Error, process.errorString());
    else
      ShowError(Message::NotAnApplication, Icon::Error, command);
    return std::nullopt;
  }
  State().ResponseValue = QString::number(pid);
  return pid;
}

}  // namespace

void CmdLaunch(StatementRecord& record, ExecContext&) { LaunchProgram(record); }

// Waits in short sleeps, letting window events and messages from other programs through,
// until the program has ended or the run is stopped. A start that failed is not waited for.
void CmdLaunchAndWait(StatementRecord& record, ExecContext&) {
  const std::optional<qint64> pid = LaunchProgram(record);
  if (!pid) return;
  EngineState& s = State();
  while (ProcessAlive(*pid) && !s.StopRequested) {
    PumpEvents(true);
    PollEventSources();
    QThread::msleep(kWaitStepMs);
  }
}

namespace {
const CommandBinding kCommands[] = {
    {u"起動して待", CmdLaunchAndWait},
    {u"起動", CmdLaunch},
};
}  // namespace

void BindLaunching() {
  BindCommands(kCommands);
}

}  // namespace vesko
