// The process-wide engine state: one per process, shared by every engine object, read and
// written by start-up, the executor, the handlers and the host operations.
#pragma once
#include <QString>
#include <cstdint>
#include <vector>

#include "engine/statement.h"

namespace vesko {

class Vesk;

enum class RunStatus : int16_t { Running = 0, Idle = 1, Paused = 2, Aborted = 3 };

// How the engine was started; the function 実行形式 names these.
enum class HostModeKind : int32_t { Component = 0, Editor = 1, ScriptFile = 2, Packaged = 3 };

// The last reported error and the error mode.
struct ErrorRecord {
  QString Message;
  int16_t Number = 0;
  int16_t Mode = 0;  // 0 show with Cancel, 1 call the error procedure, 2 show without Cancel, 3 procedure running
  QString HandlerName;
  QString Word;
  int32_t Line = 0;
  QString File;
};

struct EngineState {
  RunStatus Status = RunStatus::Idle;
  bool StopRequested = false;
  HostModeKind HostMode = HostModeKind::Component;
  QString ScriptPath;
  QString CommandLine;
  std::vector<bool> StopLines = std::vector<bool>(1);
  QString AppTitle;
  bool StartedFlag = false;
  bool AdvancedErrors = false;
  bool RestrictedMode = false;
  bool EventProcessing = false;
  // Repeated media playback is on: each statement first lets the media layer restart it.
  bool MediaRepeatOn = false;
  int32_t CurrentLine = 0;
  int32_t CurrentProgram = 0;

  // Control flow moves through the completions of statements (ExecContext::Flow).
  bool ConditionResult = false;

  // Procedures.
  QString ResponseValue;
  // The number of a return value that was computed as one, valid while ResponseValue still
  // shares its storage with ResponseNumberText: a caller's arithmetic then skips reading it back.
  double ResponseNumber = 0;
  QString ResponseNumberText;
  int32_t CallerLine = 0;
  QString ProgressProcedure;
  bool ProgressOn = false;
  int LastPercent = 0;  // the percent last handed to the progress procedure
  QString SettingsFile;  // the INI file of 設定ファイル

  // The command statement being executed; valid only while it executes.
  const StatementRecord* CurrentStatement = nullptr;

  ErrorRecord ErrorInfo;

  QChar Mark = QChar(3);

  Vesk* Engine = nullptr;     // the engine object running now
  ExecContext Context;        // programs of the current run
  // Statement arrays replaced while the run may still execute one of their records.
  std::vector<std::vector<StatementRecord>> RetiredStatements;
};

// Inline: nearly every statement and handler asks for it, often several times.
inline EngineState& State() {
  static EngineState state;
  return state;
}

}  // namespace vesko
