// Reading and writing the attachment area. Headers are read through a small window that moves
// along the file; contents are only stepped over, so a large attachment costs nothing here.
#include "package/attachment.h"

#include <algorithm>

#include "base/codec.h"

namespace vesko {
namespace {

// Line breaks of the main script travel as this one control character (never a byte of a
// CP932 or UTF-8 character).
constexpr char kLineBreak = '\x1e';
// kEndOfFile and kTail contain zero bytes, so they are built with explicit lengths; a plain C
// string would end at the first zero.
const QByteArray kInfo("INFO:");
const QByteArray kFile("//FILE:");
const QByteArray kEndOfFile("\0\0/END/", 7);
const QByteArray kTail("?*@~\0\0", 6);
const QByteArray kTwoZeros("\0\0", 2);
// A name or size longer than this is no header the packer wrote.
constexpr int kLongestHeader = 1024;

// Moves forward by position and fetches only the bytes a check needs; Skip and every read are
// clamped to end_, so the position never passes it.
class Cursor {
 public:
  Cursor(const ByteReader& read, qint64 at, qint64 end) : read_(read), at_(at), end_(end) {}
  qint64 Position() const { return at_; }
  qint64 Left() const { return end_ - at_; }
  bool LooksAt(const QByteArray& text) { return Peek(text.size()) == text; }
  void Skip(qint64 count) { at_ += std::min(count, Left()); }
  // The bytes up to the next `mark` (the mark passed over), at most `limit` of them.
  std::optional<QByteArray> Until(const QByteArray& mark, qint64 limit) {
    QByteArray found;
    // Stops once more than limit plus the mark's length has been gathered without a hit, so a
    // missing mark does not read the rest of the file.
    while (found.size() <= limit + mark.size()) {
      const QByteArray chunk = Peek(65536);
      if (chunk.isEmpty()) return std::nullopt;
      // The search restarts mark.size() − 1 bytes before the new chunk, so a mark split across two
      // chunks is still found.
      const qsizetype from = std::max<qsizetype>(0, found.size() - mark.size() + 1);
      found += chunk;
      const qsizetype hit = found.indexOf(mark, from);
      if (hit >= 0) {
        // at_ still points at this chunk's start and moves to just past the mark: with 65536 bytes
        // found before, a 2-byte mark at hit 65535 advances it by 65535 + 2 − 65536 = 1.
        at_ += hit + mark.size() - (found.size() - chunk.size());
        found.truncate(hit);
        return found.size() <= limit ? std::optional(found) : std::nullopt;
      }
      at_ += chunk.size();
    }
    return std::nullopt;
  }

 private:
  QByteArray Peek(qint64 count) { return count <= 0 || Left() <= 0 ? QByteArray() : read_(at_, std::min(count, Left())); }

  const ByteReader& read_;
  qint64 at_, end_;
};

bool IsLeadByte(quint8 b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Upper-case only, as EncodeAttachedScript writes.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Accepts only a single path component: an empty name, ".", "..", any slash or backslash, an
// undecodable byte (U+FFFD) or a control character refuses it.
std::optional<QString> BareName(const QByteArray& bytes) {
  const QString name = DecodeCp932(bytes);
  const bool control = std::any_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x20; });
  if (name.isEmpty() || name == u"." || name == u".." || name.contains(u'/') || name.contains(u'\\') ||
      name.contains(QChar(0xFFFD)) || control)
    return std::nullopt;
  return name;
}

std::optional<qint64> DecimalSize(const QByteArray& digits) {
  // At most 15 digits, so the value never overflows: the largest is 999,999,999,999,999.
  if (digits.isEmpty() || digits.size() > 15) return std::nullopt;
  qint64 size = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    size = size * 10 + (c - '0');
  }
  return size;
}

}  // namespace

// Example: "AB\n" is 41 42 1E, hex "41421E", reversed "E12414"; both the byte order and the two
// digits of each byte end up reversed.
QByteArray EncodeAttachedScript(const QByteArray& script) {
  QByteArray text = script;
  text.replace("\r\n", QByteArray(1, kLineBreak));
  text.replace('\n', kLineBreak);
  QByteArray digits = text.toHex().toUpper();
  std::reverse(digits.begin(), digits.end());
  return digits;
}

