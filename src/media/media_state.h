// The media state of a run: which device of each kind is open and how, repeated playback, and
// the settings of 演奏. One instance, reset by the end-of-run clean-up.
#pragma once
#include <QString>
#include <array>

namespace vesko {

// The device kinds that 停止 and 一時停止 name: 0 all, 1 MIDI file, 2 video and other media,
// 3 CD, 4 MP3, 5 the music of 演奏.
enum MediaKind { kAllMedia = 0, kMidiKind = 1, kVideoKind = 2, kCdKind = 3, kMp3Kind = 4, kMusicKind = 5 };

struct MediaState {
  std::array<int, 5> slot{};  // per kind 1 to 4: 0 closed, 1 playing, 2 paused
  int lastKind = 0;           // the kind opened most recently
  bool repeatOn = false;
  QString repeatFile;
  bool mp3UseMci = false;     // the MP3 player failed once: MP3 files go through media commands
  QString midiTitle;
  int musicTempo = 0;         // 0: 120 at the next 演奏
  int musicProgram = 1;
};

MediaState& Media();
void ResetMediaState();

}  // namespace vesko
