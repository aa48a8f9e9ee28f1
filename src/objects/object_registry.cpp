// Object lookup and naming.
#include "objects/object_registry.h"

#include <QApplication>
#include <cmath>

#include "base/fold_key.h"
#include "base/kana_width.h"
#include "base/number_text.h"
#include "base/text_routines.h"
#include "dialogs/printing.h"
#include "engine/arguments.h"
#include "engine/errors.h"
#include "engine/evaluate.h"
#include "objects/object_creation.h"
#include "objects/object_state.h"
#include "objects/plugin_wrapper.h"
#include "objects/window_frame.h"

namespace vesko {
namespace {

// Resolves names written in a script to live objects and gives objects back their script names.
// FindObject tries その and この, the window registry, the current window's names, the "window の
// object" form, and then special words, window kind words, printers, drives, turtles and standard
// kind-word names. A window it finds becomes current, and the object found becomes その in
// ObjectState. FindPluginObject and ResolvePropertyTarget reuse the same lookups, while ObjectName
// consults the window's alias table before building a name from KindName. Every key passes through
// FoldKey.
ScriptObject* Lookup(const QHash<QString, QPointer<ScriptObject>>& registry, const QString& name) {
  const auto it = registry.constFind(FoldKey(name));
  // data() is null for an entry whose object was deleted, so a stale entry reads as not found.
  return it == registry.constEnd() ? nullptr : it->data();
}

bool SameName(const QString& name, const char16_t* special) {
  // Both sides are folded, so the special word matches in any form FoldKey treats as equal.
  return FoldKey(name) == FoldKey(QString::fromUtf16(special));
}

ScriptObject* PseudoObject(QPointer<ScriptObject>& slot, ObjectKind kind) {
  // Made on first use with no parent; once deleted the slot goes null and the next call makes a
  // new one. ReleaseObjects deletes both slots at the end of the run.
  if (!slot) slot = new ScriptObject(kind, 0, nullptr);
  return slot;
}

// The window a "window の" prefix names: a registered window, or the main window by its special
// name (it has no name of its own to be registered under).
ScriptWindow* NamedWindow(const QString& name) {
  if (SameName(name, u"ウィンドウ０")) return Objects().mainWindow;
  return AsWindow(Lookup(Objects().windowRegistry, name));
}

// The control that has the keyboard focus, as a script object.
ScriptObject* FocusedObject() {
  return ObjectOfWidget(QApplication::focusWidget());
}

// The program's active window; where the window system names none (no window manager, or
// offscreen), the window shown or activated last.
ScriptObject* ActiveScriptWindow() {
  if (ScriptWindow* window = AsWindow(ObjectOfWidget(QApplication::activeWindow()))) return window;
  ScriptWindow* last = Objects().activeWindow;
  // A last window whose frame is hidden does not count, and then null is returned.
  return last && !last->Frame()->isHidden() ? last : nullptr;
}

// rest is the text after プリンタ; an empty rest keeps the printer selected now. On a bad number the
// warning is shown here, and stop makes FindObject return null without adding its own not-found
// message.
ScriptObject* FindPrinter(const QString& rest, bool& stop) {
  ObjectState& state = Objects();
  if (!rest.isEmpty()) {
    // Printers are numbered from 1; the first is always the built-in PDF printer.
    const double number = EvaluateNumber(rest);
    if (number < 1 || number > PrinterCount()) {
      ShowError(Message::BadPrinterNumber, Icon::Warning);
      stop = true;
      return nullptr;
    }
    // The cast truncates, so a value of 2.7 selects printer 2.
    SelectPrinter(static_cast<int>(number));
  }
  // Every printer name yields the same pseudo object; which printer it stands for is the current
  // selection.
  return PseudoObject(state.printer, ObjectKind::Printer);
}

ScriptObject* FindDrive(const QString& rest) {
  // Creates a new object on each lookup, so two lookups of one drive give two distinct objects.
  auto* drive = new ScriptObject(ObjectKind::Drive, 0, nullptr);
  drive->VeskObName = ToHalfWidth(EvaluateValue(rest));
  // Drive objects are made per lookup; they go with the run.
  drive->setParent(Objects().mainWindow);
  return drive;
}

}  // namespace

bool IsMainWindowName(const QString& name) { return SameName(TrimBlanks(name), u"ウィンドウ０"); }

// Does a raw registry read, with no kind words, no の form and no special names.
ScriptObject* LookupWindowRegistry(const QString& name) { return Lookup(Objects().windowRegistry, TrimBlanks(name)); }

int StandardIndex(const QString& rest, ObjectKind kind) {
  // An empty rest gives 0, the index reserved for a window's template.
  if (rest.isEmpty()) return 0;
  if (kind == ObjectKind::Timer) {
    int32_t index = 0;
    // Timer indexes are rounded into 32 bits, and a failure gives 0.
    return RoundToInt32(EvaluateNumber(rest), index) ? index : 0;
  }
  // Other indexes must read as a number that rounds into int16 after trimming and half-width
  // conversion, so 40000 gives 0.
  const QString value = ToHalfWidthAscii(TrimBlanks(EvaluateValue(rest)));
  int16_t index = 0;
  if (!IsNumeric(value) || !RoundToInt16(NumericValue(value), index)) return 0;
  return index;
}

int NewHandle() {
  // The counter is static across runs, starts at 0x10000 and steps by 4. The first handle is
  // therefore 0x10004, and no handle is ever 0.
  static int next = 0x10000;
  return next += 4;
}

int HandleOfObject(ScriptObject& object) {
  // 0 means no handle has been given yet; once given, the handle stays with the object.
  if (object.Settings.Handle == 0) object.Settings.Handle = NewHandle();
  return object.Settings.Handle;
}

ScriptObject* ObjectOfHandle(int handle) {
  // Handle 0 never matches, because objects not yet asked hold 0. Only windows and their Members
  // maps are searched.
  if (!ObjectsStarted() || handle == 0) return nullptr;
  for (ScriptWindow* window : LiveWindows()) {
    if (window->Settings.Handle == handle) return window;
    for (const auto& [kind, members] : window->Members)
      for (const auto& [index, member] : members)
        if (member && member->Settings.Handle == handle) return member;
  }
  return nullptr;
}

ScriptObject* ObjectOfWidget(const QWidget* widget) {
  if (!ObjectsStarted()) return nullptr;
  // Walks from the widget up through its parents, so a child widget inside a control maps to that
  // control; the nearest ancestor that belongs to an object wins.
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    for (ScriptWindow* window : LiveWindows()) {
      // The frame and the client area both stand for the window itself.
      if (w == window->Frame() || w == window->Client()) return window;
      for (const auto& [kind, members] : window->Members)
        for (const auto& [index, member] : members)
          if (member && member->Widget() == w) return member;
    }
  }
  return nullptr;
}

