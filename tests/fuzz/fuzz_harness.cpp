// The fuzzing harness: one engine per process, reset between inputs, kept from doing harm.
#include "fuzz_harness.h"

#include <QApplication>
#include <QDir>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <set>
#include <thread>
#include <unistd.h>

#include "app/modules.h"
#include "engine/engine_state.h"
#include "engine/functions.h"
#include "engine/registry.h"
#include "engine/restriction.h"
#include "engine/startup.h"
#include "engine/variables.h"
#include "engine/vesk.h"
#include "objects/widget_host.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"

namespace vesko::fuzz {
namespace {

// Console prompts with nothing typed: the first button, and Cancel for every input. Silent, so
// that a run costs no output.
class EmptyInputPrompts final : public Prompts {
 public:
  int MessageBox(const QString&, const QString&, int style, bool) override { return ButtonAnswers(style).front(); }
  std::optional<QString> InputBox(const QString&, const QString&, const QString&) override { return std::nullopt; }
  std::optional<QString> OpenFileDialog(const QString&, const QString&) override { return std::nullopt; }
};

QString g_scratch;  // the run folder; every run starts there
Vesk* g_engine = nullptr;

// A script may loop without end (永遠に繰り返す, a jump back to a label): that is no fault of the
// engine. Such a run is stopped as a host stops one, by the stop request, once it has run for
// kRunBudget; only a run that then still does not end counts as a hang.
constexpr auto kRunBudget = std::chrono::seconds(2);
std::atomic<int64_t> g_deadline{0};  // steady-clock nanoseconds; 0 while no run is on

int64_t Now() { return std::chrono::steady_clock::now().time_since_epoch().count(); }

void StartWatchdog() {
  std::thread([] {
    for (;;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      const int64_t deadline = g_deadline.load();
      if (deadline != 0 && Now() > deadline) {
        State().StopRequested = true;
        g_deadline.store(0);
      }
    }
  }).detach();
}

// Arms the watchdog for one run.
class RunBudget {
 public:
  RunBudget() { g_deadline.store(Now() + std::chrono::nanoseconds(kRunBudget).count()); }
  ~RunBudget() { g_deadline.store(0); }
};

void Nothing(StatementRecord&, ExecContext&) {}

// Native calls, launching, sleeping, playing music in real time and waiting for events or a pause would make an input harmful
// or slow without testing the engine: every command name bound to those handlers does nothing.
void DisarmCommands() {
  static const char16_t* const kDisarmed[] = {u"呼び出せ", u"起動", u"起動して待", u"待て", u"待機", u"一時停止",
                                              u"演奏", u"再生", u"リピート再生"};
  std::set<CommandHandler> handlers;
  for (const char16_t* name : kDisarmed)
    if (const xxCmdData* entry = CommandRegistry().Find(QString::fromUtf16(name)); entry && entry->Handler)
      handlers.insert(entry->Handler);
  for (const auto& entry : CommandRegistry().Items())
    if (handlers.count(entry->Handler)) entry->Handler = &Nothing;
}

QString MakeFolder(const QString& path) {
  QDir().mkpath(path);
  return path;
}

void PrepareEnvironment() {
  char pattern[] = "/tmp/vesko-fuzz.XXXXXX";
  const char* base = mkdtemp(pattern);
  const QString root = QString::fromLocal8Bit(base ? base : "/tmp");
  qputenv("HOME", MakeFolder(root + QStringLiteral("/home")).toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", MakeFolder(root + QStringLiteral("/config")).toLocal8Bit());
  qputenv("XDG_RUNTIME_DIR", MakeFolder(root + QStringLiteral("/runtime")).toLocal8Bit());
  qputenv("TMPDIR", MakeFolder(root + QStringLiteral("/tmp")).toLocal8Bit());
  g_scratch = MakeFolder(root + QStringLiteral("/run"));
  qputenv("VESKO_CONSOLE", "1");
  qputenv("VESKO_POWER", "dry-run");
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qunsetenv("DISPLAY");
  qunsetenv("WAYLAND_DISPLAY");
  // Every transfer goes to a closed local port and fails at once.
  for (const char* proxy : {"http_proxy", "https_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy", "ftp_proxy"})
    qputenv(proxy, "http://127.0.0.1:9");
  qunsetenv("no_proxy");
  qunsetenv("NO_PROXY");
  // Console reads (待機, answers) meet the end of input at once.
  if (!std::freopen("/dev/null", "r", stdin)) std::clearerr(stdin);
}

// Runs in the scratch folder; the fuzzer's own folder (relative corpus paths) is back after.
class InScratchFolder {
 public:
  InScratchFolder() : previous_(QDir::currentPath()) { QDir::setCurrent(g_scratch); }
  ~InScratchFolder() { QDir::setCurrent(previous_); }

 private:
  QString previous_;
};

void ResetBetweenInputs() {
  TopLevelLocals().Clear();
  SetLocalVariables(nullptr);
  UseNames().Clear();
  EngineState& s = State();
  s.StopRequested = false;
  s.Status = RunStatus::Idle;
}

}  // namespace

void SetUp() {
  if (g_engine) return;
  PrepareEnvironment();
  static int argc = 1;
  static char name[] = "ormica";
  static char* argv[] = {name, nullptr};
  // Scripts make windows too: they exist offscreen, and every run ends by closing them.
  new QApplication(argc, argv);
  InstallWidgetHost();
  SetPrompts(std::make_unique<EmptyInputPrompts>());
  // Protection for registry changes, file writing and launching, and the restricted mode (no
  // foreign code, no folder trees, no downloads), both in the private settings store.
  QStringList protect{QStringLiteral("--protect"), QStringLiteral("0,1,2")};
  RunInterpreterOptions(protect);
  WriteUserSetting(kRestrictionSection, kRestrictionName, kRestrictionValue);
  BindAllModules();
  g_engine = new Vesk;
  DisarmCommands();
  const InScratchFolder scratch;
  g_engine->Run(QString(), 0, QString(), false);
  StartWatchdog();
}

QString TextOf(const uint8_t* data, size_t size) {
  return QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

void RunScript(const QString& text) {
  ResetBetweenInputs();
  const InScratchFolder scratch;
  const RunBudget budget;
  g_engine->Run(text, 0, QString(), false);
}

void CallBuiltIn(const QString& name, const QString& arguments) {
  ResetBetweenInputs();
  ResetEngine();
  const InScratchFolder scratch;
  const RunBudget budget;
  QString chosen = name;
  if (!FunctionRegistry().Find(name)) {
    const auto& items = FunctionRegistry().Items();
    chosen = items[qHash(name) % items.size()]->Name;
  }
  QString value;
  // As a statement would: a handler's failure ends the call, not the process.
  try {
    CallFunction(chosen, arguments, value);
  } catch (const std::bad_alloc&) {
  } catch (const std::exception&) {
  }
  State().Status = RunStatus::Idle;
}

}  // namespace vesko::fuzz
