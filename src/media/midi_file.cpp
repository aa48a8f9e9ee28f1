// Reading standard MIDI files (formats 0, 1 and 2; ticks per quarter note or SMPTE frames).
#include "media/midi_file.h"

#include <algorithm>

#include "base/codec.h"

namespace vesko {
namespace {

// More events than this is no music a script plays; it bounds memory for absurd files.
constexpr size_t kMaxEvents = 4'000'000;

// A cursor over bytes from `from` up to `to` of an array it holds by reference, so the array must
// outlive it; every read fails instead of passing `to`, which keeps a track's lengths from
// reaching into the next chunk.
class Reader {
 public:
  Reader(const QByteArray& bytes, qsizetype from, qsizetype to) : data_(bytes), at_(from), end_(to) {}
  bool AtEnd() const { return at_ >= end_; }
  qsizetype Left() const { return end_ - at_; }
  bool Byte(int& out) {
    if (at_ >= end_) return false;
    out = static_cast<uint8_t>(data_[at_++]);
    return true;
  }
  bool Skip(int64_t count) {
    if (count < 0 || count > Left()) return false;
    at_ += static_cast<qsizetype>(count);
    return true;
  }
  // A variable-length quantity: at most four bytes.
  bool Vlq(int64_t& out) {
    // Seven bits per byte, a set high bit meaning another byte follows: 81 00 gives 128, and a
    // fifth byte fails, so the value stays below 2^28.
    out = 0;
    for (int i = 0; i < 4; ++i) {
      int b = 0;
      if (!Byte(b)) return false;
      out = (out << 7) | (b & 0x7F);
      if (!(b & 0x80)) return true;
    }
    return false;
  }
  qsizetype Position() const { return at_; }

