// Ending, waiting and yielding: 終了, 待機, 待て, 休憩, 報告 and 一時停止 (プログラム).
#include <QElapsedTimer>
#include <QThread>

#include "base/text_routines.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/evaluate.h"
#include "engine/event_sources.h"
#include "engine/object_host.h"
#include "engine/registry.h"
#include "engine/vesk.h"
#include "platform/console_io.h"
#include "platform/prompts.h"

namespace vesko {
namespace {

// Waits `ms` milliseconds in short sleeps, letting events and messages through, until the
// time is up or the run is stopped.
void WaitFor(qint64 ms, int step, bool pollEvents) {
  QElapsedTimer timer;
  timer.start();
  EngineState& s = State();
  while (timer.elapsed() < ms && !s.StopRequested) {
    PumpEvents(true);
    if (pollEvents) PollEventSources();
    QThread::msleep(static_cast<unsigned long>(step));
  }
}

}  // namespace

// Console mode drives a waiting script from standard input: "@待つ 500" lets events and timers
// run for 500 ms; the other actions go to the windows. Lines that are no action are ignored.
ConsoleInput ServeConsoleInput() {
  if (!ConsoleInputReady()) return ConsoleInput::Waiting;
  const std::optional<QString> line = ReadConsoleLine();
  if (!line) return ConsoleInput::Ended;
  const QString action = TrimBlanks(*line);
  if (!action.startsWith(u'@')) return ConsoleInput::Served;
  if (action.startsWith(QStringLiteral("@待つ"))) {
    bool ok = false;
    const qint64 ms = TrimBlanks(action.mid(3)).toLongLong(&ok);
    if (ok && ms >= 0) WaitFor(ms, 10, true);
    else ConsoleActionFailed(QStringLiteral("@待つ: ミリ秒の数を書いてください。"));
    return ConsoleInput::Served;
  }
  if (!Host().RunConsoleAction(action)) ConsoleActionFailed(action.section(u' ', 0, 0) + QStringLiteral(": 知らない動作です。"));
  // What the action caused (posted events, zero-time timers, repaints) runs before the next line.
  PumpEvents(true);
  return ConsoleInput::Served;
}

void ConsoleActionFailed(const QString& why) {
  WriteConsoleLine(why.startsWith(u'@') ? why : QStringLiteral("@") + why, stderr);
}

namespace {

// A word argument as written, or quoted.
bool ArgumentIs(const StatementRecord& record, const QString& word) { return WordIs(record.Operand, word); }

}  // namespace

// Waits for events until the run is stopped. Nothing can arrive once no window is shown and no
// other event source (a timer, a message channel) is active, so the wait ends then; in console
// mode it also ends with the input that drives the windows. It sleeps between passes so that a
// waiting program uses no processor.
void CmdWaitForEvents(StatementRecord&, ExecContext&) {
  EngineState& s = State();
  const bool console = ConsoleModeRequested();
  bool input = console;
  while (!s.StopRequested) {
    PumpEvents(true);
    if (s.StopRequested) break;
    PollEventSources();
    if (!Host().HasEventSources() && !AnyEventSourceActive()) break;
    if (input) {
      const ConsoleInput served = ServeConsoleInput();
      // At the end of the input nobody can drive the windows any more: the script goes on.
      if (served == ConsoleInput::Ended) {
        input = false;
        if (!AnyEventSourceActive()) break;
      }
      if (served == ConsoleInput::Served) continue;
    }
    QThread::msleep(20);
  }
}

void CmdWait(StatementRecord& record, ExecContext&) {
  if (record.Operand.isEmpty()) {
    ShowError(Message::MissingNumber, Icon::Information);
    return;
  }
  const auto seconds = static_cast<float>(EvaluateNumber(record.Operand));
  if (!(seconds > 0)) return;
  WaitFor(static_cast<qint64>(static_cast<double>(seconds) * 1000), 10, false);
}

void CmdYield(StatementRecord&, ExecContext&) {
  PumpEvents(true);
  PollEventSources();
}

void CmdReport(StatementRecord& record, ExecContext&) {
  EngineState& s = State();
  if (s.HostMode == HostModeKind::Editor && s.Engine)
    s.Engine->RaiseHostCommand(QStringLiteral("報告"), EvaluateValue(record.Operand));
}

void CmdPause(StatementRecord& record, ExecContext&) {
  EngineState& s = State();
  if (!ArgumentIs(record, QStringLiteral("プログラム"))) {
    Host().PauseMedia(EvaluateValue(record.Operand));
    return;
  }
  if (s.HostMode == HostModeKind::Editor && s.Engine) {
    s.Engine->RaiseHostCommand(QStringLiteral("報告"), QString());
    s.Engine->DoPause();
  }
}

namespace {
const CommandBinding kCommands[] = {
    {u"待て", CmdWait},
    {u"休憩", CmdYield},
    {u"待機", CmdWaitForEvents},
    {u"報告", CmdReport},
    {u"一時停止", CmdPause},
};
}  // namespace

void BindExecutionControl() {
  BindCommands(kCommands);
}

}  // namespace vesko
