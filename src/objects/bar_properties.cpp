// Items of the toolbar and its buttons (開くの名前, 2番目のヒント) and of the status bar and its
// panels (2番目の内容). The toolbar's own items come before the common ones: its 配置 is its
// docking; the status bar's come after them.
#include <QAction>
#include <QToolBar>
#include <QToolButton>

#include "base/number_text.h"
#include "base/text_routines.h"
#include "engine/errors.h"
#include "engine/evaluate.h"
#include "objects/bars.h"
#include "objects/control_placement.h"
#include "objects/image_lists.h"
#include "objects/property_table.h"

namespace vesko {
namespace {

// Bar and Status cast without checking; their callers ToolbarProperty and StatusBarProperty check
// the widget's type first.
QString Num(double n) { return FormatNumber(n); }
QToolBar& Bar(ScriptObject& o) { return *static_cast<QToolBar*>(o.Widget()); }
StatusBarWidget& Status(ScriptObject& o) { return *static_cast<StatusBarWidget*>(o.Widget()); }

const QStringList& DockWords() {
  // The order gives the dock value each word stands for, so DockWords().value(dock) reads it and
  // ChoiceIndex writes it.
  static const QStringList words = {QStringLiteral("なし"), QStringLiteral("上側"), QStringLiteral("下側"),
                                    QStringLiteral("左側"), QStringLiteral("右側")};
  return words;
}

// "2番目の内容" and "開くの名前": the entry before the last "の" and the item after it.
bool SplitEntry(const QString& item, QString& who, QString& name) {
  // The last の is used, so an entry that holds の keeps it: "AのBの名前" gives "AのB" and "名前". No の, or
  // a leading one, is rejected.
  const qsizetype of = item.lastIndexOf(u'の');
  if (of <= 0) return false;
  who = item.left(of);
  name = item.mid(of + 1);
  return true;
}

// The index (from 0) an entry names by number ("2番目"), or -1 with the evaluated key in `key`.
int EntryNumber(const QString& who, QString& key) {
  // "2番目" loses its last two characters, "2" is evaluated, and the index is 1. Any other entry is
  // evaluated whole into key, with -1 returned.
  if (who.endsWith(u"番目")) {
    key = EvaluateValue(who.chopped(2));
    return WholeNumber(ToNumber(key)) - 1;
  }
  key = EvaluateValue(who);
  return -1;
}

// Toolbar.

bool ButtonProperty(PropertyMode mode, ScriptObject& o, QAction& button, const QString& name, const PropertyItem& item,
                    QString& r) {
  const bool get = mode == PropertyMode::Get;
  // The list is needed only for 番号.
  QList<QAction*> buttons = Bar(o).actions();
  if (name == u"名前") {
    if (get) return Answer(r, button.text());
    button.setText(item.Value);
  } else if (name == u"ヒント") {
    if (get) return Answer(r, button.toolTip());
    button.setToolTip(item.Value);
  } else if (name == u"チェック") {
    if (get) return Answer(r, Num(button.isChecked() ? 1 : 0));
    // A button already checkable stays checkable; setting it checked also makes it checkable.
    button.setCheckable(button.isCheckable() || item.Number != 0);
    button.setChecked(item.Number != 0);
  } else if (name == u"スタイル" || name == u"見た目") {
    if (get) return Answer(r, Num(button.property("style").toInt()));
    // The style is kept as a property for the getter; only styles 1 and 2 are checkable.
    button.setProperty("style", WholeNumber(item.Number));
    // Style 1 is a check button, 2 one of a group; the others push.
    button.setCheckable(item.Number == 1 || item.Number == 2);
  } else if (name == u"番号") {
    // 番号 can only be read; setting it returns false, which the caller reports as no such item.
    if (!get) return false;
    // Numbers are counted from 1.
    return Answer(r, Num(buttons.indexOf(&button) + 1));
  } else if (name == u"説明") {
    if (get) return Answer(r, button.statusTip());
    button.setStatusTip(item.Value);
  } else if (name == u"絵") {
    if (get) return Answer(r, Num(button.property("picture").toInt()));
    ImageListHolder& holder = ImageListsOf(o);
    // Image list 0 is made at the first picture. AddImage's index counts from 1, and at 0 or below
    // the icon is left unchanged.
    if (!holder.Lists.count(0)) MakeImageList(holder, 0, 0);
    const int index = AddImage(holder, 0, item.Value, QString());
    if (index > 0) {
      button.setIcon(QIcon(holder.Lists[0].Pictures[index - 1]));
      button.setProperty("picture", index);
    }
  } else if (name == u"情報") {
    if (get) return Answer(r, button.property("tag").toString());
    button.setProperty("tag", item.Value);
  } else if (name == u"有効") {
    if (get) return Answer(r, Flag(button.isEnabled()));
    button.setEnabled(item.Number != 0);
  } else if (name == u"表示") {
    if (get) return Answer(r, Flag(button.isVisible()));
    button.setVisible(item.Number != 0);
  } else {
    return false;
  }
  return true;
}

bool ToolbarButton(PropertyMode mode, ScriptObject& o, const PropertyItem& item, QString& r) {
  QString who, name, key;
  if (!SplitEntry(item.Item, who, name)) return false;
  const int number = EntryNumber(who, key);
  const QList<QAction*> buttons = Bar(o).actions();
  // A number picks by position, and value() gives null when out of range. A name picks the first
  // button whose data equals the evaluated key.
  QAction* button = number >= 0 ? buttons.value(number) : nullptr;
  for (QAction* action : buttons)
    if (number < 0 && !button && action->data().toString() == key) button = action;
  if (!button) {
    // An unknown button is reported here. True keeps other handlers from trying the item.
    ShowError(Message::NoSuchItem, Icon::Error, key);
    return true;
  }
  // The error names the unknown property, shown as information.
  if (!ButtonProperty(mode, o, *button, name, item, r)) ShowError(Message::NoSuchProperty, Icon::Information, name);
  return true;
}

int BarDock(ScriptObject& o) { return o.Settings.Dock; }

constexpr PropertyRow kToolbarRows[] = {
    {u"個数", [](ScriptObject& o, QString& r) { return Answer(r, Num(Bar(o).actions().size())); }, nullptr},
    {u"場所", [](ScriptObject& o, QString& r) { return Answer(r, DockWords().value(BarDock(o))); },
     [](ScriptObject& o, const PropertyItem& item) {
       // The word chosen maps to its index in DockWords, which becomes the dock.
       SetDock(o, ChoiceIndex(item, DockWords()));
       return true;
     }},
    {u"見た目",
     [](ScriptObject& o, QString& r) {
       return Answer(r, Bar(o).property("flat").toBool() ? QStringLiteral("フラット") : QStringLiteral("ボタン"));
     },
     [](ScriptObject& o, const PropertyItem& item) {
       // Only index 1, フラット, is flat. Each current tool button takes auto-raise to match.
       const bool flat = ChoiceIndex(item, {QStringLiteral("ボタン"), QStringLiteral("フラット")}) == 1;
       Bar(o).setProperty("flat", flat);
       for (QAction* action : Bar(o).actions())
         if (auto* button = qobject_cast<QToolButton*>(Bar(o).widgetForAction(action))) button->setAutoRaise(flat);
       return true;
     }},
    {u"文字配置",
     [](ScriptObject& o, QString& r) {
       // Any style other than text beside the icon reads as 下側.
       return Answer(r, Bar(o).toolButtonStyle() == Qt::ToolButtonTextBesideIcon ? QStringLiteral("右側")
                                                                                  : QStringLiteral("下側"));
     },
     [](ScriptObject& o, const PropertyItem& item) {
       const bool beside = ChoiceIndex(item, {QStringLiteral("下側"), QStringLiteral("右側")}) == 1;
       Bar(o).setToolButtonStyle(beside ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonTextUnderIcon);
       return true;
     }},
    {u"境界線", [](ScriptObject& o, QString& r) { return Answer(r, Num(Bar(o).property("appearance").toInt())); },
     [](ScriptObject& o, const PropertyItem& item) {
       Bar(o).setProperty("appearance", WholeNumber(item.Number));
       return true;
     }},
    {u"折り返し", [](ScriptObject& o, QString& r) { return Answer(r, Flag(Bar(o).property("wrap").toBool())); },
     [](ScriptObject& o, const PropertyItem& item) {
       Bar(o).setProperty("wrap", item.Number != 0);
       return true;
     }},
    {u"透明色",
     [](ScriptObject& o, QString& r) { return Answer(r, ColorToHex(MaskColourOf(o, 0))); },
     [](ScriptObject& o, const PropertyItem& item) {
       ImageListHolder& holder = ImageListsOf(o);
       if (!holder.Lists.count(0)) MakeImageList(holder, 0, 0);
       // The mask colour goes to image list 0, which is made if absent.
       holder.Lists[0].MaskColour = ParseColour(item.RawValue);
       return true;
     }},
};

bool ToolbarProperty(PropertyMode mode, ScriptObject& object, const PropertyItem& item, QString& result) {
  if (!qobject_cast<QToolBar*>(object.Widget())) return false;
  PropertyItem named = item;
  // The aliases apply only to the toolbar's rows. CommonProperty and ToolbarButton get the item as
  // given.
  if (named.Item == u"配置") named.Item = QStringLiteral("場所");
  if (named.Item == u"スタイル") named.Item = QStringLiteral("見た目");
  // Button items come last, because ToolbarButton claims every item holding の, showing an error
  // when nothing matches.
  return RunPropertyRow(kToolbarRows, mode, object, named, result) ||
         CommonProperty(mode, object, item, result) || ToolbarButton(mode, object, item, result);
}

// Status bar.

const QStringList& AutoSizeWords() {
  static const QStringList words = {QStringLiteral("標準"), QStringLiteral("均等"), QStringLiteral("自動")};
  return words;
}

const QStringList& PlaceWords() {
  static const QStringList words = {QStringLiteral("左側"), QStringLiteral("中央"), QStringLiteral("右側")};
  return words;
}

bool PanelProperty(PropertyMode mode, StatusBarWidget& bar, StatusPanel& panel, const QString& name,
                   const PropertyItem& item, QString& r) {
  const bool get = mode == PropertyMode::Get;
  if (name == u"内容") {
    if (get) return Answer(r, bar.PanelText(panel));
    panel.Text = item.Value;
  } else if (name == u"種類") {
    if (get) return Answer(r, Num(panel.Style));
    // The style is clamped to 0..7.
    panel.Style = std::clamp(WholeNumber(item.Number), 0, 7);
  } else if (name == u"幅") {
    if (get) return Answer(r, Num(panel.Label->width()));
    panel.Label->setFixedWidth(std::max(WholeNumber(item.Number), 0));
  } else if (name == u"最小幅") {
    if (get) return Answer(r, Num(panel.MinWidth));
    panel.MinWidth = std::max(WholeNumber(item.Number), 0);
  } else if (name == u"立体表示") {
    if (get) return Answer(r, Num(panel.Bevel));
    panel.Bevel = WholeNumber(item.Number);
  } else if (name == u"自動調整") {
    if (get) return Answer(r, AutoSizeWords().value(panel.AutoSize));
    // The word's index is clamped to 0..2.
    panel.AutoSize = std::clamp(IndexByName(TrimBlanks(item.Value), AutoSizeWords()), 0, 2);
    bar.removeWidget(panel.Label);
    // The label is put back where it was, its index taken from its place in Panels(). It stretches
    // only for 均等, index 1. It is shown again because QStatusBar::removeWidget hides it.
    bar.insertWidget(static_cast<int>(&panel - bar.Panels().data()), panel.Label, panel.AutoSize == 1 ? 1 : 0);
    panel.Label->show();
  } else if (name == u"場所") {
    const Qt::Alignment align = panel.Label->alignment();
    // Centre bits read as 中央 and are tested first, right bits as 右側, anything else as 左側.
    if (get) return Answer(r, PlaceWords()[align & Qt::AlignHCenter ? 1 : (align & Qt::AlignRight ? 2 : 0)]);
    constexpr Qt::Alignment kAlign[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    // Every new alignment keeps vertical centring.
    panel.Label->setAlignment(kAlign[std::clamp(IndexByName(TrimBlanks(item.Value), PlaceWords()), 0, 2)] | Qt::AlignVCenter);
  } else {
    return false;
  }
  // Getters have already returned, so the bar refreshes only after a change.
  bar.Refresh();
  return true;
}

bool StatusPanelItem(PropertyMode mode, ScriptObject& o, const PropertyItem& item, QString& r) {
  QString who, name, key;
  if (!SplitEntry(item.Item, who, name)) return false;
  int number = EntryNumber(who, key);
  // On the status bar a bare entry is also a number: "3の内容" gives index 2.
  if (number < 0) number = WholeNumber(ToNumber(key)) - 1;
  std::vector<StatusPanel>& panels = Status(o).Panels();
  // An entry outside the panels is reported with the evaluated key. True keeps the item from going
  // further.
  if (number < 0 || number >= static_cast<int>(panels.size())) {
    ShowError(Message::NoPanelNumber, Icon::Error, key);
    return true;
  }
  if (!PanelProperty(mode, Status(o), panels[number], name, item, r))
    ShowError(Message::NoSuchProperty, Icon::Information, name);
  return true;
}

constexpr PropertyRow kStatusRows[] = {
    {u"個数", [](ScriptObject& o, QString& r) { return Answer(r, Num(Status(o).Panels().size())); }, nullptr},
    {u"一覧",
     [](ScriptObject& o, QString& r) {
       QStringList texts;
       for (const StatusPanel& panel : Status(o).Panels()) texts << Status(o).PanelText(panel);
       return Answer(r, texts.join(u','));
     },
     [](ScriptObject& o, const PropertyItem& item) {
       // 一覧 replaces every panel with one per piece that SplitNumberList gives, each added with 0
       // as its first argument.
       Status(o).RemoveAll();
       for (const QString& text : SplitNumberList(item.Value)) Status(o).AddPanel(0, text);
       return true;
     }},
};

bool StatusBarProperty(PropertyMode mode, ScriptObject& object, const PropertyItem& item, QString& result) {
  if (!dynamic_cast<StatusBarWidget*>(object.Widget())) return false;
  // Common items and the status bar's rows come first; panel entries are tried last.
  return CommonThenRows(kStatusRows, mode, object, item, result) || StatusPanelItem(mode, object, item, result);
}

}  // namespace

void BindBarProperties() {
  // Each kind gets its own handler; the handlers check the widget's type again.
  RegisterPropertyHandler(ObjectKind::Toolbar, ToolbarProperty);
  RegisterPropertyHandler(ObjectKind::StatusBar, StatusBarProperty);
}

}  // namespace vesko
