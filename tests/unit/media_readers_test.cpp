// The readers of outside input in the media layer: MIDI files, ID3 tags, media command strings
// and text music. Each is fed truncated and random inputs (none may crash or hang, under the
// sanitizers), and the cases a script cannot reach are checked against known results.
#include <gtest/gtest.h>

#include <QByteArray>
#include <random>

#include "base/codec.h"
#include "media/id3_tag.h"
#include "media/mci_parser.h"
#include "media/midi_file.h"
#include "media/music_score.h"

using namespace vesko;

namespace {

QString S(const char16_t* s) { return QString::fromUtf16(s); }

// Narrows each value to one byte, so the literals below are written as 0 to 255.
QByteArray Bytes(std::initializer_list<int> values) {
  QByteArray out;
  for (const int v : values) out += static_cast<char>(v);
  return out;
}

// A chunk is its four-character id, then the body's size as four big-endian bytes, then the body.
QByteArray Chunk(const char* id, const QByteArray& body) {
  QByteArray out(id, 4);
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(body.size() >> shift);
  return out + body;
}

// One track at 96 ticks a quarter note: a title, then a note of one beat, running status for its
// end, a sysex message and a tempo change to 60 beats a minute before a second note.
QByteArray SmallMidi() {
  // The header body gives format 0, one track and 96 ticks per quarter note.
  const QByteArray header = Bytes({0, 0, 0, 1, 0, 96});
  const QByteArray track =
      Bytes({0x00, 0xFF, 0x03, 0x02, 'H', 'i', 0x00, 0x90, 60, 100, 0x60, 60, 0, 0x00, 0xF0, 0x02, 0x7E, 0xF7,
             0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40, 0x00, 0x90, 62, 100, 0x60, 0x80, 62, 0, 0x00, 0xFF, 0x2F, 0x00});
  return Chunk("MThd", header) + Chunk("MTrk", track);
}

// First yields every prefix of the seed, from empty to whole. Then, for each run, it yields one
// copy with one to six bytes overwritten at random places and one buffer of 0 to 299 random bytes.
// The fixed seed feeds the same inputs on every run.
std::vector<QByteArray> Mutations(const QByteArray& seed, unsigned runs) {
  std::vector<QByteArray> out;
  std::mt19937 random(7);
  for (qsizetype cut = 0; cut <= seed.size(); ++cut) out.push_back(seed.left(cut));
  for (unsigned i = 0; i < runs; ++i) {
    QByteArray changed = seed;
    const int edits = 1 + static_cast<int>(random() % 6);
    for (int e = 0; e < edits; ++e) changed[static_cast<qsizetype>(random() % changed.size())] = static_cast<char>(random());
    out.push_back(changed);
    QByteArray noise(static_cast<qsizetype>(random() % 300), '\0');
    for (char& c : noise) c = static_cast<char>(random());
    out.push_back(noise);
  }
  return out;
}

}  // namespace

TEST(MidiFile, ReadsTracksTempoAndRunningStatus) {
  QString error;
  const std::optional<MidiFileData> data = ReadMidiFile(SmallMidi(), error);
  ASSERT_TRUE(data) << error.toStdString();
  // Each message packs status, key and velocity from the low byte up: 0x90, 60 = 0x3C and 100 =
  // 0x64 give 0x643C90. The first note ends after 96 ticks, one beat at the default 120 a minute,
  // so at 500 ms, through running status with velocity 0. The tempo change makes a beat 1000 ms,
  // so the second note ends at 1500 ms with its own 0x80. The sysex message adds no event.
  const std::vector<std::pair<int64_t, uint32_t>> expected{
      {0, 0x643C90}, {500, 0x003C90}, {500, 0x643E90}, {1500, 0x003E80}};
  ASSERT_EQ(data->Events.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(data->Events[i].Time, expected[i].first) << i;
    EXPECT_EQ(data->Events[i].Message, expected[i].second) << i;
  }
  EXPECT_EQ(data->LengthMs, 1500);
  EXPECT_EQ(ReadMidiTitle(SmallMidi()), QStringLiteral("Hi"));
}

TEST(MidiFile, SmpteTimeAndRefusals) {
  // 25 frames a second of 40 ticks: a tick is 1 ms whatever the tempo says.
  QByteArray smpte = SmallMidi();
  // Bytes 12 and 13 are the header's division: 25 frames a second of 40 ticks each is 1000 ticks a
  // second, so the two 96-tick notes end at 192 ms.
  smpte[12] = static_cast<char>(-25);
  smpte[13] = 40;
  QString error;
  const std::optional<MidiFileData> data = ReadMidiFile(smpte, error);
  ASSERT_TRUE(data);
  EXPECT_EQ(data->LengthMs, 192);
  // Each of these is refused: a file not starting with MThd, a division of zero, and a track chunk
  // whose id is not MTrk.
  for (const QByteArray& bad : {QByteArray("RIFF0000"), Chunk("MThd", Bytes({0, 0, 0, 1, 0, 0})) + Chunk("MTrk", {}),
                                Chunk("MThd", Bytes({0, 0, 0, 1, 0, 96})) + Chunk("XXXX", "abc")})
    EXPECT_FALSE(ReadMidiFile(bad, error)) << bad.toHex().toStdString();
}

