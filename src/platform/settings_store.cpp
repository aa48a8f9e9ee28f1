// Per-user settings as values of keys under the program's key in the registry store.
#include "platform/settings_store.h"

#include "platform/registry_store.h"

namespace vesko {

namespace {

const QString kSettingsRoot = QStringLiteral("HKEY_CURRENT_USER");
const QString kSettingsKey = QStringLiteral("Software\\Vesko\\Ormica");

QString SectionKey(const QString& section) { return kSettingsKey + u'\\' + section; }

}  // namespace

QString ReadUserSetting(const QString& section, const QString& name, const QString& defaultText) {
  const std::optional<RegistryValue> value = RegistryStore::User().Read(kSettingsRoot, SectionKey(section), name);
  if (!value) return defaultText;
  switch (value->kind) {
    case RegistryValue::Kind::String:
      return value->text;
    case RegistryValue::Kind::Number:
      return QString::number(value->number);
    case RegistryValue::Kind::Bytes:
      break;
  }
  return defaultText;
}

bool WriteUserSetting(const QString& section, const QString& name, const QString& value) {
  return RegistryStore::User().WriteString(kSettingsRoot, SectionKey(section), name, value);
}

bool DeleteUserSetting(const QString& section, const QString& name) {
  RegistryStore store = RegistryStore::User();
  if (name.isEmpty()) {
    // Without a section this would be the program's own key, with every setting in it.
    if (section.split(u'\\', Qt::SkipEmptyParts).isEmpty()) return false;
    return store.DeleteKey(kSettingsRoot, SectionKey(section), true);
  }
  return store.DeleteValue(kSettingsRoot, SectionKey(section), name);
}

}  // namespace vesko
