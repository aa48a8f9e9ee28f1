// The end of an executable's image, read from its headers alone.
#include "package/image_end.h"

#include <algorithm>

namespace vesko {
namespace {

// Unsigned fields of either byte order; out-of-range reads give nullopt-like -1.
struct Fields {
  QByteArray Bytes;
  bool BigEndian = false;

  qint64 Read(qint64 at, int width) const {
    if (at < 0 || at + width > Bytes.size()) return -1;
    quint64 value = 0;
    for (int i = 0; i < width; ++i) {
      const auto byte = static_cast<quint8>(Bytes[at + (BigEndian ? i : width - 1 - i)]);
      value = value << 8 | byte;
    }
    // A 64-bit offset beyond what a file can hold is as bad as a missing one.
    return value > static_cast<quint64>(std::numeric_limits<qint64>::max() / 4) ? -1 : static_cast<qint64>(value);
  }
};

// Reads a table of `count` entries of `size` bytes at `offset`, when it lies inside the file.
bool ReadTable(const ByteReader& read, qint64 fileSize, qint64 offset, qint64 count, qint64 size, Fields& table) {
  if (offset < 0 || count < 0 || size <= 0 || count > 65535 * 16) return false;
  const qint64 length = count * size;
  if (offset > fileSize || length > fileSize - offset) return false;
  table.Bytes = read(offset, length);
  return table.Bytes.size() == length;
}

// The span [offset, offset + length) when it lies inside the file; its end, or -1.
qint64 SpanEnd(qint64 offset, qint64 length, qint64 fileSize) {
  if (offset < 0 || length < 0 || offset > fileSize || length > fileSize - offset) return -1;
  return offset + length;
}

qint64 ElfImageEnd(const ByteReader& read, qint64 fileSize, const QByteArray& ident) {
  const bool wide = ident[4] == 2;  // EI_CLASS: 1 = 32-bit, 2 = 64-bit
  if ((ident[4] != 1 && !wide) || (ident[5] != 1 && ident[5] != 2)) return 0;
  Fields header{read(0, wide ? 64 : 52), ident[5] == 2};
  if (header.Bytes.size() < (wide ? 64 : 52)) return 0;
  const qint64 phoff = header.Read(wide ? 0x20 : 0x1C, wide ? 8 : 4);
  const qint64 shoff = header.Read(wide ? 0x28 : 0x20, wide ? 8 : 4);
  const qint64 phentsize = header.Read(wide ? 0x36 : 0x2A, 2), phnum = header.Read(wide ? 0x38 : 0x2C, 2);
  const qint64 shentsize = header.Read(wide ? 0x3A : 0x2E, 2);
  qint64 shnum = header.Read(wide ? 0x3C : 0x30, 2);
  if (phoff < 0 || shoff < 0) return 0;
  qint64 end = header.Bytes.size();

  if (phnum > 0) {
    Fields segments{{}, header.BigEndian};
    if (phentsize < (wide ? 56 : 32) || !ReadTable(read, fileSize, phoff, phnum, phentsize, segments)) return 0;
    end = std::max(end, phoff + phnum * phentsize);
    for (qint64 i = 0; i < phnum; ++i) {
      const qint64 at = i * phentsize;
      const qint64 segmentEnd = SpanEnd(segments.Read(at + (wide ? 8 : 4), wide ? 8 : 4),
                                        segments.Read(at + (wide ? 0x20 : 0x10), wide ? 8 : 4), fileSize);
      if (segmentEnd < 0) return 0;
      end = std::max(end, segmentEnd);
    }
  }
  if (shoff > 0) {
    const qint64 entry = wide ? 64 : 40;
    if (shentsize < entry) return 0;
    // More than 0xff00 sections: the real count is the size field of section 0.
    if (shnum == 0) {
      Fields first{{}, header.BigEndian};
      if (!ReadTable(read, fileSize, shoff, 1, shentsize, first)) return 0;
      shnum = first.Read(wide ? 0x20 : 0x14, wide ? 8 : 4);
    }
    Fields sections{{}, header.BigEndian};
    if (!ReadTable(read, fileSize, shoff, shnum, shentsize, sections)) return 0;
    end = std::max(end, shoff + shnum * shentsize);
    for (qint64 i = 0; i < shnum; ++i) {
      const qint64 at = i * shentsize;
      constexpr qint64 kNoBits = 8;  // SHT_NOBITS: takes memory, not file space
      if (sections.Read(at + 4, 4) == kNoBits) continue;
      const qint64 sectionEnd = SpanEnd(sections.Read(at + (wide ? 0x18 : 0x10), wide ? 8 : 4),
                                        sections.Read(at + (wide ? 0x20 : 0x14), wide ? 8 : 4), fileSize);
      if (sectionEnd < 0) return 0;
      end = std::max(end, sectionEnd);
    }
  }
  return end;
}

qint64 PeImageEnd(const ByteReader& read, qint64 fileSize) {
  Fields dos{read(0, 64), false};
  const qint64 h = dos.Read(60, 4);
  Fields pe{{}, false};
  if (h < 0 || !ReadTable(read, fileSize, h, 1, 24, pe) || pe.Bytes.left(4) != QByteArray("PE\0\0", 4)) return 0;
  const qint64 count = pe.Read(6, 2), optionalSize = pe.Read(20, 2);
  Fields sections{{}, false};
  if (count <= 0 || !ReadTable(read, fileSize, h + 24 + optionalSize, count, 40, sections)) return 0;
  qint64 end = h + 24 + optionalSize + count * 40;
  for (qint64 i = 0; i < count; ++i) {
    const qint64 sectionEnd = SpanEnd(sections.Read(i * 40 + 20, 4), sections.Read(i * 40 + 16, 4), fileSize);
    if (sectionEnd < 0) return 0;
    end = std::max(end, sectionEnd);
  }
  return end;
}

}  // namespace

qint64 FindImageEnd(const ByteReader& read, qint64 fileSize) {
  const QByteArray ident = read(0, 16);
  if (ident.size() >= 16 && ident.startsWith("\x7f" "ELF")) return ElfImageEnd(read, fileSize, ident);
  if (ident.startsWith("MZ")) return PeImageEnd(read, fileSize);
  return 0;
}

}  // namespace vesko
