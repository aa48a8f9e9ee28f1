// The console host: action lines ("@クリック ボタン1") that drive a window program from standard
// input. Targets are found as a statement finds them, and mouse and keyboard actions arrive as
// real Qt input events, so a control reacts exactly as to a user.
#include "objects/console_actions.h"

#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QListWidget>
#include <QMimeData>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>
#include <optional>

#include "base/file_paths.h"
#include "dialogs/find_dialog.h"
#include "base/text_routines.h"
#include "engine/object_host.h"
#include "objects/item_views.h"
#include "objects/menus.h"
#include "objects/object_registry.h"
#include "objects/object_state.h"
#include "objects/script_windows.h"
#include "objects/task_tray.h"
#include "objects/window_frame.h"

namespace vesko {
namespace {

struct Action {
  QString Verb;
  QStringList Words;  // the words after the verb, split at blanks
  QString Rest;       // everything after the target's name, as written
};

bool IsBlank(QChar c) { return c == u' ' || c == u'\t' || c == QChar(0x3000); }

QStringList SplitBlanks(const QString& text) {
  QStringList words;
  QString word;
  for (QChar c : text) {
    if (IsBlank(c)) {
      if (!word.isEmpty()) words << word;
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.isEmpty()) words << word;
  return words;
}

Action ParseAction(const QString& line) {
  Action action;
  const QStringList words = SplitBlanks(line);
  if (words.isEmpty()) return action;
  action.Verb = words.first();
  action.Words = words.mid(1);
  // The rest after the verb and the target's name (for @入力, whose text may hold blanks).
  int i = 0;
  for (int seen = 0; i < line.size() && seen < 2; ++seen) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
  }
  if (i < line.size()) ++i;
  action.Rest = line.mid(i);
  return action;
}

void Fail(const Action& action, const QString& why) { ConsoleActionFailed(action.Verb + QStringLiteral(": ") + why); }

// The widget a user would reach for the target: a window's client area, a control's widget.
QWidget* TargetWidget(ScriptObject& object) {
  if (ScriptWindow* window = AsWindow(&object)) return window->Client();
  return object.Widget();
}

// The target's widget, when a user could reach it (shown and enabled); reports otherwise.
QWidget* Reachable(const Action& action, const QString& name) {
  // The parts of an open find dialog are reached by their captions.
  if (QWidget* part = FindDialogPart(name)) return part;
  ScriptObject* object = FindObject(name, true);
  if (!object) {
    Fail(action, QStringLiteral("「%1」と言うオブジェクトは見つかりません。").arg(name));
    return nullptr;
  }
  QWidget* widget = TargetWidget(*object);
  if (!widget) {
    Fail(action, QStringLiteral("%1は、画面にありません。").arg(name));
    return nullptr;
  }
  if (!widget->isVisible()) {
    Fail(action, QStringLiteral("%1は、表示されていません。").arg(name));
    return nullptr;
  }
  if (!widget->isEnabled()) {
    Fail(action, QStringLiteral("%1は、使えない状態です。").arg(name));
    return nullptr;
  }
  return widget;
}

std::optional<QPoint> PointAt(const Action& action, int first, QWidget* widget) {
  if (action.Words.size() <= first) return widget->rect().center();
  bool okX = false, okY = false;
  const int x = ToHalfWidthAscii(action.Words.value(first)).toInt(&okX);
  const int y = ToHalfWidthAscii(action.Words.value(first + 1)).toInt(&okY);
  if (!okX || !okY) {
    Fail(action, QStringLiteral("位置は、横と縦の数で書いてください。"));
    return std::nullopt;
  }
  return QPoint(x, y);
}

// A click lands on the innermost widget under the point, as a user's does: the cells of a grid
// and the items of a view are on the view's viewport, not on its frame.
QWidget* InnermostAt(QWidget* widget, QPoint& at) {
  QWidget* child = widget->childAt(at);
  if (!child || !widget->isAncestorOf(child)) return widget;
  at = child->mapFrom(widget, at);
  return child;
}

void Click(const Action& action, Qt::MouseButton button, bool twice) {
  if (action.Words.isEmpty()) return Fail(action, QStringLiteral("対象の名前を書いてください。"));
  // The tray icon's clicks reach its window as the window's own.
  if (action.Words[0] == u"タスクトレイ") {
    if (!ClickTrayIcon(twice ? 3 : button == Qt::RightButton ? 2 : 1))
      Fail(action, QStringLiteral("タスクトレイにアイコンがありません。"));
    return;
  }
  QWidget* widget = Reachable(action, action.Words[0]);
  if (!widget) return;
  std::optional<QPoint> at = PointAt(action, 1, widget);
  if (!at) return;
  if (action.Words.size() > 1) widget = InnermostAt(widget, *at);
  const QPointer<QWidget> target(widget);
  QTest::mouseClick(widget, button, Qt::NoModifier, *at);
  // The second press of a double click arrives as the double-click event, then its release.
  if (twice && target) QTest::mouseDClick(target, button, Qt::NoModifier, *at);
  if (twice && target) QTest::mouseRelease(target, button, Qt::NoModifier, *at);
}

void MoveMouse(const Action& action) {
  if (action.Words.size() < 3) return Fail(action, QStringLiteral("名前と横と縦を書いてください。"));
  QWidget* widget = Reachable(action, action.Words[0]);
  if (!widget) return;
  if (const std::optional<QPoint> at = PointAt(action, 1, widget)) QTest::mouseMove(widget, *at);
}

void Drag(const Action& action) {
  if (action.Words.size() < 5) return Fail(action, QStringLiteral("名前と二つの位置を書いてください。"));
  QWidget* widget = Reachable(action, action.Words[0]);
  if (!widget) return;
  const std::optional<QPoint> from = PointAt(action, 1, widget);
  const std::optional<QPoint> to = from ? PointAt(action, 3, widget) : std::nullopt;
  if (!from || !to) return;
  // The whole drag goes to the widget under its start, in that widget's pixels.
  QPoint start = *from;
  QWidget* target = InnermostAt(widget, start);
  const QPoint delta = *to - *from;
  QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, start);
  // Steps of at most 10 pixels, as a hand moves.
  const int steps = qMax(1, (qMax(qAbs(delta.x()), qAbs(delta.y())) + 9) / 10);
  for (int i = 1; i <= steps; ++i) QTest::mouseMove(target, start + delta * i / steps);
  QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, start + delta);
}

