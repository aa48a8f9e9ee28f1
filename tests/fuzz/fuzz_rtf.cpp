// libFuzzer target: the input is RTF text for a rich-text box. The reader must load it (as far
// as it reads soundly) without failing, and what the writer makes of the result must read back
// to the same characters.
#include <QTextDocument>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "dialogs/rtf_reader.h"
#include "dialogs/rtf_writer.h"
#include "fuzz_harness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vesko::fuzz::SetUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QTextDocument document;
  vesko::ReadRtf(vesko::fuzz::TextOf(data, size), document);
  QTextDocument again;
  vesko::ReadRtf(vesko::WriteRtf(document), again);
  if (again.toRawText() != document.toRawText()) std::abort();
  return 0;
}
