// The commands that act on objects as a whole: 消せ (objects and their entries), 追加 (entries,
// toolbar buttons, the tray icon), 挿入 (text at the caret), クリア, 検索 and 入力 (keys).
#include <QComboBox>
#include <QRegularExpression>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTextEdit>
#include <QToolBar>

#include "base/random.h"
#include "base/text_routines.h"
#include "engine/engine_state.h"
#include "dialogs/find_dialog.h"
#include "engine/arguments.h"
#include "engine/errors.h"
#include "engine/evaluate.h"
#include "engine/object_host.h"
#include "engine/particles.h"
#include "engine/registry.h"
#include "engine/variables.h"
#include "objects/bars.h"
#include "objects/browser.h"
#include "objects/grid.h"
#include "objects/image_lists.h"
#include "objects/item_views.h"
#include "objects/key_sending.h"
#include "objects/object_registry.h"
#include "objects/object_state.h"
#include "objects/object_unloading.h"
#include "objects/surface_clearing.h"
#include "objects/task_tray.h"
#include "objects/window_frame.h"

namespace vesko {
namespace {

// "ボタン1" or "リスト1の3": the object and the part after its "の" (empty without one).
ScriptObject* ObjectAndPart(const QString& text, QString& part, bool silent) {
  // part is cleared first, so callers can test it to tell a whole object from one of its entries.
  part.clear();
  // The whole text is tried first and silently, so an object whose own name contains の is not
  // split.
  if (ScriptObject* whole = FindObject(text, true)) return whole;
  const int of = FindLastOutside(text, QStringLiteral("の"), -1);
  // With no の past the start, the text is looked up whole, and a failure is reported unless
  // silent.
  if (of <= 1) return FindObject(text, silent);
  // Otherwise the text splits at its last の found by FindLastOutside: リスト1の3 is looked up as リスト1
  // with the part 3.
  ScriptObject* object = FindObject(text.left(of - 1), silent);
  if (object) part = text.mid(of);
  return object;
}

void AddLines(QListWidget& list, const QStringList& lines) {
  list.addItems(lines);
  // One line leaves the current row unchanged; several select the first row.
  if (lines.size() > 1) list.setCurrentRow(0);
}

void AddLines(QComboBox& combo, const QStringList& lines) {
  // Whether the combo was empty is read before adding, since adding to an empty combo box can make
  // its first entry current.
  const bool wasEmpty = combo.count() == 0;
  combo.addItems(lines);
  // One entry added to an empty list leaves it without a selection, as the script expects;
  // several lines select the first.
  if (lines.size() > 1) combo.setCurrentIndex(0);
  else if (wasEmpty) combo.setCurrentIndex(-1);
}

void AddToolbarButton(ScriptObject& toolbar, const QString& item, const QString& picture) {
  auto* bar = qobject_cast<QToolBar*>(toolbar.Widget());
  if (!bar) return;
  if (item == u"-") {
    bar->addSeparator();
    return;
  }
  QAction* action = nullptr;
  if (!picture.isEmpty()) {
    ImageListHolder& holder = ImageListsOf(toolbar);
    // The toolbar's image list 0 is made on first use.
    if (!holder.Lists.count(0)) MakeImageList(holder, 0, 0);
    const int index = AddImage(holder, 0, picture, QString());
    // AddImage's result is used one-based, so 0 means the picture was not added, and no button is
    // made.
    if (index == 0) return;
    action = bar->addAction(QIcon(holder.Lists[0].Pictures[index - 1]), item);
    action->setToolTip(item);
  } else {
    action = bar->addAction(item);
  }
  // The caption is kept as the action's data as well as shown.
  action->setData(item);
}

// Adds one value (a text with line breaks adds one entry per line) to an object.
void AddTo(ScriptObject& object, const QString& value, const QString& picture) {
  QWidget* widget = object.Widget();
  // Lines split on CRLF, LF or CR, so a\r\nb gives two entries. Only lists and combo boxes take
  // lines, while toolbars, tabs, status panels and grid rows receive the whole value.
  const QStringList lines = value.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
  if (auto* list = qobject_cast<QListWidget*>(widget)) AddLines(*list, lines);
  else if (auto* combo = qobject_cast<QComboBox*>(widget)) AddLines(*combo, lines);
  else if (object.Kind() == ObjectKind::Toolbar) AddToolbarButton(object, value, picture);
  // A tab's key is its caption.
  else if (auto* tabs = qobject_cast<QTabBar*>(widget)) tabs->setTabData(tabs->addTab(value), value);
  else if (auto* status = dynamic_cast<StatusBarWidget*>(widget)) status->AddPanel(value);
  else if (auto* grid = qobject_cast<QTableWidget*>(widget)) AddGridRow(*grid, value);
}

// ⟦ボタン1を消す⟧, ⟦リスト1の2を消す⟧, ⟦タスクトレイを消す⟧.
void CmdRemove(StatementRecord& record, ExecContext&) {
  // タスクトレイ is tested before any object lookup.
  if (WordIs(record.Operand, u"タスクトレイ")) {
    RemoveTrayIcon();
    return;
  }
  QString part;
  ScriptObject* object = ObjectAndPart(record.Operand, part, false);
  if (!object) return;
  if (part.isEmpty()) {
    UnloadObject(*object);
    return;
  }
  int16_t index = 0;
  // The part is evaluated as a number and used as a zero-based index. A value outside the 16-bit
  // range ends the command without a message.
  if (!RoundToInt16(EvaluateNumber(part), index)) return;
  QWidget* widget = object->Widget();
  // takeItem hands the item over, so it is deleted here.
  if (auto* list = qobject_cast<QListWidget*>(widget)) delete list->takeItem(index);
  else if (auto* combo = qobject_cast<QComboBox*>(widget)) combo->removeItem(index);
  else if (auto* tabs = qobject_cast<QTabBar*>(widget)) tabs->removeTab(index);
}

// ⟦「りんご」をリスト1に追加⟧, ⟦「a,b」の一覧をリスト1に追加⟧, ⟦「開く」を「open.png」でツールバー1に追加⟧.
void CmdAdd(StatementRecord& record, ExecContext&) {
  // extras[0] holds the で picture and extras[1] the として kind.
  const QStringList& extras = BoundExtras(record, {u"で", u"として"});
  if (WordIs(record.Target, u"タスクトレイ")) {
    AddTrayIcon();
    return;
  }
  QString part;
  ScriptObject* object = ObjectAndPart(record.Target, part, false);
  if (!object) return;
  const QString picture = extras[0].isEmpty() ? QString() : EvaluateValue(extras[0]);
  const QString& what = record.Operand;
  // For list and tree views, the part after の is evaluated as the parent, and the kind loses its
  // enclosing 「」.
  if (object->Kind() == ObjectKind::ListView || object->Kind() == ObjectKind::TreeView) {
    const QString kind = extras[1].isEmpty() ? QString() : StripPair(TrimBlanks(extras[1]), u'「', u'」');
    const QString parent = part.isEmpty() ? QString() : EvaluateValue(part);
    AddToItemView(*object, EvaluateValue(what), parent, picture, kind);
    return;
  }
  if (what.endsWith(QStringLiteral("の一覧"))) {
    // chopped(3) drops の一覧: 「a,b」の一覧 evaluates 「a,b」, splits it into a and b, and adds each one
    // after unescaping.
    for (const QString& item : SplitToList(EvaluateValue(what.chopped(3)))) AddTo(*object, UnescapeListItem(item), picture);
    return;
  }
  AddTo(*object, EvaluateValue(what), picture);
}

// ⟦「こんにちは」をテキスト1に挿入⟧: at the caret, replacing the selection.
void CmdInsert(StatementRecord& record, ExecContext&) {
  // A missing object and an unsupported widget both end in the same error.
  ScriptObject* object = FindObject(record.Target, true);
  QWidget* widget = object ? object->Widget() : nullptr;
  const QString text = EvaluateValue(record.Operand);
  // Combo boxes take text only when they are editable and have a line edit.
  auto* combo = qobject_cast<QComboBox*>(widget);
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) edit->insert(text);
  else if (auto* area = qobject_cast<QPlainTextEdit*>(widget)) area->insertPlainText(text);
  else if (auto* rich = qobject_cast<QTextEdit*>(widget)) rich->insertPlainText(text);
  else if (combo && combo->isEditable() && combo->lineEdit()) combo->lineEdit()->insert(text);
  else ShowError(Message::NoObjectGiven, Icon::Error);
}

// ⟦クリア⟧ (the drawing target), ⟦乱数をクリア⟧, ⟦オブジェクトをクリア⟧, ⟦エラーをクリア⟧,
// ⟦リスト1をクリア⟧.
void CmdClear(StatementRecord& record, ExecContext&) {
  const QString seed = BoundExtras(record, {u"で"})[0];
  const QString& what = record.Operand;
  if (what.isEmpty()) {
    ClearDrawingTarget();
    return;
  }
  if (WordIs(what, u"乱数")) {
    // The number is truncated to 64 bits and keeps its low 32: 3.7 seeds 3, and -1 seeds
    // 4294967295.
    RandomEngine().seed(static_cast<uint32_t>(static_cast<int64_t>(EvaluateNumber(seed))));
    return;
  }
  if (WordIs(what, u"オブジェクト")) {
    if (ScriptWindow* window = Objects().currentWindow) UnloadAllObjects(*window);
    return;
  }
  if (WordIs(what, u"エラー")) {
    ErrorRecord& error = State().ErrorInfo;
    error.Message.clear();
    error.Number = 0;
    error.File.clear();
    error.Line = 0;
    return;
  }
  ScriptObject* object = FindObject(what, false);
  if (!object) return;
  QWidget* widget = object->Widget();
  // The first matching widget type wins. Windows and picture boxes, tested last, have their drawn
  // surface cleared.
  if (auto* bar = qobject_cast<QToolBar*>(widget)) bar->clear();
  else if (auto* tree = qobject_cast<QTreeWidget*>(widget)) tree->clear();
  else if (auto* view = dynamic_cast<ListViewWidget*>(widget)) view->Model().removeRows(0, view->Model().rowCount());
  else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
    while (tabs->count() > 0) tabs->removeTab(0);
  } else if (auto* list = qobject_cast<QListWidget*>(widget)) list->clear();
  else if (auto* combo = qobject_cast<QComboBox*>(widget)) combo->clear();
  else if (auto* edit = qobject_cast<QLineEdit*>(widget)) edit->clear();
  else if (auto* area = qobject_cast<QPlainTextEdit*>(widget)) area->clear();
  else if (auto* rich = qobject_cast<QTextEdit*>(widget)) rich->clear();
  else if (object->IsWindow() || object->Kind() == ObjectKind::Picture) ClearSurface(*object);
}

