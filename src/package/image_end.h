// Where an executable's own image ends, so that what follows it is the attachment area of a
// packaged program. ELF (the executables here) and PE (where packaged programs come from) are
// both read; every offset is checked against the file's size.
#pragma once
#include <QByteArray>
#include <QtGlobal>
#include <functional>

namespace vesko {

// Reads `length` bytes at `offset`; gives fewer (or none) past the end of the file.
using ByteReader = std::function<QByteArray(qint64 offset, qint64 length)>;

// The image's length in bytes (the offset of the attachment area), 0 when the file is not an
// executable of a known kind or its headers point outside it. ELF: the furthest of the end of
// the section-header table, the ends of the sections that occupy the file, and the ends of the
// segments. PE: the furthest end of the sections' raw data.
qint64 FindImageEnd(const ByteReader& read, qint64 fileSize);

}  // namespace vesko
