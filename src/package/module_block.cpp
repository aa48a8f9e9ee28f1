/*
 * Finds the module blocks that follow an executable's image and the offset after them, where the
 * attachment area starts, and loads modules with dlopen. FindModuleBlocks walks the block heads
 * from the image end, and both AttachmentStart and OpenCarriedModule rely on it. OpenCarriedModule
 * copies a carried module out of the running executable into an anonymous memory file and opens it
 * through its /proc/self/fd path. OpenOwnModule tries that copy first, then the files on disk, and
 * returns a handle only once `accept` takes it.
 */
#include "package/module_block.h"

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "platform/own_modules.h"
#include "platform/processes.h"

namespace vesko {
namespace {

constexpr qint64 kMarkLength = 16;
constexpr qint64 kHeadLength = kMarkLength + 8;

bool KnownMark(const QByteArray& mark) {
  // Compares the 16 bytes with each mark as a C string; both marks are exactly 16 characters, so a
  // match needs all 16 bytes to agree.
  return std::any_of(std::begin(kOwnModules), std::end(kOwnModules), [&](const OwnModule& m) { return mark == m.Mark; });
}

}  // namespace

// The mark's first 16 bytes, without its terminating zero, then the size as eight little-endian
// bytes: 0x0102 is written 02 01 00 00 00 00 00 00.
QByteArray ModuleBlockHead(const char* mark, qint64 moduleSize) {
  QByteArray head(mark, kMarkLength);
  for (int i = 0; i < 8; ++i) head.append(static_cast<char>((static_cast<quint64>(moduleSize) >> (8 * i)) & 0xFF));
  return head;
}

std::vector<ModuleBlock> FindModuleBlocks(const ByteReader& read, qint64 start, qint64 fileSize) {
  std::vector<ModuleBlock> blocks;
  // The walk stops quietly at the first head that is short, unknown or too large, and keeps the
  // blocks found before it, so a file without blocks gives an empty list.
  for (qint64 at = start; at >= 0 && fileSize - at >= kHeadLength;) {
    const QByteArray head = read(at, kHeadLength);
    if (head.size() != kHeadLength || !KnownMark(head.left(kMarkLength))) break;
    quint64 size = 0;
    // Builds the little-endian size starting from its last byte.
    for (int i = 7; i >= 0; --i) size = (size << 8) | static_cast<quint8>(head[kMarkLength + i]);
    if (size > static_cast<quint64>(fileSize - at - kHeadLength)) break;
    blocks.push_back({head.left(kMarkLength), at + kHeadLength, static_cast<qint64>(size)});
    at += kHeadLength + static_cast<qint64>(size);
  }
  return blocks;
}

qint64 AttachmentStart(const ByteReader& read, qint64 imageEnd, qint64 fileSize) {
  const std::vector<ModuleBlock> blocks = FindModuleBlocks(read, imageEnd, fileSize);
  return blocks.empty() ? imageEnd : blocks.back().Offset + blocks.back().Size;
}

namespace {

// The module with `mark` that the running program carries; null when it carries none or it does
// not open.
void* OpenCarriedModule(const char* mark) {
  QFile executable(OwnExecutableFile());
  if (!executable.open(QIODevice::ReadOnly)) return nullptr;
  const ByteReader read = [&executable](qint64 offset, qint64 length) {
    return executable.seek(offset) ? executable.read(length) : QByteArray();
  };
  const qint64 imageEnd = FindImageEnd(read, executable.size());
  if (imageEnd <= 0) return nullptr;
  const std::vector<ModuleBlock> blocks = FindModuleBlocks(read, imageEnd, executable.size());
  const auto block = std::find_if(blocks.begin(), blocks.end(), [mark](const ModuleBlock& b) { return b.Mark == mark; });
  if (block == blocks.end() || !executable.seek(block->Offset)) return nullptr;
  // MFD_CLOEXEC keeps the descriptor out of any processes the program starts.
  const int fd = memfd_create(mark, MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  bool ok = true;
  char buffer[65536];
  for (qint64 left = block->Size; ok && left > 0;) {
    const qint64 got = executable.read(buffer, std::min<qint64>(left, sizeof buffer));
    // A read of zero or less, or a short write, ends the copy and leaves the module unopened.
    ok = got > 0 && write(fd, buffer, static_cast<size_t>(got)) == got;
    left -= got;
  }
  void* handle = ok ? dlopen(QStringLiteral("/proc/self/fd/%1").arg(fd).toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL)
                    : nullptr;
  // The loader knows a module by its path: were the descriptor closed, the next carried module
  // would get the same number, and so the same path, and be taken for this one.
  if (!handle) close(fd);
  return handle;
}

}  // namespace

void* OpenOwnModule(const OwnModule& module, const std::function<bool(void*)>& accept, QString& why) {
  const QString name = QLatin1String(module.File);
  // This reason is replaced by each candidate that exists but fails, so the last failure is the
  // one reported.
  why = QStringLiteral("%1 が見つかりません").arg(name);
  if (void* handle = OpenCarriedModule(module.Mark); handle && accept(handle)) return handle;
  for (const QString& file : OwnModuleCandidates(name)) {
    if (!QFileInfo(file).isFile()) continue;
    void* handle = dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_LOCAL);
    if (handle && accept(handle)) return handle;
    why = handle ? QStringLiteral("%1 は別の版のものです").arg(file) : QString::fromLocal8Bit(dlerror());
  }
  return nullptr;
}

}  // namespace vesko
