// The channel files: naming, the private folder, locked atomic replacement and lock-free reads.
#include "system/message_store.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>

#include "base/codec.h"

namespace vesko {
namespace {

constexpr int kLockWaitMs = 2000;
// A channel file is a few hundred bytes; anything far larger is not ours and is not read whole.
constexpr qint64 kMostBytesRead = 64 * 1024;

int64_t WallClockMs() { return QDateTime::currentMSecsSinceEpoch(); }

// The digest, not the name itself: it holds no separator, dot or other character of meaning to
// the file system, and its length does not grow with the name.
QString BaseNameFor(const QString& channel) {
  const QByteArray digest =
      QCryptographicHash::hash(channel.toCaseFolded().toUtf8(), QCryptographicHash::Sha256);
  return QString::fromLatin1(digest.toHex());
}

// Four fields, one a line, the text last (it may hold line breaks): time, size, sender, text.
QByteArray Serialise(const ChannelText& entry) {
  QByteArray bytes = QByteArray::number(static_cast<qlonglong>(entry.Time));
  bytes += '\n';
  bytes += QByteArray::number(static_cast<qlonglong>(entry.Size));
  bytes += '\n';
  bytes += entry.Sender.toUtf8();
  bytes += '\n';
  bytes += entry.Text.toUtf8();
  return bytes;
}

std::optional<ChannelText> Parse(const QByteArray& bytes) {
  qsizetype fieldStart = 0;
  QByteArray fields[3];
  for (QByteArray& field : fields) {
    const qsizetype end = bytes.indexOf('\n', fieldStart);
    if (end < 0) return std::nullopt;
    field = bytes.mid(fieldStart, end - fieldStart);
    fieldStart = end + 1;
  }
  bool timeOk = false, sizeOk = false;
  ChannelText entry;
  entry.Time = fields[0].toLongLong(&timeOk);
  entry.Size = fields[1].toLongLong(&sizeOk);
  if (!timeOk || !sizeOk) return std::nullopt;
  entry.Sender = QString::fromUtf8(fields[2]);
  entry.Text = QString::fromUtf8(bytes.mid(fieldStart));
  return entry;
}

}  // namespace

MessageStore::MessageStore(QString folder, Clock clock)
    : folder_(std::move(folder)), clock_(clock ? clock : &WallClockMs) {}

QString MessageStore::DefaultFolder() {
  const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (runtime.isEmpty()) return QString();
  return runtime + QStringLiteral("/vesko");
}

QString MessageStore::FileFor(const QString& channel) const {
  return folder_ + u'/' + BaseNameFor(channel) + QStringLiteral(".channel");
}

bool MessageStore::EnsureFolder() {
  if (folderReady_) return true;
  if (folder_.isEmpty()) return false;
  constexpr QFile::Permissions kPrivate = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
  QFileInfo info(folder_);
  if (!info.exists() && !info.isSymLink()) {
    QDir().mkdir(folder_, kPrivate);
    info.refresh();
  }
  // A link could lead anywhere; only a real folder of our own is used.
  if (info.isSymLink() || !info.isDir()) return false;
  constexpr QFile::Permissions kShared = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                         QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
  if ((info.permissions() & kShared) && !QFile::setPermissions(folder_, kPrivate)) return false;
  folderReady_ = true;
  return true;
}

std::optional<int64_t> MessageStore::Put(const QString& channel, const QString& text, const QString& sender) {
  if (!EnsureFolder()) return std::nullopt;
  const QString base = folder_ + u'/' + BaseNameFor(channel);
  QLockFile lock(base + QStringLiteral(".lock"));
  if (!lock.tryLock(kLockWaitMs)) return std::nullopt;

  ChannelText entry;
  entry.Text = text;
  entry.Size = Cp932ByteLength(text) + 1;
  entry.Sender = sender;
  const std::optional<ChannelText> previous = Read(channel);
  entry.Time = std::max({clock_(), lastStamp_ + 1, previous ? previous->Time + 1 : int64_t{0}});

  QSaveFile file(FileFor(channel));
  if (!file.open(QIODevice::WriteOnly)) return std::nullopt;
  file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  file.write(Serialise(entry));
  if (!file.commit()) return std::nullopt;
  lastStamp_ = entry.Time;
  return entry.Time;
}

std::optional<ChannelText> MessageStore::Read(const QString& channel) const {
  if (folder_.isEmpty()) return std::nullopt;
  QFile file(FileFor(channel));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return Parse(file.read(kMostBytesRead));
}

void MessageStore::RemoveIfOwn(const QString& channel, const QString& sender, int64_t time) {
  if (!EnsureFolder()) return;
  QLockFile lock(folder_ + u'/' + BaseNameFor(channel) + QStringLiteral(".lock"));
  if (!lock.tryLock(kLockWaitMs)) return;
  const std::optional<ChannelText> latest = Read(channel);
  if (latest && latest->Sender == sender && latest->Time == time) QFile::remove(FileFor(channel));
}

const QString& ProcessSenderName() {
  static const QString name = QString::number(QCoreApplication::applicationPid()) + u'-' +
                              QString::number(QRandomGenerator::system()->generate64(), 16);
  return name;
}

}  // namespace vesko
