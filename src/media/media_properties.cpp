// The pseudo objects メディア, ＭＩＤＩ, ビデオ (動画), ＣＤ and ＭＰ３: their items read and set the
// media devices. Every item name belongs to them, so the set-only ones (ボリューム, モード …) work
// as assignments, and an item they do not have is reported once.
#include <cmath>

#include "base/fold_key.h"
#include "base/number_text.h"
#include "base/text_routines.h"
#include "engine/errors.h"
#include "media/media_playback.h"
#include "media/media_state.h"
#include "media/mp3_player.h"
#include "objects/property_access.h"

namespace vesko {
namespace {

// A device that is not open reads as stopped, at 0, without a report: a player window that
// shows the state on a timer must not report after every 停止.
bool Closed(int kind) { return Media().slot[static_cast<size_t>(kind)] == 0; }

QString Query(int kind, const QString& command) { return MciQuery(command, Closed(kind)); }
double QueryNumber(int kind, const QString& command) { return ToNumber(Query(kind, command)); }

int64_t Nearest(double value) { return static_cast<int64_t>(std::llround(value)); }

bool VideoItem(PropertyMode mode, const PropertyItem& item, QString& result) {
  const QString& name = item.Item;
  if (mode == PropertyMode::Set) {
    if (name != u"位置") return false;
    MciSend(QStringLiteral("seek Animation to ") + QString::number(Nearest(ToNumber(item.Value))));
    return true;
  }
  if (name == u"状態") result = MediaStatus(kVideoKind);
  else if (name == u"位置") result = FormatNumber(QueryNumber(kVideoKind, QStringLiteral("status Animation position")) / 1000);
  else if (name == u"長さ") result = FormatNumber(QueryNumber(kVideoKind, QStringLiteral("status Animation length")) / 1000);
  else if (name == u"現在時間") result = FormatMinSec(Nearest(QueryNumber(kVideoKind, QStringLiteral("status Animation position")) / 1000));
  else if (name == u"時間") result = FormatMinSec(Nearest(QueryNumber(kVideoKind, QStringLiteral("status Animation length")) / 1000));
  else return false;
  return true;
}

bool MidiItem(PropertyMode mode, const PropertyItem& item, QString& result) {
  const QString& name = item.Item;
  if (mode == PropertyMode::Set) {
    if (name != u"位置") return false;
    MciSend(QStringLiteral("seek midifile to ") + QString::number(Nearest(ToNumber(item.Value) * 100)));
    return true;
  }
  if (name == u"状態") result = MediaStatus(kMidiKind);
  else if (name == u"位置") result = FormatNumber(QueryNumber(kMidiKind, QStringLiteral("status midifile position")) / 100);
  else if (name == u"長さ") result = FormatNumber(QueryNumber(kMidiKind, QStringLiteral("status midifile Length")) / 100);
  else if (name == u"時間") result = FormatMinSec(Nearest(QueryNumber(kMidiKind, QStringLiteral("status midifile Length")) / 1000));
  else if (name == u"現在時間") result = FormatMinSec(static_cast<int64_t>(QueryNumber(kMidiKind, QStringLiteral("status midifile position")) / 1000));
  else if (name == u"タイトル") result = Media().midiTitle;
  else return false;
  return true;
}

bool CdItem(PropertyMode mode, const PropertyItem& item, QString& result) {
  const QString& name = item.Item;
  if (mode == PropertyMode::Set) {
    if (name == u"現在時間") {
      const QString position = Query(kCdKind, QStringLiteral("status CDA position"));
      MciSend(QStringLiteral("play CDA from ") + position.left(3) + item.RawValue);
    } else if (name == u"現在トラック") {
      MciSend(QStringLiteral("play CDA from ") + QString::number(static_cast<int16_t>(Nearest(ToNumber(item.Value)))) +
              QStringLiteral(":00:00:00"));
    } else {
      return false;
    }
    return true;
  }
  if (name == u"状態") result = MediaStatus(kCdKind);
  else if (name == u"現在時間") result = Query(kCdKind, QStringLiteral("status CDA position")).mid(3, 5);
  else if (name == u"時間") {
    const QString track = Query(kCdKind, QStringLiteral("status CDA position")).left(2);
    result = Query(kCdKind, QStringLiteral("status CDA length track ") + track).mid(3, 5);
  } else if (name == u"総時間") result = Query(kCdKind, QStringLiteral("status CDA length")).left(5);
  else if (name == u"トラック数") result = Query(kCdKind, QStringLiteral("status CDA number of tracks"));
  else if (name == u"現在トラック") result = Query(kCdKind, QStringLiteral("status CDA position")).left(2);
  else return false;
  return true;
}

bool ItemOfKind(int kind, PropertyMode mode, const PropertyItem& item, QString& result) {
  switch (kind) {
    case kMidiKind: return MidiItem(mode, item, result);
    case kVideoKind: return VideoItem(mode, item, result);
    case kCdKind: return CdItem(mode, item, result);
    case kMp3Kind: return Mp3Property(mode, item, result);
    default: return true;  // メディア before anything was played: nothing to read or set
  }
}

bool MediaObject(PropertyMode mode, const QString& name, const PropertyItem& item, QString& result) {
  const QString object = TrimBlanks(name);
  const int kind = FoldKey(object) == FoldKey(QStringLiteral("メディア")) ? Media().lastKind : MediaKindOf(object);
  const bool known = ItemOfKind(kind, mode, item, result);
  // A get of an item the object lacks is reported here: with every item its own, the object's
  // getter is the only one asked.
  if (!known && mode == PropertyMode::Get) ShowError(Message::NoSuchProperty, Icon::Warning, item.Item);
  return known || mode == PropertyMode::Get;
}

}  // namespace

void BindMediaProperties() {
  RegisterPseudoObject({QStringLiteral("メディア"), QStringLiteral("ＭＩＤＩ"), QStringLiteral("ビデオ"), QStringLiteral("動画"),
                        QStringLiteral("ＣＤ"), QStringLiteral("ＭＰ３")},
                       MediaObject, {QStringLiteral("*")});
}

}  // namespace vesko
