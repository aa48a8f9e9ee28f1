// The registry store: parsing and writing the `.reg`-style files, and the locked, atomic
// replacement of a root's file. A file is read whole into a tree of keys, changed, and written
// whole; a line the reader does not understand is skipped, so no content can stop a read.
#include "platform/registry_store.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "base/number_text.h"

namespace vesko {

namespace {

struct HiveRow {
  RegistryHive hive;
  const char* name;
  const char* shortName;
};

constexpr std::array<HiveRow, 7> kHives{{
    {RegistryHive::ClassesRoot, "HKEY_CLASSES_ROOT", "HKCR"},
    {RegistryHive::CurrentUser, "HKEY_CURRENT_USER", "HKCU"},
    {RegistryHive::LocalMachine, "HKEY_LOCAL_MACHINE", "HKLM"},
    {RegistryHive::Users, "HKEY_USERS", "HKU"},
    {RegistryHive::PerformanceData, "HKEY_PERFORMANCE_DATA", "HKPD"},
    {RegistryHive::CurrentConfig, "HKEY_CURRENT_CONFIG", "HKCC"},
    {RegistryHive::DynData, "HKEY_DYN_DATA", "HKDD"},
}};

const QByteArray kHeader = QByteArrayLiteral("Windows Registry Editor Version 5.00");
// Deeper paths are refused, as the registry itself refuses them; it also bounds recursion.
constexpr int kMaxDepth = 512;
// A larger file is treated as unreadable rather than loaded whole.
constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;
// How long a change waits for another writer before it gives up.
constexpr auto kLockTimeout = std::chrono::seconds(10);

QString Folded(const QString& name) { return name.toCaseFolded(); }

// ---- the tree of keys --------------------------------------------------------------------

struct KeyNode {
  QString name;
  std::vector<std::pair<QString, RegistryValue>> values;
  QHash<QString, size_t> valueIndex;  // folded name -> position in `values`
  std::vector<std::unique_ptr<KeyNode>> children;
  QHash<QString, KeyNode*> childIndex;  // folded name -> child

  KeyNode* Child(const QString& childName) const { return childIndex.value(Folded(childName), nullptr); }

  KeyNode& ChildOrNew(const QString& childName) {
    if (KeyNode* existing = Child(childName)) return *existing;
    auto node = std::make_unique<KeyNode>();
    node->name = childName;
    KeyNode* raw = node.get();
    children.push_back(std::move(node));
    childIndex.insert(Folded(childName), raw);
    return *raw;
  }

  bool RemoveChild(const QString& childName) {
    KeyNode* target = Child(childName);
    if (target == nullptr) return false;
    childIndex.remove(Folded(childName));
    std::erase_if(children, [target](const std::unique_ptr<KeyNode>& child) { return child.get() == target; });
    return true;
  }

  const RegistryValue* Value(const QString& valueName) const {
    const auto it = valueIndex.constFind(Folded(valueName));
    return it == valueIndex.constEnd() ? nullptr : &values[*it].second;
  }

  // An existing value keeps the spelling of its name and its place in the order.
  void SetValue(const QString& valueName, const RegistryValue& value) {
    const QString key = Folded(valueName);
    const auto it = valueIndex.constFind(key);
    if (it != valueIndex.constEnd()) {
      values[*it].second = value;
      return;
    }
    valueIndex.insert(key, values.size());
    values.emplace_back(valueName, value);
  }

  bool RemoveValue(const QString& valueName) {
    const auto it = valueIndex.constFind(Folded(valueName));
    if (it == valueIndex.constEnd()) return false;
    values.erase(values.begin() + static_cast<std::ptrdiff_t>(*it));
    valueIndex.clear();
    for (size_t i = 0; i < values.size(); ++i) valueIndex.insert(Folded(values[i].first), i);
    return true;
  }

