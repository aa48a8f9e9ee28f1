// The score of a piece of text music. Parts are played side by side in passes, as the command
// always did: a part takes its next token when its last note or rest has ended; a token that
// sounds nothing (＠ ＃ 上 下 音量, an empty one, one past the part's end) takes one pass of 10 ms.
// The piece ends in the pass in which the part with the most tokens takes the token after the one
// past its end; whatever sounds then is switched off. Notes and rests keep their exact lengths:
// the next token starts when the last one ends, not at the next pass.
#include "media/music_score.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "base/kana_width.h"
#include "base/number_text.h"
#include "base/text_routines.h"
#include "engine/arguments.h"

namespace vesko {
namespace {

const QString kBadNote = QStringLiteral("正しくない音階が入力されています。\\n%1");
const QString kNoChordEnd = QStringLiteral("）がありません。\\n%1");
const QString kNoTupletEnd = QStringLiteral("｝がありません。\\n%1");

struct NoteName {
  const char16_t* Name;
  int Offset;
};
constexpr NoteName kNoteNames[] = {{u"ド", 0}, {u"レ", 2}, {u"ミ", 4}, {u"ファ", 5}, {u"ソ", 7}, {u"ラ", 9}, {u"シ", 11}};

struct Part {
  int Number = 0;
  QStringList Tokens;
  qsizetype Next = 0;
  int Channel = 0;
  int Program = 0;
  int Velocity = 127;
  int Base = 60;
  int Length = 4;
  bool Busy = false;
  int64_t Until = 0;               // µs of the score at which the sounding token ends
  int64_t ReadyAt = 0;             // µs of the score at which the part takes its next token
  std::vector<uint32_t> Pending;   // the messages that end it
  int64_t Shared = 0;              // µs each token of a tuplet lasts, 0 outside one
};

enum class Sound { Control, Rest, Note, Bad };

int16_t Whole16(double value) {
  int16_t out = 0;
  return RoundToInt16(value, out) ? out : 0;
}

bool HasAny(const QString& text, std::initializer_list<char16_t> marks) {
  return std::any_of(marks.begin(), marks.end(), [&](char16_t mark) { return text.contains(QChar(mark)); });
}

class Compiler {
 public:
  Compiler(int tempo) : tempo_(tempo > 0 ? tempo : 120) {}

  MusicScore Compile(const QString& piece, int program) {
    QString text = piece;
    text.replace(u'、', u',').replace(u'，', u',');
    std::vector<Part> parts;
    for (const QString& partText : text.split(u',')) {
      Part part;
      part.Number = part.Channel = static_cast<int>(parts.size());
      part.Program = program;
      part.Tokens = partText.split(u' ');
      parts.push_back(part);
      if (part.Number < 16 && program >= 0 && program <= 127) Emit(0xC0u + part.Number + (program << 8));
    }
    size_t longest = 0;
    for (size_t i = 1; i < parts.size(); ++i)
      if (parts[i].Tokens.size() > parts[longest].Tokens.size()) longest = i;
    Run(parts, parts[longest], parts[longest].Tokens.size() + 1);
    for (Part& part : parts)
      if (part.Busy) EndToken(part);
    score_.EndMs = Ms(now_);
    return std::move(score_);
  }

 private:
  // Runs until the longest part has taken `last` tokens (the one past its end included).
  void Run(std::vector<Part>& parts, const Part& longest, qsizetype last) {
    for (;;) {
      for (Part& part : parts)
        if (part.Busy && part.Until <= now_) EndToken(part);
      for (Part& part : parts)
        if (part.ReadyAt <= now_) PlayToken(part);
      if (longest.Next >= last) return;
      int64_t next = -1;
      for (const Part& part : parts) {
        if (next < 0 || part.ReadyAt < next) next = part.ReadyAt;
        if (part.Busy && part.Until < next) next = part.Until;
      }
      now_ = next;
    }
  }

  static constexpr int64_t kPass = 10000;  // µs
  static int64_t Ms(int64_t micro) { return (micro + 500) / 1000; }
  void Emit(uint32_t message) { score_.Events.push_back({Ms(now_), message}); }

  void EndToken(Part& part) {
    for (const uint32_t message : part.Pending) Emit(message);
    part.Pending.clear();
    part.Busy = false;
  }

  void Fault(const QString& text, const QString& token) { score_.Faults.emplace_back(text, token); }

  void Sounding(Part& part, int64_t duration, std::vector<uint32_t> pending) {
    part.Busy = true;
    part.Until = now_ + duration;
    part.ReadyAt = now_ + std::max(duration, kPass);
    part.Pending = std::move(pending);
  }

  void PlayToken(Part& part) {
    // Unless it sounds, the token takes one pass.
    part.ReadyAt = now_ + kPass;
    const QString token = part.Next < part.Tokens.size() ? part.Tokens[part.Next] : QString();
    if (token.startsWith(u'（')) {
      PlayChord(part, token.mid(1));
      return;
    }
    ++part.Next;
    if (token.isEmpty()) return;
    QString single = token;
    if (token.startsWith(u'｛')) {
      single = token.mid(1);
      StartTuplet(part, single);
      if (single.isEmpty()) return;
    }
    int64_t duration = 0;
    uint32_t off = 0;
    switch (PlaySound(part, single, duration, off)) {
      case Sound::Rest: Sounding(part, duration, {0x80u}); break;  // a rest ends with this message too
      case Sound::Note: Sounding(part, duration, off ? std::vector<uint32_t>{off} : std::vector<uint32_t>{}); break;
      case Sound::Control:
      case Sound::Bad: break;
    }
  }

