// The program index and the top-level run of a program.
#include "engine/statement_runner.h"

#include "engine/procedures.h"
#include "engine/registry.h"

namespace vesko {
namespace {

const QString kLoopWord = QStringLiteral("繰り返");
const QString kEndWord = QStringLiteral("終わり");
const QString kSwitchWord = QStringLiteral("について分岐");
const QString kSwitchEnd = QStringLiteral("分岐終わり");

int32_t DepthAt(const ProgramRecord& program, int32_t line) {
  return line >= 0 && static_cast<size_t>(line) < program.Depth.size() ? program.Depth[static_cast<size_t>(line)] : 0;
}

bool OpensIfBlock(const QString& text) {
  return text.startsWith(u"もし") && text != u"もし終わり" && text.endsWith(u"なら");
}

// Whether the line's verb resolves to the loop command, as dispatch resolves it (exact name, then
// the first registered name the verb contains): ⟦繰り返しから抜ける⟧ holds "繰り返" but is 抜ける.
bool IsLoopCommand(const StatementRecord& record) {
  if (record.Kind != StatementKind::Command) return false;
  const xxCmdData* loop = CommandRegistry().Find(kLoopWord);
  const CommandHandler handler = loop ? loop->Handler : nullptr;
  if (!handler || handler == &CmdNotAvailable) return false;
  if (record.Handler) return record.Handler == handler;
  if (const xxCmdData* entry = CommandRegistry().Find(record.Verb)) return entry->Handler == handler;
  for (const auto& candidate : CommandRegistry().Items())
    if (!candidate->Name.isEmpty() && record.Verb.contains(candidate->Name)) return candidate->Handler == handler;
  return false;
}

// Loop ends pair with the nearest open block loop. A procedure end ends the loops still open in
// it on the line before; a loop without an end line runs to the last line.
void IndexLoops(const std::vector<StatementRecord>& lines, std::vector<int32_t>& ends) {
  std::vector<int32_t> open;
  for (size_t n = 0; n < lines.size(); ++n) {
    const StatementRecord& r = lines[n];
    if (r.Kind == StatementKind::ProcedureEnd) {
      for (int32_t k : open) ends[static_cast<size_t>(k)] = static_cast<int32_t>(n) - 1;
      open.clear();
      continue;
    }
    const LoopRole role = LoopRoleOf(r);
    if (role == LoopRole::End) {
      if (!open.empty()) {
        ends[static_cast<size_t>(open.back())] = static_cast<int32_t>(n);
        open.pop_back();
      }
    } else if (role == LoopRole::Start) {
      open.push_back(static_cast<int32_t>(n));
    }
  }
  for (int32_t n : open) ends[static_cast<size_t>(n)] = static_cast<int32_t>(lines.size()) - 1;
}

// Switch ends pair the same way; a procedure end closes every switch still open (they have no
// end line and run to the last line).
void IndexSwitches(const std::vector<StatementRecord>& lines, std::vector<int32_t>& ends) {
  std::vector<int32_t> open;
  const auto last = static_cast<int32_t>(lines.size()) - 1;
  for (size_t n = 0; n < lines.size(); ++n) {
    const QString& text = lines[n].Text;
    if (text == kSwitchEnd) {
      if (!open.empty()) {
        ends[static_cast<size_t>(open.back())] = static_cast<int32_t>(n);
        open.pop_back();
      }
    } else if (text == kEndWord) {
      for (int32_t k : open) ends[static_cast<size_t>(k)] = last;
      open.clear();
    } else if (text.contains(kSwitchWord)) {
      open.push_back(static_cast<int32_t>(n));
    }
  }
  for (int32_t n : open) ends[static_cast<size_t>(n)] = last;
}

void BuildIndex(const ProgramRecord& program, ProgramIndex& index) {
  const std::vector<StatementRecord>& lines = program.Statements;
  const auto count = static_cast<int32_t>(lines.size());
  index.Data = lines.data();
  index.Size = lines.size();
  for (int32_t n = count - 1; n >= 0; --n)
    if (lines[static_cast<size_t>(n)].Kind == StatementKind::Label) index.Labels.insert(lines[static_cast<size_t>(n)].Text, n);
  index.BlockEnd.assign(lines.size(), -1);
  IndexLoops(lines, index.BlockEnd);
  IndexSwitches(lines, index.BlockEnd);
  // Next line of smaller depth, found from the back with a stack of candidates.
  index.Shallower.assign(lines.size(), count);
  std::vector<int32_t> candidates;
  for (int32_t n = count - 1; n >= 0; --n) {
    while (!candidates.empty() && DepthAt(program, candidates.back()) >= DepthAt(program, n)) candidates.pop_back();
    index.Shallower[static_cast<size_t>(n)] = candidates.empty() ? count : candidates.back();
    candidates.push_back(n);
  }
}

}  // namespace

LoopRole LoopRoleOf(const StatementRecord& record) {
  if (record.Loop == LoopRole::Unknown) {
    if (!record.Text.contains(kLoopWord) || !IsLoopCommand(record)) record.Loop = LoopRole::None;
    else if (record.Verb.contains(kEndWord) || record.Verb.contains(u"おわり")) record.Loop = LoopRole::End;
    else record.Loop = record.Operand.isEmpty() ? LoopRole::Start : LoopRole::None;
  }
  return record.Loop;
}

ProgramRecord* CurrentProgramRecord() {
  EngineState& s = State();
  auto& programs = s.Context.Programs;
  if (s.CurrentProgram < 0 || static_cast<size_t>(s.CurrentProgram) >= programs.size()) return nullptr;
  return programs[static_cast<size_t>(s.CurrentProgram)].get();
}

const ProgramIndex& IndexOf(ProgramRecord& program) {
  if (!program.Index || program.Index->Data != program.Statements.data() ||
      program.Index->Size != program.Statements.size()) {
    auto index = std::make_shared<ProgramIndex>();
    BuildIndex(program, *index);
    program.Index = std::move(index);
  }
  return *program.Index;
}

int32_t FindLabel(ProgramRecord& program, const QString& label) {
  return IndexOf(program).Labels.value(label, -1);
}

int32_t BlockExit(ProgramRecord& program, int32_t from, int32_t depth) {
  const ProgramIndex& index = IndexOf(program);
  const auto count = static_cast<int32_t>(program.Statements.size());
  int32_t line = std::max(from, 0);
  // Lines deeper than the block's surroundings are passed over a whole nested level at a time.
  while (line < count && DepthAt(program, line) != depth - 1)
    line = DepthAt(program, line) > depth - 1 ? index.Shallower[static_cast<size_t>(line)] : line + 1;
  return line;
}

int32_t BodyDepth(const ProgramRecord& program, int32_t line) {
  const int32_t here = DepthAt(program, line);
  return DepthAt(program, line + 1) == here ? here : here + 1;
}

int32_t ConstructEnd(ProgramRecord& program, int32_t line) {
  if (line < 0 || static_cast<size_t>(line) >= program.Statements.size()) return line;
  if (OpensIfBlock(program.Statements[static_cast<size_t>(line)].Text))
    return BlockExit(program, line + 1, BodyDepth(program, line)) - 1;
  const int32_t end = IndexOf(program).BlockEnd[static_cast<size_t>(line)];
  return end >= 0 ? end : line;
}

Completion RunProgram(int number, bool inPlace) {
  EngineState& s = State();
  s.CurrentProgram = number;
  bool active = true;  // false inside a procedure definition, which runs only when called
  auto step = [&](const ProgramRecord&, const StatementRecord& record, int32_t) {
    if (record.Kind == StatementKind::ProcedureStart) active = false;
    if (record.Kind == StatementKind::ProcedureEnd) {
      active = true;
      return LineStep::Skip;
    }
    return active ? LineStep::Run : LineStep::Skip;
  };
  auto anywhere = [](int32_t) { return true; };
  int32_t n = 0;
  for (;;) {
    const Completion done = RunLines(n, step, anywhere);
    if (done.Kind == Flow::Normal || done.Kind == Flow::Stop) return done;
    if (inPlace && done.Kind != Flow::Unwind) return done;
    // Refused nesting: the run goes on after the whole construct that started on this line.
    if (done.Kind == Flow::Unwind)
      if (ProgramRecord* program = CurrentProgramRecord()) n = ConstructEnd(*program, n);
    ++n;
  }
}

}  // namespace vesko