  std::vector<const KeyNode*> SortedChildren() const {
    std::vector<const KeyNode*> sorted;
    sorted.reserve(children.size());
    for (const auto& child : children) sorted.push_back(child.get());
    std::sort(sorted.begin(), sorted.end(), [](const KeyNode* a, const KeyNode* b) {
      return QString::compare(a->name, b->name, Qt::CaseInsensitive) < 0;
    });
    return sorted;
  }
};

// A key name may hold anything but "\" and control characters (which would break a line).
bool IsValidKeyName(const QString& name) {
  for (const QChar c : name) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
  }
  return true;
}

// Stops at the depth limit, so that a path of millions of parts costs nothing to refuse.
std::optional<QStringList> SplitKeyPath(const QString& path) {
  QStringList parts;
  qsizetype start = 0;
  while (start <= path.size()) {
    qsizetype end = path.indexOf(u'\\', start);
    if (end < 0) end = path.size();
    if (end > start) {
      const QString part = path.mid(start, end - start);
      if (parts.size() == kMaxDepth || !IsValidKeyName(part)) return std::nullopt;
      parts.append(part);
    }
    start = end + 1;
  }
  return parts;
}

const KeyNode* FindKey(const KeyNode& root, const QStringList& parts) {
  const KeyNode* node = &root;
  for (const QString& part : parts) {
    node = node->Child(part);
    if (node == nullptr) return nullptr;
  }
  return node;
}

KeyNode* FindKey(KeyNode& root, const QStringList& parts) {
  return const_cast<KeyNode*>(FindKey(static_cast<const KeyNode&>(root), parts));
}

KeyNode& CreateKeyPath(KeyNode& root, const QStringList& parts) {
  KeyNode* node = &root;
  for (const QString& part : parts) node = &node->ChildOrNew(part);
  return *node;
}

// ---- the text form -----------------------------------------------------------------------

QString Quote(const QString& text) {
  QString out;
  out.reserve(text.size() + 2);
  out += u'"';
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u == u'\\' || u == u'"') {
      out += u'\\';
      out += c;
    } else if (u == u'\n') {
      out += QStringLiteral("\\n");
    } else if (u == u'\r') {
      out += QStringLiteral("\\r");
    } else if (u < 0x20 || u == 0x7F) {
      out += QStringLiteral("\\x%1").arg(static_cast<int>(u), 2, 16, QLatin1Char('0'));
    } else {
      out += c;
    }
  }
  out += u'"';
  return out;
}

// Reads a quoted text starting at line[pos] == '"'; on success `pos` is just past the closing quote.
std::optional<QString> Unquote(const QString& line, qsizetype& pos) {
  if (pos >= line.size() || line[pos] != u'"') return std::nullopt;
  QString out;
  for (qsizetype i = pos + 1; i < line.size(); ++i) {
    const QChar c = line[i];
    if (c == u'"') {
      pos = i + 1;
      return out;
    }
    if (c != u'\\' || i + 1 >= line.size()) {
      out += c;
      continue;
    }
    const QChar next = line[++i];
    if (next == u'n') {
      out += u'\n';
    } else if (next == u'r') {
      out += u'\r';
    } else if (next == u'x' && i + 2 < line.size() && HexDigit(line[i + 1]) >= 0 && HexDigit(line[i + 2]) >= 0) {
      out += QChar(static_cast<char16_t>(HexDigit(line[i + 1]) * 16 + HexDigit(line[i + 2])));
      i += 2;
    } else {
      out += next;  // \\ and \" and anything unknown stand for the character itself
    }
  }
  return std::nullopt;
}

bool OnlySpacesFrom(const QString& line, qsizetype pos) {
  for (qsizetype i = pos; i < line.size(); ++i) {
    if (!line[i].isSpace()) return false;
  }
  return true;
}

std::optional<quint32> ParseDword(QStringView digits) {
  digits = digits.trimmed();
  if (digits.isEmpty() || digits.size() > 8) return std::nullopt;
  quint32 number = 0;
  for (const QChar c : digits) {
    const int digit = HexDigit(c);
    if (digit < 0) return std::nullopt;
    number = number * 16 + static_cast<quint32>(digit);
  }
  return number;
}

