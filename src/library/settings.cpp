// Settings, settings files and the registry. A settings path is a "の" chain: "section の key"
// for the program's own per-user settings, "設定ファイル の section の key" for the settings file,
// "レジストリ の root\key\value" for any registry value.
#include "library/settings.h"

#include "base/ini_file.h"
#include "base/text_routines.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/evaluate.h"
#include "engine/functions.h"
#include "engine/protection.h"
#include "engine/registry.h"
#include "library/file_system.h"
#include "platform/registry_store.h"
#include "platform/settings_store.h"

namespace vesko {
namespace {

const QString kOf = QStringLiteral("の");
const QString kRegistry = QStringLiteral("レジストリ");
const QString kSettingsFileWord = QStringLiteral("設定ファイル");
// The script's sections live below this key of the program's settings, apart from the
// program's own.
const QString kScriptSections = QStringLiteral("AppSettings\\");
// A key's unnamed value, as lists show it.
const QString kDefaultValueName = QStringLiteral("(既定)");

enum class Store { User, SettingsFile, Registry };

struct SettingsPath {
  Store Kind = Store::User;
  QStringList Parts;  // evaluated; the first is the section, or the store's word
};

// The chain is cut before evaluation, so that a "の" inside a quoted name stays in the name. A
// path written as one value (⟦「ゲームのハイスコア」⟧) is cut after evaluation instead; its
// pieces are not evaluated again. False when there is a single part either way (Parts then holds
// the evaluated path).
bool SplitPath(const QString& text, SettingsPath& path) {
  const QStringList written = SplitOutside(text, kOf);
  if (written.size() >= 2) {
    const QString first = TrimBlanks(written[0]);
    path.Kind = first == kRegistry ? Store::Registry : first == kSettingsFileWord ? Store::SettingsFile : Store::User;
    path.Parts = EvaluatePieces(text, kOf);
    return true;
  }
  const QString value = EvaluateValue(text);
  path.Parts = SplitOutside(value, kOf);
  if (path.Parts.size() < 2) {
    path.Parts = QStringList{value};
    return false;
  }
  path.Kind = path.Parts[0] == kRegistry         ? Store::Registry
              : path.Parts[0] == kSettingsFileWord ? Store::SettingsFile
                                                   : Store::User;
  return true;
}

QString HexByte(uint8_t byte) { return QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper(); }

QString ValueText(const RegistryValue& value) {
  switch (value.kind) {
    case RegistryValue::Kind::String: {
      const qsizetype nul = value.text.indexOf(QChar(0));
      return nul < 0 ? value.text : value.text.left(nul);
    }
    case RegistryValue::Kind::Number:
      return QStringLiteral("%1").arg(value.number, 8, 16, QLatin1Char('0')).toUpper();
    case RegistryValue::Kind::Bytes:
      break;
  }
  QString text;
  for (const char byte : value.bytes) {
    if (byte == 0) break;
    if (!text.isEmpty()) text += u',';
    text += HexByte(static_cast<uint8_t>(byte));
  }
  return text;
}

// "root\key path" of the list functions: the root and the key below it.
bool SplitKeyText(const QString& text, QString& root, QString& key) {
  const qsizetype slash = text.indexOf(u'\\');
  root = slash < 0 ? text : text.left(slash);
  key = slash < 0 ? QString() : text.mid(slash + 1);
  return RegistryRootKnown(root);
}

QString ListText(QStringList names) {
  for (QString& name : names)
    if (name.isEmpty()) name = kDefaultValueName;
  return JoinList(names, QStringLiteral(","));
}

void FnSetting(FunctionCall& call) {
  const ArgumentList written(call.Arguments, false);
  const QString defaultText = written.Count() > 1 ? EvaluateValue(written.Text(1)) : QString();
  SettingsPath path;
  if (!SplitPath(written.Text(0), path)) {
    ShowError(Message::MissingCommandArguments, Icon::Error);
    return;
  }
  switch (path.Kind) {
    case Store::Registry: {
      const QString location = path.Parts[1];
      const qsizetype first = location.indexOf(u'\\');
      if (first < 0) {
        ShowError(Message::BadKey, Icon::Warning);
        return;
      }
      const QString rest = location.mid(first + 1);
      const qsizetype last = rest.lastIndexOf(u'\\');
      call.Result = RegistryRead(location.left(first).toUpper(), rest.left(last + 1), rest.mid(last + 1), defaultText);
      return;
    }
    case Store::SettingsFile:
      call.Result = IniRead(path.Parts.value(1), path.Parts.value(2), State().SettingsFile, defaultText);
      return;
    case Store::User:
      call.Result = ReadUserSetting(kScriptSections + path.Parts[0], path.Parts[1], defaultText);
      return;
  }
}

void FnSettingsFile(FunctionCall& call) { call.Result = State().SettingsFile; }

void FnRegistrySubkeys(FunctionCall& call) {
  QString root, key;
  if (!SplitKeyText(EvaluateValue(call.Arguments), root, key)) return;
  const std::optional<QStringList> names = RegistryStore::User().Subkeys(root, key);
  if (!names) {
    ShowError(Message::BadKey, Icon::Warning);
    return;
  }
  call.Result = ListText(*names);
}

void FnRegistryValues(FunctionCall& call) {
  QString root, key;
  if (!SplitKeyText(EvaluateValue(call.Arguments), root, key)) return;
  const std::optional<QStringList> names = RegistryStore::User().ValueNames(root, key);
  if (!names) {
    ShowError(Message::BadKey, Icon::Warning);
    return;
  }
  call.Result = ListText(*names);
}

constexpr FunctionBinding kBindings[] = {
    {u"設定", FnSetting},
    {u"設定ファイル", FnSettingsFile},
    {u"レジストリのサブキー一覧", FnRegistrySubkeys},
    {u"レジストリの値一覧", FnRegistryValues},
};

void StoreInRegistry(const QString& location, const QString& value) {
  const qsizetype first = location.indexOf(u'\\');
  const qsizetype last = location.lastIndexOf(u'\\');
  if (first < 0 || last == first) {
    ShowError(Message::BadKey, Icon::Warning);
    return;
  }
  const QString root = location.left(first);
  if (!RegistryWriteString(root, location.mid(first + 1, last - first - 1), location.mid(last + 1), value))
    ShowError(Message::RegistryWriteFailed, Icon::Warning, root);
}

void StoreInSettingsFile(const QStringList& parts, const QString& value) {
  if (parts.size() != 3 || State().SettingsFile.isEmpty()) {
    ShowErrorText(QStringLiteral("設定に必要な情報が不足しています。"), Message::OwnText, Icon::Error);
    return;
  }
  if (!IniWrite(parts[1], parts[2], value, State().SettingsFile)) ShowError(Message::SettingsFileWriteFailed, Icon::Error);
}

void StoreForUser(const QStringList& parts, const QString& value) {
  const QString section = parts.value(0), key = parts.value(1);
  if (!value.isEmpty()) {
    WriteUserSetting(kScriptSections + section, key, value);
    return;
  }
  // Without a section name the whole key would be every section of every script.
  if (key.isEmpty() && section.split(u'\\', Qt::SkipEmptyParts).isEmpty()) return;
  DeleteUserSetting(kScriptSections + section, key);
}

}  // namespace

const QString& SettingsFile() { return State().SettingsFile; }

bool RegistryRootKnown(const QString& root) {
  const std::optional<RegistryHive> hive = RegistryHiveByName(root);
  // Only the full names: the short forms are the store's own convenience.
  if (hive && RegistryHiveName(*hive).compare(root, Qt::CaseInsensitive) == 0) return true;
  ShowError(Message::BadKey, Icon::Error, root);
  return false;
}

QString RegistryRead(const QString& root, const QString& keyPath, const QString& valueName, const QString& defaultText) {
  if (!RegistryRootKnown(root)) return defaultText;
  const std::optional<RegistryValue> value = RegistryStore::User().Read(root, keyPath, valueName);
  return value ? ValueText(*value) : defaultText;
}

bool RegistryWriteString(const QString& root, const QString& keyPath, const QString& valueName, const QString& text) {
  if (!CheckProtection(0)) return false;
  if (!RegistryRootKnown(root)) return false;
  return RegistryStore::User().WriteString(root, keyPath, valueName, text);
}

// ⟦レジストリの「HKEY_CURRENT_USER\\Software\\x」を削除⟧ (with ⟦完全に⟧ the whole tree) and
// ⟦設定ファイルの「節」の「キー」を削除⟧ / ⟦設定ファイルの「節」を削除⟧.
void DeleteSettingsEntry(const QString& operand, const QString& target) {
  static const QString registryWord = QStringLiteral("レジストリの"), fileWord = QStringLiteral("設定ファイルの");
  if (operand.startsWith(registryWord)) {
    const QString path = EvaluateValue(operand.mid(registryWord.size()));
    const qsizetype slash = path.indexOf(u'\\');
    const QString root = slash < 0 ? path : path.left(slash);
    const QString key = slash < 0 ? QString() : path.mid(slash + 1);
    if (!RegistryRootKnown(root)) return;
    const bool whole = target == u"完全";
    if (whole && !key.contains(u'\\')) {
      ShowErrorText(QStringLiteral("このキーはシステムに影響を及ぼすため削除できません。\\n%1"), Message::None, Icon::Error, key);
      return;
    }
    if (!RegistryStore::User().DeleteKey(root, key, whole)) ShowError(Message::RegistryDeleteFailed, Icon::Warning, path);
    return;
  }
  const QString rest = operand.mid(fileWord.size());
  const int of = FindNextOutsideOf(rest, QStringLiteral("の"), 1, QStringLiteral("（「"), QStringLiteral("）」"));
  const bool done = of > 0 ? IniDeleteKey(EvaluateValue(rest.left(of - 1)), EvaluateValue(rest.mid(of)), SettingsFile())
                           : IniDeleteSection(EvaluateValue(rest), SettingsFile());
  if (!done) ShowError(Message::SettingsFileWriteFailed, Icon::Error);
}


// ⟦100を「ゲーム」の「ハイスコア」に設定⟧; an empty value deletes the key (or, without a key,
// the section).
void CmdSetting(StatementRecord& record, ExecContext&) {
  const QString value = EvaluateValue(record.Operand);
  SettingsPath path;
  SplitPath(record.Target, path);
  switch (path.Kind) {
    case Store::Registry:
      StoreInRegistry(path.Parts.value(1), value);
      return;
    case Store::SettingsFile:
      StoreInSettingsFile(path.Parts, value);
      return;
    case Store::User:
      StoreForUser(path.Parts, value);
      return;
  }
}

void SetSettingsFile(StatementRecord& record, ExecContext&) { State().SettingsFile = EvaluateValue(record.Operand); }

namespace {
const CommandBinding kCommands[] = {
    {u"設定", CmdSetting},
};
const CommandBinding kChangeTargets[] = {
    {u"設定ファイル", SetSettingsFile},
};
}  // namespace

void BindSettings() {
  BindFunctions(kBindings);
  SetSettingsDeleter(&DeleteSettingsEntry);
  BindCommands(kCommands);
  BindChangeTargets(kChangeTargets);
}

}  // namespace vesko
