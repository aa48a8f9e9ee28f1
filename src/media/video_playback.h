// Video files played through Qt Multimedia. The player is a module of its own
// (libvesko-video.so), loaded on the first video opened: Qt Multimedia and its media framework
// cost more to load than most scripts take to run.
#pragma once
#include <QRect>
#include <QString>
#include <cstdint>
#include <memory>

class QWidget;

namespace vesko {

class VideoPlayback {
 public:
  virtual ~VideoPlayback() = default;
  // Opens `path`; false, with `error`, when it holds nothing the player can show. The picture
  // fills `parent` when one is given, else a window of its own that shows while playing.
  virtual bool Open(const QString& path, QWidget* parent, QString& error) = 0;
  // From and to in milliseconds, -1 when not given.
  virtual void Play(int64_t fromMs, int64_t toMs, bool repeat) = 0;
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  virtual void Stop() = 0;
  virtual void Seek(int64_t ms) = 0;
  virtual QString Mode() = 0;  // "playing", "paused" or "stopped"
  virtual int64_t Position() = 0;
  virtual int64_t Length() = 0;
  // The picture's own size, and where it shows (in its parent, or its window on the screen).
  virtual QRect Source() = 0;
  virtual QRect Destination() = 0;
  virtual void SetDestination(const QRect& rect) = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual void SetCaption(const QString& caption) = 0;
};

// Loads the module when needed; null, with `error`, when it is missing or does not start.
std::unique_ptr<VideoPlayback> MakeVideoPlayback(QString& error);

// The module's entry point: a new player, or null for a caller of another build.
using VideoPlaybackMaker = VideoPlayback* (*)(const char* buildId);
inline constexpr const char* kMakeVideoPlayback = "vesko_make_video_playback";

}  // namespace vesko
