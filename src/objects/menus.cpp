// Menus: building, choosing, the メニュー pseudo object and ポップアップメニュー.
#include "objects/menus.h"

#include <QCursor>
#include <QMenuBar>

#include "base/text_routines.h"
#include "engine/arguments.h"
#include "engine/errors.h"
#include "engine/evaluate.h"
#include "engine/particles.h"
#include "engine/registry.h"
#include "objects/object_state.h"
#include "objects/script_windows.h"
#include "objects/window_events.h"
#include "objects/window_frame.h"

namespace vesko {
namespace {

// Only command numbers below this reach their procedures.
constexpr int kCommandLimit = 200;
// Menus and submenus take ids counting on from here, while entries are numbered from 0 by
// EntryCount, so RunMenuEvent's limit keeps menus from running procedures.
constexpr int kFirstMenuId = 10000;

// This state is shared across the process. MakeMenu sets Window, Stack and Path, and each later
// AddMenuLine adds into the top of Stack, so サブメニュー lines attach to the most recent メニュー.
struct MenuBuilding {
  QPointer<ScriptWindow> Window;    // the window of the menu being built
  std::vector<QPointer<QMenu>> Stack;  // the top-level menu first, then the open submenus
  QStringList Path;
  // Raised the first time a window gets a menu bar in MakeMenu. RunMenuEvent allows procedures
  // without the window's name only while it is 1.
  int WindowsWithMenuBars = 0;
  int NextMenuId = kFirstMenuId;
};

MenuBuilding& Building() {
  static MenuBuilding building;
  return building;
}

// The text inside one enclosing pair of 「」 (only when that pair encloses all of it).
QString WithoutQuotes(const QString& text) {
  const QString trimmed = TrimBlanks(text);
  // Blanks are trimmed first. Text that does not both start with 「 and end with 」 comes back
  // trimmed only.
  if (trimmed.size() < 2 || !trimmed.startsWith(u'「') || !trimmed.endsWith(u'」')) return trimmed;
  // The depth scan finds where the opening 「 closes. In 「a」と「b」 it closes at index 2, before the
  // end, so the text stays whole; in 「<最近」 it closes at the last index, giving <最近.
  int depth = 0;
  for (int i = 0; i < trimmed.size(); ++i) {
    if (trimmed[i] == u'「') ++depth;
    else if (trimmed[i] == u'」' && --depth == 0 && i != trimmed.size() - 1) return trimmed;
  }
  return trimmed.mid(1, trimmed.size() - 2);
}

// Separators count too, and entries of all the window's menus share one sequence: after 開く and a
// separator, the next entry gets 2.
int EntryCount(const std::vector<MenuRecord>& records) {
  int count = 0;
  for (const MenuRecord& record : records)
    if (record.Id < kFirstMenuId) ++count;
  return count;
}

}  // namespace

void ResetMenuBuilding() { Building() = MenuBuilding{}; }

void MakeMenu(const QString& titleText) {
  ScriptWindow* window = Objects().currentWindow;
  if (!window) return;
  const QString title = EvaluateValue(titleText);
  MenuBuilding& building = Building();
  // Each window is counted once, on its first menu, when MenuBar() is first called for it.
  if (!window->Frame()->HasMenuBar()) {
    window->Frame()->MenuBar();
    ++building.WindowsWithMenuBars;
  }
  auto* menu = window->Frame()->MenuBar()->addMenu(title);
  MenuRecord record;
  record.Id = building.NextMenuId++;
  record.Text = title;
  record.TreePath = title;
  record.Menu = menu;
  record.Action = menu->menuAction();
  MenuInfo(*window).push_back(record);
  building.Window = window;
  // A new top-level menu replaces the stack and the path, closing any submenus still open.
  building.Stack = {menu};
  building.Path = {title};
  // A menu bar is something visible: the main window shows itself for it.
  if (window == Objects().mainWindow && window->Frame()->isHidden()) ShowScriptWindow(*window, false, false);
}

void AddMenuLine(const QString& lineText) {
  MenuBuilding& building = Building();
  // The marks are read inside one pair of 「」: サブメニュー「<最近」 opens a submenu.
  const QString text = WithoutQuotes(lineText);
  ScriptWindow* window = building.Window;
  while (!building.Stack.empty() && !building.Stack.back()) building.Stack.pop_back();
  if (!window || building.Stack.empty()) return;
  std::vector<MenuRecord>& records = MenuInfo(*window);
  QMenu* top = building.Stack.back();
  const QChar first = text.isEmpty() ? QChar() : text[0];
  if (first == u'<' || first == u'＜') {
    const QString name = EvaluateValue(text.mid(1));
    QMenu* submenu = top->addMenu(name);
    building.Path << name;
    MenuRecord record;
    record.Id = building.NextMenuId++;
    record.Text = name;
    record.TreePath = building.Path.join(QStringLiteral("の"));
    record.Menu = submenu;
    record.Action = submenu->menuAction();
    records.push_back(record);
    building.Stack.push_back(submenu);
    return;
  }
  if (first == u'>' || first == u'＞') {
    // Every copy of the mark counts, so >> closes two levels. The loop stops at the top-level
    // menu.
    const int levels = static_cast<int>(text.count(first));
    for (int i = 0; i < levels && building.Stack.size() > 1; ++i) {
      building.Stack.pop_back();
      building.Path.removeLast();
    }
    return;
  }
  const QString entry = EvaluateValue(text);
  MenuRecord record;
  record.Id = EntryCount(records);
  // Only the text before the first tab goes into Text and TreePath, while the action shows the
  // whole entry: 開く\tCtrl+O gives the path ファイルの開く.
  record.Text = entry.section(u'\t', 0, 0);
  record.TreePath = building.Path.join(QStringLiteral("の")) + QStringLiteral("の") + record.Text;
  if (entry == u"-") {
    record.Action = top->addSeparator();
  } else {
    QAction* action = top->addAction(entry);
    record.Action = action;
    const int command = record.Id;
    // The guarded owner and the Closing flag keep a click from running a procedure for a destroyed
    // or closing window.
    const QPointer<ScriptWindow> owner(window);
    QObject::connect(action, &QAction::triggered, window, [owner, command] {
      if (owner && !owner->Closing) RunMenuEvent(command, *owner);
    });
  }
  records.push_back(record);
}

void RunMenuEvent(int command, ScriptWindow& window) {
  // Unknown numbers leave path empty, and nothing runs.
  if (command >= kCommandLimit) return;
  const std::vector<MenuRecord>& records = MenuInfo(window);
  QString path;
  for (const MenuRecord& record : records)
    if (record.Id == command) path = record.TreePath;
  if (path.isEmpty()) return;
  // The procedure may close the window, so the guard is checked before the fallback call.
  const QPointer<ScriptWindow> guard(&window);
  // The tag ウィンドウ1 and the path ファイルの開く give ウィンドウ1のファイルの開くをクリック.
  const QString named = window.Tag + QStringLiteral("の") + path + QStringLiteral("をクリック");
  if (RunProcedureFor(named, &window) || !guard) return;
  // A procedure without the window's name is found only while one window has a menu bar, and
  // the script is told to name the window.
  if (Building().WindowsWithMenuBars == 1 && RunProcedureFor(path + QStringLiteral("をクリック"), guard))
    ShowErrorText(QStringLiteral("メニューの手順には、必ずウィンドウ名をつけてください。\n例:%1"), Message::None, Icon::Warning,
                  named);
}

MenuRecord* FindMenuRecord(ScriptWindow& window, const QString& path) {
  for (MenuRecord& record : MenuInfo(window))
    if (record.TreePath == path) return &record;
  return nullptr;
}

void ReleaseMenus(ScriptWindow& window) { window.MenuInfo.clear(); }

bool MenuProperty(PropertyMode mode, const QString& item, const PropertyItem& value, QString& result) {
  // The item is split at the last の: ファイルの開くのチェック gives the path ファイルの開く and the property チェック.
  // Every branch returns true, errors included.
  const int of = item.lastIndexOf(QStringLiteral("の"));
  if (of < 0) {
    ShowErrorText(QStringLiteral("メニューの項目を指定してください。"), Message::None, Icon::Information);
    return true;
  }
  const QString path = item.left(of);
  const QString property = item.mid(of + 1);
  ScriptWindow* window = Objects().currentWindow;
  MenuRecord* record = window ? FindMenuRecord(*window, path) : nullptr;
  if (!record) {
    ShowError(Message::NoSuchItem, Icon::Information, path);
    return true;
  }
  const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
  if (mode == PropertyMode::Get) {
    if (property == u"チェック") result = flag(record->Check);
    else if (property == u"有効") result = flag(record->Enable);
    else if (property == u"表示") result = flag(record->Visible);
    else if (property == u"名前") result = record->Action ? record->Action->text() : record->Text;
    else {
      ShowError(Message::NoSuchProperty, Icon::Warning, property);
      return true;
    }
    return true;
  }
  // Any nonzero number turns a flag on. The record keeps the state even when its action no longer
  // exists.
  const bool on = value.Number != 0;
  if (property == u"チェック") {
    record->Check = on;
    if (record->Action) {
      record->Action->setCheckable(true);
      record->Action->setChecked(on);
    }
  } else if (property == u"有効") {
    record->Enable = on;
    if (record->Action) record->Action->setEnabled(on);
  } else if (property == u"表示") {
    record->Visible = on;
    if (record->Action) record->Action->setVisible(on);
  } else if (property == u"名前") {
    // Renaming changes only the action's text, so the entry is still found under its old path.
    if (record->Action) record->Action->setText(value.Value);
  } else {
    ShowError(Message::NoSuchProperty, Icon::Warning, property);
  }
  return true;
}

// ⟦「ファイル」をポップアップメニュー⟧, ⟦「ファイル」を100,200でポップアップメニュー⟧.
void CmdPopupMenu(StatementRecord& record, ExecContext&) {
  const QString place = BoundExtras(record, {u"で"})[0];
  QPoint at = QCursor::pos();
  if (!place.isEmpty()) {
    const QStringList items = EvaluateListItems(place);
    int32_t x = 0, y = 0;  // a number beyond the screen's range counts as 0
    // x and y start at 0, and a missing list item yields an empty text.
    RoundToInt32(ToNumber(items.value(0)), x);
    RoundToInt32(ToNumber(items.value(1)), y);
    at = QPoint(x, y);
  }
  const QString name = WithoutQuotes(record.Operand);
  ScriptWindow* window = Objects().currentWindow;
  if (window)
    for (MenuRecord& menu : MenuInfo(*window))
      if (menu.Menu && menu.Text == name) {
        Objects().openPopup = menu.Menu;
        menu.Menu->popup(at);
        return;
      }
  ShowError(Message::NoSuchItem, Icon::Information, name);
}

namespace {
const CommandBinding kCommands[] = {
    {u"ポップアップメニュー", CmdPopupMenu},
};

bool MenuPseudoObject(PropertyMode mode, const QString&, const PropertyItem& item, QString& result) {
  return MenuProperty(mode, item.Item, item, result);
}
}  // namespace

void BindMenuCommands() {
  BindCommands(kCommands);
  // Every メニューの… is a menu entry's item; a wrong path is reported when it is used.
  RegisterPseudoObject({QStringLiteral("メニュー")}, MenuPseudoObject, {QStringLiteral("*")});
}

}  // namespace vesko
