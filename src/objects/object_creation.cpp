// Object creation: 作る and 使う, the members of the standard kinds, the rich components.
#include "objects/object_creation.h"

#include <QDir>
#include <QFont>
#include <QTimer>

#include "base/file_paths.h"
#include "base/fold_key.h"
#include "base/text_routines.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/evaluate.h"
#include "engine/object_host.h"
#include "engine/particles.h"
#include "engine/registry.h"
#include "library/shortcuts.h"
#include "objects/control_events.h"
#include "objects/control_placement.h"
#include "objects/image_lists.h"
#include "objects/menus.h"
#include "objects/object_registry.h"
#include "objects/object_state.h"
#include "objects/object_widgets.h"
#include "objects/plugin_wrapper.h"
#include "objects/script_windows.h"
#include "objects/window_frame.h"

namespace vesko {
namespace {

// A timer switched on with interval 0 does not run: it starts when the script gives it one.
ScriptObject* MakeTimer(ScriptWindow& window, int index) {
  auto* object = new ScriptObject(ObjectKind::Timer, index, &window);
  auto* timer = new QTimer(object);
  timer->setProperty("enabled", true);
  object->SetTimer(timer);
  return object;
}

ScriptObject* MakeMember(ScriptWindow& window, ObjectKind kind, int index) {
  ScriptObject* object = nullptr;
  if (kind == ObjectKind::Timer) {
    object = MakeTimer(window, index);
  } else {
    object = new ScriptObject(kind, index, &window);
    if (QWidget* widget = MakeKindWidget(kind, window.Client())) {
      widget->setFont(WindowDefaultFont());
      object->SetWidget(widget);
    }
  }
  HookControlEvents(*object);
  return object;
}

// Splits "メール1" into the word and the digits at its end (ASCII or full-width).
bool SplitTrailingDigits(const QString& name, QString& word) {
  int end = name.size();
  while (end > 0 && (name[end - 1].isDigit())) --end;
  word = name.left(end);
  return end < name.size();
}

ScriptObject* MakeRichComponent(ScriptWindow& window, ObjectKind kind, int index) {
  const QString counter = QString::fromUtf16(CounterKey(kind));
  if (index > window.Prop.value(counter).toInt()) window.Prop.insert(counter, index);
  // Naming a component again gives the one made before, not a second one under the same name.
  auto& members = window.Members[kind];
  if (ScriptObject* existing = members[index]) return existing;
  ScriptObject* object = MakeMember(window, kind, index);
  object->ComponentName = QString::fromUtf16(ComponentPrefix(kind)) + QString::number(index);
  if (QWidget* widget = object->Widget()) widget->setObjectName(object->ComponentName);
  members[index] = object;
  if (kind == ObjectKind::TreeView) GiveTreeViewImages(*object);
  // The bars start docked as their controls do: the toolbar at the top, the status bar below.
  if (kind == ObjectKind::Toolbar) SetDock(*object, 1);
  if (kind == ObjectKind::StatusBar) SetDock(*object, 2);
  return object;
}

// Where a new member appears: its top-left corner at the window's drawing position, or inside
// the drawing target when that is a picture box or a frame.
void PlaceNewMember(ScriptWindow& window, ScriptObject& object) {
  QWidget* widget = object.Widget();
  if (!widget) return;
  widget->move(window.DrawPosition.toPoint());
  if (object.Kind() == ObjectKind::Picture)
    if (auto* area = dynamic_cast<ClientArea*>(widget)) area->SetBackground(window.Frame()->Client()->Background());
}

}  // namespace

QFont WindowDefaultFont() {
  QFont font(QStringLiteral("IPAPGothic"));
  font.setPixelSize(12);
  return font;
}

ScriptObject* MemberOf(ScriptWindow& window, ObjectKind kind, int index, bool create) {
  auto& members = window.Members[kind];
  const auto it = members.find(index);
  if (it != members.end() && it->second) return it->second;
  if (!create) return nullptr;
  ScriptObject* object = MakeMember(window, kind, index);
  if (index != 0) {
    // A member copies its template when the script has named the template (and so may have
    // changed it); otherwise the template's settings are the defaults it already has.
    const auto templ = members.find(0);
    if (templ != members.end() && templ->second && templ->second->Widget() && object->Widget()) {
      CopyTemplateSettings(*templ->second->Widget(), *object->Widget());
      object->Settings = templ->second->Settings;
    }
  }
  members[index] = object;
  return object;
}

ScriptObject* TurtleOf(ScriptWindow& window, int index) {
  return MemberOf(window, ObjectKind::Turtle, index, index == 0);
}

ScriptObject* NewObj(ScriptWindow& window, QString& name) {
  const KindWord* word = LeadingKindWord(name, CreationKindWords());
  if (!word) {
    QString pluginWord;
    const bool digits = SplitTrailingDigits(name, pluginWord);
    if (!digits || !Objects().pluginClasses.contains(FoldKey(pluginWord))) {
      ShowError(Message::CannotCreateObject, Icon::Warning, name);
      return nullptr;
    }
    // A control type: the wrapper lives only when the plug-in's object could be made.
    ScriptObject* wrapper = NewPluginWrapper(&window, name);
    if (!MakeControlObj(*wrapper, Objects().pluginClasses.value(FoldKey(pluginWord)))) {
      delete wrapper;
      return nullptr;
    }
    Objects().thatObject = wrapper;
    return wrapper;
  }
  const QString kindWord = QString::fromUtf16(word->Word);
  const int index = StandardIndex(name.mid(kindWord.size()), word->Kind);
  name = kindWord + QString::number(index);
  ScriptObject* object = nullptr;
  if (word->Kind == ObjectKind::Plugin) {
    object = NewPluginWrapper(&window, name);
  } else if (IsRichKind(word->Kind)) {
    object = MakeRichComponent(window, word->Kind, index);
  } else {
    const bool existed = MemberOf(window, word->Kind, index, false) != nullptr;
    object = MemberOf(window, word->Kind, index, true);
    // A new member goes to the drawing position and takes the window's font; one that existed
    // stays where it is.
    if (!existed && index != 0) PlaceNewMember(window, *object);
    if (word->Kind == ObjectKind::Turtle) Objects().currentTurtle = object;
  }
  Objects().thatObject = object;
  return object;
}

ScriptObject* NewNamedObject(QString& name, const QString& alias, bool registerName) {
  ObjectState& state = Objects();
  ScriptWindow* window = state.currentWindow ? state.currentWindow.data() : state.mainWindow.data();
  ScriptObject* object = NewObj(*window, name);
  if (!object) return nullptr;
  state.thatObject = object;
  if (!registerName) return object;
  RegisterObjectName(*window, object, alias.isEmpty() ? name : alias);
  return object;
}

ScriptObject* CreateObjectByName(const QString& name, const QString& alias, bool visible) {
  if (LeadingWindowKind(name) >= 0) return MakeWindow(name, alias, visible);
  if (name.startsWith(QStringLiteral("メニュー"))) {
    MakeMenu(name.mid(4));
    return nullptr;
  }
  if (name.startsWith(QStringLiteral("サブメニュー"))) {
    AddMenuLine(name.mid(6));
    return nullptr;
  }
  QString written = name;
  ScriptObject* object = NewNamedObject(written, alias, true);
  if (!object) return nullptr;
  ObjectState& state = Objects();
  ScriptWindow* window = object->Window();
  // A control-type plug-in shows in its host picture.
  QWidget* shown = object->Widget() ? object->Widget() : object->ExtPic ? object->ExtPic->Widget() : nullptr;
  if (visible && shown && !object->IsTemplate()) {
    shown->show();
    // The main window shows itself once something visible is put in it.
    if (window && window == state.mainWindow && window->Frame()->isHidden()) ShowScriptWindow(*window, false, false);
  }
  const ObjectKind kind = object->Kind();
  if (window && (kind == ObjectKind::Picture || kind == ObjectKind::CheckBox || kind == ObjectKind::OptionButton))
    if (QWidget* widget = object->Widget()) {
      object->Settings.Back = window->Background;
      QPalette palette = widget->palette();
      palette.setColor(QPalette::Window, window->Frame()->Client()->Background());
      widget->setPalette(palette);
      if (auto* area = dynamic_cast<ClientArea*>(widget)) area->SetBackground(window->Frame()->Client()->Background());
    }
  // Inside a picture box or a frame that is the drawing target.
  ScriptObject* target = state.drawingTarget;
  if (target && !target->IsWindow() && target->Widget() && object->Widget() && target->Window() == window &&
      target != object) {
    object->Widget()->setParent(target->Widget());
    object->Widget()->move(0, 0);
    if (visible) object->Widget()->show();
  }
  return object;
}

// ⟦ボタン1を作る⟧, ⟦ウィンドウ2をメイン画面として作る⟧, ⟦フォルダ「a」を作る⟧,
// ⟦ショートカット「x」を「y」の作る⟧.
void CmdMake(StatementRecord& record, ExecContext&) {
  if (record.Operand.startsWith(QStringLiteral("フォルダ"))) {
    QDir().mkpath(NativePath(EvaluateValue(record.Operand.mid(4))));
    return;
  }
  // Taking the other particles out leaves the を argument alone in Operand.
  const QStringList& extras = BoundExtras(record, {u"の", u"で", u"として"});
  const QString& what = record.Operand;
  if (what.startsWith(QStringLiteral("ショートカット"))) {
    const QString link = EvaluateValue(what.mid(7));
    if (!CreateShortcut(link, EvaluateValue(extras[0]), FolderOf(link), extras[1]))
      ShowError(Message::CannotCreateShortcut, Icon::Error);
    return;
  }
  if (what.startsWith(QStringLiteral("自己解凍書庫"))) return;
  // ⟦ウィンドウ2のボタン1を作る⟧ makes the button in that window.
  if (!extras[0].isEmpty())
    if (ScriptWindow* window = AsWindow(LookupWindowRegistry(extras[0]))) Objects().currentWindow = window;
  const QString alias = extras[2];
  ScriptObject* object = CreateObjectByName(what, alias, true);
  if (object && !alias.isEmpty() && object->Kind() == ObjectKind::Plugin) object->VeskObName = alias;
  PumpEvents(true);
}

// ⟦メールを使う⟧, ⟦ボタン1を使う⟧: makes the object, hidden, unless it exists.
void CmdUseObject(StatementRecord& record, ExecContext&) {
  if (FindObject(record.Operand, true)) return;
  const QString alias = BoundExtras(record, {u"として"})[0];
  CreateObjectByName(record.Operand, alias, false);
}

namespace {
const CommandBinding kCommands[] = {
    {u"作れ", CmdMake},
    {u"使う", CmdUseObject},
};
}  // namespace

void BindObjectCreation() {
  BindCommands(kCommands);
}

}  // namespace vesko