struct NamedKey {
  const char16_t* Name;
  Qt::Key Key;
};

constexpr NamedKey kKeys[] = {
    {u"enter", Qt::Key_Return},   {u"tab", Qt::Key_Tab},         {u"esc", Qt::Key_Escape},
    {u"backspace", Qt::Key_Backspace}, {u"delete", Qt::Key_Delete}, {u"space", Qt::Key_Space},
    {u"left", Qt::Key_Left},      {u"right", Qt::Key_Right},     {u"up", Qt::Key_Up},
    {u"down", Qt::Key_Down},      {u"home", Qt::Key_Home},       {u"end", Qt::Key_End},
    {u"pageup", Qt::Key_PageUp},  {u"pagedown", Qt::Key_PageDown},
};

// "Ctrl+Shift+Tab" → the key and its modifiers; false for an unknown name.
bool ParseKey(const QString& text, Qt::Key& key, Qt::KeyboardModifiers& modifiers, QString& character) {
  const QStringList parts = text.split(u'+');
  modifiers = Qt::NoModifier;
  for (int i = 0; i + 1 < parts.size(); ++i) {
    const QString m = parts[i].toLower();
    if (m == u"ctrl") modifiers |= Qt::ControlModifier;
    else if (m == u"shift") modifiers |= Qt::ShiftModifier;
    else if (m == u"alt") modifiers |= Qt::AltModifier;
    else return false;
  }
  const QString name = parts.last();
  character.clear();
  if (name.size() == 1) {
    character = name;
    const QChar c = name[0].toUpper();
    key = c.unicode() < 128 ? static_cast<Qt::Key>(c.unicode()) : Qt::Key_unknown;
    return true;
  }
  const QString lower = name.toLower();
  for (const NamedKey& named : kKeys)
    if (lower == QString::fromUtf16(named.Name)) {
      key = named.Key;
      return true;
    }
  if (lower.startsWith(u'f')) {
    bool ok = false;
    const int n = lower.mid(1).toInt(&ok);
    if (ok && n >= 1 && n <= 12) {
      key = static_cast<Qt::Key>(Qt::Key_F1 + n - 1);
      return true;
    }
  }
  return false;
}

