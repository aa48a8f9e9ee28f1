// A packaged program carries the interpreter's own modules (the widget layer, video playback)
// between its executable image and the attachment area, so that it opens windows and plays video
// where no interpreter is installed. Each module is a block: a 16-byte mark naming it, its size as
// eight little-endian bytes, then the module itself; blocks follow one another. Programs without
// them (older ones, or packed where a module was missing) have the attachment area right after
// the image.
#pragma once
#include <QByteArray>
#include <vector>

#include "package/image_end.h"

namespace vesko {

inline constexpr char kWidgetLayerMark[] = "VeskoWidgetLayer";
inline constexpr char kVideoPlayerMark[] = "VeskoVideoPlayer";

struct ModuleBlock {
  QByteArray Mark;
  qint64 Offset = 0;  // of the module's first byte
  qint64 Size = 0;
};

QByteArray ModuleBlockHead(const char* mark, qint64 moduleSize);
// The blocks from `start` (the image end) on; a block whose mark is unknown or whose size does not
// fit ends the list.
std::vector<ModuleBlock> FindModuleBlocks(const ByteReader& read, qint64 start, qint64 fileSize);
// Where the attachment area starts: after the last block.
qint64 AttachmentStart(const ByteReader& read, qint64 imageEnd, qint64 fileSize);

// The module with `mark` that the running program carries, opened with dlopen (through an
// anonymous file); null when it carries none or it does not open.
void* OpenCarriedModule(const char* mark);

}  // namespace vesko
