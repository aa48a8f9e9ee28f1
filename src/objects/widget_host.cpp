// The engine reaches windows and objects through this host: object tests, property reads and
// the assignment probe, statements addressed to plug-in objects, the event pump, 待機's question whether anything can still raise an
// event, console actions and the end of a run. Until a script names something that could be an
// object, nothing here starts the widget stack.
#include "objects/widget_host.h"

#include <QCoreApplication>
#include <QTimer>

#include "base/fold_key.h"
#include "base/text_routines.h"
#include "engine/object_host.h"
#include "dialogs/find_dialog.h"
#include "graphics/image_files.h"
#include "media/mci_devices.h"
#include "media/media_playback.h"
#include "objects/browser.h"
#include "objects/console_actions.h"
#include "objects/object_registry.h"
#include "objects/object_unloading.h"
#include "objects/object_state.h"
#include "objects/plugin_wrapper.h"
#include "objects/property_access.h"

namespace vesko {
namespace {

// Before the first object of a run exists only these names can find one: the main window, the
// pseudo objects, the kind words (whose index 0 is a window's template) and the plug-in words.
bool CouldNameObject(const QString& text) {
  if (ObjectsStarted()) return true;
  QString name = TrimBlanks(text);
  if (const int of = FindNextOutside(name, QStringLiteral("の"), 0); of > 0) name = TrimBlanks(name.mid(of));
  return IsMainWindowName(name) || name == u"選択ウィンドウ" || name.startsWith(QStringLiteral("プリンタ")) ||
         name.startsWith(QStringLiteral("ドライブ")) || LeadingKindWord(name, LookupKindWords()) != nullptr ||
         IsBuiltinPluginWord(name);
}

QString ObjectPart(const QString& target) {
  // Most names reaching here are calls of functions and procedures: no "の", no property.
  if (!target.contains(u'の')) return QString();
  const int of = FindNextOutside(target, QStringLiteral("の"), 0);
  return of > 0 ? target.left(of - 1) : QString();
}

bool IsTextObject(const ScriptObject& object) {
  const ObjectKind kind = object.Kind();
  return kind == ObjectKind::TextBox || kind == ObjectKind::TextArea || kind == ObjectKind::RichText;
}

// A property's object part: an object's name, or a pseudo object's (メディア, 呼び出し元 …).
bool CouldOwnProperty(const QString& object) {
  return !object.isEmpty() && (CouldNameObject(object) || IsPseudoObjectName(object));
}

bool AnyTimerRunning() {
  for (ScriptWindow* window : LiveWindows()) {
    const auto it = window->Members.find(ObjectKind::Timer);
    if (it == window->Members.end()) continue;
    for (const auto& [index, timer] : it->second)
      if (timer && timer->Timer() && timer->Timer()->isActive()) return true;
  }
  return false;
}

class WidgetHost : public ObjectHost {
 public:
  bool IsObject(const QString& name) override {
    return CouldNameObject(name) && FindObject(name, true) != nullptr;
  }

  bool GetProperty(const QString& name, const QString& arguments, QString& value) override {
    const QString object = ObjectPart(name);
    if (!CouldOwnProperty(object)) return false;
    return vesko::GetProperty(name, arguments, false, value);
  }

  bool SetPropertyIfAny(const QString& name, const QString& valueText) override {
    const QString object = ObjectPart(name);
    if (!CouldOwnProperty(object) || !NamesProperty(name)) return false;
    SetProperty(name, valueText);
    return true;
  }

  // The engine asks on the first run of every command statement: before the first object of the
  // run only a word of the plug-in class table can name a plug-in object, and that is checked
  // without starting the widget stack. The probe reports nothing about その or この.
  PluginAnswer RunPluginCommand(const QString& objectName, const QString& verb, const QString& argument) override {
    if (!ObjectsStarted() && !IsBuiltinPluginWord(objectName)) return PluginAnswer::NotPlugin;
    ScriptObject* wrapper = FindPluginObject(objectName, true);
    if (!wrapper) return PluginAnswer::NotPlugin;
    return PluginRunCmd(*wrapper, verb, argument) ? PluginAnswer::Declined : PluginAnswer::Handled;
  }

  bool RunObjectVerb(const QString& objectName, const QString& verb) override {
    if (!ObjectsStarted()) return false;
    ScriptObject* object = FindObject(objectName, true);
    return object && RunBrowserVerb(*object, verb);
  }

  void ProcessEvents() override {
    if (!QCoreApplication::instance()) return;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Here nothing up the stack holds an object: what 消せ removed can go.
    DeleteUnloaded();
  }

  bool HasEventSources() override {
    return ObjectsStarted() && (VisibleWindowCount() > 0 || AnyTimerRunning());
  }

  bool RunConsoleAction(const QString& line) override { return RunConsoleActionLine(line); }

  void EndRun() override {
    ReleaseObjects();
    EndMedia();
  }

  int SendMediaCommand(const QString& command, QString& reply) override {
    const MciAnswer answer = SendMciCommand(command);
    if (answer.Error) ReportMediaError(answer.Error);
    reply = answer.Reply;
    return answer.Error;
  }

  void PauseMedia(const QString& device) override { vesko::PauseMedia(MediaKindOf(device)); }
  void CheckMediaRepeat() override { vesko::CheckMediaRepeat(); }

  bool OpenReplaceDialog(const QString& object, const QString& search, const QString& replacement) override {
    if (!CouldNameObject(object)) return false;
    ScriptObject* target = FindObject(object, true);
    if (!target || !IsTextObject(*target)) return false;
    ShowFindDialog(*target, search, true, replacement);
    return true;
  }

  bool SavePicture(const QString& name, const QString& path) override {
    return CouldNameObject(name) && SavePictureByName(name, path);
  }
};

}  // namespace

std::unique_ptr<ObjectHost> MakeWidgetHost() { return std::make_unique<WidgetHost>(); }

void InstallWidgetHost() { SetObjectHost(MakeWidgetHost()); }

}  // namespace vesko