TEST(MidiFile, SurvivesTruncatedAndRandomInput) {
  for (const QByteArray& input : Mutations(SmallMidi(), 3000)) {
    QString error;
    if (const std::optional<MidiFileData> data = ReadMidiFile(input, error)) {
      // Any input the reader accepts must still give its events in time order.
      for (size_t i = 1; i < data->Events.size(); ++i) ASSERT_LE(data->Events[i - 1].Time, data->Events[i].Time);
    }
    ReadMidiTitle(input);
  }
}

TEST(Id3Tag, RoundTripCutsAtWholeCharacters) {
  Id3Tag tag;
  tag.Title = S(u"あいうえおかきくけこさしすせそた");  // 32 bytes in Shift-JIS: one character too many
  tag.Artist = QStringLiteral("Artist");
  tag.Year = QStringLiteral("19999");
  tag.Genre = 17;
  // An ID3v1 tag is 128 bytes with a 30-byte title field. That field takes 15 double-byte
  // characters, so the sixteenth is dropped whole rather than split, and the year keeps only its
  // first four digits.
  const QByteArray bytes = EncodeId3Tag(tag);
  ASSERT_EQ(bytes.size(), 128);
  // The leading bytes stand in front of the tag, which is read from the last 128 bytes; 127 bytes
  // are refused.
  const std::optional<Id3Tag> back = ParseId3Tag(QByteArray("audio frames") + bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Title, S(u"あいうえおかきくけこさしすせそ"));
  EXPECT_EQ(back->Artist, QStringLiteral("Artist"));
  EXPECT_EQ(back->Year, QStringLiteral("1999"));
  EXPECT_EQ(back->Genre, 17);
  EXPECT_FALSE(ParseId3Tag(bytes.left(127)));
  for (const QByteArray& input : Mutations(bytes, 2000)) ParseId3Tag(input);
}

TEST(MciParser, WordsQuotesAndErrors) {
  struct Case {
    const char16_t* Text;
    int Error;
    const char* Verb;
    std::vector<const char16_t*> Words;
  };
  const Case cases[] = {
      {u"open \"a b.mid\" type sequencer alias m", 0, "open", {u"a b.mid", u"type", u"sequencer", u"alias", u"m"}},
      {u"  STATUS\tm   mode ", 0, "status", {u"m", u"mode"}},
      {u"play \"\"", 0, "play", {u""}},
      {u"open \"a.mid type", MciError::NoClosingQuote, "", {}},
      {u"   ", MciError::MissingCommandString, "", {}},
  };
  // Verbs come back lower-cased, and runs of spaces and tabs separate words. Quotes group a word,
  // and an empty pair still yields one empty word. An unclosed quote or a blank string sets its
  // error, and the words are then not checked.
  for (const Case& c : cases) {
    const MciCommand command = ParseMciCommand(S(c.Text));
    EXPECT_EQ(command.Error, c.Error) << QString::fromUtf16(c.Text).toStdString();
    if (c.Error) continue;
    EXPECT_EQ(command.Verb, QString::fromLatin1(c.Verb));
    ASSERT_EQ(command.Words.size(), c.Words.size());
    for (size_t i = 0; i < c.Words.size(); ++i) EXPECT_EQ(command.Words[i].Text, S(c.Words[i]));
  }
  // Is matches an unquoted word whatever its case, while a quoted word does not match the keyword.
  EXPECT_TRUE(ParseMciCommand(QStringLiteral("x ALIAS")).Words[0].Is("alias"));
  EXPECT_FALSE(ParseMciCommand(QStringLiteral("x \"alias\"")).Words[0].Is("alias"));
  for (const QByteArray& input : Mutations("open \"a.mid\" type sequencer alias m", 2000))
    ParseMciCommand(QString::fromLatin1(input));
}

TEST(MusicScore, NumbersBeyondEveryRangeSelectNothing) {
  // Found by the fuzzer: an instrument number far beyond int.
  for (const char16_t* piece : {u"＃5e88ド", u"＃-1e300ド", u"＠1e99ド", u"音量1e50ド"}) {
    const MusicScore score = CompileMusic(S(piece), 120, 0);
    // Each number lies far outside anything its setting can take, and every event that comes out
    // must still be a valid short MIDI message.
    for (const MidiEvent& event : score.Events) EXPECT_TRUE(IsValidShortMessage(event.Message));
  }
}

TEST(MusicScore, RandomPiecesEndAndStayOrdered) {
  const QString alphabet = S(u"ドレミファソラシ休み上下音量＃ｂ＠（）｛｝＾.,1248６ 　");
  std::mt19937 random(11);
  for (int i = 0; i < 2000; ++i) {
    QString piece;
    const int size = static_cast<int>(random() % 40);
    for (int k = 0; k < size; ++k) piece += alphabet[static_cast<qsizetype>(random() % alphabet.size())];
    // Pieces are up to 39 random characters, the second argument runs from 1 to 400 and the third
    // from -20 to 179. Events must stay ordered and valid, and EndMs may not fall before the last
    // event.
    const MusicScore score = CompileMusic(piece, 1 + static_cast<int>(random() % 400), static_cast<int>(random() % 200) - 20);
    for (size_t k = 1; k < score.Events.size(); ++k) ASSERT_LE(score.Events[k - 1].Time, score.Events[k].Time);
    for (const MidiEvent& event : score.Events) ASSERT_TRUE(IsValidShortMessage(event.Message)) << piece.toStdString();
    ASSERT_GE(score.EndMs, score.Events.empty() ? 0 : score.Events.back().Time);
  }
}