ScriptWindow* FindWindowByKindName(const QString& name) {
  const int kind = LeadingWindowKind(name);
  if (kind < 0) return nullptr;
  const QString word = QString::fromUtf16(WindowKindWords()[kind]);
  const QString rest = name.mid(word.size());
  // A bare word is looked up as is (ウィンドウ). Otherwise the index is rewritten by QString::number,
  // so a rest that reads as 2 gives the key ウィンドウ2.
  const QString key = rest.isEmpty() ? word : word + QString::number(StandardIndex(rest, ObjectKind::Window));
  ObjectState& state = Objects();
  ScriptWindow* window = AsWindow(Lookup(state.windowRegistry, key));
  if (window) {
    // A found window becomes both the current window and その.
    state.currentWindow = window;
    state.thatObject = window;
  }
  return window;
}

ScriptObject* FindObject(const QString& givenName, bool silent) {
  // An empty name gives null, with a message unless silent.
  if (givenName.isEmpty()) {
    if (!silent) ShowError(Message::NoObjectGiven, Icon::Information);
    return nullptr;
  }
  ObjectState& state = Objects();
  QString name = TrimBlanks(givenName);
  ScriptObject* result = nullptr;
  bool standard = false;
  // Any name that begins with そ or こ stands for その or この; the rest of the name is not read.
  if (name.startsWith(u'そ')) {
    result = state.thatObject;
  } else if (name.startsWith(u'こ')) {
    result = state.thisObject;
  } else {
    // A plain name is tried first in the window registry, then among the current window's names.
    result = Lookup(state.windowRegistry, name);
    if (!result && state.currentWindow) result = Lookup(state.currentWindow->CollObj, name);
    if (!result) {
      // ウィンドウ2のボタン1: the object of another window.
      if (const int of = FindNextOutside(name, QStringLiteral("の"), 0); of > 0) {
        // left(of - 1) is the window part and mid(of) the object part. From here name keeps only
        // the object part, so the special words below are tested against it.
        const QString windowName = name.left(of - 1);
        name = name.mid(of);
        if (ScriptWindow* window = NamedWindow(windowName)) result = Lookup(window->CollObj, name);
      }
    }
    if (!result) {
      int index = 0;
      if (SameName(name, u"アクティブ")) {
        result = FocusedObject();
        if (result) name = ObjectName(result);
      } else if (SameName(name, u"アクティブウィンドウ")) {
        result = ActiveScriptWindow();
        if (result) name = ObjectName(result);
      } else if (SameName(name, u"ウィンドウ０")) {
        result = state.mainWindow;
      } else if (SameName(name, u"選択ウィンドウ")) {
        result = PseudoObject(state.commonDialog, ObjectKind::CommonDialog);
      } else if (LeadingWindowKind(name) >= 0) {
        result = FindWindowByKindName(name);
      } else if (name.startsWith(QStringLiteral("プリンタ"))) {
        bool stop = false;
        // mid(4) drops the four characters of プリンタ; the same holds for ドライブ below.
        result = FindPrinter(name.mid(4), stop);
        if (stop) return nullptr;
      } else if (name.startsWith(QStringLiteral("ドライブ"))) {
        result = FindDrive(name.mid(4));
      } else if (name.startsWith(QStringLiteral("カメ"))) {
        // Turtles are handled ahead of the kind table, which also lists カメ. They come from the
        // current window through TurtleOf, so a current window must exist, and a turtle found
        // becomes the current turtle.
        index = StandardIndex(name.mid(2), ObjectKind::Turtle);
        result = TurtleOf(*state.currentWindow, index);
        if (result) state.currentTurtle = result;
      } else if (const KindWord* word = LeadingKindWord(name, LookupKindWords())) {
        standard = true;
        const QString kindWord = QString::fromUtf16(word->Word);
        // The index is rebuilt with QString::number, so the key uses plain digits whatever form
        // the index was written in.
        index = StandardIndex(name.mid(kindWord.size()), word->Kind);
        const QString standardName = kindWord + QString::number(index);
        result = Lookup(state.windowRegistry, standardName);
        // The current window is searched for the standard name only once windows beyond the main
        // one have been made in the run.
        if (!result && state.windowCount != 1 && state.currentWindow)
          result = Lookup(state.currentWindow->CollObj, standardName);
        // An unregistered name with index 0 is handed to NewNamedObject.
        if (!result && index == 0) {
          QString written = name;
          result = NewNamedObject(written, QString(), true);
        }
      }
    }
  }
  // Results of kind-word lookups leave the current window as it is; any other result that is a
  // window becomes current.
  if (!standard) {
    if (ScriptWindow* window = AsWindow(result)) state.currentWindow = window;
  }
  // A found object becomes その. A silent miss returns null without a message.
  if (result || silent) {
    if (result) state.thatObject = result;
    return result;
  }
  // The name reported here may be only the part after の.
  ShowError(Message::NoSuchObject, Icon::Warning, name);
  return nullptr;
}

