// Opening the sound libraries and resolving the functions of their tables.
#include "media/sound_libraries.h"

#include "platform/system_library.h"

// Resolve runs before `&& ok`, so every function is still looked up after one fails, and ok ends
// false if any lookup fails.
#define VESKO_RESOLVE(name) ok = library.Resolve(api.name, #name) && ok

namespace vesko {

const SdlApi* Sdl() {
  // A function-local static, built once by the lambda, even with threads. Its result, a table or
  // null, is kept, so a missing library is not tried again.
  static const SdlApi* api = [] () -> const SdlApi* {
    // The library and the table are static, so the handle stays open and the pointers stay valid
    // for the whole process.
    static const SystemLibrary library("libSDL2-2.0.so.0");
    static SdlApi api;
    // Ok starts from whether the library opened, so a library that did not open can never yield a
    // table.
    bool ok = library.Loaded();
    VESKO_RESOLVE(SDL_InitSubSystem);
    VESKO_RESOLVE(SDL_QuitSubSystem);
    VESKO_RESOLVE(SDL_OpenAudioDevice);
    VESKO_RESOLVE(SDL_CloseAudioDevice);
    VESKO_RESOLVE(SDL_PauseAudioDevice);
    VESKO_RESOLVE(SDL_LockAudioDevice);
    VESKO_RESOLVE(SDL_UnlockAudioDevice);
    VESKO_RESOLVE(SDL_GetError);
    VESKO_RESOLVE(SDL_NewAudioStream);
    VESKO_RESOLVE(SDL_AudioStreamPut);
    VESKO_RESOLVE(SDL_AudioStreamGet);
    VESKO_RESOLVE(SDL_AudioStreamAvailable);
    VESKO_RESOLVE(SDL_AudioStreamFlush);
    VESKO_RESOLVE(SDL_AudioStreamClear);
    VESKO_RESOLVE(SDL_FreeAudioStream);
    // A table comes back only when the library opened and every function resolved; a partial table
    // is never handed out.
    return ok ? &api : nullptr;
  }();
  return api;
}

const FluidApi* Fluid() {
  static const FluidApi* api = [] () -> const FluidApi* {
    // FluidSynth follows the same once-only pattern as SDL.
    static const SystemLibrary library("libfluidsynth.so.3");
    static FluidApi api;
    bool ok = library.Loaded();
    VESKO_RESOLVE(new_fluid_settings);
    VESKO_RESOLVE(delete_fluid_settings);
    VESKO_RESOLVE(fluid_settings_setnum);
    VESKO_RESOLVE(fluid_settings_setint);
    VESKO_RESOLVE(new_fluid_synth);
    VESKO_RESOLVE(delete_fluid_synth);
    VESKO_RESOLVE(fluid_synth_sfload);
    VESKO_RESOLVE(fluid_synth_noteon);
    VESKO_RESOLVE(fluid_synth_noteoff);
    VESKO_RESOLVE(fluid_synth_cc);
    VESKO_RESOLVE(fluid_synth_program_change);
    VESKO_RESOLVE(fluid_synth_channel_pressure);
    VESKO_RESOLVE(fluid_synth_key_pressure);
    VESKO_RESOLVE(fluid_synth_pitch_bend);
    VESKO_RESOLVE(fluid_synth_all_notes_off);
    VESKO_RESOLVE(fluid_synth_write_float);
    VESKO_RESOLVE(fluid_set_log_function);
    return ok ? &api : nullptr;
  }();
  return api;
}

const Mpg123Api* Mpg123() {
  static const Mpg123Api* api = [] () -> const Mpg123Api* {
    // mpg123 follows the same pattern; in addition, its initialisation runs inside this one-time
    // initialiser.
    static const SystemLibrary library("libmpg123.so.0");
    static Mpg123Api api;
    bool ok = library.Loaded();
    VESKO_RESOLVE(mpg123_init);
    VESKO_RESOLVE(mpg123_new);
    VESKO_RESOLVE(mpg123_delete);
    VESKO_RESOLVE(mpg123_param);
    VESKO_RESOLVE(mpg123_open);
    VESKO_RESOLVE(mpg123_close);
    VESKO_RESOLVE(mpg123_format_none);
    VESKO_RESOLVE(mpg123_format);
    VESKO_RESOLVE(mpg123_rates);
    VESKO_RESOLVE(mpg123_getformat);
    VESKO_RESOLVE(mpg123_read);
    VESKO_RESOLVE(mpg123_seek);
    VESKO_RESOLVE(mpg123_length);
    VESKO_RESOLVE(mpg123_info);
    VESKO_RESOLVE(mpg123_strerror);
    VESKO_RESOLVE(mpg123_errcode);
    // Older releases need the one-time initialisation; newer ones ignore it.
    if (ok) api.mpg123_init();
    // Mpg123_init runs only after every function resolved, and only once per process.
    return ok ? &api : nullptr;
  }();
  return api;
}

const SndfileApi* Sndfile() {
  static const SndfileApi* api = [] () -> const SndfileApi* {
    // The libsndfile table needs the five functions used to open, read, seek and close sample
    // files.
    static const SystemLibrary library("libsndfile.so.1");
    static SndfileApi api;
    bool ok = library.Loaded();
    VESKO_RESOLVE(sf_open);
    VESKO_RESOLVE(sf_close);
    VESKO_RESOLVE(sf_readf_float);
    VESKO_RESOLVE(sf_seek);
    VESKO_RESOLVE(sf_strerror);
    return ok ? &api : nullptr;
  }();
  return api;
}

}  // namespace vesko
