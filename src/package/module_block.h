// A packaged program carries the interpreter's own modules (the widget layer, video playback)
// between its executable image and the attachment area, so that it opens windows and plays video
// where no interpreter is installed. Each module is a block: a 16-byte mark naming it, its size as
// eight little-endian bytes, then the module itself; blocks follow one another. Programs without
// them (older ones, or packed where a module was missing) have the attachment area right after
// the image.
#pragma once
#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

#include "package/image_end.h"

namespace vesko {

inline constexpr char kWidgetLayerMark[] = "VeskoWidgetLayer";
inline constexpr char kVideoPlayerMark[] = "VeskoVideoPlayer";

// The interpreter's own modules: the mark of their block and their file name.
struct OwnModule {
  const char* Mark;
  const char* File;
};
inline constexpr OwnModule kWidgetLayerModule{kWidgetLayerMark, "libvesko-widgets.so"};
inline constexpr OwnModule kVideoPlayerModule{kVideoPlayerMark, "libvesko-video.so"};
inline constexpr OwnModule kOwnModules[] = {kWidgetLayerModule, kVideoPlayerModule};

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

// Opens the module with dlopen: the copy the running program carries first (through an anonymous
// file), then the files where it is looked for (platform/own_modules.h), until `accept` takes
// one (it checks the module's entry points and its build). Null, with the reason in `why`, when
// none is taken.
void* OpenOwnModule(const OwnModule& module, const std::function<bool(void*)>& accept, QString& why);

}  // namespace vesko
