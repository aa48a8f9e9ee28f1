// The attachment area of a packaged program, byte for byte: "INFO:", the main script as
// reversed upper-case hexadecimal, two zero bytes; then per file "//FILE:", its name (CP932),
// ",", its size in decimal digits, "/\", the content, two zero bytes and "/END/"; and the tail
// "?*@~" with two zero bytes. The reader trusts nothing: a file name must be a bare name, every
// size must fit in the bytes left, and the end mark must be there, or the whole area is refused.
#pragma once
#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "package/image_end.h"

namespace vesko {

struct AttachedFile {
  QString Name;
  qint64 Offset = 0;  // of the first content byte, in the executable
  qint64 Size = 0;
};

struct Attachment {
  QString Script;
  std::vector<AttachedFile> Files;
};

// Reads the area that starts at `start`; an empty area is a program with an empty script. On
// damage gives nullopt and says what is wrong in `error`.
std::optional<Attachment> ReadAttachment(const ByteReader& read, qint64 start, qint64 fileSize, QString& error);

// The pieces the packer writes, in the order above. `script` is the script file's bytes.
QByteArray AttachmentHead(const QByteArray& script);
QByteArray AttachedFileHeader(const QByteArray& name, qint64 size);
QByteArray AttachedFileTrailer();
QByteArray AttachmentTail();

// The script as the head carries it, and back; nullopt when the digits are not a script.
QByteArray EncodeAttachedScript(const QByteArray& script);
std::optional<QByteArray> DecodeAttachedScript(const QByteArray& digits);

}  // namespace vesko
