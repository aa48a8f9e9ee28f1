// The Japanese double-byte code page (CP932) and the byte-level facts derived from it.
// All conversions go through glibc iconv with the name "CP932" (never "SHIFT_JIS", which maps
// 0x5C to the yen sign). Character codes and byte counts of the language use this module only.
#pragma once
#include <QByteArray>
#include <QString>

namespace vesko {

// Bytes in CP932 to text; invalid sequences become U+FFFD and decoding goes on.
QString DecodeCp932(const QByteArray& bytes);

// Text to CP932 bytes; a character the code page lacks becomes "?".
QByteArray EncodeCp932(const QString& text);

// The CP932 code of one character: one byte (0x00-0xFF) or two (lead << 8 | trail); -1 when unmappable.
int Cp932Code(QChar c);

// Number of CP932 bytes of the text (an unmappable character counts one byte, as its "?").
int Cp932ByteLength(const QString& text);

// True when the bytes are well-formed UTF-8 and hold at least one non-ASCII character.
bool LooksLikeUtf8(const QByteArray& bytes);

// Decodes a script or text file: UTF-8 when it starts with a byte-order mark or reads as
// UTF-8 with a non-ASCII character, CP932 otherwise.
QString DecodeScriptText(const QByteArray& bytes);

}  // namespace vesko