// ⟦「み」をリスト1から検索⟧ selects the first entry beginning so; ⟦「b」を候補から検索⟧ with a
// list in the variable 候補 gives the item's position in それ.
void CmdSearch(StatementRecord& record, ExecContext&) {
  const QString from = BoundExtras(record, {u"から"})[0];
  const QString wanted = EvaluateValue(record.Operand);
  bool notFound = false;
  // The から argument is first read as a variable name.
  const QString listText = from.isEmpty() ? QString() : GetVariableValue(from, notFound, QString());
  // A variable whose text has a separator past its start is searched as a list. Positions are
  // zero-based, so b in a,b gives 1, and no match leaves それ unchanged.
  if (!notFound && NextSeparator(listText, 0, true) > 0) {
    const QStringList items = SplitToList(listText);
    for (int i = 0; i < items.size(); ++i)
      if (UnescapeListItem(items[i]) == wanted) {
        State().ResponseValue = QString::number(i);
        return;
      }
    return;
  }
  // Otherwise the object is the から one, or the operand itself when there is no から.
  const QString name = from.isEmpty() ? record.Operand : from;
  ScriptObject* object = FindObject(name, true);
  QWidget* widget = object ? object->Widget() : nullptr;
  if (BrowserView* browser = AsBrowser(widget)) {
    // A browser runs its own search, without the wanted text.
    browser->GoSearch();
    return;
  }
  if (auto* list = qobject_cast<QListWidget*>(widget)) {
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->text().startsWith(wanted, Qt::CaseInsensitive)) {
        list->setCurrentRow(i);
        return;
      }
    list->setCurrentRow(-1);
    return;
  }
  if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget) || qobject_cast<QTextEdit*>(widget)) {
    ShowFindDialog(*object, wanted, false, QString());
    return;
  }
  // The error names the から argument, which is empty when there was none.
  ShowError(Message::NoObjectGiven, Icon::Error, from);
}

// ⟦「abc{ENTER}」を入力⟧, ⟦「abc」を「メモ帳」に入力⟧: keys to the active application.
void CmdSendKeys(StatementRecord& record, ExecContext&) {
  const QString keys = EvaluateValue(record.Operand);
  QString target;
  if (!record.Target.isEmpty()) {
    target = EvaluateValue(record.Target);
    // With a target, pending events are processed once before the keys are sent; they are
    // processed again afterwards.
    PumpEvents(true);
  }
  SendKeys(keys, target);
  PumpEvents(true);
}

const CommandBinding kCommands[] = {
    {u"消せ", CmdRemove},   {u"追加", CmdAdd},    {u"挿入", CmdInsert},
    {u"クリア", CmdClear},  {u"検索", CmdSearch}, {u"入力", CmdSendKeys},
};

bool TrayPseudoObject(PropertyMode mode, const QString&, const PropertyItem& item, QString& result) {
  return TrayProperty(mode, item.Item, item, result);
}

}  // namespace

void BindObjectCommands() {
  BindCommands(kCommands);
  // The tray is registered without the "*" item list that メニュー passes.
  RegisterPseudoObject({QStringLiteral("タスクトレイ")}, TrayPseudoObject);
}

}  // namespace vesko
