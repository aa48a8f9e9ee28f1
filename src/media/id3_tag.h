// The ID3 version 1 tag: the last 128 bytes of an MP3 file, "TAG" and fixed fields of text in
// the system code page (title, artist, album 30 bytes each, year 4, comment 30, genre 1 byte).
#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

namespace vesko {

struct Id3Tag {
  QString Title, Artist, Album, Year, Comment;
  int Genre = 255;  // 255: none
};

// The tag at the end of `bytes` (a whole file or at least its last 128 bytes); none without one.
std::optional<Id3Tag> ParseId3Tag(const QByteArray& bytes);
// The 128 bytes of `tag`; texts longer than their field are cut at a whole character.
QByteArray EncodeId3Tag(const Id3Tag& tag);

// Reads the tag of a file; writes one, replacing the tag it has or appending one. Writing
// reports false when the file cannot be written.
std::optional<Id3Tag> ReadId3Tag(const QString& path);
bool WriteId3Tag(const QString& path, const Id3Tag& tag);

}  // namespace vesko
