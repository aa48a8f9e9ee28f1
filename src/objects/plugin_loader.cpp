// Plug-in classes: the built-in ones, the library search, and the protocol's calls.
#include "objects/plugin_loader.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <cstddef>

#include "base/constant_tables.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/protection.h"
#include "objects/plugin_host.h"
#include "platform/private_folder.h"
#include "platform/system_library.h"

namespace vesko {
namespace {

// The entry `field` when the class, as its library was built, has it and filled it in.
#define VESKO_ENTRY(type, field)                                                              \
  ((offsetof(vesko_plugin_class, field) + sizeof(type.field) <= (type).size) ? (type).field \
                                                                             : nullptr)

QHash<QString, const vesko_plugin_class*>& BuiltinClasses() {
  static QHash<QString, const vesko_plugin_class*> classes;
  return classes;
}

constexpr int kComponentFileTable = 211;

bool IsSafeStem(const QString& stem) {
  static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9_]+$"));
  return safe.match(stem).hasMatch();
}

// Only a regular file that nobody but its owner (and root) could have put there: a library
// anyone may rewrite would run anyone's code in the script.
bool IsTrustedFile(const QString& path) {
  const QFileInfo info(path);
  if (!info.isFile()) return false;
  const QFileInfo folder(info.absolutePath());
  return !(info.permissions() & QFileDevice::WriteOther) && !(folder.permissions() & QFileDevice::WriteOther);
}

QString ScriptFolder() {
  const QString script = State().ScriptPath;
  return script.isEmpty() ? QString() : QFileInfo(script).absolutePath();
}

// The library file of a stem, or empty when it is in none of the folders.
QString FindLibrary(const QString& stem) {
  QStringList folders;
  // A packaged program's own plug-ins come with it, extracted into the folder of its run.
  if (const QString own = ActivePrivateFolder(); !own.isEmpty()) folders << own;
  if (const QString script = ScriptFolder(); !script.isEmpty()) folders << script;
  folders << PluginFolders();
  for (const QString& folder : folders) {
    const QString path = QDir(folder).absoluteFilePath(stem + QStringLiteral(".so"));
    if (QFileInfo::exists(path)) return IsTrustedFile(path) ? path : QString();
  }
  return {};
}

// The class entry of a library, opened once per path for the process. The libraries stay open
// until the process ends (objects of theirs may live as long): the table is never destroyed.
vesko_plugin_class_named_fn LibraryEntry(const QString& path) {
  static auto* opened = new QHash<QString, const SystemLibrary*>;
  const SystemLibrary*& library = (*opened)[path];
  if (!library) library = new SystemLibrary(QFile::encodeName(path).constData());
  vesko_plugin_class_named_fn entry = nullptr;
  library->Resolve(entry, "vesko_plugin_class_named");
  return entry;
}

// A class that ormica can use: the version it was built for, and room for the fields it reads.
bool IsUsableClass(const vesko_plugin_class* type) {
  return type && type->api_version == VESKO_PLUGIN_API_VERSION &&
         type->size >= offsetof(vesko_plugin_class, create) + sizeof(type->create) && type->create;
}

}  // namespace

PluginInstance::PluginInstance(const vesko_plugin_class& type, vesko_object* object, const QString& identifier)
    : type_(type), object_(object), identifier_(identifier) {}

PluginInstance::~PluginInstance() {
  if (auto destroy = VESKO_ENTRY(type_, destroy)) destroy(object_);
}

bool PluginInstance::HasSetVeskClass() const { return VESKO_ENTRY(type_, set_vesk_class) != nullptr; }
bool PluginInstance::HasSetData() const { return VESKO_ENTRY(type_, set_data) != nullptr; }
bool PluginInstance::HasWindowMessage() const { return VESKO_ENTRY(type_, window_message) != nullptr; }

void PluginInstance::SetVeskClass(const vesko_host& host) {
  if (auto call = VESKO_ENTRY(type_, set_vesk_class)) call(object_, &host);
}

std::optional<int> PluginInstance::SetVeskObject(const vesko_picture* picture) {
  auto call = VESKO_ENTRY(type_, set_vesk_object);
  if (!call) return std::nullopt;
  return call(object_, picture);
}

