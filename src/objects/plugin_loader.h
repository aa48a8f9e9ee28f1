// Plug-in classes by identifier ("Project.Class"): a class built into ormica first, else the
// library Project.so. The stem (through the component-file table 211) is letters, digits and "_"
// only and is searched by absolute path in the script's folder and the fixed plug-in folders, so
// nothing a script writes can make the loader open a file elsewhere. Nothing is copied or
// registered anywhere; a library once opened stays open for the process.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "include/vesko_plugin.h"

namespace vesko {

// One object of a plug-in class and the calls of the protocol. An entry the class leaves out
// answers std::nullopt, which each caller reads as the failing call it stands for.
class PluginInstance {
 public:
  PluginInstance(const vesko_plugin_class& type, vesko_object* object, const QString& identifier);
  ~PluginInstance();
  PluginInstance(const PluginInstance&) = delete;
  PluginInstance& operator=(const PluginInstance&) = delete;

  const QString& Identifier() const { return identifier_; }
  bool HasSetVeskClass() const;
  bool HasSetData() const;
  bool HasWindowMessage() const;

  void SetVeskClass(const vesko_host& host);
  std::optional<int> SetVeskObject(const vesko_picture* picture);
  std::optional<int> SetData(const QString& item, const QString& value, double number, const QString& raw);
  std::optional<QString> GetData(const QString& item);
  std::optional<int> RunCmd(const QString& verb, const QString& noun);
  std::optional<QString> RunFunc(const QString& name, const QString& arguments);
  // True when the plug-in handled the host window's message.
  bool WindowMessage(uint32_t message, intptr_t first, intptr_t second);

  // Keeps what the object was handed (its host picture's callbacks) until after it is destroyed.
  void Keep(std::shared_ptr<void> attachment) { attachment_ = std::move(attachment); }

 private:
  const vesko_plugin_class& type_;
  vesko_object* object_;
  QString identifier_;
  std::shared_ptr<void> attachment_;
};

// A class that ormica carries itself, under its whole identifier ("VeskExtra.FTP").
void RegisterBuiltinPluginClass(const QString& identifier, const vesko_plugin_class* type);

// The library stem of a class identifier: the text before the first ".", or its file in
// table 211 without the extension. Empty when it is no safe file stem.
QString PluginLibraryStem(const QString& identifier);
// The folders searched after the script's folder: per user under XDG data, then system-wide.
QStringList PluginFolders();

// Creates an object of the class, hands it the host, and reports what fails: 603 (not
// available; `failureIcon`), 606 (no library file), 607 (no Vesko plug-in; the object is
// still returned). None when there is no object.
std::shared_ptr<PluginInstance> CreatePluginObject(const QString& identifier, int failureIcon);

}  // namespace vesko