std::optional<QByteArray> ParseHexBytes(QStringView list) {
  QByteArray bytes;
  list = list.trimmed();
  if (list.isEmpty()) return bytes;
  for (QStringView item : list.split(u',')) {
    item = item.trimmed();
    if (item.isEmpty() || item.size() > 2) return std::nullopt;
    int byte = 0;
    for (const QChar c : item) {
      const int digit = HexDigit(c);
      if (digit < 0) return std::nullopt;
      byte = byte * 16 + digit;
    }
    bytes.append(static_cast<char>(byte));
  }
  return bytes;
}

// The data after "=": a quoted text, dword:XXXXXXXX, hex:.. or hex(N):..
std::optional<RegistryValue> ParseData(const QString& line, qsizetype pos) {
  if (pos < line.size() && line[pos] == u'"') {
    const std::optional<QString> text = Unquote(line, pos);
    if (!text || !OnlySpacesFrom(line, pos)) return std::nullopt;
    return RegistryValue::String(*text);
  }
  const QStringView rest = QStringView(line).mid(pos);
  if (rest.startsWith(u"dword:", Qt::CaseInsensitive)) {
    const std::optional<quint32> number = ParseDword(rest.mid(6));
    if (!number) return std::nullopt;
    return RegistryValue::Number(*number);
  }
  if (!rest.startsWith(u"hex", Qt::CaseInsensitive)) return std::nullopt;
  RegistryValue value;
  value.kind = RegistryValue::Kind::Bytes;
  qsizetype colon = 3;
  if (rest.mid(3).startsWith(u'(')) {
    const qsizetype close = rest.indexOf(u')', 4);
    if (close < 0 || close - 4 > 8) return std::nullopt;
    bool ok = false;
    value.bytesType = rest.mid(4, close - 4).toInt(&ok, 16);
    if (!ok || value.bytesType < 0) return std::nullopt;
    colon = close + 1;
  }
  if (colon >= rest.size() || rest[colon] != u':') return std::nullopt;
  const std::optional<QByteArray> bytes = ParseHexBytes(rest.mid(colon + 1));
  if (!bytes) return std::nullopt;
  value.bytes = *bytes;
  return value;
}

QString DataText(const RegistryValue& value) {
  switch (value.kind) {
    case RegistryValue::Kind::String:
      return Quote(value.text);
    case RegistryValue::Kind::Number:
      return QStringLiteral("dword:%1").arg(value.number, 8, 16, QLatin1Char('0'));
    case RegistryValue::Kind::Bytes: {
      QString out = value.bytesType == 3 ? QStringLiteral("hex:")
                                         : QStringLiteral("hex(%1):").arg(value.bytesType, 0, 16);
      for (qsizetype i = 0; i < value.bytes.size(); ++i) {
        if (i > 0) out += u',';
        out += QStringLiteral("%1").arg(static_cast<uint>(static_cast<uchar>(value.bytes[i])), 2, 16, QLatin1Char('0'));
      }
      return out;
    }
  }
  return QString();
}

// The key a section line names, or none when the line names no key of this hive.
KeyNode* SectionKey(KeyNode& root, RegistryHive hive, const QString& line) {
  QString body = line;
  if (!body.endsWith(u']')) body = body.trimmed();
  if (body.size() < 2 || !body.endsWith(u']')) return nullptr;
  const QString path = body.mid(1, body.size() - 2);
  const qsizetype separator = path.indexOf(u'\\');
  const QString hiveName = separator < 0 ? path : path.left(separator);
  if (RegistryHiveByName(hiveName) != hive) return nullptr;
  const std::optional<QStringList> parts = SplitKeyPath(separator < 0 ? QString() : path.mid(separator + 1));
  if (!parts) return nullptr;
  return &CreateKeyPath(root, *parts);
}

void ParseValueLine(KeyNode& key, const QString& line) {
  qsizetype pos = 0;
  QString name;
  if (line[0] == u'@') {
    pos = 1;
  } else {
    const std::optional<QString> quoted = Unquote(line, pos);
    if (!quoted) return;
    name = *quoted;
  }
  while (pos < line.size() && line[pos].isSpace()) ++pos;
  if (pos >= line.size() || line[pos] != u'=') return;
  ++pos;
  while (pos < line.size() && line[pos].isSpace()) ++pos;
  if (const std::optional<RegistryValue> value = ParseData(line, pos)) key.SetValue(name, *value);
}

