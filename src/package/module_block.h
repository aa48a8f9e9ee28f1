// A packaged program carries the interpreter's widget-layer module between its executable image
// and the attachment area, so that it opens windows where no interpreter is installed: the mark
// "VeskoWidgetLayer", the module's size as eight little-endian bytes, then the module itself.
// Programs without it (older ones, or packed where the module was missing) have the attachment
// area right after the image.
#pragma once
#include <QByteArray>
#include <optional>

#include "package/image_end.h"

namespace vesko {

struct ModuleBlock {
  qint64 Offset = 0;  // of the module's first byte
  qint64 Size = 0;
};

QByteArray ModuleBlockHead(qint64 moduleSize);
// The block at `start` (the image end), nullopt when there is none or its size does not fit.
std::optional<ModuleBlock> FindModuleBlock(const ByteReader& read, qint64 start, qint64 fileSize);
// Where the attachment area starts: after the block when there is one.
qint64 AttachmentStart(const ByteReader& read, qint64 imageEnd, qint64 fileSize);

}  // namespace vesko
