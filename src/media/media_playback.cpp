// Playing media files and CDs, stopping, pausing and repeating them.
#include "media/media_playback.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <memory>

#include "base/fold_key.h"
#include "base/kana_width.h"
#include "base/text_routines.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/evaluate.h"
#include "engine/object_host.h"
#include "engine/particles.h"
#include "engine/registry.h"
#include "engine/statement.h"
#include "media/audio_output.h"
#include "media/mci_devices.h"
#include "media/mci_parser.h"
#include "media/media_state.h"
#include "media/midi_file.h"
#include "media/midi_output.h"
#include "media/mp3_player.h"
#include "media/sample_stream.h"
#include "objects/object_registry.h"

namespace vesko {

MediaState& Media() {
  static MediaState state;
  return state;
}

void ResetMediaState() {
  Media() = MediaState{};
  State().MediaRepeatOn = false;
}

namespace {

// The wave sound that is playing, if any: one at a time, as the system's sound player has it.
std::shared_ptr<SampleStream>& WaveSound() {
  static std::shared_ptr<SampleStream> sound;
  return sound;
}

void StopWave() {
  if (!WaveSound()) return;
  RemoveAudioSource(WaveSound().get());
  WaveSound().reset();
}

bool WavePlaying() { return WaveSound() && WaveSound()->State() == SampleStream::Mode::Playing; }

// A wave sound starts and the script goes on. A repeated one plays to its end before the script
// goes on, and again before every statement (CheckMediaRepeat) until 停止; events run meanwhile
// and a stop request ends it. A missing or unreadable file plays nothing and says nothing.
void PlayWave(const QString& file, bool repeat) {
  StopWave();
  QString error;
  if (!StartAudio(error)) return;
  std::unique_ptr<SampleDecoder> decoder = OpenSampleFile(QString(file).replace(u'\\', u'/'), error);
  if (!decoder) return;
  WaveSound() = std::make_shared<SampleStream>(std::move(decoder));
  WaveSound()->Play();
  AddAudioSource(WaveSound());
  if (!repeat) return;
  while (WavePlaying()) {
    PumpEvents(true);
    if (State().StopRequested) {
      StopWave();
      return;
    }
    QThread::msleep(5);
  }
  QThread::msleep(1);
}

// The desktop's event sounds come from the freedesktop sound theme: each event name of a script
// has the theme's names that stand for it, the first one found plays. An event without one is
// not heard.
QString SystemSoundFile(const QString& event) {
  static const std::pair<const char*, QStringList> kEvents[] = {
      {"systemstart", {"service-login"}},
      {"systemexit", {"service-logout"}},
      {"systemasterisk", {"dialog-information"}},
      {"systemexclamation", {"dialog-warning"}},
      {"systemhand", {"dialog-error", "dialog-warning"}},
      {"systemquestion", {"dialog-question", "window-question"}},
      {"systemdefault", {"bell"}},
      {".default", {"bell"}},
      {"mailbeep", {"message-new-email", "message-new-instant", "message"}},
      {"emptyrecyclebin", {"trash-empty"}},
      {"deviceconnect", {"device-added"}},
      {"devicedisconnect", {"device-removed"}},
      {"systemnotification", {"message"}},
  };
  QStringList folders;
  for (const QString& data : qEnvironmentVariable("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share")).split(u':'))
    if (!data.isEmpty()) folders << data + QStringLiteral("/sounds/freedesktop/stereo/");
  for (const auto& [name, sounds] : kEvents) {
    if (event.compare(QLatin1String(name), Qt::CaseInsensitive) != 0) continue;
    for (const QString& sound : sounds)
      for (const QString& folder : folders)
        for (const char* extension : {".oga", ".ogg", ".wav"})
          if (QFileInfo(folder + sound + QLatin1String(extension)).isFile()) return folder + sound + QLatin1String(extension);
  }
  return QString();
}

QString Extension(const QString& file) {
  const qsizetype dot = file.lastIndexOf(u'.');
  return dot < 0 ? QString() : file.mid(dot).toLower();
}

// A file name goes into a command string in double quotes: one with a double quote of its own
// would end that word early and change what the string says, so it is refused.
bool RefusedName(const QString& file) {
  if (!file.contains(u'"')) return false;
  ShowError(Message::MediaCommandFailed, Icon::Error, QStringLiteral("ファイル名に「\"」は使えません。") + file);
  return true;
}

QString Quoted(const QString& file) { return QStringLiteral("\"") + file + QStringLiteral("\""); }

int PlayCd(StatementRecord* record) {
  QString drive, track;
  if (record) {
    const QStringList& extras = BoundExtras(*record, {u"ドライブ", u"トラック"});
    drive = extras.value(0);
    track = extras.value(1);
  }
  StopMedia(kCdKind);
  const QString letter = ToHalfWidth(TrimBlanks(EvaluateValue(drive))).left(1);
  int error = MciSend(letter.isEmpty() ? QStringLiteral("open cdaudio alias CDA")
                                       : QStringLiteral("open ") + letter + QStringLiteral(": type cdaudio alias CDA"));
  if (error) return error;
  MciSend(QStringLiteral("set CDA time format tmsf"));
  error = MciSend(track.isEmpty() ? QStringLiteral("play CDA")
                                  : QStringLiteral("play CDA from ") + QString::number(static_cast<int16_t>(EvaluateNumber(track))));
  Media().slot[kCdKind] = 1;
  Media().lastKind = kCdKind;
  return error;
}

// The で argument of 再生: the window or control the video shows in, as the open command's
// parent (empty when none is given or it names no object).
QString WindowPart(StatementRecord* record) {
  if (!record) return QString();
  const QString name = BoundExtras(*record, {u"で"})[0];
  if (name.isEmpty()) return QString();
  ScriptObject* object = FindObject(name, true);
  if (!object) return QString();
  return QStringLiteral(" parent ") + QString::number(HandleOfObject(*object)) + QStringLiteral(" style 1073741824");
}

// MIDI files, MP3 through command strings, and every other medium; -1 when the name is refused.
int PlayThroughCommands(const QString& file, const QString& extension, const QString& windowPart) {
  MediaState& media = Media();
  if (extension == u".mid" || extension == u".rim") {
    if (RefusedName(file)) return -1;
    MciSend(QStringLiteral("close midifile"));
    QFile bytes(QString(file).replace(u'\\', u'/'));
    media.midiTitle = bytes.open(QIODevice::ReadOnly) ? ReadMidiTitle(bytes.read(1 << 20)) : QString();
    int error = MciSend(QStringLiteral("open ") + Quoted(file) + QStringLiteral(" type sequencer alias midifile"));
    if (!error) {
      error = MciSend(QStringLiteral("play midifile notify"));
      MciSend(QStringLiteral("set midifile time format milliseconds"));
    }
    media.slot[kMidiKind] = 1;
    media.lastKind = kMidiKind;
    return error;
  }
  if (RefusedName(file)) return -1;
  const bool mp3 = extension == u".mp3" || extension == u".mp2" || extension == u".mp1" || extension == u".rmp";
  const QString alias = mp3 ? QStringLiteral("mp3") : QStringLiteral("Animation");
  if (!mp3) MciSend(QStringLiteral("close Animation"));
  int error = MciSend(QStringLiteral("open ") + Quoted(file) + QStringLiteral(" alias ") + alias + windowPart);
  if (!error) {
    error = MciSend(QStringLiteral("play ") + alias + QStringLiteral(" from 0"));
    MciSend(QStringLiteral("set ") + alias + QStringLiteral(" time format milliseconds"));
  }
  if (mp3 && error) return error;
  media.slot[mp3 ? kMp3Kind : kVideoKind] = 1;
  media.lastKind = mp3 ? kMp3Kind : kVideoKind;
  return error;
}

void PlayMedia(const QString& raw, QString file, bool repeat, StatementRecord* record) {
  MediaState& media = Media();
  int error = 0;
  const QString head = raw.left(2).toUpper();
  if (head == u"ＣＤ" || head == u"CD") {
    error = PlayCd(record);
    file.clear();
  } else {
    file = TrimBlanks(file);
    const QString extension = Extension(file);
    const bool system = file.endsWith(QStringLiteral("_win"), Qt::CaseInsensitive);
    if (!file.contains(u'\\') && !file.contains(u'/') && !system) file = QDir::currentPath() + u'/' + file;
    if (extension == u".wav") {
      PlayWave(file, repeat);
    } else if (system) {
      if (const QString sound = SystemSoundFile(file.left(file.size() - 4)); !sound.isEmpty()) PlayWave(sound, false);
    } else if (!QFileInfo(QString(file).replace(u'\\', u'/')).isFile()) {
      ShowError(Message::NotFound, Icon::Error, file);
      return;
    } else if ((extension == u".mp3" || extension == u".mp2" || extension == u".mp1" || extension == u".rmp") &&
               !media.mp3UseMci) {
      if (!OpenMp3(file)) {
        PlayMedia(raw, file, repeat, record);  // the player failed: the command strings take over
        return;
      }
      StartMp3();
      media.slot[kMp3Kind] = 1;
      media.lastKind = kMp3Kind;
    } else {
      error = PlayThroughCommands(file, extension, WindowPart(record));
      if (error < 0) return;
    }
  }
  if (repeat) {
    media.repeatOn = true;
    media.repeatFile = file;
    State().MediaRepeatOn = true;
  }
  if (error) ReportMediaError(error);
}

void CmdPlay(StatementRecord& record, ExecContext&) {
  PlayMedia(record.Operand, EvaluateValue(record.Operand), false, &record);
}

void CmdPlayRepeatedly(StatementRecord& record, ExecContext&) {
  PlayMedia(record.Operand, EvaluateValue(record.Operand), true, &record);
}

void CmdStop(StatementRecord& record, ExecContext&) { StopMedia(MediaKindOf(EvaluateValue(record.Operand))); }

const CommandBinding kCommands[] = {
    {u"再生", CmdPlay},
    {u"リピート再生", CmdPlayRepeatedly},
    {u"停止", CmdStop},
};

}  // namespace

