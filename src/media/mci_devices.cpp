// The media devices and the commands of media command strings.
#include "media/mci_devices.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <map>
#include <memory>

#include "engine/engine_state.h"
#include "engine/object_host.h"
#include "media/audio_output.h"
#include "media/mci_parser.h"
#include "media/midi_file.h"
#include "media/midi_output.h"
#include "media/sample_stream.h"
#include "media/video_playback.h"
#include "objects/object_registry.h"
#include "objects/script_object.h"

namespace vesko {
namespace {

// Every open device sits behind its key in Devices(), and Execute turns each verb into one of
// these calls. Times are milliseconds. Play returns 0 or an MciError number. Video() is non-null
// only for VideoDevice, and Capability, Where, Put and Window use that to tell video devices
// apart.
class MciDevice {
 public:
  virtual ~MciDevice() = default;
  virtual QString Product() const = 0;
  virtual int Play(int64_t fromMs, int64_t toMs, bool repeat) = 0;  // -1: not given
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  virtual void Stop() = 0;
  virtual void Seek(int64_t ms) = 0;
  virtual QString Mode() = 0;
  virtual int64_t Position() = 0;
  virtual int64_t Length() = 0;
  virtual VideoPlayback* Video() { return nullptr; }
  // The path after LocalPath. OpenDevice sets it once the device is built, and "info … file"
  // returns it.
  QString File;
};

// MIDI files: the file read whole (it is small) and played as a sequence of the MIDI output,
// which one device at a time owns.
class SequencerDevice : public MciDevice {
 public:
  explicit SequencerDevice(MidiFileData data) : data_(std::move(data)) {}
  // Only the owner stops the shared File track, so destroying a device that another sequencer
  // device has taken over from leaves that other device playing.
  ~SequencerDevice() override {
    if (owner_ == this) {
      StopMidiSequence(MidiTrack::File);
      owner_ = nullptr;
    }
  }
  QString Product() const override { return QStringLiteral("sequencer"); }
  int Play(int64_t fromMs, int64_t toMs, bool repeat) override {
    // A bare "play" on a paused sequence resumes where it paused instead of starting again.
    if (fromMs < 0 && toMs < 0 && Active() && MidiSequencePaused(MidiTrack::File)) {
      ResumeMidiSequence(MidiTrack::File);
      return 0;
    }
    QString error;
    if (!OpenMidiOutput(error)) return MciError::CannotLoadDriver;
    // Without a from point, playing goes on from Position(), unless that is at or past the length.
    // For example, with a length of 30000 and a device that has played to its end, Position()
    // gives 30000, so playing starts again at 0.
    const int64_t start = fromMs >= 0 ? fromMs : (Position() >= data_.LengthMs ? 0 : Position());
    end_ = toMs >= 0 ? toMs : data_.LengthMs;
    std::vector<MidiEvent> events = data_.Events;
    // Played up to a point: the messages after it are left out (the output switches off what is
    // still sounding there).
    events.erase(std::upper_bound(events.begin(), events.end(), end_,
                                  [](int64_t at, const MidiEvent& e) { return at < e.Time; }),
                 events.end());
    // With repeat, the end point is handed to the sequence; otherwise it gets -1.
    StartMidiSequence(MidiTrack::File, std::move(events), start, repeat ? end_ : -1);
    // owner_ is one static for all sequencer devices. Taking it here makes Active() false for any
    // earlier device, which from then on reports "stopped".
    owner_ = this;
    started_ = true;
    return 0;
  }
  void Pause() override {
    if (Active()) PauseMidiSequence(MidiTrack::File);
  }
  void Resume() override {
    if (Active()) ResumeMidiSequence(MidiTrack::File);
  }
  void Stop() override {
    if (!Active()) return;
    // The stopped position is kept so that a later play without from goes on from here through
    // Position().
    stored_ = MidiSequencePosition(MidiTrack::File);
    StopMidiSequence(MidiTrack::File);
    started_ = false;
  }
  void Seek(int64_t ms) override {
    // The position is clamped after the stop. Seeking to 50000 on a 30000 file stores 30000, so
    // the next bare play restarts at 0.
    Stop();
    stored_ = std::clamp<int64_t>(ms, 0, data_.LengthMs);
  }
  QString Mode() override {
    if (!Active()) return QStringLiteral("stopped");
    return MidiSequencePaused(MidiTrack::File) ? QStringLiteral("paused") : QStringLiteral("playing");
  }
  int64_t Position() override {
    if (Active()) return std::min(MidiSequencePosition(MidiTrack::File), end_);
    // started_ still set while Active() is false means the sequence stopped running for this
    // device without Stop(). The position is then taken to be the end point, and the flag is
    // cleared so this happens only once.
    if (started_) {  // played to its end
      stored_ = end_;
      started_ = false;
    }
    return stored_;
  }
  int64_t Length() override { return data_.LengthMs; }

