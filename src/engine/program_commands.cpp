// The commands that load further script files into the running engine: 参照 makes a file's
// procedures callable, 実行 runs a file inside the current run and returns.
#include "base/text_routines.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/evaluate.h"
#include "engine/package_host.h"
#include "engine/procedures.h"
#include "engine/program_text.h"
#include "engine/registry.h"
#include "engine/statement_runner.h"
#include "engine/vesk.h"

namespace vesko {
namespace {

std::optional<QString> ReadPackedScript(const QString& path) {
  PackageHost* host = CurrentPackageHost();
  return host ? host->ReadPackedScript(path) : std::nullopt;
}

}  // namespace

void CmdReference(StatementRecord& record, ExecContext&) {
  const QString path = EvaluateValue(record.Operand);
  std::optional<QString> text =
      path.right(4).toLower() == u".vsx" ? ReadPackedScript(path) : ReadScriptFile(path);
  if (!text) ShowError(Message::NotFound, Icon::Error, path);
  const int k = AppendProgram(ParseProgram(text.value_or(QString())));
  ProgramRecord& program = *State().Context.Programs[k];
  program.FileName = FileNameOf(path);
  ComputeDepths(program);
  IndexProcedures(program, k);
}

void CmdRunScript(StatementRecord& record, ExecContext& context) {
  EngineState& s = State();
  if (RefuseDeepNesting()) return;
  QString path = EvaluateValue(record.Operand);
  std::optional<QString> text;
  if (ExtensionOf(path) == u"vsx") {
    text = ReadPackedScript(path);
  } else {
    if (ExtensionOf(FileNameOf(path)).isEmpty()) path += QStringLiteral(".vsk");
    text = ReadScriptFile(path);
  }
  if (!text) ShowError(Message::NotFound, Icon::Error, path);

  // The outer program's statements are moved aside, not copied: the record executing this
  // command lives among them and must stay where it is.
  const int line = s.CurrentLine, number = s.CurrentProgram;
  ProgramRecord& main = *context.Programs[0];
  std::vector<StatementRecord> saved = std::move(main.Statements);
  if (context.Engine) context.Engine->Run(text.value_or(QString()), 0, path, true);
  ProgramRecord& restored = *context.Programs[0];
  restored.Statements = std::move(saved);
  ComputeDepths(restored);
  IndexProcedures(restored, 0);
  s.CurrentLine = line;
  s.CurrentProgram = number;
}

// ⟦テキストを日本語処理⟧: the text runs as a nested program of its own (so its loops and もし
// blocks find their lines); procedure definitions in it are skipped, and the position in the
// outer program is kept. 抜ける at its top level leaves what encloses this statement.
void CmdRunText(StatementRecord& record, ExecContext& context) {
  EngineState& s = State();
  QString text = EvaluateValue(record.Operand);
  // Each level holds its own copy of the text: ⟦「「「…」を日本語処理」を日本語処理…⟧ is one nesting.
  const NestedEvaluation level(text.size());
  if (level.Refused()) return;
  text.remove(u'\t');
  auto program = std::make_unique<ProgramRecord>();
  program->Statements = ParseProgram(text);
  ComputeDepths(*program);
  const int line = s.CurrentLine, number = s.CurrentProgram;
  context.Programs.push_back(std::move(program));
  const auto nested = static_cast<int32_t>(context.Programs.size() - 1);
  context.Flow = RunProgram(nested, true);
  // When programs were appended meanwhile (参照), ours stays so that their numbers hold.
  if (static_cast<size_t>(nested) + 1 == context.Programs.size()) context.Programs.pop_back();
  s.CurrentStatement = &record;
  s.CurrentProgram = number;
  s.CurrentLine = line;
}

namespace {
const CommandBinding kCommands[] = {
    {u"日本語処理", CmdRunText},
    {u"実行", CmdRunScript},
    {u"参照", CmdReference},
};
}  // namespace

void BindProgramCommands() {
  BindCommands(kCommands);
}

}  // namespace vesko
