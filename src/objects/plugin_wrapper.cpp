// Plug-in wrappers: creation, the protocol's calls, and the property handler of ObjectKind::Plugin.
#include "objects/plugin_wrapper.h"

#include <QRegularExpression>

#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/object_host.h"
#include "objects/object_registry.h"
#include "objects/object_state.h"
#include "objects/plugin_ftp.h"
#include "objects/plugin_hooks.h"
#include "objects/plugin_loader.h"
#include "objects/plugin_picture.h"
#include "objects/property_access.h"

namespace vesko {
namespace {

const QString kObjectNameItem = QStringLiteral("オブジェクト名");
const QString kNotHandled = QStringLiteral("True");
// What a call of a missing entry, or of a wrapper with no object, is told.
const QString kCallFailed = QStringLiteral("オブジェクトは、このプロパティまたはメソッドをサポートしていません。");

void TellName(PluginInstance& instance, const QString& name) { instance.SetData(kObjectNameItem, name, 0, name); }

// The name a control type is told: its window's name and its own, as ⟦ウィンドウ2のメール1⟧ reaches
// it; in the main window (which has no name) its own alone.
QString QualifiedName(const ScriptWindow& window, const QString& name) {
  return window.Tag.isEmpty() ? name : window.Tag + QStringLiteral("の") + name;
}

// Every host picture of a run gets its own index, so that none reads as a window's template.
int NextHostPictureIndex() {
  static int index = 0;
  return ++index;
}

ScriptObject* MakeHostPicture(ScriptWindow& window, ScriptObject& wrapper) {
  auto* picture = new ScriptObject(ObjectKind::Picture, NextHostPictureIndex(), &window);
  auto* widget = new PluginPicture(window.Client());
  widget->resize(65, 49);
  widget->move(window.DrawPosition.toPoint());
  picture->SetWidget(widget);
  // A new size is news for the plug-in.
  QPointer<ScriptObject> guarded(&wrapper);
  widget->SetResized([guarded] {
    if (guarded && guarded->WrappedObject) std::shared_ptr<PluginInstance>(guarded->WrappedObject)->SetVeskObject(nullptr);
  });
  widget->show();
  return picture;
}

// The common items of a control type's host picture; false when it has none or they do not
// know the item.
bool HostPictureProperty(PropertyMode mode, ScriptObject& wrapper, const PropertyItem& item, QString& result) {
  ScriptObject* picture = wrapper.ExtPic;
  if (!picture || !CommonProperty(mode, *picture, item, result)) return false;
  if (mode == PropertyMode::Set && wrapper.WrappedObject) wrapper.WrappedObject->SetVeskObject(nullptr);
  return true;
}

bool SetData(ScriptObject& wrapper, const PropertyItem& item) {
  if (State().RestrictedMode) return true;
  if (item.Item == u"コントロール") {
    MakeControlObj(wrapper, item.Value);
    return true;
  }
  if (item.Item == u"プログラム") {
    if (auto instance = CreatePluginObject(item.Value, Icon::Warning)) {
      TellName(*instance, wrapper.VeskObName);
      wrapper.WrappedObject = instance;
    }
    return true;
  }
  // Held for the call: an event procedure it runs may remove the wrapper.
  const std::shared_ptr<PluginInstance> instance = wrapper.WrappedObject;
  const std::optional<int> answer =
      instance ? instance->SetData(item.Item, item.Value, item.Number, item.RawValue) : std::nullopt;
  if (!answer) {
    ShowErrorText(kCallFailed, Message::OwnText, Icon::Warning);
    return true;
  }
  if (*answer == 0) return true;
  QString unused;
  return HostPictureProperty(PropertyMode::Set, wrapper, item, unused);
}

// ⟦X1の名前（引数）⟧ reaches the handler as one item; the plug-in's function gets it apart.
bool SplitFunctionItem(const QString& item, QString& name, QString& arguments) {
  static const QRegularExpression call(QStringLiteral("^(.*?)（(.*)）$"), QRegularExpression::DotMatchesEverythingOption);
  const QRegularExpressionMatch match = call.match(item);
  if (!match.hasMatch()) return false;
  name = match.captured(1);
  arguments = match.captured(2);
  return true;
}

bool GetData(ScriptObject& wrapper, const PropertyItem& item, QString& result) {
  const std::shared_ptr<PluginInstance> instance = wrapper.WrappedObject;
  if (instance) {
    QString name, arguments;
    if (SplitFunctionItem(item.Item, name, arguments)) {
      const std::optional<QString> value = instance->RunFunc(name, arguments);
      if (value && *value != kNotHandled) {
        result = *value;
        return true;
      }
    }
    const std::optional<QString> value = instance->GetData(item.Item);
    if (value && *value != kNotHandled) {
      result = *value;
      return true;
    }
  }
  return HostPictureProperty(PropertyMode::Get, wrapper, item, result);
}

bool PluginProperty(PropertyMode mode, ScriptObject& wrapper, const PropertyItem& item, QString& result) {
  return mode == PropertyMode::Set ? SetData(wrapper, item) : GetData(wrapper, item, result);
}

}  // namespace

ScriptObject* NewPluginWrapper(ScriptWindow* window, const QString& name) {
  auto* wrapper = new ScriptObject(ObjectKind::Plugin, 0, window);
  wrapper->VeskObName = name;
  return wrapper;
}

bool MakeControlObj(ScriptObject& wrapper, const QString& identifier) {
  ObjectState& state = Objects();
  ScriptWindow* window = state.currentWindow ? state.currentWindow.data() : state.mainWindow.data();
  if (!window) return false;
  const QString qualified = QualifiedName(*window, wrapper.VeskObName);
  std::shared_ptr<PluginInstance> instance = CreatePluginObject(identifier, Icon::Error);
  if (!instance) return false;
  // A control type made again gets a fresh picture; the old one goes with the old object.
  if (wrapper.ExtPic) wrapper.ExtPic->deleteLater();
  ScriptObject* picture = MakeHostPicture(*window, wrapper);
  wrapper.ExtPic = picture;
  wrapper.WrappedObject = instance;
  auto* widget = static_cast<PluginPicture*>(picture->Widget());
  instance->Keep(widget->Bridge());
  instance->SetVeskObject(widget->Bridge().get());
  if (!instance->HasSetData()) {
    ShowError(Message::PluginNotControl, Icon::Error);
    return true;
  }
  TellName(*instance, qualified);
  HookWindowMessages(*window, instance);
  PumpEvents(true);
  return true;
}

ScriptObject* CreatePluginByWord(const QString& word, const QString& identifier) {
  const std::shared_ptr<PluginInstance> instance = CreatePluginObject(identifier, Icon::Error);
  if (!instance) return nullptr;
  // A class that takes no picture is a program type, the one sort that is used by its word.
  const std::optional<int> accepted = instance->SetVeskObject(nullptr);
  if (accepted && *accepted == 0) {
    ShowError(Message::NoSuchObject, Icon::Information, word);
    return nullptr;
  }
  ScriptObject* wrapper = NewPluginWrapper(nullptr, word);
  wrapper->WrappedObject = instance;
  TellName(*instance, word);
  RegisterWindow(wrapper, word);
  Objects().thatObject = wrapper;
  return wrapper;
}

bool PluginRunCmd(ScriptObject& wrapper, const QString& verb, const QString& noun) {
  const std::shared_ptr<PluginInstance> instance = wrapper.WrappedObject;
  if (!instance) return true;
  const std::optional<int> answer = instance->RunCmd(verb, noun);
  if (wrapper.ExtPic) instance->SetVeskObject(nullptr);
  return answer.value_or(0) != 0;
}

void BindPlugins() {
  RegisterPropertyHandler(ObjectKind::Plugin, PluginProperty);
  RegisterBuiltinPluginClass(QStringLiteral("VeskExtra.FTP"), FtpPluginClass());
}

}  // namespace vesko