 private:
  const QByteArray& data_;
  qsizetype at_, end_;
};

// Reads `count` bytes from `at`, most significant first (00 00 01 E0 gives 480); callers check the
// bounds before calling.
uint32_t BigEndian(const QByteArray& bytes, qsizetype at, int count) {
  uint32_t value = 0;
  for (int i = 0; i < count; ++i) value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

struct TickEvent {
  int64_t Tick;
  int Order;       // file order among events of one tick
  uint32_t Message;
  int64_t Tempo;   // µs per quarter note for a tempo event, else -1
};

// One track's events; false on a malformed track.
bool ReadTrack(const QByteArray& bytes, qsizetype from, qsizetype to, std::vector<TickEvent>& out) {
  Reader reader(bytes, from, to);
  // `tick` sums the deltas; `status` is kept across events for running status.
  int64_t tick = 0;
  int status = 0;
  while (!reader.AtEnd()) {
    int64_t delta = 0;
    if (!reader.Vlq(delta)) return false;
    tick += delta;
    int first = 0;
    if (!reader.Byte(first)) return false;
    // A meta event is skipped whole before its type is looked at, so a cut-short one fails the
    // track; a three-byte tempo is kept with Message 0, e.g. 07 A1 20 is 500000 µs per quarter
    // note.
    if (first == 0xFF) {
      int type = 0;
      int64_t length = 0;
      if (!reader.Byte(type) || !reader.Vlq(length)) return false;
      const qsizetype at = reader.Position();
      if (!reader.Skip(length)) return false;
      if (type == 0x2F) return true;
      if (type == 0x51 && length == 3)
        out.push_back({tick, static_cast<int>(out.size()), 0, static_cast<int64_t>(BigEndian(bytes, at, 3))});
      continue;
    }
    // System exclusive data is skipped.
    if (first == 0xF0 || first == 0xF7) {
      int64_t length = 0;
      if (!reader.Vlq(length) || !reader.Skip(length)) return false;
      continue;
    }
    // A data byte where a status should be reuses the previous status and is itself the first data
    // byte.
    int data1 = first;
    if (first & 0x80) {
      status = first;
      if (!reader.Byte(data1)) return false;
    } else if (!status) {
      return false;  // running status with no status before it
    }
    if (status >= 0xF0) return false;
    int data2 = 0;
    const int kind = status & 0xF0;
    // Program change (C0) and channel pressure (D0) carry one data byte only.
    if (kind != 0xC0 && kind != 0xD0 && !reader.Byte(data2)) return false;
    if (out.size() >= kMaxEvents) return false;
    // Packed status, data1, data2 from the low byte up: 90 3C 64 gives 0x643C90.
    out.push_back({tick, static_cast<int>(out.size()),
                   static_cast<uint32_t>(status | ((data1 & 0x7F) << 8) | ((data2 & 0x7F) << 16)), -1});
  }
  return true;  // a track without its end marker still plays
}

}  // namespace

std::optional<MidiFileData> ReadMidiFile(const QByteArray& bytes, QString& error) {
  // Set first, so every early return carries a reason; cleared only on success.
  error = QStringLiteral("MIDIファイルではありません。");
  if (bytes.size() < 14 || !bytes.startsWith("MThd")) return std::nullopt;
  const uint32_t headerLength = BigEndian(bytes, 4, 4);
  if (headerLength < 6 || headerLength > static_cast<uint32_t>(bytes.size() - 8)) return std::nullopt;
  const int tracks = static_cast<int>(BigEndian(bytes, 10, 2));
  const auto division = static_cast<int16_t>(BigEndian(bytes, 12, 2));
  // Ticks per quarter note, or (negative) SMPTE frames per second × ticks per frame.
  double msPerTickFixed = 0;
  if (division < 0) {
    // The high byte holds minus the frames per second and the low byte the ticks per frame: E7 28
    // is 25 fps × 40 ticks, 1 ms per tick, and tempo events are then ignored.
    const int fps = -(division >> 8), perFrame = division & 0xFF;
    if (fps <= 0 || perFrame <= 0) return std::nullopt;
    msPerTickFixed = 1000.0 / (fps * perFrame);
  } else if (division == 0) {
    return std::nullopt;
  }
  std::vector<TickEvent> events;
  qsizetype at = 8 + static_cast<qsizetype>(headerLength);
  int found = 0;
  // Chunks of other kinds are stepped over and not counted; the loop ends after `tracks` tracks or
  // when no 8-byte chunk header fits.
  while (found < tracks && at + 8 <= bytes.size()) {
    const uint32_t length = BigEndian(bytes, at + 4, 4);
    const qsizetype body = at + 8;
    // A chunk that runs past the end: the file was cut short (or its sizes are absurd).
    if (length > static_cast<uint32_t>(bytes.size() - body)) {
      error = QStringLiteral("MIDIファイルが壊れています。");
      return std::nullopt;
    }
    const qsizetype end = body + length;
    if (bytes.mid(at, 4) == "MTrk") {
      ++found;
      std::vector<TickEvent> track;
      if (!ReadTrack(bytes, body, end, track)) {
        error = QStringLiteral("MIDIファイルが壊れています。");
        return std::nullopt;
      }
      // Order is shifted by the events already merged; the stable sort below leaves events of one
      // tick in track order, then file order.
      for (TickEvent& e : track) e.Order += static_cast<int>(events.size());
      events.insert(events.end(), track.begin(), track.end());
      if (events.size() > kMaxEvents) return std::nullopt;
    }
    at = end;
  }
  if (found == 0) {
    error = QStringLiteral("トラックが見つかりません。");
    return std::nullopt;
  }
  std::stable_sort(events.begin(), events.end(), [](const TickEvent& a, const TickEvent& b) { return a.Tick < b.Tick; });
  MidiFileData data;
  double ms = 0;
  int64_t lastTick = 0;
  // Before any tempo event the default 500000 µs per quarter note holds: 480 ticks per quarter
  // note gives about 1.04 ms per tick.
  double msPerTick = msPerTickFixed > 0 ? msPerTickFixed : 500.0 / division;  // 120 beats a minute
  for (const TickEvent& e : events) {
    // Each gap is timed at the tempo in force before its event, so a tempo change only affects
    // later gaps.
    ms += static_cast<double>(e.Tick - lastTick) * msPerTick;
    lastTick = e.Tick;
    if (e.Tempo >= 0) {
      // 600000 µs with 480 ticks per quarter note gives 1.25 ms per tick; a tempo of 0 is ignored.
      if (msPerTickFixed == 0 && e.Tempo > 0) msPerTick = e.Tempo / 1000.0 / division;
      continue;
    }
    data.Events.push_back({static_cast<int64_t>(ms + 0.5), e.Message});
  }
  // Tempo events add to `ms` too, so the length reaches the last event of any kind.
  data.LengthMs = static_cast<int64_t>(ms + 0.5);
  error.clear();
  return data;
}

QString ReadMidiTitle(const QByteArray& bytes) {
  if (bytes.size() <= 20 || !bytes.startsWith("MThd")) return QString();
  const uint32_t headerLength = BigEndian(bytes, 4, 4);
  // Keeps the first track's 8-byte chunk header inside the file.
  if (headerLength > static_cast<uint32_t>(bytes.size() - 16)) return QString();
  const qsizetype track = 8 + static_cast<qsizetype>(headerLength);
  if (bytes.mid(track, 4) != "MTrk") return QString();
  const uint32_t length = BigEndian(bytes, track + 4, 4);
  if (length > static_cast<uint32_t>(bytes.size() - 20) || length > static_cast<uint32_t>(bytes.size() - track - 8))
    return QString();
  const QByteArray body = bytes.mid(track + 8, length);
  const qsizetype limit = std::min<qsizetype>(body.size(), 5000);
  // A plain byte scan, not an event parse: an FF 03 or FF 01 pair inside other data matches too.
  for (qsizetype i = 0; i + 1 < limit; ++i) {
    if (static_cast<uint8_t>(body[i]) != 0xFF || (body[i + 1] != 0x03 && body[i + 1] != 0x01)) continue;
    // Bounded to two bytes, so a text length needing more gives an empty title.
    Reader reader(body, i + 2, std::min<qsizetype>(body.size(), i + 4));
    int64_t size = 0;
    if (!reader.Vlq(size)) return QString();
    const qsizetype text = reader.Position();
    if (size > body.size() - text) return QString();
    return DecodeCp932(body.mid(text, static_cast<qsizetype>(size)));
  }
  return QString();
}

}  // namespace vesko