 private:
  // Both ownership and a running File track are needed, since the track is shared with every other
  // sequencer device.
  bool Active() const { return owner_ == this && MidiSequenceRunning(MidiTrack::File); }
  static inline SequencerDevice* owner_ = nullptr;
  MidiFileData data_;
  int64_t stored_ = 0;   // the position while it does not play
  int64_t end_ = 0;      // where the playing ends: the to point, or the length
  // Set by Play and cleared by Stop or by Position() once the end has been noticed.
  bool started_ = false;
};

// Wave, MP3 and the other sample files.
class SampleDevice : public MciDevice {
 public:
  // The stream is registered with the audio output for the whole life of the device and removed
  // again in the destructor. product_ is "mpegvideo" or "waveaudio", as OpenDevice chooses.
  SampleDevice(std::unique_ptr<SampleDecoder> decoder, QString product)
      : stream_(std::make_shared<SampleStream>(std::move(decoder))), product_(std::move(product)) {
    AddAudioSource(stream_);
  }
  ~SampleDevice() override { RemoveAudioSource(stream_.get()); }
  QString Product() const override { return product_; }
  int Play(int64_t fromMs, int64_t toMs, bool repeat) override {
    // The looping flag is set before playing starts. The -1 "not given" values go to the stream
    // unchanged.
    stream_->SetLooping(repeat);
    stream_->Play(fromMs, toMs);
    return 0;
  }
  void Pause() override { stream_->Pause(); }
  void Resume() override { stream_->Resume(); }
  void Stop() override { stream_->Stop(); }
  void Seek(int64_t ms) override { stream_->Seek(ms); }
  QString Mode() override {
    switch (stream_->State()) {
      case SampleStream::Mode::Playing: return QStringLiteral("playing");
      case SampleStream::Mode::Paused: return QStringLiteral("paused");
      case SampleStream::Mode::Stopped: break;
    }
    return QStringLiteral("stopped");
  }
  int64_t Position() override { return stream_->PositionMs(); }
  // A negative stream length is reported as 0, so the range checks in Play and Seek compare
  // against 0.
  int64_t Length() override { return std::max<int64_t>(0, stream_->LengthMs()); }

 private:
  std::shared_ptr<SampleStream> stream_;
  QString product_;
};

// Video files: the picture in a window of its own, or filling the object given as parent.
class VideoDevice : public MciDevice {
 public:
  // Every call goes straight to the player. This is the only device whose Video() is non-null.
  explicit VideoDevice(std::unique_ptr<VideoPlayback> player) : player_(std::move(player)) {}
  QString Product() const override { return QStringLiteral("digitalvideo"); }
  int Play(int64_t fromMs, int64_t toMs, bool repeat) override {
    player_->Play(fromMs, toMs, repeat);
    return 0;
  }
  void Pause() override { player_->Pause(); }
  void Resume() override { player_->Resume(); }
  void Stop() override { player_->Stop(); }
  void Seek(int64_t ms) override { player_->Seek(ms); }
  QString Mode() override { return player_->Mode(); }
  int64_t Position() override { return player_->Position(); }
  int64_t Length() override { return player_->Length(); }
  VideoPlayback* Video() override { return player_.get(); }