ScriptObject* FindPluginObject(const QString& givenName, bool silent) {
  ObjectState& state = Objects();
  const QString name = TrimBlanks(givenName);
  ScriptObject* found = nullptr;
  // その or この with nothing behind them gives null, and the message names the command that sets
  // them.
  if (name.startsWith(u'そ') || name.startsWith(u'こ')) {
    const bool that = name.startsWith(u'そ');
    found = that ? state.thatObject.data() : state.thisObject.data();
    if (!found) {
      if (!silent)
        ShowErrorText(that ? QStringLiteral("「その」が何を表すか分かりません。\n「使う」命令を使ってください。")
                           : QStringLiteral("「この」が何を表すか分かりません。\n「～について」命令を使ってください。"),
                      Message::OwnText, Icon::Information);
      return nullptr;
    }
  } else {
    // Uses the same registry, current-window and "window の" lookups as FindObject, but without
    // special words or kind words.
    found = Lookup(state.windowRegistry, name);
    if (!found && state.currentWindow) found = Lookup(state.currentWindow->CollObj, name);
    if (!found) {
      if (const int of = FindNextOutside(name, QStringLiteral("の"), 0); of > 0)
        if (ScriptWindow* window = NamedWindow(name.left(of - 1))) found = Lookup(window->CollObj, name.mid(of));
    }
  }
  if (!found) {
    // A plug-in word alone (⟦メールの送信⟧): its program-type object, made on first use.
    const auto word = state.pluginClasses.constFind(FoldKey(name));
    // The word is folded before lookup. An unknown word gives null, and an object made here is not
    // set as その.
    return word == state.pluginClasses.constEnd() ? nullptr : CreatePluginByWord(name, *word);
  }
  // A found object of any other kind gives null, with no message even when not silent.
  if (found->Kind() != ObjectKind::Plugin) return nullptr;
  state.thatObject = found;
  return found;
}

