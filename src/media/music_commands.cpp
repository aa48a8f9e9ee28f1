// 演奏 and its change targets テンポ and 音色. The piece becomes a score first; the score plays on
// the MIDI output's music sequence while this command waits, letting events run, until the
// piece has ended or the run is stopped (then every note is switched off at once).
#include <QThread>
#include <chrono>

#include "base/text_routines.h"
#include "engine/arguments.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/evaluate.h"
#include "engine/object_host.h"
#include "engine/registry.h"
#include "engine/statement.h"
#include "media/media_state.h"
#include "media/midi_output.h"
#include "media/music_score.h"

namespace vesko {
namespace {

int64_t ClockMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int16_t Whole16Of(const QString& text) {
  int16_t value = 0;
  RoundToInt16(EvaluateNumber(text), value);
  return value;
}

void WaitForScore(const MusicScore& score) {
  const int64_t start = ClockMs();
  EngineState& s = State();
  for (;;) {
    PumpEvents(true);
    if (s.StopRequested) {
      StopMidiSequence(MidiTrack::Music);
      return;
    }
    // The output may have been closed by an event procedure (停止): the piece then runs on
    // silent to its end.
    const int64_t left = score.EndMs - (ClockMs() - start);
    if (left <= 0 && !MidiSequenceRunning(MidiTrack::Music)) return;
    QThread::msleep(static_cast<unsigned long>(std::clamp<int64_t>(left, 1, 10)));
  }
}

void CmdPlayMusic(StatementRecord& record, ExecContext&) {
  QString error;
  if (!OpenMidiOutput(error)) {
    ShowError(Message::MediaCommandFailed, Icon::Error, error);
    return;
  }
  QString piece = TrimBlanks(EvaluateValue(record.Operand));
  if (piece.isEmpty()) return;
  piece.replace(u'　', u' ').replace(u'^', u'＾');
  MediaState& media = Media();
  if (media.musicTempo == 0) media.musicTempo = 120;
  const MusicScore score = CompileMusic(piece, media.musicTempo, media.musicProgram);
  // Faults are reported before the music starts, so a report never holds up the timing.
  for (const auto& [text, token] : score.Faults) {
    ShowErrorText(text, Message::None, Icon::Information, token);
    if (State().StopRequested) return;
  }
  StartMidiSequence(MidiTrack::Music, score.Events);
  WaitForScore(score);
}

void ChangeTempo(StatementRecord& record, ExecContext&) { Media().musicTempo = Whole16Of(record.Operand); }
void ChangeProgram(StatementRecord& record, ExecContext&) { Media().musicProgram = Whole16Of(record.Operand); }

const CommandBinding kCommands[] = {
    {u"演奏", CmdPlayMusic},
};
const CommandBinding kChangeTargets[] = {
    {u"テンポ", ChangeTempo},
    {u"音色", ChangeProgram},
};

}  // namespace

void BindMusicCommands() {
  BindCommands(kCommands);
  BindChangeTargets(kChangeTargets);
}

}  // namespace vesko
