// The MIDI output of 演奏 and of MIDI files: a FluidSynth synthesizer with the small GM sound font,
// heard through the audio output. Short messages come from sequences, time-ordered lists that
// the audio thread plays against the clock, so timing keeps to the score even while the script
// computes. Every message sent is also written to the VESKO_MIDI_LOG file with its score time.
#pragma once
#include <QString>
#include <cstdint>
#include <vector>

namespace vesko {

// A packed short message: status + data1 × 256 + data2 × 65536, at `Time` ms of the score.
struct MidiEvent {
  int64_t Time = 0;
  uint32_t Message = 0;
};

// The two sequences that can sound at once: the music of 演奏 and a MIDI file.
enum class MidiTrack { Music = 0, File = 1 };

// A message the synthesizer can take: a channel status with data bytes of 0 to 127. Others (a
// channel above 15, a note above 127) are dropped.
bool IsValidShortMessage(uint32_t message);

// Opens the synthesizer and the audio output if they are not open yet; false with the reason.
bool OpenMidiOutput(QString& error);
bool MidiOutputOpen();
// Stops both sequences with every note off and releases the synthesizer.
void CloseMidiOutput();

// Starts `events` on `track` from score time `fromMs` (a running sequence there is stopped). With
// `repeatEndMs` beyond `fromMs` it goes on from `fromMs` again each time it reaches that point,
// until stopped.
void StartMidiSequence(MidiTrack track, std::vector<MidiEvent> events, int64_t fromMs = 0, int64_t repeatEndMs = -1);
// Ends the sequence at once; every note it left sounding is switched off.
void StopMidiSequence(MidiTrack track);
void PauseMidiSequence(MidiTrack track);
void ResumeMidiSequence(MidiTrack track);
// True while the sequence has messages left to send (paused counts as running).
bool MidiSequenceRunning(MidiTrack track);
bool MidiSequencePaused(MidiTrack track);
// The score time the sequence has reached, in ms.
int64_t MidiSequencePosition(MidiTrack track);

}  // namespace vesko