// Where the next key goes: the focus of the target's own window (the window system may not have
// made that window active yet), or the target itself when it takes no focus.
QWidget* KeyTarget(QWidget* widget) {
  QWidget* focus = widget->window()->focusWidget();
  return focus ? focus : widget;
}

// Characters beyond ASCII arrive as input-method text, as from a Japanese input method.
void TypeCharacter(QWidget* widget, QChar c) {
  if (c.unicode() < 128 && c.unicode() >= 32) {
    QTest::keyClick(widget, c.toLatin1());
    return;
  }
  QWidget* target = KeyTarget(widget);
  QInputMethodEvent event;
  event.setCommitString(QString(c));
  QApplication::sendEvent(target, &event);
}

// Focus inside the target (the editor of a cell or a label) stays where it is, as when a user
// types on.
void GiveFocus(QWidget* widget) {
  widget->activateWindow();
  if (QWidget* focus = widget->window()->focusWidget(); focus && widget->isAncestorOf(focus)) return;
  widget->setFocus(Qt::OtherFocusReason);
}


void Keys(const Action& action) {
  if (action.Words.size() < 2) return Fail(action, QStringLiteral("名前とキーを書いてください。"));
  // Every key name is checked before anything is pressed.
  struct Press {
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    QString Character;
  };
  std::vector<Press> presses;
  for (const QString& word : action.Words.mid(1)) {
    Press press{};
    if (!ParseKey(word, press.Key, press.Modifiers, press.Character))
      return Fail(action, QStringLiteral("「%1」と言うキーはありません。").arg(word));
    presses.push_back(press);
  }
  QWidget* widget = Reachable(action, action.Words[0]);
  if (!widget) return;
  GiveFocus(widget);
  for (const Press& press : presses) {
    QWidget* target = KeyTarget(widget);
    if (press.Key == Qt::Key_unknown) {
      TypeCharacter(target, press.Character[0]);
    } else if (!press.Character.isEmpty()) {
      // A character key types its character, in capitals while shift is held.
      QString text = press.Character;
      if (press.Modifiers & Qt::ShiftModifier) text = text.toUpper();
      if (press.Modifiers & (Qt::ControlModifier | Qt::AltModifier)) text.clear();
      QTest::sendKeyEvent(QTest::Click, target, press.Key, text, press.Modifiers);
    } else {
      QTest::keyClick(target, press.Key, press.Modifiers);
    }
  }
}

void Type(const Action& action) {
  if (action.Words.isEmpty()) return Fail(action, QStringLiteral("名前と文字を書いてください。"));
  QWidget* widget = Reachable(action, action.Words[0]);
  if (!widget) return;
  GiveFocus(widget);
  for (QChar c : action.Rest) TypeCharacter(KeyTarget(widget), c);
}

// The window a console action reaches without a name (menus, screenshots): the one shown or
// activated last, else the window system's active one, the current one, or any shown one.
ScriptWindow* ActiveWindow() {
  if (ScriptWindow* active = Objects().activeWindow; active && !active->Frame()->isHidden()) return active;
  if (ScriptWindow* active = AsWindow(ObjectOfWidget(QApplication::activeWindow()))) return active;
  ScriptWindow* current = Objects().currentWindow;
  if (current && !current->Frame()->isHidden()) return current;
  for (ScriptWindow* window : LiveWindows())
    if (!window->Frame()->isHidden()) return window;
  return nullptr;
}

