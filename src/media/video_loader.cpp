#include <dlfcn.h>

#include <QFile>

#include "media/video_playback.h"
#include "objects/qt_application.h"
#include "package/module_block.h"
#include "platform/own_modules.h"

namespace vesko {

std::unique_ptr<VideoPlayback> MakeVideoPlayback(QString& error) {
  static VideoPlaybackMaker maker = nullptr;
  static bool tried = false;
  static QString why;
  if (!tried) {
    tried = true;
    // A packaged program's own copy first, then the installed one.
    void* handle = OpenCarriedModule(kVideoPlayerMark);
    const QString file = handle ? QString() : FindOwnModule(QStringLiteral("libvesko-video.so"));
    if (!handle && !file.isEmpty()) handle = dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_LOCAL);
    if (handle) maker = reinterpret_cast<VideoPlaybackMaker>(dlsym(handle, kMakeVideoPlayback));
    why = handle           ? QString()
          : file.isEmpty() ? QStringLiteral("libvesko-video.so が見つかりません")
                           : QString::fromLocal8Bit(dlerror());
  }
  std::unique_ptr<VideoPlayback> player;
  if (maker && EnsureWidgetStack()) player.reset(maker(BuildIdentifier()));
  if (!player) error = why.isEmpty() ? QStringLiteral("動画を再生できません") : why;
  return player;
}

}  // namespace vesko
