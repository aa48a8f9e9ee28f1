// Playing a decoder's frames through an SDL audio stream on the audio thread.
#include "media/sample_stream.h"

#include <algorithm>

#include "media/sound_libraries.h"

namespace vesko {
namespace {

// Frames asked of the decoder per Read. Scratch_ holds kChunk times 8 floats, so one Read fits
// only for decoders with at most 8 channels.
constexpr int kChunk = 4096;  // frames decoded at a time

}  // namespace

SampleStream::SampleStream(std::unique_ptr<SampleDecoder> decoder)
    : decoder_(std::move(decoder)), scratch_(new float[static_cast<size_t>(kChunk) * 8]) {
  // The converter is made here and again on each speed change. It may come back null, and Refill,
  // Mix and Seek check stream_ before using it.
  ResetStream();
}

SampleStream::~SampleStream() {
  if (stream_) Sdl()->SDL_FreeAudioStream(stream_);
}

void SampleStream::ResetStream() {
  if (stream_) Sdl()->SDL_FreeAudioStream(stream_);
  // The converter is told the file runs at Rate×speed/100, so SDL resamples it faster or slower
  // and pitch follows tempo. At 44100 Hz and 150 the declared rate is 66150, so file frames are
  // used up 1.5 times as fast.
  const int rate = static_cast<int>(static_cast<int64_t>(decoder_->Rate) * speed_ / 100);
  // Output is always stereo floats at kAudioRate; Mix's arithmetic of 2 floats per frame depends
  // on this.
  stream_ = Sdl()->SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(decoder_->Channels), rate, AUDIO_F32SYS, 2,
                                      kAudioRate);
}

bool SampleStream::Refill() {
  // After the decoder's end, or with no converter, no more input is added; false ends Mix's refill
  // loop.
  if (drained_ || !stream_) return false;
  const int got = decoder_->Read(scratch_.get(), kChunk);
  if (got <= 0) {
    drained_ = true;
    // Flushing makes SDL hand out the frames it holds back for resampling, so the tail of the file
    // is heard.
    Sdl()->SDL_AudioStreamFlush(stream_);
    return false;
  }
  // The size is in bytes: frames × channels × 4. For example, 4096 stereo frames give 32768 bytes.
  Sdl()->SDL_AudioStreamPut(stream_, scratch_.get(), got * decoder_->Channels * static_cast<int>(sizeof(float)));
  return true;
}

void SampleStream::Mix(float* out, int frames) {
  if (mode_ != Mode::Playing || !stream_) return;
  const int bytes = frames * 2 * static_cast<int>(sizeof(float));
  // Chunks are decoded until the converter holds a whole device buffer or the decoder ends. At the
  // end, got may come out below frames.
  while (Sdl()->SDL_AudioStreamAvailable(stream_) < bytes && Refill()) {
  }
  if (mixed_.size() < static_cast<size_t>(frames) * 2) mixed_.resize(static_cast<size_t>(frames) * 2);
  // This counts device frames; a negative SDL result counts as none.
  const int got = std::max(0, Sdl()->SDL_AudioStreamGet(stream_, mixed_.data(), bytes)) / (2 * static_cast<int>(sizeof(float)));
  const std::vector<float>& mixed = mixed_;
  const float left = left_ / 100.0f, right = right_ / 100.0f;
  // Samples are added into out, scaled per side, so other sources can share the same buffer.
  for (int i = 0; i < got; ++i) {
    out[2 * i] += mixed[2 * static_cast<size_t>(i)] * left;
    out[2 * i + 1] += mixed[2 * static_cast<size_t>(i) + 1] * right;
  }
  heard_ += got;
  const bool pastEnd = toMs_ >= 0 && PositionLocked() >= toMs_;
  // Playback ends when the decoder ran dry and the buffer came out short, or the position passed
  // toMs_. Looping restarts only on the natural end, so a 'to' point stops playback even when
  // looping is on.
  if ((got < frames && drained_) || pastEnd) {
    if (looping_ && !pastEnd) {
      decoder_->Seek(0);
      drained_ = false;
      Sdl()->SDL_AudioStreamClear(stream_);
      startMs_ = 0;
      heard_ = 0;
      return;
    }
    // At the end the position is the end, whatever the converter kept back.
    startMs_ = pastEnd ? toMs_ : std::max<int64_t>(0, LengthMs());
    heard_ = 0;
    mode_ = Mode::Stopped;
  }
}

