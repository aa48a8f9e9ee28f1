// libFuzzer target: the readers of the media layer over any bytes. The first byte chooses the
// reader (MIDI file and title, ID3 tag, media command string, text music), the rest is its input.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "media/id3_tag.h"
#include "media/mci_parser.h"
#include "media/midi_file.h"
#include "media/music_score.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
  switch (data[0] % 4) {
    case 0: {
      QString error;
      vesko::ReadMidiFile(bytes, error);
      vesko::ReadMidiTitle(bytes);
      break;
    }
    case 1: vesko::ParseId3Tag(bytes); break;
    case 2: vesko::ParseMciCommand(QString::fromUtf8(bytes)); break;
    default: vesko::CompileMusic(QString::fromUtf8(bytes), 1 + data[0], data[0] / 2); break;
  }
  return 0;
}