 private:
  std::unique_ptr<VideoPlayback> player_;
};

// Owns every open device, keyed by the lower-case alias or element text. Erasing an entry runs the
// device's destructor, which stops its sound. Being a std::map, SystemInfo lists open devices in
// key order.
std::map<QString, std::unique_ptr<MciDevice>>& Devices() {
  static std::map<QString, std::unique_ptr<MciDevice>> devices;
  return devices;
}

enum class Kind { None, Sequencer, Wave, Mpeg, Video, Cd };

// Device type names compared without case. Any other name gives Kind::None.
Kind KindOfType(const QString& type) {
  const QString t = type.toLower();
  if (t == u"sequencer") return Kind::Sequencer;
  if (t == u"waveaudio") return Kind::Wave;
  if (t == u"mpegvideo") return Kind::Mpeg;
  if (t == u"avivideo" || t == u"animation" || t == u"digitalvideo" || t == u"overlay" || t == u"videodisc" ||
      t == u"vcr" || t == u"mmmovie")
    return Kind::Video;
  if (t == u"cdaudio") return Kind::Cd;
  return Kind::None;
}

// Chosen by extension alone. "mpg" and "mpeg" count as video, not Mpeg, and any extension not
// listed, or none, counts as Wave.
Kind KindOfFile(const QString& path) {
  const QString ext = QFileInfo(path).suffix().toLower();
  static const QStringList midi{"mid", "midi", "rmi", "rim"}, mpeg{"mp3", "mp2", "mp1", "rmp", "mpa"},
      video{"avi", "mpg", "mpeg", "mp4", "m4v", "mov", "wmv", "asf", "mkv", "webm", "flv", "ogv"};
  if (midi.contains(ext)) return Kind::Sequencer;
  if (mpeg.contains(ext)) return Kind::Mpeg;
  if (video.contains(ext)) return Kind::Video;
  return Kind::Wave;  // wave and whatever else the sample reader knows (AIFF, FLAC, Ogg …)
}

// "C:\w\a.mid" names /w/a.mid: backslashes are separators and a drive letter means nothing.
QString LocalPath(QString path) {
  path.replace(u'\\', u'/');
  // The drive is dropped only when a slash follows the colon, so "C:a.mid" and a bare "C:" stay as
  // they are.
  if (path.size() >= 3 && path[0].isLetter() && path[1] == u':' && path[2] == u'/') path.remove(0, 2);
  return path;
}

// Words[0] is the element, which Execute has made sure exists. The keyword pairs are parsed first,
// then the checks run in a fixed order that decides which error a bad command gets. The map
// changes only when every step succeeds.
int OpenDevice(const MciCommand& c) {
  const MciWord& element = c.Words[0];
  QString type, alias;
  int64_t parentHandle = 0, style = 0;
  for (size_t i = 1; i < c.Words.size(); ++i) {
    const MciWord& w = c.Words[i];
    if (w.Is("type") || w.Is("alias") || w.Is("parent") || w.Is("style")) {
      // A value keyword that ends the command has no value.
      if (i + 1 >= c.Words.size()) return MciError::MissingParameter;
      const MciWord& value = c.Words[++i];
      if (w.Is("type")) type = value.Text;
      if (w.Is("alias")) alias = value.Text;
      // parent and style must be whole numbers that MciNumber accepts, so negative values fail
      // here.
      if ((w.Is("parent") || w.Is("style")) && !MciNumber(value, w.Is("parent") ? parentHandle : style))
        return MciError::BadInteger;
    } else if (!w.Is("shareable") && !w.Is("wait") && !w.Is("notify")) {
      return MciError::UnrecognizedKeyword;
    }
  }
  // An unquoted device type as the element opens no device: "open cdaudio" gives DeviceNotReady
  // and "open sequencer" gives FilenameRequired. A quoted "sequencer" is taken as a file name
  // instead.
  if (!element.Quoted && KindOfType(element.Text) == Kind::Cd) return MciError::DeviceNotReady;
  if (!element.Quoted && KindOfType(element.Text) != Kind::None) return MciError::FilenameRequired;
  Kind kind = type.isEmpty() ? Kind::None : KindOfType(type);
  if (!type.isEmpty() && kind == Kind::None) return MciError::InvalidDeviceName;
  if (kind == Kind::Cd) return MciError::DeviceNotReady;
  const QString path = LocalPath(element.Text);
  // The file must exist as a regular file after LocalPath. This is checked before the alias, so a
  // missing file wins over a duplicate alias.
  if (!QFileInfo(path).isFile()) return MciError::FileNotFound;
  if (kind == Kind::None) kind = KindOfFile(path);
  // When there is no alias, the key is the raw element text and not the local path, so "C:\a.mid"
  // and "/a.mid" get different keys.
  const QString key = (alias.isEmpty() ? element.Text : alias).toLower();
  if (Devices().count(key)) return MciError::DuplicateAlias;
  // A video kind with a file that holds only sound plays it; real video has no device here.
  if (kind == Kind::Mpeg || kind == Kind::Video) kind = KindOfFile(path) == Kind::Video ? Kind::Video : KindOfFile(path);
  std::unique_ptr<MciDevice> device;
  QString error;
  if (kind == Kind::Video) {
    // The parent is a window or a control of the script, named by the handle it hands out.
    QWidget* parent = nullptr;
    if (parentHandle != 0) {
      // A parent of 0 means none was given. A handle above INT32_MAX cannot be an object's handle
      // and fails like an unknown one.
      ScriptObject* object = parentHandle <= INT32_MAX ? ObjectOfHandle(static_cast<int>(parentHandle)) : nullptr;
      if (!object) return MciError::InvalidWindowHandle;
      ScriptWindow* window = AsWindow(object);
      // For a script window the picture goes into its client area; any other object gives its own
      // widget.
      parent = window ? window->Client() : object->Widget();
    }
    std::unique_ptr<VideoPlayback> player = MakeVideoPlayback(error);
    if (!player) return MciError::DeviceNotInstalled;
    if (!player->Open(path, parent, error)) return MciError::InvalidFile;
    device = std::make_unique<VideoDevice>(std::move(player));
  } else if (kind == Kind::Sequencer) {
    QFile file(path);
    // The whole file is read into memory and parsed before the device is made.
    if (!file.open(QIODevice::ReadOnly)) return MciError::FileNotFound;
    std::optional<MidiFileData> data = ReadMidiFile(file.readAll(), error);
    if (!data) return MciError::InvalidFile;
    device = std::make_unique<SequencerDevice>(std::move(*data));
  } else {
    // The audio output is started before the decoder is opened, and an output that cannot start
    // gives CannotLoadDriver.
    if (!StartAudio(error)) return MciError::CannotLoadDriver;
    std::unique_ptr<SampleDecoder> decoder =
        kind == Kind::Mpeg ? OpenMp3File(path, 0, error) : OpenSampleFile(path, error);
    if (!decoder) return MciError::InvalidFile;
    device = std::make_unique<SampleDevice>(std::move(decoder), kind == Kind::Mpeg ? QStringLiteral("mpegvideo")
                                                                                    : QStringLiteral("waveaudio"));
  }
  // Reached only when every step has succeeded, so a failed open never leaves an entry in the map.
  device->File = path;
  Devices()[key] = std::move(device);
  return 0;
}

// Waits while the device plays (play … wait), letting events run; a stop request stops it.
void WaitWhilePlaying(MciDevice& device, const QString& key) {
  // Running events can run script code that closes the device or opens another one under the same
  // key. So each round looks the key up again and compares pointers before the reference is used.
  EngineState& s = State();
  for (;;) {
    PumpEvents(true);
    const auto it = Devices().find(key);
    if (it == Devices().end() || it->second.get() != &device) return;  // closed meanwhile
    if (s.StopRequested) {
      device.Stop();
      return;
    }
    if (device.Mode() != u"playing") return;
    // Polls every 10 ms between event rounds until the device leaves the playing mode.
    QThread::msleep(10);
  }
}

// from and to may equal the length but not pass it. If a keyword repeats, its last value wins.
int Play(MciDevice& device, const MciCommand& c, const QString& key) {
  int64_t from = -1, to = -1;
  bool repeat = false, wait = false;
  for (size_t i = 1; i < c.Words.size(); ++i) {
    const MciWord& w = c.Words[i];
    if (w.Is("from") || w.Is("to")) {
      if (i + 1 >= c.Words.size()) return MciError::MissingParameter;
      int64_t value = 0;
      if (!MciNumber(c.Words[++i], value)) return MciError::BadInteger;
      if (value > device.Length()) return MciError::OutOfRange;
      (w.Is("from") ? from : to) = value;
    } else if (w.Is("repeat")) {
      repeat = true;
    } else if (w.Is("wait")) {
      wait = true;
    } else if (!w.Is("notify")) {
      return MciError::UnrecognizedKeyword;
    }
  }
  const int error = device.Play(from, to, repeat);
  // wait is ignored when repeat is given, so a repeating play returns at once.
  if (!error && wait && !repeat) WaitWhilePlaying(device, key);
  return error;
}

// Accepts "seek x start", "seek x end" and "seek x to start|end|N". Any words after those are
// ignored.
int Seek(MciDevice& device, const MciCommand& c) {
  if (c.Words.size() < 2) return MciError::MissingParameter;
  const MciWord& w = c.Words[1];
  // The comma expression seeks first and then returns 0.
  if (w.Is("start")) return device.Seek(0), 0;
  if (w.Is("end")) return device.Seek(device.Length()), 0;
  if (!w.Is("to")) return MciError::UnrecognizedKeyword;
  if (c.Words.size() < 3) return MciError::MissingParameter;
  if (c.Words[2].Is("start")) return device.Seek(0), 0;
  if (c.Words[2].Is("end")) return device.Seek(device.Length()), 0;
  int64_t value = 0;
  if (!MciNumber(c.Words[2], value)) return MciError::BadInteger;
  if (value > device.Length()) return MciError::OutOfRange;
  device.Seek(value);
  return 0;
}

// The words after the device, in lower case and joined by single blanks. Quoting is lost, so
// "status x "mode"" matches "mode" as well.
QString Rest(const MciCommand& c) {
  QStringList words;
  for (size_t i = 1; i < c.Words.size(); ++i) words << c.Words[i].Text.toLower();
  return words.join(u' ');
}

// Only millisecond time is known. "set x time format tmsf" gives BadTimeFormat, and "set x time
// format" alone lacks the trailing blank, so it gives UnrecognizedKeyword.
int Set(const MciCommand& c) {
  const QString rest = Rest(c);
  if (rest.startsWith(QStringLiteral("time format "))) {
    const QString format = rest.mid(12);
    return format == u"milliseconds" || format == u"ms" ? 0 : MciError::BadTimeFormat;
  }
  // Sound and picture switches are taken; there is nothing to switch here.
  if (rest.startsWith(QStringLiteral("audio ")) || rest.startsWith(QStringLiteral("video "))) return 0;
  // Every door command is refused.
  if (rest.startsWith(QStringLiteral("door "))) return MciError::UnsupportedFunction;
  return rest.isEmpty() ? MciError::MissingParameter : MciError::UnrecognizedKeyword;
}

// "ready" and "media present" are always "true", and the track items are always "1", since a
// device holds exactly one file.
int Status(MciDevice& device, const MciCommand& c, QString& reply) {
  const QString item = Rest(c);
  if (item == u"mode") reply = device.Mode();
  else if (item == u"position") reply = QString::number(device.Position());
  else if (item == u"length") reply = QString::number(device.Length());
  else if (item == u"ready" || item == u"media present") reply = QStringLiteral("true");
  else if (item == u"time format") reply = QStringLiteral("milliseconds");
  else if (item == u"number of tracks" || item == u"current track") reply = QStringLiteral("1");
  else return item.isEmpty() ? MciError::MissingParameter : MciError::UnrecognizedKeyword;
  return 0;
}

int Info(MciDevice& device, const MciCommand& c, QString& reply) {
  const QString item = Rest(c);
  if (item == u"product") reply = device.Product();
  else if (item == u"file") reply = device.File;
  else return item.isEmpty() ? MciError::MissingParameter : MciError::UnrecognizedKeyword;
  return 0;
}

int Capability(MciDevice& device, const MciCommand& c, QString& reply) {
  const QString item = Rest(c);
  // "has video" and "can stretch" follow whether the device has a picture; the other known items
  // have fixed answers.
  const bool video = device.Video() != nullptr;
  const auto answer = [&reply](bool yes) { reply = yes ? QStringLiteral("true") : QStringLiteral("false"); };
  if (item == u"can play" || item == u"has audio" || item == u"uses files" || item == u"compound device") answer(true);
  else if (item == u"has video" || item == u"can stretch") answer(video);
  else if (item == u"can record" || item == u"can save" || item == u"can eject" || item == u"can freeze" ||
           item == u"can reverse" || item == u"can lock")
    answer(false);
  else if (item == u"device type") reply = device.Product();
  else return item.isEmpty() ? MciError::MissingParameter : MciError::UnrecognizedKeyword;
  return 0;
}

// The kinds of device there are, and the ones open: ⟦sysinfo all quantity⟧, ⟦sysinfo all name 2
// open⟧, ⟦sysinfo sequencer quantity⟧, ⟦sysinfo midi1 installname⟧.
int SystemInfo(const MciCommand& c, QString& reply) {
  static const QStringList kinds{"cdaudio", "digitalvideo", "mpegvideo", "sequencer", "waveaudio"};
  const QString device = c.Words[0].Text.toLower();
  QStringList words;
  for (size_t i = 1; i < c.Words.size(); ++i) words << c.Words[i].Text.toLower();
  const bool open = words.size() >= 2 && words.last() == u"open";
  if (open) words.removeLast();
  QStringList names;
  for (const auto& [key, opened] : Devices())
    if (device == u"all" || opened->Product() == device) names << key;
  // Without open, the fixed kinds are listed. For example, "sysinfo all name 2" gives
  // "digitalvideo", and "sysinfo cdaudio quantity" gives 1.
  if (!open) names = device == u"all" ? kinds : kinds.contains(device) ? QStringList{device} : QStringList();
  if (words == QStringList{"quantity"}) {
    reply = QString::number(names.size());
  } else if (words.size() == 2 && words[0] == u"name") {
    bool ok = false;
    const int n = words[1].toInt(&ok);
    if (!ok) return MciError::BadInteger;
    // The number counts from 1. With no matching devices, every number is OutOfRange.
    if (n < 1 || n > names.size()) return MciError::OutOfRange;
    reply = names[n - 1];
  } else if (words == QStringList{"installname"}) {
    // The device word is first looked up as an open key, which answers with its product; a known
    // kind that is not open answers with itself.
    const auto it = Devices().find(device);
    if (it == Devices().end() && !kinds.contains(device)) return MciError::InvalidDeviceName;
    reply = it != Devices().end() ? it->second->Product() : device;
  } else {
    return words.isEmpty() ? MciError::MissingParameter : MciError::UnrecognizedKeyword;
  }
  return 0;
}

// Gives the four values as "x y width height", separated by blanks.
QString RectText(const QRect& r) {
  return QStringLiteral("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The picture's place: ⟦where v destination⟧, ⟦put v destination at 0 0 160 120⟧, ⟦window v state
// hide⟧, ⟦window v text "title"⟧. Only video devices have one.
int Where(MciDevice& device, const MciCommand& c, QString& reply) {
  VideoPlayback* video = device.Video();
  if (!video) return MciError::UnsupportedFunction;
  const QString item = Rest(c);
  // "destination" and "window" both report the destination.
  if (item == u"source") reply = RectText(video->Source());
  else if (item == u"destination" || item == u"window") reply = RectText(video->Destination());
  else return item.isEmpty() ? MciError::MissingParameter : MciError::UnrecognizedKeyword;
  return 0;
}

int Put(MciDevice& device, const MciCommand& c) {
  VideoPlayback* video = device.Video();
  if (!video) return MciError::UnsupportedFunction;
  if (c.Words.size() < 2) return MciError::MissingParameter;
  if (!c.Words[1].Is("destination") && !c.Words[1].Is("window") && !c.Words[1].Is("source"))
    return MciError::UnrecognizedKeyword;
  // "put v destination" with nothing after it resets the destination to the source rectangle. "put
  // v source" is accepted and changes nothing.
  if (c.Words.size() == 2) {
    if (!c.Words[1].Is("source")) video->SetDestination(video->Source());
    return 0;
  }
  if (!c.Words[2].Is("at")) return MciError::UnrecognizedKeyword;
  // Exactly seven words are needed: the device, the item, "at" and four numbers.
  if (c.Words.size() != 7) return MciError::MissingParameter;
  int64_t v[4];
  for (int i = 0; i < 4; ++i)
    if (!MciNumber(c.Words[3 + i], v[i]) || v[i] > 100000) return MciError::BadInteger;
  if (!c.Words[1].Is("source")) video->SetDestination(QRect(int(v[0]), int(v[1]), int(v[2]), int(v[3])));
  return 0;
}

int Window(MciDevice& device, const MciCommand& c) {
  VideoPlayback* video = device.Video();
  if (!video) return MciError::UnsupportedFunction;
  // Every form needs an item and a value, so fewer than three words is MissingParameter.
  if (c.Words.size() < 3) return MciError::MissingParameter;
  const MciWord& what = c.Words[1];
  if (what.Is("state")) {
    const MciWord& state = c.Words[2];
    if (state.Is("hide") || state.Is("minimize") || state.Is("iconic")) video->SetVisible(false);
    else if (state.Is("show") || state.Is("restore") || state.Is("maximized") || state.Is("normal")) video->SetVisible(true);
    else return MciError::UnrecognizedKeyword;
  } else if (what.Is("text")) {
    // The caption is the third word as it stands; a quoted word keeps its blanks.
    video->SetCaption(c.Words[2].Text);
  } else if (what.Is("handle")) {
    // Only "handle default" is accepted, and it changes nothing.
    if (!c.Words[2].Is("default")) return MciError::UnsupportedFunction;
  } else {
    return MciError::UnrecognizedKeyword;
  }
  return 0;
}

// The checks run in order: the parse error, the verb, the device word, then open and sysinfo,
// which need no open device. After that comes "close all", and only then is an open device looked
// up. Keys are lower case, so aliases match without case. pause, resume and stop always answer 0.
MciAnswer Execute(const QString& text) {
  const MciCommand c = ParseMciCommand(text);
  if (c.Error) return {c.Error, {}};
  static const QStringList verbs{"open", "close",  "play",       "pause", "resume", "stop",  "seek",  "set",
                                 "status", "info", "capability", "sysinfo", "where", "put", "window"};
  if (!verbs.contains(c.Verb)) return {MciError::UnrecognizedCommand, {}};
  if (c.Words.empty()) return {MciError::MissingDeviceName, {}};
  if (c.Verb == u"open") return {OpenDevice(c), {}};
  if (c.Verb == u"sysinfo") {
    MciAnswer answer;
    answer.Error = SystemInfo(c, answer.Reply);
    return answer;
  }
  const QString key = c.Words[0].Text.toLower();
  // "close all" is handled before the lookup, so it closes every device, including one whose alias
  // is all. A quoted "all" is looked up as an alias instead.
  if (c.Verb == u"close" && c.Words[0].Is("all")) {
    CloseAllMciDevices();
    return {};
  }
  const auto it = Devices().find(key);
  if (it == Devices().end()) return {MciError::InvalidDeviceName, {}};
  MciDevice& device = *it->second;
  MciAnswer answer;
  // Erasing destroys the device, and the reference is not used after it.
  if (c.Verb == u"close") Devices().erase(it);
  else if (c.Verb == u"play") answer.Error = Play(device, c, key);
  else if (c.Verb == u"pause") device.Pause();
  else if (c.Verb == u"resume") device.Resume();
  else if (c.Verb == u"stop") device.Stop();
  else if (c.Verb == u"seek") answer.Error = Seek(device, c);
  else if (c.Verb == u"set") answer.Error = Set(c);
  else if (c.Verb == u"status") answer.Error = Status(device, c, answer.Reply);
  else if (c.Verb == u"info") answer.Error = Info(device, c, answer.Reply);
  else if (c.Verb == u"capability") answer.Error = Capability(device, c, answer.Reply);
  else if (c.Verb == u"where") answer.Error = Where(device, c, answer.Reply);
  else if (c.Verb == u"put") answer.Error = Put(device, c);
  else if (c.Verb == u"window") answer.Error = Window(device, c);
  return answer;
}

void WriteLog(const QString& command, const MciAnswer& answer) {
  // The variable is read once per run. When it is unset or empty, nothing is written.
  static const QString path = qEnvironmentVariable("VESKO_MCI_LOG");
  if (path.isEmpty()) return;
  QFile file(path);
  if (!file.open(QIODevice::Append)) return;
  // Each line is the command, " => ", the error number and, when not empty, the reply. It is
  // appended in UTF-8, and a log that cannot be opened is skipped silently.
  QString line = command + QStringLiteral(" => ") + QString::number(answer.Error);
  if (!answer.Reply.isEmpty()) line += u' ' + answer.Reply;
  file.write(line.toUtf8() + '\n');
}

}  // namespace

MciAnswer SendMciCommand(const QString& command) {
  // Every command is logged after it runs, failed ones included.
  const MciAnswer answer = Execute(command);
  WriteLog(command, answer);
  return answer;
}

// Clearing the map runs every device's destructor, which stops its playing.
void CloseAllMciDevices() { Devices().clear(); }

}  // namespace vesko
