// The one routine that runs a range of statement lines and honours how each ended, and the
// index of a program it relies on: labels by name and where each loop, switch and もし block
// ends, built once per program so that jumps and leaving a block cost no scan.
#pragma once
#include <QHash>
#include <QString>
#include <cstdint>
#include <vector>

#include "engine/dispatch.h"
#include "engine/engine_state.h"
#include "engine/statement.h"

namespace vesko {

struct ProgramIndex {
  const StatementRecord* Data = nullptr;  // the statement array the index was built for
  size_t Size = 0;
  QHash<QString, int32_t> Labels;  // label text (with "：") → first line holding it
  std::vector<int32_t> BlockEnd;   // loop or switch opener → its end line; -1 elsewhere
  std::vector<int32_t> Shallower;  // first later line of smaller もし depth (the count when none)
};

// The program the run is in now; null when CurrentProgram names none.
ProgramRecord* CurrentProgramRecord();
// The index of `program`, built when it is missing or out of date.
const ProgramIndex& IndexOf(ProgramRecord& program);
// Line of the label (text with "："), -1 when the program has none.
int32_t FindLabel(ProgramRecord& program, const QString& label);
// The first line from `from` on whose もし depth is `depth` − 1: the line after the block.
int32_t BlockExit(ProgramRecord& program, int32_t from, int32_t depth);
// The body depth of the block もし opened at `line`.
int32_t BodyDepth(const ProgramRecord& program, int32_t line);
// Whether the line opens a block loop (a loop statement without its body in 「」) or ends one
// (繰り返し終わり), as dispatch resolves its verb: ⟦繰り返しから抜ける⟧, ⟦「繰り返し終わり」を表示⟧
// and a one-line loop are neither. Worked out once per record.
LoopRole LoopRoleOf(const StatementRecord& record);
// The last line of the block (もし, loop or switch) opened at `line`; `line` itself otherwise.
int32_t ConstructEnd(ProgramRecord& program, int32_t line);

enum class LineStep : uint8_t { Run, Skip, End };

// Runs the current program's lines from `n` on. `step(program, record, n)` decides for each line whether
// it runs, is passed over or ends the range (n then stays on it). A jump to a line that
// `owns(line)` accepts goes on after that line; any other completion ends the range and is
// returned with n on the line that ended so. Running past the last line ends the range with n
// at the line count.
template <class Step, class Owns>
Completion RunLines(int32_t& n, Step&& step, Owns&& owns) {
  EngineState& s = State();
  for (;; ++n) {
    // Looked up each line: a statement may load programs or run a nested one.
    auto& programs = s.Context.Programs;
    if (static_cast<size_t>(s.CurrentProgram) >= programs.size()) return {};
    ProgramRecord& program = *programs[static_cast<size_t>(s.CurrentProgram)];
    std::vector<StatementRecord>& lines = program.Statements;
    if (n < 0 || static_cast<size_t>(n) >= lines.size()) {
      n = static_cast<int32_t>(lines.size());
      return {};
    }
    StatementRecord& record = lines[static_cast<size_t>(n)];
    const LineStep what = step(program, record, n);
    if (what == LineStep::End) return {};
    if (what == LineStep::Skip) continue;
    s.CurrentLine = n;
    const Completion done = ExecuteStatement(record);
    if (done.IsNormal()) continue;
    if (done.Kind != Flow::Jump || !owns(done.Line)) return done;
    n = done.Line;
  }
}

// Runs a whole program from its first line, passing over procedure definitions. 抜ける outside
// any block has nothing to leave in the main program; a program run in the place of a statement
// (`inPlace`) ends there and hands it on, as that statement's own completion.
Completion RunProgram(int number, bool inPlace = false);

}  // namespace vesko