int MciSend(const QString& command) { return SendMciCommand(command).Error; }

QString MciQuery(const QString& command, bool quiet) {
  const MciAnswer answer = SendMciCommand(command);
  if (answer.Error && !quiet) ReportMediaError(answer.Error);
  return answer.Reply;
}

void ReportMediaError(int error) { ShowError(Message::MediaCommandFailed, Icon::Error, MciErrorText(error)); }

int MediaKindOf(const QString& name) {
  struct Row {
    const char16_t* Word;
    int Kind;
  };
  static const Row kKinds[] = {{u"ＭＩＤＩ", kMidiKind}, {u"動画", kVideoKind}, {u"音楽", kVideoKind}, {u"ビデオ", kVideoKind},
                               {u"ＣＤ", kCdKind},       {u"ＭＰ３", kMp3Kind},  {u"演奏", kMusicKind}};
  const QString key = FoldKey(TrimBlanks(name));
  for (const Row& row : kKinds)
    if (key == FoldKey(QString::fromUtf16(row.Word))) return row.Kind;
  return kAllMedia;
}

void StopMedia(int kind) {
  MediaState& media = Media();
  StopWave();
  if ((kind == kAllMedia || kind == kMidiKind) && media.slot[kMidiKind]) {
    MciSend(QStringLiteral("close midifile"));
    media.slot[kMidiKind] = 0;
  }
  if ((kind == kAllMedia || kind == kVideoKind) && media.slot[kVideoKind]) {
    MciSend(QStringLiteral("close Animation"));
    media.slot[kVideoKind] = 0;
  }
  if ((kind == kAllMedia || kind == kCdKind) && media.slot[kCdKind]) {
    MciSend(QStringLiteral("stop CDA"));
    MciSend(QStringLiteral("close CDA"));
    media.slot[kCdKind] = 0;
  }
  if ((kind == kAllMedia || kind == kMp3Kind) && media.slot[kMp3Kind]) {
    if (media.mp3UseMci) MciSend(QStringLiteral("close mp3"));
    ReleaseMp3();  // the player may still hold the file it played before it failed
    media.slot[kMp3Kind] = 0;
  }
  // The music of 演奏 ends whatever the kind.
  StopMidiSequence(MidiTrack::Music);
  if (media.repeatOn) {
    media.repeatOn = false;
    State().MediaRepeatOn = false;
    StopMedia(media.lastKind);
  }
}

