// Reading and writing whole text files in the code page or an encoding, with the reports the
// script sees; shared by the file functions and commands and by downloads.
#pragma once
#include <QString>

#include "base/encodings.h"

namespace vesko {

// The value of an encoded read that failed.
extern const QString kUnreadableFile;  // "{no}"

// The file decoded from the code page; nullopt after a report (201, 204 for the path "0", 210).
std::optional<QString> ReadTextFile(const QString& path);
// The file decoded from the encoding, or kUnreadableFile after the same reports.
QString ReadEncodedFile(const QString& path, TextEncoding encoding);
// The encoded text becomes the file's whole content; false after a report (202, 203).
bool WriteEncodedFile(const QString& text, TextEncoding encoding, const QString& path);

// The file's bytes in Base64 lines; empty after a report when the file cannot be read.
QString Base64EncodeFile(const QString& path);
// The decoded bytes become the file's whole content; failures are silent.
void Base64DecodeToFile(const QString& text, const QString& path);

}  // namespace vesko
