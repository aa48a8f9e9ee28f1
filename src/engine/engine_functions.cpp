// Functions that read the engine's own state: the error record, the title, how the engine was
// started, its command line.
#include "engine/engine_state.h"
#include "engine/functions.h"
#include "platform/instances.h"

namespace vesko {
namespace {

// Each of these handlers copies one field of the shared engine state into the call's result. The
// error number and error line are turned into decimal text, so before any error is reported they
// read "0".
void FnTitle(FunctionCall& call) { call.Result = State().AppTitle; }
void FnCommandLine(FunctionCall& call) { call.Result = State().CommandLine; }
void FnErrorMessage(FunctionCall& call) { call.Result = State().ErrorInfo.Message; }
void FnErrorNumber(FunctionCall& call) { call.Result = QString::number(State().ErrorInfo.Number); }
void FnErrorFile(FunctionCall& call) { call.Result = State().ErrorInfo.File; }
void FnErrorLine(FunctionCall& call) { call.Result = QString::number(State().ErrorInfo.Line); }

// Each of the four start-up kinds has its own name, so a script can test how the engine was
// started.
void FnHostMode(FunctionCall& call) {
  switch (State().HostMode) {
    case HostModeKind::Component: call.Result = QStringLiteral("VeskA"); break;
    case HostModeKind::Editor: call.Result = QStringLiteral("エディタ"); break;
    case HostModeKind::ScriptFile: call.Result = QStringLiteral("Veskファイル"); break;
    case HostModeKind::Packaged: call.Result = QStringLiteral("実行ファイル"); break;
  }
}

// The whole `||` is the condition: the result is "1" if this engine has set its started flag or
// another instance is found running, otherwise "0".
void FnRunning(FunctionCall& call) {
  call.Result = State().StartedFlag || AnotherInstanceRunning() ? QStringLiteral("1") : QStringLiteral("0");
}

// These are the names scripts use to reach the handlers. コマンドライン and 起動時設定 both reach
// FnCommandLine, so they give the same text.
constexpr FunctionBinding kBindings[] = {
    {u"タイトル", FnTitle},
    {u"コマンドライン", FnCommandLine},
    {u"起動時設定", FnCommandLine},
    {u"エラーメッセージ", FnErrorMessage},
    {u"エラー番号", FnErrorNumber},
    {u"エラーファイル", FnErrorFile},
    {u"エラー行", FnErrorLine},
    {u"実行形式", FnHostMode},
    {u"起動中", FnRunning},
};

}  // namespace

void BindEngineFunctions() { BindFunctions(kBindings); }

}  // namespace vesko