int64_t SampleStream::PositionLocked() const {
  // Heard device frames turn into file milliseconds through speed. For example, kAudioRate frames
  // heard at speed 200 add 2000 ms.
  const int64_t position = startMs_ + heard_ * 1000 * speed_ / 100 / kAudioRate;
  const int64_t length = LengthMs();
  return length >= 0 ? std::min(position, length) : position;
}

void SampleStream::Play(int64_t fromMs, int64_t toMs) {
  // Seek takes the audio lock itself, so it runs before the lock here. It can turn Playing into
  // Stopped, and the mode is set to Playing again below.
  if (fromMs >= 0) Seek(fromMs);
  const AudioLock lock;
  if (fromMs < 0 && drained_ && mode_ == Mode::Stopped) {
    // Played to its end before: play starts over, as a player does.
    decoder_->Seek(0);
    drained_ = false;
    Sdl()->SDL_AudioStreamClear(stream_);
    startMs_ = 0;
    heard_ = 0;
  }
  toMs_ = toMs;
  mode_ = Mode::Playing;
}

void SampleStream::Pause() {
  const AudioLock lock;
  if (mode_ == Mode::Playing) mode_ = Mode::Paused;
}

void SampleStream::Resume() {
  const AudioLock lock;
  if (mode_ == Mode::Paused) mode_ = Mode::Playing;
}

void SampleStream::Stop() {
  const AudioLock lock;
  mode_ = Mode::Stopped;
}

void SampleStream::Seek(int64_t ms) {
  const AudioLock lock;
  const int64_t length = LengthMs();
  // The request is clamped to 0..length when the length is known; -5 becomes 0.
  ms = std::max<int64_t>(0, length >= 0 ? std::min(ms, length) : ms);
  // 1500 ms at 44100 Hz is frame 66150.
  decoder_->Seek(ms * decoder_->Rate / 1000);
  drained_ = false;
  if (stream_) Sdl()->SDL_AudioStreamClear(stream_);
  startMs_ = ms;
  heard_ = 0;
  if (mode_ == Mode::Playing) mode_ = Mode::Stopped;  // a seek stops playback, as the devices do
}

void SampleStream::SetLooping(bool looping) {
  const AudioLock lock;
  looping_ = looping;
}

void SampleStream::SetVolume(int leftPercent, int rightPercent) {
  const AudioLock lock;
  left_ = std::clamp(leftPercent, 0, 100);
  right_ = std::clamp(rightPercent, 0, 100);
}

bool SampleStream::SetSpeed(int percent) {
  if (percent < 10 || percent > 400) return false;
  const AudioLock lock;
  // The position so far is stored in startMs_ before speed_ changes, because heard_ is scaled by
  // the old speed. From here on, heard_ counts at the new speed.
  startMs_ = PositionLocked();
  heard_ = 0;
  speed_ = percent;
  ResetStream();
  // False when SDL could not make the new converter.
  return stream_ != nullptr;
}

SampleStream::Mode SampleStream::State() const {
  const AudioLock lock;
  return mode_;
}

int64_t SampleStream::PositionMs() const {
  const AudioLock lock;
  return PositionLocked();
}

int64_t SampleStream::LengthMs() const {
  // The result is -1 when the frame count or rate is unknown. Otherwise 88200 frames at 44100 Hz
  // give 2000 ms.
  return decoder_->Frames < 0 || decoder_->Rate <= 0 ? -1 : decoder_->Frames * 1000 / decoder_->Rate;
}

}  // namespace vesko
