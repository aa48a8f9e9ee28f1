// The registry: a tree of keys under seven root keys, each key holding named values. Each root
// key is one `.reg`-style UTF-8 text file in the store's folder, and file names come only from
// the fixed table of roots, so no key path or value name from a script can reach another file.
// Names of keys and values compare without regard to letter case and keep the spelling they were
// first given. A change locks the root's file, re-reads it, and replaces it by an atomic rename;
// a read takes no lock, since a rename never shows a half-written file.
#pragma once
#include <QString>
#include <QStringList>
#include <optional>

namespace vesko {

// The predefined root keys, in the order of their handle numbers (0x80000000 onwards).
enum class RegistryHive {
  ClassesRoot,
  CurrentUser,
  LocalMachine,
  Users,
  PerformanceData,
  CurrentConfig,
  DynData,
};

// The hive named by a full name ("HKEY_CURRENT_USER") or its short form ("HKCU"), letter case
// ignored; none for any other name.
std::optional<RegistryHive> RegistryHiveByName(const QString& name);
// The full name of a hive.
QString RegistryHiveName(RegistryHive hive);

// One stored value, with its kind, so that it can be written back as it was read.
struct RegistryValue {
  enum class Kind { String, Number, Bytes };
  Kind kind = Kind::String;
  QString text;           // Kind::String
  quint32 number = 0;     // Kind::Number: a 32-bit number
  QByteArray bytes;       // Kind::Bytes: raw data of any other type
  int bytesType = 3;      // Kind::Bytes: the type number (3 is plain binary)

  static RegistryValue String(const QString& text);
  static RegistryValue Number(quint32 number);
  bool operator==(const RegistryValue&) const = default;
};

// The store of one folder. Every operation names the root by its full or short name; an unknown
// root, a missing key or value, or a file that cannot be read or written gives a failure result.
// The key path is split at "\" and empty parts are skipped ("a\\b\" is "a\b"); an empty path is
// the root key itself. An empty value name is the key's default value.
class RegistryStore {
 public:
  explicit RegistryStore(QString folder);

  // $XDG_CONFIG_HOME/vesko/registry, with ~/.config when XDG_CONFIG_HOME is unset or relative.
  static QString DefaultFolder();
  // The store in DefaultFolder(), looked up afresh on each call.
  static RegistryStore User();

  const QString& Folder() const { return folder_; }

  std::optional<RegistryValue> Read(const QString& root, const QString& keyPath, const QString& valueName) const;
  // Writing creates the key and its parents as needed.
  bool WriteString(const QString& root, const QString& keyPath, const QString& valueName, const QString& text);
  bool WriteNumber(const QString& root, const QString& keyPath, const QString& valueName, quint32 number);
  bool WriteValue(const QString& root, const QString& keyPath, const QString& valueName, const RegistryValue& value);
  // Creates the key (and its parents) without values; true when it exists afterwards.
  bool CreateKey(const QString& root, const QString& keyPath);
  // False when the value did not exist.
  bool DeleteValue(const QString& root, const QString& keyPath, const QString& valueName);
  // Deletes the key with its values. A key with subkeys is deleted only with `withSubkeys`; the
  // root key itself is never deleted. False when nothing was deleted.
  bool DeleteKey(const QString& root, const QString& keyPath, bool withSubkeys);

  bool KeyExists(const QString& root, const QString& keyPath) const;
  // Subkey names in order of their names, letter case ignored; none when the key does not exist.
  std::optional<QStringList> Subkeys(const QString& root, const QString& keyPath) const;
  // Value names in the order they were first written; the default value is the empty name.
  std::optional<QStringList> ValueNames(const QString& root, const QString& keyPath) const;

 private:
  QString folder_;
};

}  // namespace vesko