  // ｛ド レ ミ｝4: the tokens up to the one with ｝ share the group's length equally.
  void StartTuplet(Part& part, const QString& first) {
    for (qsizetype i = part.Next - 1; i < part.Tokens.size(); ++i) {
      const QString& token = i == part.Next - 1 ? first : part.Tokens[i];
      const qsizetype close = token.indexOf(u'｝');
      if (close < 0) continue;
      const int64_t count = i - (part.Next - 1) + 1;
      part.Shared = Duration(part, token.mid(close + 1)) / count;
      return;
    }
    Fault(kNoTupletEnd, QStringLiteral("｛") + first);
  }

  // （ド ミ ソ）2: the notes start together and all end after the chord's length.
  void PlayChord(Part& part, const QString& first) {
    std::vector<uint32_t> offs;
    QString lengthText;
    bool closed = false;
    const qsizetype start = part.Next;
    while (part.Next < part.Tokens.size() && !closed) {
      QString token = part.Next == start ? first : part.Tokens[part.Next];
      ++part.Next;
      if (const qsizetype close = token.indexOf(u'）'); close >= 0) {
        lengthText = token.mid(close + 1);
        token = token.left(close);
        closed = true;
      }
      if (token.isEmpty()) continue;
      int64_t unused = 0;
      uint32_t off = 0;
      if (PlaySound(part, token, unused, off) == Sound::Note && off) offs.push_back(off);
    }
    if (!closed) Fault(kNoChordEnd, QStringLiteral("（") + first);
    Sounding(part, Duration(part, lengthText), std::move(offs));
  }

  // One token that is no chord: a control token, a rest or a note. A note's on message is sent
  // here and its off message returned (0 when the note could not be sent).
  Sound PlaySound(Part& part, const QString& token, int64_t& duration, uint32_t& off) {
    const QChar first = token.front();
    const QString rest = token.mid(1);
    if (first == u'＠' || first == u'@') {
      part.Channel = Whole16(ToNumber(rest));
      return Sound::Control;
    }
    if (first == u'＃' || first == u'#') {
      // A number beyond any instrument (or no number at all) selects none.
      const double program = ToNumber(rest);
      part.Program = program >= 0 && program <= 127 ? static_cast<int>(program) : -1;
      if (part.Number < 16 && part.Program >= 0 && part.Program <= 127)
        Emit(0xC0u + part.Number + (static_cast<uint32_t>(part.Program) << 8));
      return Sound::Control;
    }
    if (token == u"上" || token == u"下") {
      part.Base += token == u"上" ? 12 : -12;
      return Sound::Control;
    }
    if (token.startsWith(u"音量")) {
      part.Velocity = std::min<int>(Whole16(ToNumber(token.mid(2))), 127);
      return Sound::Control;
    }
    if (token.startsWith(u"休み")) {
      duration = TimeOf(part, token, token.mid(2));
      return Sound::Rest;
    }
    int offset = -1;
    QString remainder;
    for (const NoteName& note : kNoteNames) {
      if (token.startsWith(QStringView(note.Name))) {
        offset = note.Offset;
        remainder = token.mid(QStringView(note.Name).size());
        break;
      }
    }
    if (offset < 0) {
      Fault(kBadNote, token);
      return Sound::Bad;
    }
    if (HasAny(token, {u'＃', u'#', u'♯'})) {
      ++offset;
      remainder = remainder.mid(1);
    } else if (HasAny(token, {u'ｂ', u'b', u'♭'})) {
      --offset;
      remainder = remainder.mid(1);
    }
    if (offset < 0) {
      Fault(kBadNote, token);
      return Sound::Bad;
    }
    duration = TimeOf(part, token, remainder);
    const int note = part.Base + offset;
    off = 0;
    if (part.Channel >= 0 && part.Channel < 16 && note >= 0 && note <= 127 && part.Velocity >= 0) {
      Emit(0x90u + part.Channel + (static_cast<uint32_t>(note) << 8) + (static_cast<uint32_t>(part.Velocity) << 16));
      off = 0x80u + part.Channel + (static_cast<uint32_t>(note) << 8);
    }
    return Sound::Note;
  }

  // A note's or rest's length: its share of a tuplet, or its own length text.
  int64_t TimeOf(Part& part, const QString& token, const QString& lengthText) {
    if (part.Shared != 0) {
      const int64_t shared = part.Shared;
      if (token.contains(u'｝')) part.Shared = 0;
      return shared;
    }
    const qsizetype close = lengthText.indexOf(u'｝');
    return Duration(part, close >= 0 ? lengthText.left(close) : lengthText);
  }

  // "4", "8.", "4＾8" (a tie adds the pieces), "" (the part's current length).
  int64_t Duration(Part& part, const QString& text) {
    if (text.contains(u'＾')) {
      int64_t total = 0;
      for (const QString& piece : text.split(u'＾')) total += Duration(part, piece);
      return total;
    }
    const QString narrow = ToHalfWidth(text);
    if (!narrow.isEmpty()) part.Length = Whole16(LeadingNumber(narrow));
    double beats = 0;
    switch (part.Length) {
      case 1: beats = 4; break;
      case 2: beats = 2; break;
      case 4: beats = 1; break;
      case 8: beats = 0.5; break;
      case 16: beats = 0.25; break;
      case 32: beats = 0.125; break;
      default: break;
    }
    if (narrow.contains(u'.')) beats *= 1.5;
    return std::llround(beats * 60.0 / tempo_ * 1e6);
  }

  int tempo_;
  int64_t now_ = 0;
  MusicScore score_;
};

}  // namespace

MusicScore CompileMusic(const QString& piece, int tempo, int program) { return Compiler(tempo).Compile(piece, program); }

}  // namespace vesko
