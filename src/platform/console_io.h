// Standard input and output of console mode. One reader serves prompts and, later, the action
// lines ("@…") that drive windows while a script waits for events.
#pragma once
#include <QString>
#include <cstdio>
#include <optional>

namespace vesko {

// Writes the text and a line break in UTF-8 and flushes.
void WriteConsoleLine(const QString& text, FILE* stream);

// One line of standard input without its line end; nullopt at the end of input.
std::optional<QString> ReadConsoleLine();

// True when a line (or the end of input) can be read without waiting.
bool ConsoleInputReady();

}  // namespace vesko