std::optional<int> PluginInstance::SetData(const QString& item, const QString& value, double number,
                                           const QString& raw) {
  auto call = VESKO_ENTRY(type_, set_data);
  if (!call) return std::nullopt;
  return call(object_, item.toUtf8().constData(), value.toUtf8().constData(), number, raw.toUtf8().constData());
}

std::optional<QString> PluginInstance::GetData(const QString& item) {
  auto call = VESKO_ENTRY(type_, get_data);
  if (!call) return std::nullopt;
  const char* value = call(object_, item.toUtf8().constData());
  return QString::fromUtf8(value ? value : "");
}

std::optional<int> PluginInstance::RunCmd(const QString& verb, const QString& noun) {
  auto call = VESKO_ENTRY(type_, run_cmd);
  if (!call) return std::nullopt;
  return call(object_, verb.toUtf8().constData(), noun.toUtf8().constData());
}

std::optional<QString> PluginInstance::RunFunc(const QString& name, const QString& arguments) {
  auto call = VESKO_ENTRY(type_, run_func);
  if (!call) return std::nullopt;
  const char* value = call(object_, name.toUtf8().constData(), arguments.toUtf8().constData());
  return QString::fromUtf8(value ? value : "");
}

bool PluginInstance::WindowMessage(uint32_t message, intptr_t first, intptr_t second) {
  auto call = VESKO_ENTRY(type_, window_message);
  intptr_t result = 0;
  return call && call(object_, message, first, second, &result) != 0;
}

void RegisterBuiltinPluginClass(const QString& identifier, const vesko_plugin_class* type) {
  BuiltinClasses().insert(identifier.toLower(), type);
}

QString PluginLibraryStem(const QString& identifier) {
  QString stem = identifier.section(u'.', 0, 0);
  // Table 211 names the file of a few projects; its extension says nothing on this system.
  if (const QString file = TextByKey(kComponentFileTable, stem); !file.isEmpty()) stem = QFileInfo(file).completeBaseName();
  return IsSafeStem(stem) ? stem : QString();
}

QStringList PluginFolders() {
  QString data = qEnvironmentVariable("XDG_DATA_HOME");
  if (data.isEmpty() || !QDir::isAbsolutePath(data)) {
    const QString home = qEnvironmentVariable("HOME");
    data = QDir::isAbsolutePath(home) ? home + QStringLiteral("/.local/share") : QString();
  }
  QStringList folders;
  if (!data.isEmpty()) folders << QDir::cleanPath(data + QStringLiteral("/vesko/plugins"));
  folders << QStringLiteral("/usr/local/lib/vesko/plugins") << QStringLiteral("/usr/lib/vesko/plugins");
  return folders;
}

std::shared_ptr<PluginInstance> CreatePluginObject(const QString& identifier, int failureIcon) {
  if (!CheckProtection(3)) return nullptr;
  const vesko_plugin_class* type = BuiltinClasses().value(identifier.toLower(), nullptr);
  if (!type) {
    // Restricted mode loads no foreign code.
    if (State().RestrictedMode) return nullptr;
    const QString stem = PluginLibraryStem(identifier);
    const QString path = stem.isEmpty() ? QString() : FindLibrary(stem);
    if (path.isEmpty()) {
      ShowError(Message::PluginNotFound, Icon::Error, stem.isEmpty() ? identifier.section(u'.', 0, 0) : stem);
      return nullptr;
    }
    const QString className = identifier.section(u'.', 1);
    if (const vesko_plugin_class_named_fn entry = LibraryEntry(path); entry && !className.isEmpty())
      type = entry(className.toUtf8().constData());
  }
  vesko_object* object = IsUsableClass(type) ? type->create() : nullptr;
  if (!object) {
    ShowError(Message::PluginUnavailable, failureIcon, identifier);
    return nullptr;
  }
  auto instance = std::make_shared<PluginInstance>(*type, object, identifier);
  if (!instance->HasSetVeskClass()) ShowError(Message::NotAPlugin, Icon::Error, identifier);
  else instance->SetVeskClass(PluginHostTable());
  return instance;
}

}  // namespace vesko