void Parse(const QByteArray& data, RegistryHive hive, KeyNode& root) {
  QString text = QString::fromUtf8(data);
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  const QStringList lines = text.split(u'\n');
  KeyNode* current = nullptr;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    QString line = lines[i];
    if (line.endsWith(u'\r')) line.chop(1);
    qsizetype start = 0;
    while (start < line.size() && line[start].isSpace()) ++start;
    line.remove(0, start);
    if (line.isEmpty() || line[0] == u';') continue;
    if (line[0] == u'[') {
      current = SectionKey(root, hive, line);
      continue;
    }
    if (current == nullptr || (line[0] != u'"' && line[0] != u'@')) continue;
    // A long list of bytes may go on over lines that end with "\"; a line that starts a section
    // or a value is never taken as a continuation.
    while (line.endsWith(u'\\') && line.contains(QStringLiteral("=hex"), Qt::CaseInsensitive) && i + 1 < lines.size()) {
      const QString next = lines[i + 1].trimmed();
      if (next.startsWith(u'[') || next.startsWith(u'"') || next.startsWith(u'@')) break;
      line.chop(1);
      line += next;
      ++i;
    }
    ParseValueLine(*current, line);
  }
}

void WriteKey(const KeyNode& node, const QString& path, QString& out) {
  if (!node.values.empty() || node.children.empty()) {
    out += u'[' + path + QStringLiteral("]\n");
    for (const auto& [name, value] : node.values) {
      out += name.isEmpty() ? QStringLiteral("@") : Quote(name);
      out += u'=' + DataText(value) + u'\n';
    }
    out += u'\n';
  }
  for (const KeyNode* child : node.SortedChildren()) WriteKey(*child, path + u'\\' + child->name, out);
}

QByteArray Serialize(const KeyNode& root, RegistryHive hive) {
  QString out = QString::fromLatin1(kHeader) + QStringLiteral("\n\n");
  const QString rootName = RegistryHiveName(hive);
  if (!root.values.empty()) WriteKey(root, rootName, out);
  for (const KeyNode* child : root.SortedChildren()) WriteKey(*child, rootName + u'\\' + child->name, out);
  return out.toUtf8();
}

// ---- files -------------------------------------------------------------------------------

QString HiveFile(const QString& folder, RegistryHive hive) {
  return folder + u'/' + RegistryHiveName(hive) + QStringLiteral(".reg");
}

enum class LoadResult { Loaded, Missing, Failed };

// Reads a whole regular file; FIFOs, devices and oversized files count as failures.
LoadResult LoadFile(const QString& path, QByteArray& data) {
  const QByteArray native = QFile::encodeName(path);
  const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return errno == ENOENT ? LoadResult::Missing : LoadResult::Failed;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxFileSize) {
    ::close(fd);
    return LoadResult::Failed;
  }
  data.clear();
  data.reserve(static_cast<qsizetype>(info.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 || data.size() + got > kMaxFileSize) {
      ::close(fd);
      return LoadResult::Failed;
    }
    if (got == 0) break;
    data.append(buffer, got);
  }
  ::close(fd);
  return LoadResult::Loaded;
}

bool WriteAll(int fd, const QByteArray& data) {
  const char* p = data.constData();
  qsizetype left = data.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, p, static_cast<size_t>(left));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    p += written;
    left -= written;
  }
  return true;
}