void PauseMedia(int kind) {
  MediaState& media = Media();
  struct Device {
    int Kind;
    const char16_t* Alias;
  };
  static const Device kDevices[] = {{kMidiKind, u"midifile"}, {kVideoKind, u"Animation"}, {kCdKind, u"CDA"}, {kMp3Kind, u"mp3"}};
  for (const Device& device : kDevices) {
    if (kind != kAllMedia && kind != device.Kind) continue;
    int& slot = media.slot[device.Kind];
    if (slot == 0) continue;
    const bool pause = slot == 1;
    if (device.Kind == kMp3Kind && !media.mp3UseMci) {
      pause ? PauseMp3() : ResumeMp3();
    } else {
      MciSend((pause ? QStringLiteral("pause ") : QStringLiteral("play ")) + QString::fromUtf16(device.Alias));
    }
    slot = pause ? 2 : 1;
  }
}

QString MediaStatus(int kind, bool quiet) {
  MediaState& media = Media();
  if (kind < 0) kind = media.lastKind;
  // MP3 files go to the command strings' device once the player has failed.
  static const char16_t* const kAliases[] = {u"", u"midifile", u"Animation", u"CDA", u"mp3"};
  if ((kind >= kMidiKind && kind <= kCdKind) || (kind == kMp3Kind && media.mp3UseMci)) {
    // A device that is not open is stopped; asking it would only give an error.
    if (media.slot[static_cast<size_t>(kind)] == 0) return QStringLiteral("停止中");
    const QString mode = MciQuery(QStringLiteral("status ") + QString::fromUtf16(kAliases[kind]) + QStringLiteral(" mode"), quiet);
    if (mode == u"playing") return QStringLiteral("再生中");
    if (mode == u"paused") return QStringLiteral("一時停止中");
    if (mode == u"stopped") return QStringLiteral("停止中");
    return mode;
  }
  if (kind == kMp3Kind) {
    static const char16_t* const kStates[] = {u"停止中", u"再生中", u"一時停止中"};
    return QString::fromUtf16(kStates[Mp3State()]);
  }
  if (kind == kMusicKind) return QString();
  return QStringLiteral("停止中");
}

