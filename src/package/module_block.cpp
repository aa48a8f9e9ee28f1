#include "package/module_block.h"

namespace vesko {
namespace {

constexpr char kMark[] = "VeskoWidgetLayer";
constexpr qint64 kMarkLength = sizeof kMark - 1;
constexpr qint64 kHeadLength = kMarkLength + 8;

}  // namespace

QByteArray ModuleBlockHead(qint64 moduleSize) {
  QByteArray head(kMark, kMarkLength);
  for (int i = 0; i < 8; ++i) head.append(static_cast<char>((static_cast<quint64>(moduleSize) >> (8 * i)) & 0xFF));
  return head;
}

std::optional<ModuleBlock> FindModuleBlock(const ByteReader& read, qint64 start, qint64 fileSize) {
  if (start < 0 || fileSize - start < kHeadLength) return std::nullopt;
  const QByteArray head = read(start, kHeadLength);
  if (head.size() != kHeadLength || !head.startsWith(QByteArray(kMark, kMarkLength))) return std::nullopt;
  quint64 size = 0;
  for (int i = 7; i >= 0; --i) size = (size << 8) | static_cast<quint8>(head[kMarkLength + i]);
  if (size > static_cast<quint64>(fileSize - start - kHeadLength)) return std::nullopt;
  return ModuleBlock{start + kHeadLength, static_cast<qint64>(size)};
}

qint64 AttachmentStart(const ByteReader& read, qint64 imageEnd, qint64 fileSize) {
  const std::optional<ModuleBlock> block = FindModuleBlock(read, imageEnd, fileSize);
  return block ? block->Offset + block->Size : imageEnd;
}

}  // namespace vesko