// Writes a temporary file beside `path` and renames it over `path`: readers see either the old
// file or the new one, never a part of it, and a failed write leaves the old file as it was.
bool ReplaceFile(const QString& path, const QByteArray& data) {
  QByteArray pattern = QFile::encodeName(path + QStringLiteral(".XXXXXX"));
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return false;
  const bool written = ::fchmod(fd, 0600) == 0 && WriteAll(fd, data) && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed || ::rename(pattern.constData(), QFile::encodeName(path).constData()) != 0) {
    ::unlink(pattern.constData());
    return false;
  }
  // Make the rename itself survive a crash of the machine.
  const int folder = ::open(QFile::encodeName(QFileInfo(path).path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return true;
}

// Creates the folder and any missing parents; the store's own folder must be a directory of
// this user, and is kept private (0700).
bool EnsurePrivateFolder(const QString& folder) {
  const QByteArray native = QFile::encodeName(folder);
  for (qsizetype i = 1; i <= native.size(); ++i) {
    if (i < native.size() && native[i] != '/') continue;
    const QByteArray prefix = native.left(i);
    struct stat existing {};
    if (::stat(prefix.constData(), &existing) == 0 && S_ISDIR(existing.st_mode)) continue;
    if (::mkdir(prefix.constData(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat info {};
  if (::stat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) return false;
  if ((info.st_mode & 07777) != 0700 && ::chmod(native.constData(), 0700) != 0) return false;
  return true;
}

// An exclusive lock on a file beside the store file, held for the life of the object. The lock
// belongs to the open file, so it ends with the process even when the process dies.
class WriterLock {
 public:
  explicit WriterLock(const QString& path) {
    fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) return;
    const auto deadline = std::chrono::steady_clock::now() + kLockTimeout;
    auto pause = std::chrono::microseconds(200);
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline) {
        ::close(fd_);
        fd_ = -1;
        return;
      }
      std::this_thread::sleep_for(pause);
      pause = std::min(pause * 2, std::chrono::microseconds(20000));
    }
  }
  ~WriterLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  WriterLock(const WriterLock&) = delete;
  WriterLock& operator=(const WriterLock&) = delete;

  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// The current tree of a hive, read without a lock; none when the file cannot be read.
std::optional<std::unique_ptr<KeyNode>> LoadTree(const QString& folder, RegistryHive hive) {
  auto root = std::make_unique<KeyNode>();
  QByteArray data;
  switch (LoadFile(HiveFile(folder, hive), data)) {
    case LoadResult::Failed:
      return std::nullopt;
    case LoadResult::Missing:
      return root;
    case LoadResult::Loaded:
      Parse(data, hive, *root);
      return root;
  }
  return std::nullopt;
}

// Runs `change` on the hive's current tree under the writer lock and stores the result.
// `change` returns false to refuse; nothing is written then.
template <typename Change>
bool Modify(const QString& folder, const QString& rootName, Change change) {
  const std::optional<RegistryHive> hive = RegistryHiveByName(rootName);
  if (!hive || !EnsurePrivateFolder(folder)) return false;
  const QString file = HiveFile(folder, *hive);
  const WriterLock lock(file + QStringLiteral(".lock"));
  if (!lock.Held()) return false;
  std::optional<std::unique_ptr<KeyNode>> root = LoadTree(folder, *hive);
  // An unreadable file is left alone rather than replaced by one that lacks its contents.
  if (!root || !change(**root)) return false;
  return ReplaceFile(file, Serialize(**root, *hive));
}

// Looks up a key for reading; none for an unknown root, a bad path or an unreadable file.
template <typename Use>
auto Inspect(const QString& folder, const QString& rootName, const QString& keyPath, Use use)
    -> decltype(use(std::declval<const KeyNode&>())) {
  const std::optional<RegistryHive> hive = RegistryHiveByName(rootName);
  const std::optional<QStringList> parts = SplitKeyPath(keyPath);
  if (!hive || !parts) return {};
  const std::optional<std::unique_ptr<KeyNode>> root = LoadTree(folder, *hive);
  if (!root) return {};
  const KeyNode* key = FindKey(**root, *parts);
  if (key == nullptr) return {};
  return use(*key);
}

}  // namespace

std::optional<RegistryHive> RegistryHiveByName(const QString& name) {
  for (const HiveRow& row : kHives) {
    if (name.compare(QLatin1String(row.name), Qt::CaseInsensitive) == 0 ||
        name.compare(QLatin1String(row.shortName), Qt::CaseInsensitive) == 0) {
      return row.hive;
    }
  }
  return std::nullopt;
}

QString RegistryHiveName(RegistryHive hive) {
  return QLatin1String(kHives[static_cast<size_t>(hive)].name);
}

RegistryValue RegistryValue::String(const QString& text) {
  RegistryValue value;
  value.kind = Kind::String;
  value.text = text;
  return value;
}

RegistryValue RegistryValue::Number(quint32 number) {
  RegistryValue value;
  value.kind = Kind::Number;
  value.number = number;
  return value;
}

RegistryStore::RegistryStore(QString folder) : folder_(std::move(folder)) {}

QString RegistryStore::DefaultFolder() {
  QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (!base.startsWith(u'/')) {
    QString home = qEnvironmentVariable("HOME");
    if (!home.startsWith(u'/')) home = QStringLiteral("/");
    base = home + QStringLiteral("/.config");
  }
  return base + QStringLiteral("/vesko/registry");
}

RegistryStore RegistryStore::User() { return RegistryStore(DefaultFolder()); }

std::optional<RegistryValue> RegistryStore::Read(const QString& root, const QString& keyPath,
                                                 const QString& valueName) const {
  return Inspect(folder_, root, keyPath, [&](const KeyNode& key) -> std::optional<RegistryValue> {
    const RegistryValue* value = key.Value(valueName);
    if (value == nullptr) return std::nullopt;
    return *value;
  });
}

bool RegistryStore::WriteValue(const QString& root, const QString& keyPath, const QString& valueName,
                               const RegistryValue& value) {
  const std::optional<QStringList> parts = SplitKeyPath(keyPath);
  if (!parts) return false;
  return Modify(folder_, root, [&](KeyNode& tree) {
    CreateKeyPath(tree, *parts).SetValue(valueName, value);
    return true;
  });
}

bool RegistryStore::WriteString(const QString& root, const QString& keyPath, const QString& valueName,
                                const QString& text) {
  return WriteValue(root, keyPath, valueName, RegistryValue::String(text));
}

bool RegistryStore::WriteNumber(const QString& root, const QString& keyPath, const QString& valueName,
                                quint32 number) {
  return WriteValue(root, keyPath, valueName, RegistryValue::Number(number));
}

bool RegistryStore::CreateKey(const QString& root, const QString& keyPath) {
  const std::optional<QStringList> parts = SplitKeyPath(keyPath);
  if (!parts) return false;
  return Modify(folder_, root, [&](KeyNode& tree) {
    CreateKeyPath(tree, *parts);
    return true;
  });
}

bool RegistryStore::DeleteValue(const QString& root, const QString& keyPath, const QString& valueName) {
  const std::optional<QStringList> parts = SplitKeyPath(keyPath);
  if (!parts) return false;
  return Modify(folder_, root, [&](KeyNode& tree) {
    KeyNode* key = FindKey(tree, *parts);
    return key != nullptr && key->RemoveValue(valueName);
  });
}

bool RegistryStore::DeleteKey(const QString& root, const QString& keyPath, bool withSubkeys) {
  std::optional<QStringList> parts = SplitKeyPath(keyPath);
  if (!parts || parts->isEmpty()) return false;
  const QString name = parts->takeLast();
  return Modify(folder_, root, [&](KeyNode& tree) {
    KeyNode* parent = FindKey(tree, *parts);
    if (parent == nullptr) return false;
    const KeyNode* key = parent->Child(name);
    if (key == nullptr || (!withSubkeys && !key->children.empty())) return false;
    return parent->RemoveChild(name);
  });
}

bool RegistryStore::KeyExists(const QString& root, const QString& keyPath) const {
  return Inspect(folder_, root, keyPath, [](const KeyNode&) -> std::optional<bool> { return true; })
      .value_or(false);
}

std::optional<QStringList> RegistryStore::Subkeys(const QString& root, const QString& keyPath) const {
  return Inspect(folder_, root, keyPath, [](const KeyNode& key) -> std::optional<QStringList> {
    QStringList names;
    for (const KeyNode* child : key.SortedChildren()) names.append(child->name);
    return names;
  });
}

std::optional<QStringList> RegistryStore::ValueNames(const QString& root, const QString& keyPath) const {
  return Inspect(folder_, root, keyPath, [](const KeyNode& key) -> std::optional<QStringList> {
    QStringList names;
    for (const auto& entry : key.values) names.append(entry.first);
    return names;
  });
}

}  // namespace vesko
