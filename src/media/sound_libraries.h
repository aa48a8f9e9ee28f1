// The sound libraries: SDL2 for the audio device, FluidSynth for MIDI, libmpg123 for MP3 and
// libsndfile for wave and other sample files. Like the other libraries that few scripts need they
// are opened on first use, so a script that plays nothing starts without them. Each table holds
// the functions typed from the library's own header; a null table means the library is missing.
#pragma once
#include <SDL2/SDL.h>
#include <fluidsynth.h>
// Plain function names: off_t is 64 bits wide on this platform anyway.
#define MPG123_NO_LARGENAME
#include <mpg123.h>
#include <sndfile.h>

#define VESKO_SOUND_FN(name) decltype(&::name) name = nullptr

namespace vesko {

struct SdlApi {
  VESKO_SOUND_FN(SDL_InitSubSystem);
  VESKO_SOUND_FN(SDL_QuitSubSystem);
  VESKO_SOUND_FN(SDL_OpenAudioDevice);
  VESKO_SOUND_FN(SDL_CloseAudioDevice);
  VESKO_SOUND_FN(SDL_PauseAudioDevice);
  VESKO_SOUND_FN(SDL_LockAudioDevice);
  VESKO_SOUND_FN(SDL_UnlockAudioDevice);
  VESKO_SOUND_FN(SDL_GetError);
  VESKO_SOUND_FN(SDL_NewAudioStream);
  VESKO_SOUND_FN(SDL_AudioStreamPut);
  VESKO_SOUND_FN(SDL_AudioStreamGet);
  VESKO_SOUND_FN(SDL_AudioStreamAvailable);
  VESKO_SOUND_FN(SDL_AudioStreamFlush);
  VESKO_SOUND_FN(SDL_AudioStreamClear);
  VESKO_SOUND_FN(SDL_FreeAudioStream);
};

struct FluidApi {
  VESKO_SOUND_FN(new_fluid_settings);
  VESKO_SOUND_FN(delete_fluid_settings);
  VESKO_SOUND_FN(fluid_settings_setnum);
  VESKO_SOUND_FN(fluid_settings_setint);
  VESKO_SOUND_FN(new_fluid_synth);
  VESKO_SOUND_FN(delete_fluid_synth);
  VESKO_SOUND_FN(fluid_synth_sfload);
  VESKO_SOUND_FN(fluid_synth_noteon);
  VESKO_SOUND_FN(fluid_synth_noteoff);
  VESKO_SOUND_FN(fluid_synth_cc);
  VESKO_SOUND_FN(fluid_synth_program_change);
  VESKO_SOUND_FN(fluid_synth_channel_pressure);
  VESKO_SOUND_FN(fluid_synth_key_pressure);
  VESKO_SOUND_FN(fluid_synth_pitch_bend);
  VESKO_SOUND_FN(fluid_synth_all_notes_off);
  VESKO_SOUND_FN(fluid_synth_write_float);
  VESKO_SOUND_FN(fluid_set_log_function);
};

struct Mpg123Api {
  VESKO_SOUND_FN(mpg123_init);
  VESKO_SOUND_FN(mpg123_new);
  VESKO_SOUND_FN(mpg123_delete);
  VESKO_SOUND_FN(mpg123_param);
  VESKO_SOUND_FN(mpg123_open);
  VESKO_SOUND_FN(mpg123_close);
  VESKO_SOUND_FN(mpg123_format_none);
  VESKO_SOUND_FN(mpg123_format);
  VESKO_SOUND_FN(mpg123_rates);
  VESKO_SOUND_FN(mpg123_getformat);
  VESKO_SOUND_FN(mpg123_read);
  VESKO_SOUND_FN(mpg123_seek);
  VESKO_SOUND_FN(mpg123_length);
  VESKO_SOUND_FN(mpg123_info);
  VESKO_SOUND_FN(mpg123_strerror);
  VESKO_SOUND_FN(mpg123_errcode);
};

struct SndfileApi {
  VESKO_SOUND_FN(sf_open);
  VESKO_SOUND_FN(sf_close);
  VESKO_SOUND_FN(sf_readf_float);
  VESKO_SOUND_FN(sf_seek);
  VESKO_SOUND_FN(sf_strerror);
};

// Each opened once per process; null when the library or one of its functions is missing.
const SdlApi* Sdl();
const FluidApi* Fluid();
const Mpg123Api* Mpg123();
const SndfileApi* Sndfile();

}  // namespace vesko