PropertyTarget ResolvePropertyTarget(const QString& text, bool silent) {
  PropertyTarget target;
  const int of = FindNextOutside(text, QStringLiteral("の"), 0);
  // With no の, the target stays empty and HasOf is false.
  if (of <= 0) return target;
  target.HasOf = true;
  target.ObjectName = text.left(of - 1);
  target.Item = TrimBlanks(text.mid(of));
  // The plug-in lookup runs first and honours silent. FindObject then runs silently, so it never
  // reports anything here.
  target.Object = FindPluginObject(target.ObjectName, silent);
  if (!target.Object) target.Object = FindObject(target.ObjectName, true);
  // ウィンドウ2のボタン1の内容: the window's object and its item.
  if (ScriptWindow* window = AsWindow(target.Object)) {
    // If the window has no object by that name, the window remains the target and Item keeps the
    // whole remaining text.
    if (const int second = FindNextOutside(target.Item, QStringLiteral("の"), 0); second > 0) {
      const QString objectName = target.Item.left(second - 1);
      if (ScriptObject* object = Lookup(window->CollObj, objectName)) {
        target.Object = object;
        target.ObjectName = objectName;
        target.Item = TrimBlanks(target.Item.mid(second));
      }
    }
  }
  return target;
}

QString ObjectName(const ScriptObject* object) {
  if (!object) return QString();
  switch (object->Kind()) {
    case ObjectKind::Window: {
      const auto* window = static_cast<const ScriptWindow*>(object);
      // A window is known by its Tag when one is set, otherwise by its WindowType.
      return window->Tag.isEmpty() ? window->WindowType : window->Tag;
    }
    case ObjectKind::CommonDialog: return QStringLiteral("選択ウィンドウ");
    // Browsers are named by index before any alias is checked, with half-width digits, for example
    // ブラウザ2.
    case ObjectKind::Browser: return QStringLiteral("ブラウザ") + QString::number(object->Index());
    default: break;
  }
  const ScriptWindow* parent = object->Window();
  // An object with no window of its own is looked up among the current window's aliases.
  if (!parent && ObjectsStarted()) parent = Objects().currentWindow;
  if (parent) {
    const auto it = parent->CollObAlias.constFind(object);
    // An alias entered by RegisterObjectName wins over the kind word.
    if (it != parent->CollObAlias.constEnd()) return *it;
  }
  if (object->Kind() == ObjectKind::Plugin) return object->VeskObName;
  const QString kind = KindName(object->Kind());
  if (kind.isEmpty()) return QString();
  // A grid is named by its kind word alone, without an index.
  if (object->Kind() == ObjectKind::Grid) return ToFullWidth(kind);
  // A button with index 3 gives ボタン3 converted to full width.
  return ToFullWidth(kind + QString::number(object->Index()));
}

void RegisterObjectName(ScriptWindow& window, ScriptObject* object, const QString& name) {
  // The key is folded so that width variants meet, and insert replaces an earlier object of the
  // same name.
  const QString key = FoldKey(name);
  if (object) {
    window.CollObj.insert(key, object);
    window.CollObAlias.insert(object, ToFullWidth(name));
  } else {
    window.CollObj.remove(key);
  }
}

void RegisterWindow(ScriptObject* object, const QString& name) {
  // Replaces any existing entry with the same folded key.
  Objects().windowRegistry.insert(FoldKey(name), object);
}

void UnregisterWindow(const ScriptObject* object) {
  auto& registry = Objects().windowRegistry;
  for (auto it = registry.begin(); it != registry.end();) {
    // Also drops entries whose object has already been deleted.
    if (it->data() == object || it->isNull()) it = registry.erase(it);
    else ++it;
  }
}

}  // namespace vesko
