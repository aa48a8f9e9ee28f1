// The one audio output of a run: an SDL2 device whose callback mixes every source that sounds
// (the MIDI synthesizer, wave files, MP3 streams) on SDL's audio thread. With no sound card it
// falls back to SDL's dummy driver, so playback still runs and positions still advance. Sources
// change their state from the script's thread only inside an AudioLock.
#pragma once
#include <QString>
#include <memory>

namespace vesko {

constexpr int kAudioRate = 44100;  // frames per second of the device, two channels of float

class AudioSource {
 public:
  virtual ~AudioSource() = default;
  // Adds `frames` stereo frames to `out` (interleaved); runs on the audio thread.
  virtual void Mix(float* out, int frames) = 0;
};

// Opens the device on first use; false with the reason when no output can be had at all.
bool StartAudio(QString& error);
// Sources are held by the mixer until removed.
void AddAudioSource(const std::shared_ptr<AudioSource>& source);
void RemoveAudioSource(const AudioSource* source);
// Closes the device (the end of a run): nothing sounds afterwards.
void StopAudio();

// Holds the audio thread off while a source's state changes.
class AudioLock {
 public:
  AudioLock();
  ~AudioLock();
  AudioLock(const AudioLock&) = delete;
  AudioLock& operator=(const AudioLock&) = delete;
};

}  // namespace vesko
