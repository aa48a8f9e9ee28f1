// The start-up routine: chooses among the three roles of the one executable from the command
// line and the executable's own name (the interpreter "ormica", a "/run " script, or a packaged
// program with its script attached).
#pragma once
#include <QString>
#include <QStringList>
#include <optional>

namespace vesko {

// The single command-line text of the arguments: joined with blanks, an argument holding a
// blank quoted.
QString JoinCommandLine(const QStringList& arguments);

enum class StartMode { RunPrefix, Interpreter, Packaged };
StartMode ChooseStartMode(const QString& commandLine, const QString& executablePath);

// What the process ends with.
enum class StartResult { Normal = 0, Unreadable = 2, Aborted = 3 };

// Command-line tools of the interpreter (`--protect FLAGS`): the exit status when the arguments
// asked for one, nullopt otherwise.
std::optional<int> RunToolOption(const QStringList& arguments);

// The options of the interpreter name (--help, --version, --protect, unknown ones): the exit
// status when they were the whole work, nullopt when a script is to run. A leading "--" is
// removed, so that a script whose name begins with "-" can be named after it.
std::optional<int> RunInterpreterOptions(QStringList& arguments);

// Runs the start-up routine; `executablePath` is the path of the running program.
StartResult StartUp(const QString& commandLine, const QString& executablePath);

}  // namespace vesko
