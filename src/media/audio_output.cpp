// The SDL2 device and the mixer that its callback runs.
#include "media/audio_output.h"

#include <QtGlobal>
#include <algorithm>
#include <cstring>
#include <vector>

#include "media/sound_libraries.h"
#include "platform/system_library.h"

extern "C" {
// ALSA's error handler type; the handler says nothing.
static void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}
}

namespace vesko {
namespace {

struct Mixer {
  SDL_AudioDeviceID device = 0;
  std::vector<std::shared_ptr<AudioSource>> sources;  // touched by the audio thread under the lock
};

Mixer& TheMixer() {
  static Mixer mixer;
  return mixer;
}

void Callback(void*, Uint8* stream, int bytes) {
  auto* out = reinterpret_cast<float*>(stream);
  const int frames = bytes / static_cast<int>(2 * sizeof(float));
  std::memset(stream, 0, static_cast<size_t>(bytes));
  for (const auto& source : TheMixer().sources) source->Mix(out, frames);
  for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

// With no sound card ALSA writes its complaints to standard error while SDL looks for a device;
// they would mix with a script's console output. SDL opens the same library, so its handler
// is the one set here.
void QuietAlsa() {
  static const SystemLibrary alsa("libasound.so.2");
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  int (*setHandler)(Handler) = nullptr;
  if (alsa.Resolve(setHandler, "snd_lib_error_set_handler")) setHandler(&SilentAlsaError);
}

SDL_AudioDeviceID OpenDevice(const SdlApi& sdl) {
  if (sdl.SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
  SDL_AudioSpec wanted{};
  wanted.freq = kAudioRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 2;
  wanted.samples = 128;  // about 3 ms: sequences keep their timing to a few ms
  wanted.callback = Callback;
  SDL_AudioSpec got{};
  const SDL_AudioDeviceID device = sdl.SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
  if (device == 0) sdl.SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return device;
}

}  // namespace

bool StartAudio(QString& error) {
  Mixer& mixer = TheMixer();
  if (mixer.device) return true;
  const SdlApi* sdl = Sdl();
  if (!sdl) {
    error = QStringLiteral("音声出力のライブラリ(SDL2)がありません。");
    return false;
  }
  QuietAlsa();
  mixer.device = OpenDevice(*sdl);
  if (!mixer.device) {
    // No sound card: the dummy driver keeps the clock running with nothing heard.
    qputenv("SDL_AUDIODRIVER", "dummy");
    mixer.device = OpenDevice(*sdl);
  }
  if (!mixer.device) {
    error = QString::fromUtf8(sdl->SDL_GetError());
    return false;
  }
  sdl->SDL_PauseAudioDevice(mixer.device, 0);
  return true;
}

void AddAudioSource(const std::shared_ptr<AudioSource>& source) {
  const AudioLock lock;
  TheMixer().sources.push_back(source);
}

void RemoveAudioSource(const AudioSource* source) {
  std::shared_ptr<AudioSource> kept;  // released after the lock, outside the audio thread's reach
  {
    const AudioLock lock;
    auto& sources = TheMixer().sources;
    const auto it = std::find_if(sources.begin(), sources.end(), [&](const auto& s) { return s.get() == source; });
    if (it == sources.end()) return;
    kept = *it;
    sources.erase(it);
  }
}

void StopAudio() {
  Mixer& mixer = TheMixer();
  if (!mixer.device) return;
  const SdlApi* sdl = Sdl();
  sdl->SDL_CloseAudioDevice(mixer.device);
  sdl->SDL_QuitSubSystem(SDL_INIT_AUDIO);
  mixer.device = 0;
  mixer.sources.clear();
}

AudioLock::AudioLock() {
  if (TheMixer().device) Sdl()->SDL_LockAudioDevice(TheMixer().device);
}

AudioLock::~AudioLock() {
  if (TheMixer().device) Sdl()->SDL_UnlockAudioDevice(TheMixer().device);
}

}  // namespace vesko