void CheckMediaRepeat() {
  MediaState& media = Media();
  if (!media.repeatOn || WavePlaying()) return;
  const QString status = MediaStatus(-1, true);
  if (status != u"停止中" && !status.isEmpty()) return;
  PumpEvents(true);
  const QString file = media.repeatFile;
  if (file.endsWith(QStringLiteral(".avi"), Qt::CaseInsensitive) || file.endsWith(QStringLiteral(".mpg"), Qt::CaseInsensitive)) {
    if (const int error = MciSend(QStringLiteral("play Animation from 0"))) ReportMediaError(error);
  } else if (media.lastKind == kMp3Kind && media.mp3UseMci && media.slot[kMp3Kind] != 0) {
    // Its device is still open: opening the file again under the same alias would fail.
    if (const int error = MciSend(QStringLiteral("play mp3 from 0"))) ReportMediaError(error);
  } else if (!file.isEmpty()) {
    PlayMedia(QString(), file, true, nullptr);
  }
}

QString FormatMinSec(int64_t seconds) {
  if (seconds < 0) seconds = 0;
  return QString::number(seconds / 60).rightJustified(2, u'0') + u':' + QString::number(seconds % 60).rightJustified(2, u'0');
}

void EndMedia() {
  StopMedia(kAllMedia);
  CloseAllMciDevices();
  ResetMp3();
  CloseMidiOutput();
  StopAudio();
  ResetMediaState();
}

void BindMediaPlayback() { BindCommands(kCommands); }

}  // namespace vesko
