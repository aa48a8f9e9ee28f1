// The browser's items (アドレス, タイトル, ソース, 内容 …) and the command 戻: back in a browser's
// history, or with に 元 the undo of a text box's last edit.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "engine/errors.h"
#include "engine/particles.h"
#include "engine/registry.h"
#include "objects/browser.h"
#include "objects/object_registry.h"
#include "objects/property_table.h"

namespace vesko {
namespace {

// Precondition: the object's widget must be a browser, since the pointer from AsBrowser is
// dereferenced unchecked; BrowserProperty confirms this before any row runs.
BrowserView& Browser(ScriptObject& o) { return *AsBrowser(o.Widget()); }

// Each row pairs an item name with a getter and an optional setter. 新アドレス, タイトル and 状況 read the
// values shared by all browsers, so they report the last event of whichever browser fired it, not
// necessarily this one.
constexpr PropertyRow kRows[] = {
    {u"アドレス", [](ScriptObject& o, QString& r) { return Answer(r, Browser(o).Address()); },
     [](ScriptObject& o, const PropertyItem& item) {
       // An address other than http, https, file or a local path is refused by Navigate, yet the
       // set still counts as handled.
       Browser(o).Navigate(item.Value);
       return true;
     }},
    {u"新アドレス", [](ScriptObject&, QString& r) { return Answer(r, BrowserNewAddress()); }, nullptr},
    {u"タイトル", [](ScriptObject&, QString& r) { return Answer(r, BrowserTitle()); }, nullptr},
    {u"状態", [](ScriptObject& o, QString& r) { return Answer(r, TrueFalse(Browser(o).Busy())); }, nullptr},
    {u"状況", [](ScriptObject&, QString& r) { return Answer(r, BrowserStatus()); }, nullptr},
    {u"ソース", [](ScriptObject& o, QString& r) { return Answer(r, Browser(o).Source()); }, nullptr},
    {u"内容", [](ScriptObject& o, QString& r) { return Answer(r, Browser(o).Text()); }, nullptr},
    {u"オフライン", [](ScriptObject& o, QString& r) { return Answer(r, Flag(Browser(o).Offline)); },
     [](ScriptObject& o, const PropertyItem& item) {
       // Any nonzero number turns offline on; zero turns it off.
       Browser(o).Offline = item.Number != 0;
       return true;
     }},
    {u"フルスクリーン", [](ScriptObject& o, QString& r) { return Answer(r, Flag(Browser(o).Theatre)); },
     [](ScriptObject& o, const PropertyItem& item) {
       Browser(o).Theatre = item.Number != 0;
       return true;
     }},
};

// Gets go to the common items after the browser's own; sets to the common items first.
bool BrowserProperty(PropertyMode mode, ScriptObject& object, const PropertyItem& item, QString& result) {
  // Widgets that are not browsers are left to other handlers.
  if (!AsBrowser(object.Widget())) return false;
  // The browser's rows come first on a get, so its 内容 (the page text) is answered before the
  // common text item.
  if (mode == PropertyMode::Get)
    return RunPropertyRow(kRows, mode, object, item, result) || CommonProperty(mode, object, item, result);
  // A set of 内容 never reaches the common text setter, so the shown page cannot be overwritten as
  // if it were a text box.
  if (item.Item != u"内容" && CommonProperty(mode, object, item, result)) return true;
  return RunPropertyRow(kRows, mode, object, item, result);
}

// ⟦ブラウザ1を戻る⟧, ⟦テキスト1を元に戻す⟧.
void CmdBack(StatementRecord& record, ExecContext&) {
  // An empty operand or an unknown name makes the command do nothing.
  ScriptObject* object = record.Operand.isEmpty() ? nullptr : FindObject(record.Operand, false);
  if (!object) return;
  QWidget* widget = object->Widget();
  // With 元, the edit is undone in a line edit, plain text area or rich text box. A browser is
  // itself a rich text widget, so it is excluded here and ⟦ブラウザ1を元に戻す⟧ does nothing.
  if (record.Target == u"元") {
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) edit->undo();
    else if (auto* area = qobject_cast<QPlainTextEdit*>(widget)) area->undo();
    else if (auto* rich = qobject_cast<QTextEdit*>(widget); rich && !AsBrowser(widget)) rich->undo();
    return;
  }
  // Without 元, only a browser reacts, stepping back in its history; any other control is ignored.
  if (BrowserView* browser = AsBrowser(widget)) browser->GoBack();
}

const CommandBinding kCommands[] = {{u"戻", CmdBack}};

}  // namespace

// Both the property handler for browsers and the 戻 command are registered here.
void BindBrowserProperties() {
  RegisterPropertyHandler(ObjectKind::Browser, BrowserProperty);
  BindCommands(kCommands);
}

}  // namespace vesko
