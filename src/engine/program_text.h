// From script text to statement records: lines are cleaned of comments, continued lines joined
// (the others of a group stay as empty records, so record index + 1 is always the line number),
// brackets checked, and each line parsed into a record of its kind. Then the block depths of
// もし and the procedure index are computed, and the top-level loop runs the records.
#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "engine/statement.h"

namespace vesko {

std::vector<StatementRecord> ParseProgram(const QString& text);
void PrepareLines(QStringList& lines);
StatementRecord ParseStatement(const QString& line);
void ComputeDepths(ProgramRecord& program);
void IndexProcedures(const ProgramRecord& program, int number);
int AppendProgram(const std::vector<StatementRecord>& statements);

// Reads a script file (CP932, or UTF-8 when it reads as such); nullopt when it cannot be read.
std::optional<QString> ReadScriptFile(const QString& path);

}  // namespace vesko
