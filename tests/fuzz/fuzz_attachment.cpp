// libFuzzer target: the input is what follows a packaged program's image (a carried module and
// the attachment area), and also a whole executable file whose headers are read, a packed script
// file, and data for the LZH encoder. None may crash, read outside the input, or accept a file
// that escapes.
#include <cstddef>
#include <cstdint>

#include "library/lzh_encoder.h"
#include "package/attachment.h"
#include "package/image_end.h"
#include "package/module_block.h"
#include "package/packed_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const vesko::ByteReader read = [&](qint64 offset, qint64 length) { return bytes.mid(offset, length); };
  QString error;
  if (const auto attachment = vesko::ReadAttachment(read, 0, bytes.size(), error)) {
    for (const vesko::AttachedFile& file : attachment->Files) {
      if (file.Name.contains(u'/') || file.Name == u".." || file.Offset + file.Size > bytes.size()) __builtin_trap();
    }
  }
  const qint64 end = vesko::FindImageEnd(read, bytes.size());
  if (end < 0 || end > bytes.size()) __builtin_trap();
  const qint64 start = vesko::AttachmentStart(read, 0, bytes.size());
  if (start < 0 || start > bytes.size()) __builtin_trap();
  vesko::DecodePackedScript(bytes);
  vesko::CompressLh5(bytes);
  return 0;
}
