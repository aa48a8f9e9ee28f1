// The end of an executable's image from its headers: PE files (which no test program here is),
// and headers of either kind that point outside the file.
#include <gtest/gtest.h>
#include <QByteArray>

#include "package/image_end.h"
#include "package/module_block.h"

using namespace vesko;

namespace {

void Put(QByteArray& bytes, qint64 at, quint64 value, int width) {
  if (bytes.size() < at + width) bytes.resize(at + width, '\0');
  for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

// A PE file whose sections lie at the given raw offsets and sizes, with `optional` bytes of
// optional header; the file is `length` bytes long.
QByteArray Pe(std::initializer_list<std::pair<quint32, quint32>> sections, int optional, qint64 length) {
  QByteArray bytes("MZ");
  const qint64 h = 0x80;
  Put(bytes, 60, h, 4);
  bytes.resize(h);
  bytes += QByteArray("PE\0\0", 4);
  Put(bytes, h + 6, sections.size(), 2);
  Put(bytes, h + 20, optional, 2);
  qint64 at = h + 24 + optional;
  for (const auto& [offset, size] : sections) {
    Put(bytes, at + 16, size, 4);
    Put(bytes, at + 20, offset, 4);
    at += 40;
  }
  bytes.resize(std::max<qint64>(length, bytes.size()), '\0');
  return bytes;
}

// A 64-bit ELF header with a section-header table of `count` entries at `shoff`.
QByteArray Elf(quint64 shoff, int count, qint64 length) {
  QByteArray bytes("\x7f" "ELF\x02\x01\x01", 7);
  Put(bytes, 0x28, shoff, 8);
  Put(bytes, 0x3A, 64, 2);
  Put(bytes, 0x3C, count, 2);
  bytes.resize(std::max<qint64>(length, 64), '\0');
  return bytes;
}

qint64 ImageEnd(const QByteArray& bytes) {
  return FindImageEnd([&](qint64 offset, qint64 length) { return bytes.mid(offset, length); }, bytes.size());
}

TEST(ImageEnd, FromHeadersWithBoundsChecked) {
  const struct {
    const char* what;
    QByteArray file;
    qint64 end;
  } cases[] = {
      // The furthest section counts, not the last header; the optional header's size is read.
      {"PE, sections out of order", Pe({{0x400, 0x200}, {0x1000, 0x300}, {0x800, 0x100}}, 240, 0x2000), 0x1300},
      {"PE, 224-byte optional header", Pe({{0x200, 0x100}}, 224, 0x400), 0x300},
      {"PE, section beyond the file", Pe({{0x200, 0x1000}}, 224, 0x400), 0},
      {"PE, no sections", Pe({}, 224, 0x400), 0},
      {"PE, header offset beyond the file", QByteArray("MZ") + QByteArray(58, '\0') + QByteArray("\xff\xff\x00\x00", 4), 0},
      {"ELF, section table at the end", Elf(0x100, 2, 0x180 + 10), 0x180},
      {"ELF, section table beyond the file", Elf(0x100, 4, 0x180), 0},
      {"ELF, a 64-bit offset near its limit", Elf(~quint64(0) - 8, 1, 0x180), 0},
      {"neither", QByteArray("#!/bin/sh\n"), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ImageEnd(c.file), c.end) << c.what;
}

// The widget-layer module a packaged program carries between its image and the attachment area:
// found only with its mark and a size that fits in what follows.
TEST(ImageEnd, ModuleBlockBeforeTheAttachment) {
  const QByteArray module("MODULE-BYTES");
  const QByteArray image(100, 'x');
  const auto start = [](const QByteArray& file) {
    return AttachmentStart([&](qint64 offset, qint64 length) { return file.mid(offset, length); }, 100, file.size());
  };
  const QByteArray one = ModuleBlockHead(kWidgetLayerMark, module.size()) + module;
  const QByteArray two = ModuleBlockHead(kVideoPlayerMark, 3) + "abc";
  EXPECT_EQ(start(image + one + "INFO:"), 100 + one.size());
  EXPECT_EQ(start(image + one + two + "INFO:"), 100 + one.size() + two.size());
  EXPECT_EQ(start(image + "INFO:"), 100);
  EXPECT_EQ(start(image + ModuleBlockHead(kWidgetLayerMark, 1000) + module), 100);
  EXPECT_EQ(start(image + ModuleBlockHead(kWidgetLayerMark, -1) + module), 100);
  EXPECT_EQ(start(image + ModuleBlockHead(kWidgetLayerMark, 0).left(20)), 100);
  EXPECT_EQ(start(image + ModuleBlockHead("VeskoOtherModule", 3) + "abc"), 100);
  // A block that does not fit ends the list: the attachment starts after the last whole one.
  EXPECT_EQ(start(image + one + ModuleBlockHead(kVideoPlayerMark, 1000)), 100 + one.size());
}

}  // namespace
