// Sampled sound (wave files, MP3) played on the audio output. A decoder gives float frames at
// the file's own rate; SDL's audio stream converts them to the device's rate as they are needed,
// so a file is decoded as it plays and never whole up front. Positions count the frames heard,
// so they advance with the clock even on the dummy driver.
#pragma once
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "media/audio_output.h"

struct _SDL_AudioStream;

namespace vesko {

class SampleDecoder {
 public:
  virtual ~SampleDecoder() = default;
  // Up to `frames` frames into `out` (interleaved); 0 at the end.
  virtual int Read(float* out, int frames) = 0;
  virtual bool Seek(int64_t frame) = 0;
  int Rate = 0;
  int Channels = 0;
  int64_t Frames = -1;  // the length in frames, -1 when unknown
  int BitRate = 0;      // kbit/s of the first frame of an MP3, else 0
};

// Opens a wave (or other libsndfile) file or an MP3 file; null with the reason on failure.
std::unique_ptr<SampleDecoder> OpenSampleFile(const QString& path, QString& error);
std::unique_ptr<SampleDecoder> OpenMp3File(const QString& path, int forcedRate, QString& error);

class SampleStream : public AudioSource {
 public:
  explicit SampleStream(std::unique_ptr<SampleDecoder> decoder);
  ~SampleStream() override;

  enum class Mode { Stopped, Playing, Paused };

  // Everything below is called from the script's thread; each takes the audio lock.
  void Play(int64_t fromMs = -1, int64_t toMs = -1);  // -1: from where it is, to the end
  void Pause();
  void Resume();
  void Stop();
  void Seek(int64_t ms);
  void SetLooping(bool looping);
  void SetVolume(int leftPercent, int rightPercent);
  // Playback speed in percent of normal (the pitch follows); false when out of range.
  bool SetSpeed(int percent);
  Mode State() const;
  int64_t PositionMs() const;
  int64_t LengthMs() const;
  int Rate() const { return decoder_->Rate; }
  int Channels() const { return decoder_->Channels; }
  int Volume(bool right) const { return right ? right_ : left_; }
  int Speed() const { return speed_; }
  int BitRate() const { return decoder_->BitRate; }

  void Mix(float* out, int frames) override;

 private:
  bool Refill();
  void ResetStream();
  int64_t PositionLocked() const;

  std::unique_ptr<SampleDecoder> decoder_;
  _SDL_AudioStream* stream_ = nullptr;
  Mode mode_ = Mode::Stopped;
  bool looping_ = false;
  bool drained_ = false;   // the decoder has reached its end
  int64_t startMs_ = 0;    // the position at which output frames began to be counted
  int64_t heard_ = 0;      // device frames delivered since then
  int64_t toMs_ = -1;
  int left_ = 100, right_ = 100, speed_ = 100;
  std::unique_ptr<float[]> scratch_;  // decoded frames on their way into the converter
  std::vector<float> mixed_;           // converted frames on their way into the mix
};

}  // namespace vesko
