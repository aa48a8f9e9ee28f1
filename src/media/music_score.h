// Music written as text (「ド レ ミ４ ファ８. ソ」, parts separated by commas) made into a score:
// the time-ordered short messages that 演奏 sends. The score is computed before anything sounds,
// so its times are the score's own (a token that sounds nothing takes one pass of 10 ms) and the
// same piece always gives the same messages.
#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "media/midi_output.h"

namespace vesko {

struct MusicScore {
  std::vector<MidiEvent> Events;
  int64_t EndMs = 0;  // when the piece ends: its longest part (by tokens) has played its last token
  // Faults found in the text, one per bad token: the report's text (with %1) and the token.
  std::vector<std::pair<QString, QString>> Faults;
};

// `piece` already trimmed, with "　" made " " and "^" made "＾"; `tempo` in beats per minute.
MusicScore CompileMusic(const QString& piece, int tempo, int program);

}  // namespace vesko
