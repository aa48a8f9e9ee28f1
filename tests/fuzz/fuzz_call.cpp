// libFuzzer target: the input is a function name, a line break and an argument text, called
// through the evaluator's function-call path (particle binding, the handler, its failures).
#include <cstddef>
#include <cstdint>

#include "fuzz_harness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vesko::fuzz::SetUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = vesko::fuzz::TextOf(data, size);
  const qsizetype end = text.indexOf(u'\n');
  const QString name = end < 0 ? text : text.left(end).trimmed();
  vesko::fuzz::CallBuiltIn(name, end < 0 ? QString() : text.mid(end + 1));
  return 0;
}