// True when a user could reach the menu entry: it and every menu above it shown and enabled.
bool MenuReachable(ScriptWindow& window, const MenuRecord& record) {
  QString path = record.TreePath;
  for (;;) {
    const MenuRecord* level = FindMenuRecord(window, path);
    if (!level || !level->Visible || !level->Enable) return false;
    const int of = path.lastIndexOf(QStringLiteral("の"));
    if (of < 0) return true;
    path = path.left(of);
  }
}

// ⟦@選択 メニュー ファイルの開く⟧: the entry of that path in the active window (or in the pop-up
// menu open there).
void ChooseMenu(const Action& action) {
  const QString path = action.Rest;
  ScriptWindow* window = ActiveWindow();
  MenuRecord* record = window ? FindMenuRecord(*window, path) : nullptr;
  if (!record || !record->Action) return Fail(action, QStringLiteral("「%1」と言うメニューの項目はありません。").arg(path));
  if (record->Menu) return Fail(action, QStringLiteral("「%1」はメニューです。その中の項目を選んでください。").arg(path));
  const bool inPopup = Objects().openPopup && Objects().openPopup->isVisible();
  if ((!inPopup && window->Frame()->isHidden()) || !MenuReachable(*window, *record))
    return Fail(action, QStringLiteral("「%1」は、選べない状態です。").arg(path));
  if (QMenu* popup = Objects().openPopup) popup->close();
  record->Action->trigger();
}

// Chooses an entry as a click on it would.
void Choose(const Action& action) {
  if (action.Words.size() < 2) return Fail(action, QStringLiteral("名前と項目を書いてください。"));
  if (action.Words[0] == u"メニュー") return ChooseMenu(action);
  QWidget* widget = Reachable(action, action.Words[0]);
  if (!widget) return;
  const QString entry = action.Rest;
  if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    const int index = combo->findText(entry);
    if (index < 0) return Fail(action, QStringLiteral("「%1」と言う項目はありません。").arg(entry));
    combo->setCurrentIndex(index);
    emit combo->activated(index);
    return;
  }
  if (auto* view = dynamic_cast<ListViewWidget*>(widget)) {
    QStandardItemModel& model = view->Model();
    const QModelIndexList found = model.match(model.index(0, 0), Qt::DisplayRole, entry, 1, Qt::MatchExactly);
    if (found.isEmpty()) return Fail(action, QStringLiteral("「%1」と言う項目はありません。").arg(entry));
    QAbstractItemView& shown = view->Shown();
    shown.scrollTo(found.first());
    QTest::mouseClick(shown.viewport(), Qt::LeftButton, Qt::NoModifier, shown.visualRect(found.first()).center());
    return;
  }
  if (auto* list = qobject_cast<QListWidget*>(widget)) {
    const QList<QListWidgetItem*> items = list->findItems(entry, Qt::MatchExactly);
    if (items.isEmpty()) return Fail(action, QStringLiteral("「%1」と言う項目はありません。").arg(entry));
    list->scrollToItem(items.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(items.first()).center());
    return;
  }
  if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
    for (int i = 0; i < tabs->count(); ++i)
      if (tabs->tabText(i) == entry) {
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(i).center());
        return;
      }
    return Fail(action, QStringLiteral("「%1」と言う項目はありません。").arg(entry));
  }
  if (auto* tree = qobject_cast<QTreeWidget*>(widget)) {
    QTreeWidgetItem* item = nullptr;
    for (const QString& part : entry.split(u'\\', Qt::SkipEmptyParts)) {
      QTreeWidgetItem* next = nullptr;
      const int count = item ? item->childCount() : tree->topLevelItemCount();
      for (int i = 0; i < count && !next; ++i) {
        QTreeWidgetItem* child = item ? item->child(i) : tree->topLevelItem(i);
        if (child->text(0) == part) next = child;
      }
      item = next;
      if (!item) break;
    }
    if (!item) return Fail(action, QStringLiteral("「%1」と言う項目はありません。").arg(entry));
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(item).center());
    return;
  }
  Fail(action, QStringLiteral("%1は、項目を選べるオブジェクトではありません。").arg(action.Words[0]));
}

