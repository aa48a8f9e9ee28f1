// Start-up.
#include "engine/startup.h"

#include <QFileInfo>

#include "engine/engine_state.h"
#include "engine/package_host.h"
#include "engine/restriction.h"
#include "engine/vesk.h"
#include "platform/console_io.h"
#include "platform/prompts.h"

namespace vesko {
namespace {

// Matched against the upper-cased base name of the executable, so "ormica.exe" or "Ormica" starts
// as the interpreter.
const QString kInterpreterName = QStringLiteral("ORMICA");

// Unreadable takes precedence. Otherwise the result depends on whether the run ended with the
// Aborted status.
StartResult Finish(bool readable) {
  if (!readable) return StartResult::Unreadable;
  return State().Status == RunStatus::Aborted ? StartResult::Aborted : StartResult::Normal;
}

bool RunScriptFile(Vesk& engine, const QString& path) {
  const bool readable = engine.RunFile(path, Vesk::CallerNumber(), false);
  if (!readable)
    WriteConsoleLine(QStringLiteral("スクリプトファイルを読み込めません: ") + path, stderr);
  return readable;
}

}  // namespace

QString JoinCommandLine(const QStringList& arguments) {
  QStringList parts;
  for (const QString& a : arguments) {
    // ⟦ormica "/run path/to/script.vsk"⟧: the prefix and its path travel as one argument that
    // must stay unquoted, so that the command line still begins with "/run ".
    const bool runPrefix = parts.isEmpty() && a.left(5).toLower() == u"/run ";
    // Example: ["a b", "c"] gives "\"a b\" c". A full-width space also causes quoting.
    parts << ((!runPrefix && (a.contains(u' ') || a.contains(u'　'))) ? u'"' + a + u'"' : a);
  }
  return parts.join(u' ');
}

StartMode ChooseStartMode(const QString& commandLine, const QString& executablePath) {
  // The prefix test comes first, so "/RUN x.vsk" runs x.vsk even from a packaged executable. The
  // comparison ignores case.
  if (commandLine.left(5).toLower() == u"/run ") return StartMode::RunPrefix;
  if (QFileInfo(executablePath).completeBaseName().toUpper() == kInterpreterName) return StartMode::Interpreter;
  return StartMode::Packaged;
}

StartResult StartUp(const QString& commandLine, const QString& executablePath) {
  Vesk engine;
  EngineState& s = State();
  s.HostMode = HostModeKind::ScriptFile;

  switch (ChooseStartMode(commandLine, executablePath)) {
    case StartMode::RunPrefix:
      // Everything after "/run " is taken as one path, spaces included.
      return Finish(RunScriptFile(engine, commandLine.mid(5)));
    case StartMode::Interpreter: {
      // The whole command line is used as the path; it is not split into arguments.
      if (!commandLine.isEmpty()) return Finish(RunScriptFile(engine, commandLine));
      Prompts& prompts = CurrentPrompts();
      const std::optional<QString> chosen =
          prompts.OpenFileDialog(QStringLiteral("Veskoプログラムを指定して実行"), QStringLiteral("Veskoファイル|*.vsk|"));
      // A cancelled dialog, or an empty choice, ends the run as Normal and not as Unreadable.
      if (!chosen || chosen->isEmpty()) return StartResult::Normal;
      return Finish(RunScriptFile(engine, *chosen));
    }
    case StartMode::Packaged: {
      // Under the restriction setting, a packaged program does not start, yet the result is still
      // Normal.
      if (RestrictionSettingHolds()) return StartResult::Normal;
      // The command line is stored before the host is looked up. A missing host then also ends the
      // run as Normal.
      engine.GetSetInfo(QStringLiteral("コマンドライン"), commandLine);
      s.HostMode = HostModeKind::Packaged;
      PackageHost* host = CurrentPackageHost();
      if (!host) return StartResult::Normal;
      const std::optional<QString> script = host->ReadAttachedScript();
      // A damaged attachment starts nothing; the host has said why.
      if (!script) return StartResult::Unreadable;
      engine.Run(*script, Vesk::CallerNumber(), executablePath, false);
      // Extracted files are deleted only after Run returns, and only on this path.
      host->DeleteExtractedFiles();
      return Finish(true);
    }
  }
  // Reached only when ChooseStartMode gives a value outside the three cases above.
  return StartResult::Normal;
}

}  // namespace vesko