std::optional<QByteArray> DecodeAttachedScript(const QByteArray& digits) {
  QByteArray forward = digits;
  std::reverse(forward.begin(), forward.end());
  QByteArray bytes;
  bytes.reserve(forward.size() / 2);
  auto byteAt = [&](qsizetype at) -> int {
    if (at + 2 > forward.size()) return -1;
    const int high = HexValue(forward[at]), low = HexValue(forward[at + 1]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
  };
  // An odd number of digits, or a non-hex or lower-case digit, gives nullopt.
  for (qsizetype at = 0; at < forward.size();) {
    // A character's first byte tells its length: a lead byte of the code page starts two bytes,
    // anything else (half-width katakana included) is one.
    const int first = byteAt(at);
    if (first < 0) return std::nullopt;
    bytes += static_cast<char>(first);
    at += 2;
    if (IsLeadByte(static_cast<quint8>(first)) && at < forward.size()) {
      const int second = byteAt(at);
      if (second < 0) return std::nullopt;
      bytes += static_cast<char>(second);
      at += 2;
    }
  }
  // Every line break comes back as CRLF, a lone LF in the original included.
  bytes.replace(kLineBreak, "\r\n");
  return bytes;
}

QByteArray AttachmentHead(const QByteArray& script) { return kInfo + EncodeAttachedScript(script) + kTwoZeros; }

QByteArray AttachedFileHeader(const QByteArray& name, qint64 size) {
  return kFile + name + ',' + QByteArray::number(size) + "/\\";
}

QByteArray AttachedFileTrailer() { return kEndOfFile; }
QByteArray AttachmentTail() { return kTail; }

std::optional<Attachment> ReadAttachment(const ByteReader& read, qint64 start, qint64 fileSize, QString& error) {
  Attachment result;
  // A start at or past the file's end gives an empty Attachment, not an error.
  if (start >= fileSize) return result;
  Cursor cursor(read, start, fileSize);
  if (!cursor.LooksAt(kInfo)) {
    error = QStringLiteral("先頭に INFO: がありません");
    return std::nullopt;
  }
  cursor.Skip(kInfo.size());
  const std::optional<QByteArray> digits = cursor.Until(kTwoZeros, cursor.Left());
  const std::optional<QByteArray> script = digits ? DecodeAttachedScript(*digits) : std::nullopt;
  if (!script) {
    error = QStringLiteral("スクリプトの部分が壊れています");
    return std::nullopt;
  }
  result.Script = DecodeScriptText(*script);

  // Only the tail mark ends the loop; when the bytes run out neither mark is seen and the area is
  // refused.
  while (!cursor.LooksAt(kTail)) {
    if (!cursor.LooksAt(kFile)) {
      error = QStringLiteral("終わりの印がありません");
      return std::nullopt;
    }
    cursor.Skip(kFile.size());
    const std::optional<QByteArray> header = cursor.Until("/\\", kLongestHeader);
    // The name is everything before the first comma and the size everything after it; a header
    // over 1024 bytes or without "/\" fails here too.
    const qsizetype comma = header ? header->indexOf(',') : -1;
    if (comma < 0) {
      error = QStringLiteral("ファイルの見出しが壊れています");
      return std::nullopt;
    }
    const std::optional<QString> name = BareName(header->left(comma));
    if (!name) {
      error = QStringLiteral("ファイル名が正しくありません: ") + DecodeCp932(header->left(comma));
      return std::nullopt;
    }
    const std::optional<qint64> size = DecimalSize(header->mid(comma + 1));
    // The size must leave room for the 7-byte end mark: with 100 bytes left, 93 passes and 94 is
    // refused.
    if (!size || *size > cursor.Left() - kEndOfFile.size()) {
      error = QStringLiteral("ファイルの大きさが正しくありません: ") + *name;
      return std::nullopt;
    }
    // Names match exactly, case included.
    const bool repeated = std::any_of(result.Files.begin(), result.Files.end(),
                                      [&](const AttachedFile& f) { return f.Name == *name; });
    if (repeated) {
      error = QStringLiteral("同じ名前のファイルが二つあります: ") + *name;
      return std::nullopt;
    }
    // Only the position and size are kept; the content is stepped over, never read.
    result.Files.push_back({*name, cursor.Position(), *size});
    cursor.Skip(*size);
    if (!cursor.LooksAt(kEndOfFile)) {
      error = QStringLiteral("ファイルの終わりの印がありません: ") + *name;
      return std::nullopt;
    }
    cursor.Skip(kEndOfFile.size());
  }
  return result;
}

}  // namespace vesko