void Drop(const Action& action) {
  if (action.Words.size() < 2) return Fail(action, QStringLiteral("名前とパスを書いてください。"));
  QWidget* widget = Reachable(action, action.Words[0]);
  if (!widget) return;
  QList<QUrl> urls;
  for (const QString& path : action.Words.mid(1)) urls << QUrl::fromLocalFile(NativePath(path));
  QMimeData data;
  data.setUrls(urls);
  const QPoint at = widget->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &enter);
  if (!enter.isAccepted()) return Fail(action, QStringLiteral("%1は、ファイルを受け付けません。").arg(action.Words[0]));
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &drop);
}

void CloseWindow(const Action& action) {
  if (action.Words.isEmpty()) return Fail(action, QStringLiteral("ウィンドウの名前を書いてください。"));
  if (CloseFindDialog(action.Words[0])) return;
  ScriptWindow* window = AsWindow(FindObject(action.Words[0], true));
  if (!window) return Fail(action, QStringLiteral("「%1」と言うウィンドウは見つかりません。").arg(action.Words[0]));
  if (window->Frame()->isHidden()) return Fail(action, QStringLiteral("%1は、表示されていません。").arg(action.Words[0]));
  window->Frame()->close();
}

// The window a screenshot shows: the named one, else the active one.
ScriptWindow* ScreenshotWindow(const Action& action) {
  if (action.Words.size() >= 2) return AsWindow(FindObject(action.Words[1], true));
  return ActiveWindow();
}

void Screenshot(const Action& action) {
  if (action.Words.isEmpty()) return Fail(action, QStringLiteral("ファイル名を書いてください。"));
  // The open find dialog is photographed by its title.
  if (action.Words.size() >= 2)
    if (QWidget* dialog = OpenFindDialog(action.Words[1])) {
      if (!dialog->grab().save(NativePath(action.Words[0]), "PNG"))
        Fail(action, QStringLiteral("「%1」に保存できません。").arg(action.Words[0]));
      return;
    }
  ScriptWindow* window = ScreenshotWindow(action);
  if (!window && action.Words.size() >= 2)
    return Fail(action, QStringLiteral("「%1」と言うウィンドウは見つかりません。").arg(action.Words[1]));
  if (!window || window->Frame()->isHidden())
    return Fail(action, QStringLiteral("写すウィンドウがありません。"));
  const QPixmap picture = window->Frame()->grab();
  if (!picture.save(NativePath(action.Words[0]), "PNG"))
    Fail(action, QStringLiteral("「%1」に保存できません。").arg(action.Words[0]));
}

}  // namespace

bool RunConsoleActionLine(const QString& line) {
  const Action action = ParseAction(line);
  const QString& verb = action.Verb;
  if (verb == u"@クリック") Click(action, Qt::LeftButton, false);
  else if (verb == u"@ダブルクリック") Click(action, Qt::LeftButton, true);
  else if (verb == u"@右クリック") Click(action, Qt::RightButton, false);
  else if (verb == u"@マウス") MoveMouse(action);
  else if (verb == u"@ドラッグ") Drag(action);
  else if (verb == u"@キー") Keys(action);
  else if (verb == u"@入力") Type(action);
  else if (verb == u"@選択") Choose(action);
  else if (verb == u"@ドロップ") Drop(action);
  else if (verb == u"@閉じる") CloseWindow(action);
  else if (verb == u"@画面") Screenshot(action);
  else return false;
  return true;
}

}  // namespace vesko
