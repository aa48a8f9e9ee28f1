// The engine object and the run lifecycle (Run, ResetEngine, EndRunCleanup).
#include "engine/vesk.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>

#include "base/constant_tables.h"
#include "base/file_paths.h"
#include "base/number_text.h"
#include "base/random.h"
#include "base/text_routines.h"
#include "engine/dispatch.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/evaluate.h"
#include "engine/event_sources.h"
#include "engine/functions.h"
#include "engine/object_host.h"
#include "engine/particles.h"
#include "engine/procedures.h"
#include "engine/program_text.h"
#include "engine/protection.h"
#include "engine/registry.h"
#include "engine/restriction.h"
#include "engine/statement_runner.h"
#include "engine/variables.h"

namespace vesko {

// Builds the command and function tables and points the evaluator's hooks at the function callers
// and the active table's constants, so evaluation can call back into them; the shared state starts
// Idle with one stop-line entry, set to false.
Vesk::Vesk() {
  EngineState& s = State();
  s.Status = RunStatus::Idle;
  BuildCommandRegistries();
  BuildFunctionRegistry();
  EvalHooks().CallFunction = &CallFunction;
  EvalHooks().CallFunctionAt = &CallFunctionAt;
  EvalHooks().TableConstant = &ActiveTableConstant;
  InstallProcedureHooks();
  s.Mark = QChar(3);
  s.StopLines.assign(1, false);
}

int32_t Vesk::CallerNumber() {
  // year*10000 + month*100 + day packs the date as one eight-digit decimal number, which is then
  // XORed with a fixed mask, so the result changes once a day and is the same all day.
  const QDate today = QDate::currentDate();
  return static_cast<int32_t>((today.year() * 10000 + today.month() * 100 + today.day()) ^ 0x56534B00);
}

void ResetEngine() {
  EngineState& s = State();
  s.AppTitle = QStringLiteral("Vesko");
  // The application name is set only when a QCoreApplication exists; the title is stored either
  // way.
  if (QCoreApplication::instance()) QCoreApplication::setApplicationName(s.AppTitle);
  s.ErrorInfo.Mode = 0;
  s.ErrorInfo.Message.clear();
  s.ErrorInfo.Number = 0;
  s.ErrorInfo.Line = 0;
  s.ProgressOn = false;
  s.LastPercent = 0;
  s.SettingsFile.clear();
  GlobalVariables().Clear();
  ClearEvaluationCaches();
  ClearActiveTable();
  ProcedureRegistry().Clear();
  ClearParameterCache();
  s.RetiredStatements.clear();
  s.CurrentLine = 0;
  s.CurrentProgram = 0;
  SeedRandomFromClock();
  s.StopRequested = false;
  s.Status = RunStatus::Running;
}

// Ends the host's part of the run and the event sources; Run calls it after a non-preserving run,
// and DoStop calls it at once.
void EndRunCleanup() {
  Host().EndRun();
  EndEventSources();
}

// With preserve set (a nested run), globals, procedures and program records other than record 0
// survive; without it the engine is reset and left with a single fresh program record.
void Vesk::Run(const QString& program, int32_t flag, const QString& fileName, bool preserve) {
  Q_UNUSED(flag);
  EngineState& s = State();
  s.Engine = this;
  LoadProtection();
  s.RestrictedMode = RestrictionSettingHolds();
  ExecContext& context = s.Context;
  if (!preserve) {
    if (!fileName.isEmpty()) {
      s.ScriptPath = fileName;
      const QString folder = FolderOf(fileName);
      // A folder starting with two backslashes (a network share) is never made the current
      // directory.
      if (!folder.isEmpty() && !folder.startsWith(QStringLiteral("\\\\"))) QDir::setCurrent(NativePath(folder));
    }
    ResetEngine();
    context.Programs.clear();
    context.Programs.push_back(std::make_unique<ProgramRecord>());
  }
  // A preserving run may find no record yet; one is created so that record 0 always exists.
  if (context.Programs.empty()) context.Programs.push_back(std::make_unique<ProgramRecord>());
  context.Engine = this;

  // Program record 0 is refilled in place: a nested run's caller holds on to the record object.
  ProgramRecord& main = *context.Programs[0];
  main.Statements = ParseProgram(program);
  main.FileName.clear();
  ComputeDepths(main);
  IndexProcedures(main, 0);

  // Events are pumped once before the first statement runs.
  PumpEvents(true);
  RunProgram(0);

  // A nested run clears the stop request so that the outer run goes on; only an outer run ends the
  // host's run and the event sources.
  if (preserve) {
    s.StopRequested = false;
  } else {
    EndRunCleanup();
  }
  // Only Running falls back to Idle; a Paused or other status set during the run stays.
  if (s.Status == RunStatus::Running) s.Status = RunStatus::Idle;
  s.CommandLine.clear();
}

bool Vesk::RunFile(const QString& fileNameIn, int32_t flag, bool preserve) {
  QString fileName = fileNameIn;
  // Only one pair of surrounding quotes is stripped; the text "\"\"" becomes empty.
  if (fileName.size() >= 2 && fileName.front() == u'"' && fileName.back() == u'"')
    fileName = fileName.mid(1, fileName.size() - 2);
  State().ScriptPath = fileName;
  const std::optional<QString> text = ReadScriptFile(fileName);
  // An unreadable file still runs, as an empty program, so the reset and cleanup happen; the
  // return value tells the caller.
  Run(text.value_or(QString()), flag, fileName, preserve);
  return text.has_value();
}

void Vesk::RunComnd(const QString& statement) { RunCommandText(statement); }

// "TRUE" gives true, "false" or blanks give false, "-1" gives true, "0" gives false, and
// non-numeric text such as "yes" gives false.
bool ReadBoolean(const QString& text) {
  const QString t = TrimBlanks(text);
  if (t.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0) return true;
  if (t.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0 || t.isEmpty()) return false;
  return IsNumeric(t) && NumericValue(t) != 0;
}

QVariant Vesk::GetSetInfo(const QString& kind, const QString& content) {
  EngineState& s = State();
  StatementRecord current;
  // The current statement is copied only when both indexes are in range; otherwise a default
  // record answers the 動詞 and 引数 queries.
  if (s.CurrentProgram >= 0 && static_cast<size_t>(s.CurrentProgram) < s.Context.Programs.size()) {
    const auto& st = s.Context.Programs[s.CurrentProgram]->Statements;
    if (s.CurrentLine >= 0 && static_cast<size_t>(s.CurrentLine) < st.size()) current = st[s.CurrentLine];
  }
  QVariant result;
  if (kind == u"変数") {
    result = EvaluateValue(content);
  } else if (kind == u"エラー") {
    QString text = content;
    // Each {ch} becomes the two characters backslash and n before the text is shown.
    text.replace(QStringLiteral("{ch}"), QStringLiteral("\\n"));
    ShowErrorText(text, Message::HostReport, Icon::Warning);
  } else if (kind == u"動詞") {
    result = current.Verb;
  } else if (kind == u"引数") {
    QStringList particles = content.split(u'\t');
    SplitAtParticles(current, particles);
    result = particles.join(u'\t');
  } else if (kind == u"引数２") {
    // The operand after its first の, or the whole operand when it has none: "窓の幅" gives "幅", a
    // tab, then the verb.
    const qsizetype no = current.Operand.indexOf(u'の');
    result = (no < 0 ? current.Operand : current.Operand.mid(no + 1)) + u'\t' + current.Verb;
  } else if (kind == u"分割") {
    result = SplitOutside(content, QStringLiteral("の")).join(u'\t');
  } else if (kind == u"カンマ") {
    result = UnescapeListItem(SplitToList(content).join(QChar(1)));
  } else if (kind == u"配列") {
    result = SplitNumberList(content).join(QChar(1));
  } else if (kind == u"コマンドライン") {
    s.CommandLine = content;
  } else if (kind == u"プログラム") {
    if (s.Context.Programs.empty()) s.Context.Programs.push_back(std::make_unique<ProgramRecord>());
    ProgramRecord& main = *s.Context.Programs[0];
    // A statement of the old program may be executing: keep its records alive until the run ends.
    s.RetiredStatements.push_back(std::move(main.Statements));
    main.Statements = ParseProgram(content);
    ComputeDepths(main);
    IndexProcedures(main, 0);
  } else if (kind == u"状態") {
    // Kinds that only set state, such as this one, return an empty QVariant.
    s.StopRequested = ReadBoolean(content);
  } else if (kind == u"イベント処理") {
    s.EventProcessing = ToNumber(content) != 0;
  } else if (kind == u"処理状況") {
    result = s.ProgressOn ? 1 : 0;
  } else if (kind == u"手順") {
    StatementRecord none;
    // The named procedure runs with an empty statement as its caller.
    CallProcedure(content, QString(), true, &none);
  } else if (kind == u"処理状況通知") {
    const QStringList counts = content.split(u',');
    NotifyProgress(ToNumber(counts.value(0)), ToNumber(counts.value(1)));
  } else if (kind == u"バージョン") {
    // Gives "1.1.0" with the revision shown in the header.
    result = QStringLiteral("1.1.") + QString::fromLatin1(kRevision);
  } else if (kind == u"チェック") {
    result = true;
  } else if (kind == u"チェック番号") {
    result = QString();
  } else if (kind == u"起動中") {
    s.StartedFlag = ReadBoolean(content);
  } else if (kind == u"高度エラーメッセージ") {
    s.AdvancedErrors = ReadBoolean(content);
  }
  // オブジェクトの設定, オブジェクト, 色 and 色変換 answer once their subsystems exist; until
  // then they give the empty value.
  return result;
}

void Vesk::SetStopLine(const std::vector<bool>& stopLines) { State().StopLines = stopLines; }

// Flags the stop and ends the host's run and the event sources straight away, without waiting for
// Run to return.
void Vesk::DoStop() {
  State().StopRequested = true;
  EndRunCleanup();
}

// Toggles: resuming only changes the status, while pausing also sends the host the 中断 command.
void Vesk::DoPause() {
  EngineState& s = State();
  if (s.Status == RunStatus::Paused) {
    s.Status = RunStatus::Running;
    return;
  }
  s.Status = RunStatus::Paused;
  RaiseHostCommand(QStringLiteral("中断"), QString());
}

int16_t Vesk::GetStatus() const { return static_cast<int16_t>(State().Status); }

int16_t Vesk::GetErrLine() const {
  const EngineState& s = State();
  // The recorded error line when non-zero, else the current line plus one, since CurrentLine
  // counts from 0: line index 4 reports 5.
  return static_cast<int16_t>(s.ErrorInfo.Line != 0 ? s.ErrorInfo.Line : s.CurrentLine + 1);
}

QString Vesk::GetErrWord() const { return State().ErrorInfo.Word; }

QString Vesk::GetFunc(const QString& text) { return EvaluateValue(text); }

QString Vesk::GetObjName(const QVariant&) const { return QString(); }

void Vesk::SetObj(const QVariant&) {}

void Vesk::SetDebugObj(const QVariant& object) {
  // A valid, non-null object selects the editor mode; anything else selects the component mode.
  State().HostMode = object.isValid() && !object.isNull() ? HostModeKind::Editor : HostModeKind::Component;
}

void Vesk::ErrMessage(const QString& message, int number, int icon, const QString& detail) {
  // With text, the number is recorded and the text is shown at the current line; with none, the
  // number itself picks the message.
  if (!message.isEmpty()) {
    State().ErrorInfo.Number = static_cast<int16_t>(number);
    ShowMessage(message, icon, detail, QString(), kCurrentLine);
  } else {
    ShowError(static_cast<Message>(number), icon, detail);  // the host names the message by its number
  }
}

QString Vesk::GetForEditor(int16_t flag) const {
  // Flag 1 lists each global as a ◆name line followed by its value line; flag 3 lists locals
  // (prefixed 手順内のみ and a tab) before globals; other flags give empty text.
  if (flag == 1) {
    QString out;
    for (const auto& v : GlobalVariables().Items()) out += QStringLiteral("◆") + v->Name + QStringLiteral("\r\n") + VariableText(*v) + QStringLiteral("\r\n");
    return UnescapeListItem(out);
  }
  if (flag == 3) {
    QStringList lines;
    if (const KeyedCollection* locals = LocalVariables())
      for (const auto& v : locals->Items()) lines << QStringLiteral("手順内のみ\t") + v->Name;
    for (const auto& v : GlobalVariables().Items()) lines << v->Name;
    return lines.join(QStringLiteral("\r\n"));
  }
  return QString();
}

QString Vesk::RaiseHostGet(const QString& item) {
  if (!host_) return QString();
  const QString answer = host_->HostGet(item);
  // A host answer of exactly "True" is returned as the text {no}; other answers pass through
  // unchanged.
  return answer == u"True" ? QStringLiteral("{no}") : answer;
}

bool Vesk::RaiseHostLet(const QString& valueText, const QString& item) {
  // The value is evaluated before the host check, so evaluation happens even without a host; the
  // result is true unless the host cancels.
  const QString value = EvaluateValue(valueText);
  if (!host_) return true;
  return !host_->HostLet(value, ToNumber(value), item);
}

bool Vesk::RaiseHostCommand(const QString& name, const QString& text) {
  if (!host_) return true;
  // True when there is no host or the host did not cancel; the text goes to the host before the
  // name.
  return !host_->HostCommand(text, name);
}

}  // namespace vesko
