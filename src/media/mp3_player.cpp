// The MP3 player and the items of ＭＰ３: stream information, position, speed, volumes and the tag.
#include "media/mp3_player.h"

#include <QFileInfo>
#include <cmath>
#include <memory>
#include <optional>

#include "base/number_text.h"
#include "engine/errors.h"
#include "media/audio_output.h"
#include "media/id3_tag.h"
#include "media/media_playback.h"
#include "media/media_state.h"
#include "media/sample_stream.h"

namespace vesko {
namespace {

// The single player behind ＭＰ３ and 再生. The stream is the source added to the audio output. The
// other fields outlast any one stream, so a reopened or newly opened file gets the same rate,
// speed and pitch.
struct Mp3Player {
  std::shared_ptr<SampleStream> stream;
  QString file;        // the file the tag belongs to
  Id3Tag tag;
  // The title and artist as the file was opened with: what タイトル and アーティスト read, while
  // writing them changes the tag (read back from the file).
  QString openedTitle, openedArtist;
  int outputRate = 0;  // the decoder's output rate when one was set, else 0 (the file's own)
  // Both are percentages and the stream runs at speed × pitch / 100, so speed 150 with pitch 200
  // plays at 300.
  int speed = 100, pitch = 100;
};

// Created on first use and kept for the whole program; every function here works on this one
// instance.
Mp3Player& Player() {
  static Mp3Player player;
  return player;
}

// The decoders get the path with backslashes turned into slashes, so music\a.mp3 becomes
// music/a.mp3, while player.file keeps the text as it was given.
QString LocalFile(const QString& file) { return QString(file).replace(u'\\', u'/'); }

// Rounds to the nearest whole number; a result outside the int32 range gives 0, so 3.6 gives 4 and
// 1e12 gives 0.
int32_t Whole32(float number) {
  const double value = std::nearbyint(static_cast<double>(number));
  return value > INT32_MAX || value < INT32_MIN ? 0 : static_cast<int32_t>(value);
}

void SettingFailed() { ShowError(Message::Mp3SettingFailed, Icon::Warning); }

// The decoder opened again at another output rate, at the place it had reached.
bool ReopenAtRate(int rate) {
  Mp3Player& player = Player();
  // Only 8000 to 48000 is accepted. With no stream open, the rate is just recorded for the next
  // OpenMp3. Otherwise the new decoder is opened before the old stream is touched, so a failed
  // open leaves the current sound as it was.
  if (rate < 8000 || rate > 48000) return false;
  player.outputRate = rate;
  if (!player.stream) return true;
  QString error;
  std::unique_ptr<SampleDecoder> decoder = OpenMp3File(LocalFile(player.file), rate, error);
  if (!decoder) return false;
  // Position, play state, both volumes and the combined speed are carried over to the stream that
  // replaces the old one.
  const int64_t at = player.stream->PositionMs();
  const SampleStream::Mode mode = player.stream->State();
  const int left = player.stream->Volume(false), right = player.stream->Volume(true);
  // The old source leaves the audio output before the new one joins, so the two never sound
  // together.
  RemoveAudioSource(player.stream.get());
  player.stream = std::make_shared<SampleStream>(std::move(decoder));
  player.stream->SetVolume(left, right);
  player.stream->SetSpeed(player.speed * player.pitch / 100);
  player.stream->Seek(at);
  // Only a stream that was playing is started again; a paused or stopped one stays silent at the
  // carried-over position.
  if (mode == SampleStream::Mode::Playing) player.stream->Play();
  AddAudioSource(player.stream);
  return true;
}

bool WriteTag() {
  Mp3Player& player = Player();
  // Fails with no file opened or when the write fails. After a write the tag is read back so the
  // items show what the file now holds; if that read fails, the values just set stay.
  if (player.file.isEmpty() || !WriteId3Tag(LocalFile(player.file), player.tag)) return false;
  if (const std::optional<Id3Tag> back = ReadId3Tag(LocalFile(player.file))) player.tag = *back;
  return true;
}

// Whole seconds, truncated: 2999 ms reads as 2, and a negative length reads as 0.
int64_t PositionSeconds() { return Player().stream ? Player().stream->PositionMs() / 1000 : 0; }
int64_t LengthSeconds() { return Player().stream ? std::max<int64_t>(0, Player().stream->LengthMs()) / 1000 : 0; }

// Answers false for an unknown item and leaves result untouched. Without a stream, the stream
// items give 0, モノラル, or 100 for the volumes.
bool GetItem(const QString& item, QString& result) {
  Mp3Player& player = Player();
  const SampleStream* stream = player.stream.get();
  if (item == u"ファイル名") result = player.file;
  else if (item == u"状態") result = MediaStatus(kMp3Kind);
  else if (item == u"位置") result = QString::number(PositionSeconds());
  else if (item == u"長さ" || item == u"秒") result = QString::number(LengthSeconds());
  else if (item == u"現在時間") result = FormatMinSec(PositionSeconds());
  else if (item == u"時間") result = FormatMinSec(LengthSeconds());
  else if (item == u"タイトル") result = player.openedTitle;
  else if (item == u"アーティスト") result = player.openedArtist;
  else if (item == u"アルバム") result = player.tag.Album;
  else if (item == u"サンプルレート") result = QString::number(stream ? stream->Rate() : 0);
  else if (item == u"ビットレート") result = QString::number(stream ? player.stream->BitRate() : 0);
  else if (item == u"スピーカ") result = stream && stream->Channels() == 2 ? QStringLiteral("ステレオ") : QStringLiteral("モノラル");
  else if (item == u"レート") result = QString::number(player.outputRate ? player.outputRate : stream ? stream->Rate() : 0);
  else if (item == u"再生速度") result = QString::number(player.speed);
  else if (item == u"ピッチ") result = QString::number(player.pitch);
  else if (item == u"ボリューム左") result = QString::number(stream ? stream->Volume(false) : 100);
  else if (item == u"ボリューム右") result = QString::number(stream ? stream->Volume(true) : 100);
  else return false;
  return true;
}

bool SetItem(const PropertyItem& item) {
  Mp3Player& player = Player();
  const QString& name = item.Item;
  // Numeric items use the rounded number, while text items use Value.
  const int32_t number = Whole32(item.Number);
  SampleStream* stream = player.stream.get();
  if (name == u"ファイル名") {
    // OpenMp3 reports its own failure, so this item answers true either way.
    OpenMp3(item.Value);
  } else if (name == u"位置") {
    if (stream) {
      const bool playing = stream->State() == SampleStream::Mode::Playing;
      stream->Seek(static_cast<int64_t>(number) * 1000);
      // Play is called again only when the stream was playing before the seek, so a jump keeps the
      // sound going.
      if (playing) stream->Play();
    }
  } else if (name == u"タイトル" || name == u"アーティスト" || name == u"アルバム" || name == u"リリース年" ||
             name == u"ジャンル" || name == u"コメント") {
    if (name == u"タイトル") player.tag.Title = item.Value;
    if (name == u"アーティスト") player.tag.Artist = item.Value;
    if (name == u"アルバム") player.tag.Album = item.Value;
    // At most five characters of the number's text are kept, so 123456 gives "12345".
    if (name == u"リリース年") player.tag.Year = QString::number(number).left(5);
    if (name == u"ジャンル") player.tag.Genre = number;
    if (name == u"コメント") player.tag.Comment = item.Value;
    // Any of the six fields writes the whole tag at once.
    if (!WriteTag()) SettingFailed();
  } else if (name == u"レート" || name == u"モード") {
    // For モード, 0 means 24000 and 1 means 12000; any other value becomes -1 and fails the range
    // check in ReopenAtRate.
    const int rate = name == u"レート" ? number : number == 0 ? 24000 : number == 1 ? 12000 : -1;
    if (!ReopenAtRate(rate)) SettingFailed();
  } else if (name == u"再生速度" || name == u"ピッチ") {
    const int speed = name == u"再生速度" ? number : player.speed, pitch = name == u"ピッチ" ? number : player.pitch;
    // Each value must be at least 10, and the combined speed at most 400; speed 200 with pitch 250
    // gives 500 and fails. On failure the stored speed and pitch stay as they were.
    if (speed < 10 || pitch < 10 || (stream && !stream->SetSpeed(speed * pitch / 100)) || speed * pitch / 100 > 400) {
      SettingFailed();
    } else {
      player.speed = speed;
      player.pitch = pitch;
    }
  } else if (name == u"ボリューム" || name == u"ボリューム左" || name == u"ボリューム右") {
    if (stream) {
      // ボリューム sets both sides to the number, ボリューム左 keeps the stream's right volume, and ボリューム右
      // keeps its left. Without a stream nothing changes, yet the item answers true.
      const int left = name == u"ボリューム右" ? stream->Volume(false) : number;
      const int right = name == u"ボリューム左" ? stream->Volume(true) : number;
      stream->SetVolume(left, right);
    }
  } else {
    return false;
  }
  return true;
}

}  // namespace

bool OpenMp3(const QString& file) {
  Mp3Player& player = Player();
  QString error;
  // The decoder opens at outputRate, where 0 means the file's own rate. On failure the previous
  // stream, file and tag stay untouched.
  std::unique_ptr<SampleDecoder> decoder = OpenMp3File(LocalFile(file), player.outputRate, error);
  if (!decoder) {
    // The decoder's reason is given when the file exists; otherwise the report names the missing
    // file.
    const QString detail = QFileInfo::exists(LocalFile(file)) ? error : file + QStringLiteral("が見つかりません。");
    ShowError(Message::Mp3PlayFailed, Icon::Warning, detail);
    Media().mp3UseMci = true;
    return false;
  }
  if (player.stream) RemoveAudioSource(player.stream.get());
  player.stream = std::make_shared<SampleStream>(std::move(decoder));
  // A non-default speed or pitch is applied to the new stream at once.
  if (player.speed != 100 || player.pitch != 100) player.stream->SetSpeed(player.speed * player.pitch / 100);
  AddAudioSource(player.stream);
  player.file = file;
  // A file without a readable tag gets an empty tag.
  player.tag = ReadId3Tag(LocalFile(file)).value_or(Id3Tag{});
  player.openedTitle = player.tag.Title;
  player.openedArtist = player.tag.Artist;
  return true;
}

// This and the next three functions do nothing when no file is open.
void StartMp3() {
  if (Player().stream) Player().stream->Play(0);
}

void PauseMp3() {
  if (Player().stream) Player().stream->Pause();
}

void ResumeMp3() {
  if (Player().stream) Player().stream->Resume();
}

void ReleaseMp3() {
  Mp3Player& player = Player();
  if (player.stream) RemoveAudioSource(player.stream.get());
  player.stream.reset();
}

void ResetMp3() {
  ReleaseMp3();
  // Besides releasing the stream, this sets outputRate back to 0 and speed and pitch to 100, and
  // empties the file and the tag.
  Player() = Mp3Player{};
}

int Mp3State() {
  if (!Player().stream) return 0;
  switch (Player().stream->State()) {
    case SampleStream::Mode::Playing: return 1;
    case SampleStream::Mode::Paused: return 2;
    case SampleStream::Mode::Stopped: break;
  }
  return 0;
}

bool Mp3Property(PropertyMode mode, const PropertyItem& item, QString& result) {
  // Get looks only at the item's name, while set uses the whole item, including its number and
  // value.
  return mode == PropertyMode::Get ? GetItem(item.Item, result) : SetItem(item);
}

}  // namespace vesko
