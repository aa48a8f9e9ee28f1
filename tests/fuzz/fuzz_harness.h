// The engine set up once per fuzzing process, and reset between inputs: console mode with
// answers from empty input, a private home and scratch folder, no network, protection against
// writing, launching and registry changes, the commands that would sleep, wait or call native
// code made to do nothing, and a run that loops on past its time budget stopped.
#pragma once
#include <QString>
#include <cstddef>
#include <cstdint>

namespace vesko::fuzz {

// Prepares the process (once; later calls do nothing).
void SetUp();

// The input bytes as script text: UTF-8, with invalid sequences replaced.
QString TextOf(const uint8_t* data, size_t size);

// Runs the text as a program of its own in a freshly reset engine.
void RunScript(const QString& text);

// Calls the built-in function `name` (as a script names it) with the argument text, in a
// freshly reset engine; a name that is no function chooses one by its hash.
void CallBuiltIn(const QString& name, const QString& arguments);

}  // namespace vesko::fuzz
