// The synthesizer, the sequences it plays on the audio thread, and the message log.
#include "media/midi_output.h"

#include <QFile>
#include <QMutex>
#include <array>
#include <chrono>
#include <memory>
#include <set>

#include "media/audio_output.h"
#include "media/sound_libraries.h"

namespace vesko {
namespace {

constexpr const char* kSoundFonts[] = {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2"};

int64_t ClockMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The log of the test hook: one line per message, appended, under a lock since the audio thread
// writes it. With VESKO_MIDI_LOG_CLOCK set, each line also carries the ms the clock had reached
// in its sequence, to measure how closely playback keeps to the score.
class MessageLog {
 public:
  void Write(int64_t scoreMs, uint32_t message, int64_t clockMs) {
    static const QString path = qEnvironmentVariable("VESKO_MIDI_LOG");
    static const bool withClock = qEnvironmentVariableIsSet("VESKO_MIDI_LOG_CLOCK");
    if (path.isEmpty()) return;
    QByteArray line = QByteArray::number(static_cast<qlonglong>(scoreMs));
    for (int i = 0; i < 3; ++i) line += ' ' + QByteArray::number((message >> (8 * i)) & 0xFF, 16).rightJustified(2, '0').toUpper();
    if (withClock) line += ' ' + QByteArray::number(static_cast<qlonglong>(clockMs));
    line += '\n';
    const QMutexLocker locker(&mutex_);
    QFile file(path);
    if (file.open(QIODevice::Append)) file.write(line);
  }

 private:
  QMutex mutex_;
};

MessageLog& Log() {
  static MessageLog log;
  return log;
}

struct Sequence {
  std::vector<MidiEvent> events;
  size_t next = 0;
  int64_t startClock = 0;   // the clock ms at which score time 0 fell
  int64_t pausedAt = -1;    // the score ms at which it was paused, -1 while running
  // Repeated playback: on reaching repeatEnd the sequence goes on from repeatFrom (-1: once).
  int64_t repeatFrom = -1;
  int64_t repeatEnd = 0;
  std::set<uint16_t> sounding;  // channel + note × 256 of the notes it has switched on
};

class Synthesizer : public AudioSource {
 public:
  Synthesizer(const FluidApi& fluid, fluid_settings_t* settings, fluid_synth_t* synth)
      : fluid_(fluid), settings_(settings), synth_(synth) {}
  ~Synthesizer() override {
    fluid_.delete_fluid_synth(synth_);
    fluid_.delete_fluid_settings(settings_);
  }

  void Mix(float* out, int frames) override {
    const int64_t now = ClockMs();
    for (Sequence& sequence : sequences_) Advance(sequence, now);
    buffer_.resize(static_cast<size_t>(frames) * 2);
    fluid_.fluid_synth_write_float(synth_, frames, buffer_.data(), 0, 2, buffer_.data(), 1, 2);
    for (size_t i = 0; i < buffer_.size(); ++i) out[i] += buffer_[i];
  }

  Sequence& At(MidiTrack track) { return sequences_[static_cast<size_t>(track)]; }

  // Sends due messages; positions are clock time since the score's start.
  void Advance(Sequence& sequence, int64_t now) {
    if (sequence.pausedAt >= 0) return;
    for (;;) {
      while (sequence.next < sequence.events.size() &&
             sequence.events[sequence.next].Time <= now - sequence.startClock) {
        const MidiEvent& event = sequence.events[sequence.next++];
        Send(sequence, event.Time, event.Message, now - sequence.startClock);
      }
      if (sequence.repeatFrom < 0 || sequence.next < sequence.events.size() ||
          now - sequence.startClock < sequence.repeatEnd)
        break;
      Silence(sequence, sequence.repeatEnd);
      sequence.startClock += sequence.repeatEnd - sequence.repeatFrom;
      sequence.next = 0;
      while (sequence.next < sequence.events.size() && sequence.events[sequence.next].Time < sequence.repeatFrom)
        ++sequence.next;
    }
    // A file may end (or be played only up to a point) with notes still on: none sounds on.
    if (sequence.next == sequence.events.size() && !sequence.sounding.empty())
      Silence(sequence, sequence.events.empty() ? 0 : sequence.events.back().Time);
  }

  void Send(Sequence& sequence, int64_t scoreMs, uint32_t message, int64_t clockMs) {
    if (!IsValidShortMessage(message)) return;
    const int status = message & 0xF0, channel = message & 0x0F;
    const int data1 = (message >> 8) & 0xFF, data2 = (message >> 16) & 0xFF;
    const auto key = static_cast<uint16_t>(channel + data1 * 256);
    switch (status) {
      case 0x80: fluid_.fluid_synth_noteoff(synth_, channel, data1); sequence.sounding.erase(key); break;
      case 0x90:
        if (data2 == 0) {
          fluid_.fluid_synth_noteoff(synth_, channel, data1);
          sequence.sounding.erase(key);
        } else {
          fluid_.fluid_synth_noteon(synth_, channel, data1, data2);
          sequence.sounding.insert(key);
        }
        break;
      case 0xA0: fluid_.fluid_synth_key_pressure(synth_, channel, data1, data2); break;
      case 0xB0: fluid_.fluid_synth_cc(synth_, channel, data1, data2); break;
      case 0xC0: fluid_.fluid_synth_program_change(synth_, channel, data1); break;
      case 0xD0: fluid_.fluid_synth_channel_pressure(synth_, channel, data1); break;
      case 0xE0: fluid_.fluid_synth_pitch_bend(synth_, channel, data1 + data2 * 128); break;
      default: break;
    }
    Log().Write(scoreMs, message, clockMs);
  }

  // Every note the sequence left on, switched off at score time `atMs`.
  void Silence(Sequence& sequence, int64_t atMs) {
    const std::set<uint16_t> sounding = sequence.sounding;
    for (const uint16_t key : sounding) Send(sequence, atMs, 0x80u + (key & 0x0F) + (key & 0xFF00u), atMs);
    sequence.sounding.clear();
  }

 private:
  const FluidApi& fluid_;
  fluid_settings_t* settings_;
  fluid_synth_t* synth_;
  std::array<Sequence, 2> sequences_;
  std::vector<float> buffer_;
};

std::shared_ptr<Synthesizer>& TheSynth() {
  static std::shared_ptr<Synthesizer> synth;
  return synth;
}

int64_t PositionOf(const Sequence& sequence) {
  if (sequence.pausedAt >= 0) return sequence.pausedAt;
  return ClockMs() - sequence.startClock;
}

}  // namespace

bool IsValidShortMessage(uint32_t message) {
  const uint32_t status = message & 0xFF;
  if (status < 0x80 || status > 0xEF || message > 0xFFFFFF) return false;
  return ((message >> 8) & 0xFF) <= 127 && ((message >> 16) & 0xFF) <= 127;
}

bool OpenMidiOutput(QString& error) {
  if (TheSynth()) return true;
  const FluidApi* fluid = Fluid();
  if (!fluid) {
    error = QStringLiteral("MIDI音源のライブラリ(FluidSynth)がありません。");
    return false;
  }
  if (!StartAudio(error)) return false;
  // FluidSynth's own messages would mix with the script's console output.
  for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level) fluid->fluid_set_log_function(level, nullptr, nullptr);
  fluid_settings_t* settings = fluid->new_fluid_settings();
  fluid->fluid_settings_setnum(settings, "synth.sample-rate", kAudioRate);
  fluid->fluid_settings_setint(settings, "synth.reverb.active", 0);
  fluid->fluid_settings_setint(settings, "synth.chorus.active", 0);
  fluid_synth_t* synth = fluid->new_fluid_synth(settings);
  if (!synth) {
    fluid->delete_fluid_settings(settings);
    error = QStringLiteral("MIDI音源を開けません。");
    return false;
  }
  bool loaded = false;
  for (const char* font : kSoundFonts)
    if (!loaded && QFile::exists(QString::fromUtf8(font))) loaded = fluid->fluid_synth_sfload(synth, font, 1) != FLUID_FAILED;
  // Without a sound font the messages still go out (and into the log); nothing is heard.
  TheSynth() = std::make_shared<Synthesizer>(*fluid, settings, synth);
  AddAudioSource(TheSynth());
  return true;
}

bool MidiOutputOpen() { return TheSynth() != nullptr; }

void CloseMidiOutput() {
  if (!TheSynth()) return;
  StopMidiSequence(MidiTrack::Music);
  StopMidiSequence(MidiTrack::File);
  RemoveAudioSource(TheSynth().get());
  TheSynth().reset();
}

void StartMidiSequence(MidiTrack track, std::vector<MidiEvent> events, int64_t fromMs, int64_t repeatEndMs) {
  if (!TheSynth()) return;
  StopMidiSequence(track);
  const AudioLock lock;
  Sequence& sequence = TheSynth()->At(track);
  sequence.events = std::move(events);
  sequence.next = 0;
  // A repeat needs a stretch of score to repeat; one of no length plays once.
  sequence.repeatFrom = repeatEndMs > fromMs ? fromMs : -1;
  sequence.repeatEnd = repeatEndMs;
  // Starting part way in: the messages before the start point are skipped, except the ones that
  // set up a channel (program and controller changes), so the instruments are right.
  while (sequence.next < sequence.events.size() && sequence.events[sequence.next].Time < fromMs) {
    const MidiEvent& event = sequence.events[sequence.next++];
    const uint32_t status = event.Message & 0xF0;
    if (status == 0xB0 || status == 0xC0) TheSynth()->Send(sequence, event.Time, event.Message, fromMs);
  }
  sequence.startClock = ClockMs() - fromMs;
  sequence.pausedAt = -1;
  TheSynth()->Advance(sequence, ClockMs());
}

void StopMidiSequence(MidiTrack track) {
  if (!TheSynth()) return;
  const AudioLock lock;
  Sequence& sequence = TheSynth()->At(track);
  TheSynth()->Silence(sequence, PositionOf(sequence));
  sequence.events.clear();
  sequence.next = 0;
  sequence.pausedAt = -1;
  sequence.repeatFrom = -1;
}

void PauseMidiSequence(MidiTrack track) {
  if (!TheSynth()) return;
  const AudioLock lock;
  Sequence& sequence = TheSynth()->At(track);
  if (sequence.pausedAt >= 0) return;
  sequence.pausedAt = PositionOf(sequence);
  TheSynth()->Silence(sequence, sequence.pausedAt);
}

void ResumeMidiSequence(MidiTrack track) {
  if (!TheSynth()) return;
  const AudioLock lock;
  Sequence& sequence = TheSynth()->At(track);
  if (sequence.pausedAt < 0) return;
  sequence.startClock = ClockMs() - sequence.pausedAt;
  sequence.pausedAt = -1;
}

bool MidiSequenceRunning(MidiTrack track) {
  if (!TheSynth()) return false;
  const AudioLock lock;
  const Sequence& sequence = TheSynth()->At(track);
  return sequence.next < sequence.events.size() || sequence.repeatFrom >= 0;
}

bool MidiSequencePaused(MidiTrack track) {
  if (!TheSynth()) return false;
  const AudioLock lock;
  return TheSynth()->At(track).pausedAt >= 0 && MidiSequenceRunning(track);
}

int64_t MidiSequencePosition(MidiTrack track) {
  if (!TheSynth()) return 0;
  const AudioLock lock;
  return PositionOf(TheSynth()->At(track));
}

}  // namespace vesko
