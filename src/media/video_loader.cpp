/*
 * Loads the video player module on first use and makes each new player through the module's entry
 * point, passing this build's identifier. When that fails, it reports the reason.
 */
#include <dlfcn.h>

#include "media/video_playback.h"
#include "objects/qt_application.h"
#include "package/module_block.h"
#include "platform/own_modules.h"

namespace vesko {

std::unique_ptr<VideoPlayback> MakeVideoPlayback(QString& error) {
  static VideoPlaybackMaker maker = nullptr;
  // Loading is tried only once; maker and why keep the result for every later call.
  static bool tried = false;
  static QString why;
  if (!tried) {
    tried = true;
    const auto accept = [](void* handle) {
      maker = reinterpret_cast<VideoPlaybackMaker>(dlsym(handle, kMakeVideoPlayback));
      return maker != nullptr;
    };
    if (OpenOwnModule(kVideoPlayerModule, accept, why)) why.clear();
  }
  std::unique_ptr<VideoPlayback> player;
  if (maker && EnsureWidgetStack()) player.reset(maker(BuildIdentifier()));
  // The default message is used when loading gave no reason.
  if (!player) error = why.isEmpty() ? QStringLiteral("動画を再生できません") : why;
  return player;
}

}  // namespace vesko
