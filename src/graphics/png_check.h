// A walk over a PNG file's chunks before any decoder sees it: every chunk complete and with its
// checksum, the header first, image data present, the end marker last, and the size the header
// gives. A truncated or damaged file is told apart here, in our words, instead of by the decoder
// halfway through.
#pragma once
#include <QByteArray>
#include <QSize>
#include <QString>

namespace vesko {

struct PngCheck {
  bool Ok = false;
  QSize Size;         // from the header, when it was read
  QString Problem;    // what is wrong, when not Ok
};

// `bytes` begin with the PNG signature (the caller checked it).
PngCheck CheckPngChunks(const QByteArray& bytes);

}  // namespace vesko
