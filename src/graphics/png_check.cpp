// PNG chunk walk.
#include "graphics/png_check.h"

#include <array>
#include <cstdint>

namespace vesko {
namespace {

// The table-driven CRC-32 that PNG chunks carry; the caller inverts the result, since the register
// starts at all ones.
uint32_t Crc32(const unsigned char* data, size_t size, uint32_t crc = 0xFFFFFFFFu) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return crc;
}

uint32_t BigEndian32(const unsigned char* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

PngCheck Failed(const QString& problem) {
  PngCheck check;
  check.Problem = problem;
  return check;
}

}  // namespace

PngCheck CheckPngChunks(const QByteArray& bytes) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
  const size_t size = static_cast<size_t>(bytes.size());
  PngCheck check;
  bool data_seen = false;
  size_t at = 8;
  for (int index = 0;; ++index) {
    // Twelve bytes make the smallest chunk: length, type and checksum. `at` never passes `size`,
    // so the subtraction cannot wrap.
    if (size - at < 12) return Failed(QStringLiteral("PNGファイルが途中で切れています。"));
    const uint32_t length = BigEndian32(data + at);
    // Written as a subtraction so that a huge length cannot overflow: with 100 bytes and `at` 8, a
    // length of 90 exceeds 80 and fails.
    if (length > size - at - 12) return Failed(QStringLiteral("PNGファイルが途中で切れています。"));
    const unsigned char* type = data + at + 4;
    // The checksum covers the type and the data; any nonzero difference is damage.
    if (Crc32(type, length + 4) ^ 0xFFFFFFFFu ^ BigEndian32(type + 4 + length))
      return Failed(QStringLiteral("PNGファイルのデータが壊れています。"));
    const QByteArray name(reinterpret_cast<const char*>(type), 4);
    if (index == 0) {
      if (name != "IHDR" || length < 8) return Failed(QStringLiteral("PNGファイルの見出しがありません。"));
      const uint32_t width = BigEndian32(type + 4), height = BigEndian32(type + 8);
      // Clamped so that a width above 2³¹ stays huge instead of turning negative, and is still
      // refused as too large.
      check.Size = QSize(int(std::min<uint32_t>(width, INT32_MAX)), int(std::min<uint32_t>(height, INT32_MAX)));
    }
    if (name == "IDAT") data_seen = true;
    at += 12 + length;
    // Bytes after the end chunk are not looked at.
    if (name == "IEND") break;
  }
  if (!data_seen) return Failed(QStringLiteral("PNGファイルに画像のデータがありません。"));
  check.Ok = true;
  return check;
}

}  // namespace vesko
