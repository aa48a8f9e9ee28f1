// libFuzzer target: the input is a script, run as a program in console mode.
#include <cstddef>
#include <cstdint>

#include "fuzz_harness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vesko::fuzz::SetUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vesko::fuzz::RunScript(vesko::fuzz::TextOf(data, size));
  return 0;
}
