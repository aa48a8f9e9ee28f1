// Standard MIDI files read into a sequence: every track merged by time, tempo changes applied,
// times in ms. Written for untrusted input: every length is checked against what is left, and a
// file that cannot be read gives an empty result with the reason, never a crash or a hang.
#pragma once
#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "media/midi_output.h"

namespace vesko {

struct MidiFileData {
  std::vector<MidiEvent> Events;  // channel messages only, in time order
  int64_t LengthMs = 0;           // the time of the last event of any kind
};

std::optional<MidiFileData> ReadMidiFile(const QByteArray& bytes, QString& error);

// The title a player shows: the first sequence or track name (FF 03) or text event (FF 01)
// within the first 5000 bytes of the first track, in the system code page; empty when none.
QString ReadMidiTitle(const QByteArray& bytes);

}  // namespace vesko
