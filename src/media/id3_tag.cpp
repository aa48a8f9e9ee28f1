// Reading and writing ID3 version 1 tags.
#include "media/id3_tag.h"

#include <QFile>

#include "base/codec.h"

namespace vesko {
namespace {

constexpr int kTagSize = 128;

// The field is cut at its first NUL and trimmed, so padding of NULs or blanks gives the same text.
QString Field(const QByteArray& tag, int at, int size) {
  QByteArray bytes = tag.mid(at, size);
  const qsizetype nul = bytes.indexOf('\0');
  if (nul >= 0) bytes.truncate(nul);
  return DecodeCp932(bytes).trimmed();
}

// The text in the code page, cut to `size` bytes without splitting a double-byte character,
// padded with NULs.
QByteArray Fixed(const QString& text, int size) {
  // Each character is encoded alone, and the loop stops at the first one that does not fit. With
  // size 4, "あいう" keeps "あい" (two bytes each) and then stops.
  QByteArray out;
  for (const QChar c : text) {
    const QByteArray bytes = EncodeCp932(QString(c));
    if (out.size() + bytes.size() > size) break;
    out += bytes;
  }
  out.append(size - out.size(), '\0');
  return out;
}

}  // namespace

std::optional<Id3Tag> ParseId3Tag(const QByteArray& bytes) {
  if (bytes.size() < kTagSize) return std::nullopt;
  // Only the last 128 bytes are examined, so a whole file can be passed.
  const QByteArray tag = bytes.right(kTagSize);
  if (!tag.startsWith("TAG")) return std::nullopt;
  Id3Tag out;
  out.Title = Field(tag, 3, 30);
  out.Artist = Field(tag, 33, 30);
  out.Album = Field(tag, 63, 30);
  out.Year = Field(tag, 93, 4);
  out.Comment = Field(tag, 97, 30);
  // Read as unsigned, so the genre is 0 to 255.
  out.Genre = static_cast<uint8_t>(tag[127]);
  return out;
}

QByteArray EncodeId3Tag(const Id3Tag& tag) {
  QByteArray out("TAG");
  out += Fixed(tag.Title, 30);
  out += Fixed(tag.Artist, 30);
  out += Fixed(tag.Album, 30);
  out += Fixed(tag.Year, 4);
  out += Fixed(tag.Comment, 30);
  // Only the low byte is kept: a genre of 256 is written as 0.
  out += static_cast<char>(static_cast<uint8_t>(tag.Genre & 0xFF));
  return out;
}

std::optional<Id3Tag> ReadId3Tag(const QString& path) {
  QFile file(path);
  // Fails when the file cannot be opened, is shorter than a tag, or cannot be positioned.
  if (!file.open(QIODevice::ReadOnly) || file.size() < kTagSize || !file.seek(file.size() - kTagSize))
    return std::nullopt;
  return ParseId3Tag(file.read(kTagSize));
}

bool WriteId3Tag(const QString& path, const Id3Tag& tag) {
  QFile file(path);
  if (!file.open(QIODevice::ReadWrite)) return false;
  qint64 at = file.size();
  // An existing tag is overwritten in place; otherwise the tag is appended, so the file grows by
  // 128 bytes.
  if (at >= kTagSize && file.seek(at - kTagSize) && file.read(3) == "TAG") at -= kTagSize;
  // True only when all 128 bytes were written.
  return file.seek(at) && file.write(EncodeId3Tag(tag)) == kTagSize;
}

}  // namespace vesko
