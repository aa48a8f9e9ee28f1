// Our interpreter of media command strings: the devices that 再生 and ⟦…をMCIに命令⟧ open by
// alias, and what each command does to them. sequencer plays MIDI files on the MIDI output;
// waveaudio plays wave (and other sample) files; mpegvideo and the other video kinds play MP3
// and sample files, while real video has no device here and answers so; cdaudio answers that
// no drive is available. Every string and its answer is written to the VESKO_MCI_LOG file.
#pragma once
#include <QString>

namespace vesko {

struct MciAnswer {
  int Error = 0;   // 0 for success
  QString Reply;   // the reply text of status and info
};

MciAnswer SendMciCommand(const QString& command);

// Closes every open device (the end of a run).
void CloseAllMciDevices();

}  // namespace vesko
