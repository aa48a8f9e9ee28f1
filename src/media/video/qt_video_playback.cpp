// The video player of the media devices: Qt Multimedia over GStreamer, whose pipelines run
// without a sound card (the sound goes nowhere, the clock still runs). Built as a module of its
// own, loaded on the first video opened.
#include <QApplication>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QPointer>
#include <QThread>
#include <QUrl>
#include <QVideoWidget>
#include <cstring>

#include "generated/build_id.h"
#include "media/video_playback.h"

namespace vesko {
namespace {

class QtVideoPlayback final : public VideoPlayback {
 public:
  QtVideoPlayback() {
    player_.setAudioOutput(&audio_);
    QObject::connect(&player_, &QMediaPlayer::positionChanged, [this](qint64 position) {
      if (to_ >= 0 && position >= to_ && player_.playbackState() == QMediaPlayer::PlayingState) {
        player_.pause();
        player_.setPosition(to_);
        stopped_ = true;
      }
    });
  }
  ~QtVideoPlayback() override {
    player_.stop();
    delete video_;  // a picture inside a window's object goes with the device
  }

  bool Open(const QString& path, QWidget* parent, QString& error) override {
    video_ = new QVideoWidget(parent);
    if (!parent) {
      video_->setWindowTitle(QFileInfo(path).fileName());
      video_->setAttribute(Qt::WA_QuitOnClose, false);
    }
    player_.setVideoOutput(video_);
    player_.setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    // Reading the file's head runs in the media framework; the device is ready once it knows
    // the length.
    const QDeadlineTimer deadline(5000);
    for (;;) {
      const QMediaPlayer::MediaStatus status = player_.mediaStatus();
      if (status == QMediaPlayer::InvalidMedia || player_.error() != QMediaPlayer::NoError) {
        error = player_.errorString();
        return false;
      }
      if (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia) break;
      if (deadline.hasExpired()) {
        error = QStringLiteral("timed out");
        return false;
      }
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      QThread::msleep(2);
    }
    const QSize size = player_.metaData().value(QMediaMetaData::Resolution).toSize();
    source_ = QRect(QPoint(0, 0), size.isValid() && !size.isEmpty() ? size : QSize(320, 240));
    if (parent) video_->setGeometry(parent->rect());
    else video_->resize(source_.size());
    return true;
  }

  void Play(int64_t fromMs, int64_t toMs, bool repeat) override {
    to_ = toMs;
    player_.setLoops(repeat ? QMediaPlayer::Infinite : 1);
    if (fromMs >= 0) player_.setPosition(fromMs);
    else if (player_.mediaStatus() == QMediaPlayer::EndOfMedia) player_.setPosition(0);
    stopped_ = false;
    if (visible_) video_->show();
    player_.play();
  }
  void Pause() override {
    if (player_.playbackState() == QMediaPlayer::PlayingState) player_.pause();
  }
  void Resume() override {
    if (player_.playbackState() == QMediaPlayer::PausedState && !stopped_) player_.play();
  }
  // Stopping keeps the position, as the device's commands expect; the next play goes on from there.
  void Stop() override {
    if (player_.playbackState() == QMediaPlayer::PlayingState) player_.pause();
    stopped_ = true;
  }
  void Seek(int64_t ms) override {
    Stop();
    player_.setPosition(ms);
  }
  QString Mode() override {
    if (stopped_) return QStringLiteral("stopped");
    switch (player_.playbackState()) {
      case QMediaPlayer::PlayingState: return QStringLiteral("playing");
      case QMediaPlayer::PausedState: return QStringLiteral("paused");
      case QMediaPlayer::StoppedState: break;
    }
    return QStringLiteral("stopped");
  }
  int64_t Position() override {
    if (player_.mediaStatus() == QMediaPlayer::EndOfMedia) return Length();
    return player_.position();
  }
  int64_t Length() override { return player_.duration(); }
  QRect Source() override { return source_; }
  QRect Destination() override { return video_->geometry(); }
  void SetDestination(const QRect& rect) override { video_->setGeometry(rect); }
  void SetVisible(bool visible) override {
    visible_ = visible;
    video_->setVisible(visible);
  }
  void SetCaption(const QString& caption) override { video_->setWindowTitle(caption); }

 private:
  QAudioOutput audio_;
  QMediaPlayer player_;
  QPointer<QVideoWidget> video_;
  QRect source_;
  int64_t to_ = -1;
  bool stopped_ = true;
  bool visible_ = true;
};

}  // namespace
}  // namespace vesko

extern "C" __attribute__((visibility("default"))) vesko::VideoPlayback* vesko_make_video_playback(const char* buildId) {
  if (std::strcmp(buildId, VESKO_BUILD_ID) != 0) return nullptr;
  // The ffmpeg back end ends the process when there is no sound device; GStreamer does not.
  if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "gstreamer");
  return new vesko::QtVideoPlayback();
}
