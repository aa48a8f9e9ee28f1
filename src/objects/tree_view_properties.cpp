// The tree view's items: the selected node, the nodes as a text of paths, the look, the path
// separator and the folder pictures, and the properties of one node (選択の展開, 2番目の内容,
// 「C:\x」のパス).
#include "base/number_text.h"
#include "base/text_routines.h"
#include "engine/arguments.h"
#include "engine/errors.h"
#include "engine/evaluate.h"
#include "engine/vesk.h"
#include "objects/control_colours.h"
#include "objects/image_lists.h"
#include "objects/item_views.h"
#include "objects/property_table.h"

namespace vesko {
namespace {

// The static cast depends on TreeViewProperty having checked the widget class before any row runs.
TreeViewWidget& Tree(ScriptObject& o) { return *static_cast<TreeViewWidget*>(o.Widget()); }
QString Num(double n) { return FormatNumber(n); }

QTreeWidgetItem* Selected(ScriptObject& o) {
  QTreeWidgetItem* current = Tree(o).currentItem();
  // The current item counts only while it is also selected; otherwise items based on 選択 see no
  // node.
  return current && current->isSelected() ? current : nullptr;
}

int NodeNumber(ScriptObject& o, const QTreeWidgetItem* node) {
  // The number is 1-based in TreeNodes order; a null node, or one not found (−1 + 1), gives 0.
  return node ? static_cast<int>(TreeNodes(Tree(o)).indexOf(const_cast<QTreeWidgetItem*>(node))) + 1 : 0;
}

// Only red, green and blue are kept; alpha is dropped.
QString ColourText(const QColor& c) { return ColorToHex(RgbColour(c.red(), c.green(), c.blue())); }

bool SetCheckboxes(ScriptObject& o, const PropertyItem& item) {
  Tree(o).Checkboxes = item.Number != 0;
  for (QTreeWidgetItem* node : TreeNodes(Tree(o))) {
    // Setting each node's own state again makes its box appear; clearing the role removes it.
    if (Tree(o).Checkboxes) node->setCheckState(0, node->checkState(0));
    else node->setData(0, Qt::CheckStateRole, QVariant());
  }
  return true;
}

bool SetLabelEdit(ScriptObject& o, const PropertyItem& item) {
  // Only 1 turns label editing on; the flag is then set or cleared on every existing node.
  Tree(o).LabelEditing = item.Number == 1;
  for (QTreeWidgetItem* node : TreeNodes(Tree(o)))
    node->setFlags(Tree(o).LabelEditing ? node->flags() | Qt::ItemIsEditable : node->flags() & ~Qt::ItemIsEditable);
  return true;
}

bool SetFolderPictures(ScriptObject& o, const PropertyItem& item) {
  // Only the first two values are used; missing ones come through value() as empty strings.
  const QStringList pictures = ValueItems(item);
  GiveTreeViewImages(o);
  ImageListHolder& holder = ImageListsOf(o);
  AddImage(holder, 0, pictures.value(0), QStringLiteral("Folder1"));
  AddImage(holder, 0, pictures.value(1), QStringLiteral("Folder2"));
  return true;
}

// Arrays with static storage, so they can be template arguments of GetKeptFlag and SetKeptFlag.
constexpr char16_t kHighlight[] = u"強調表示";
constexpr char16_t kFullRow[] = u"行全体選択";

bool GetSelectedText(ScriptObject& o, QString& r) {
  // With no selected node the answer is "0".
  return Answer(r, Selected(o) ? Selected(o)->text(0) : QStringLiteral("0"));
}

bool SelectKey(ScriptObject& o, const PropertyItem& item) {
  QTreeWidgetItem* node = TreeNodeOfKey(Tree(o), item.Value);
  if (!node) {
    ShowError(Message::NoSuchItem, Icon::Error, item.Value);
    // The error is shown and true is returned, so the item is not looked up again elsewhere.
    return true;
  }
  // Both current and selected are set, because Selected needs both.
  Tree(o).setCurrentItem(node);
  node->setSelected(true);
  return true;
}

constexpr PropertyRow kRows[] = {
    {u"内容", GetSelectedText, SelectKey},
    {u"選択", GetSelectedText, SelectKey},
    {u"チェック",
     [](ScriptObject& o, QString& r) { return Answer(r, Flag(Selected(o) && Selected(o)->checkState(0) == Qt::Checked)); },
     [](ScriptObject& o, const PropertyItem& item) {
       // With no selected node the set is ignored.
       if (QTreeWidgetItem* node = Selected(o)) node->setCheckState(0, ReadBoolean(item.Value) ? Qt::Checked : Qt::Unchecked);
       return true;
     }},
    {u"個数", [](ScriptObject& o, QString& r) { return Answer(r, Num(TreeNodes(Tree(o)).size())); }, nullptr},
    {u"番号", [](ScriptObject& o, QString& r) { return Answer(r, Num(NodeNumber(o, Selected(o)))); }, nullptr},
    {u"一覧",
     [](ScriptObject& o, QString& r) {
       QStringList texts;
       // All nodes, in TreeNodes order, joined with commas; the setter clears the tree and
       // rebuilds it from the value.
       for (const QTreeWidgetItem* node : TreeNodes(Tree(o))) texts << node->text(0);
       return Answer(r, texts.join(u','));
     },
     [](ScriptObject& o, const PropertyItem& item) {
       Tree(o).clear();
       AddTreeNodes(o, QString(), item.Value, QString(), true);
       return true;
     }},
    {u"強調表示", GetKeptFlag<kHighlight>, SetKeptFlag<kHighlight>},
    {u"行全体選択", GetKeptFlag<kFullRow>, SetKeptFlag<kFullRow>},
    {u"チェックボックス", [](ScriptObject& o, QString& r) { return Answer(r, Flag(Tree(o).Checkboxes)); }, SetCheckboxes},
    {u"ラベル編集", [](ScriptObject& o, QString& r) { return Answer(r, Flag(Tree(o).LabelEditing)); }, SetLabelEdit},
    {u"ラベル編集後", GetEditedLabel, nullptr},
    {u"ラベル編集中止", GetCancelLabelEdit, SetCancelLabelEdit},
    {u"区切り文字", [](ScriptObject& o, QString& r) { return Answer(r, Tree(o).Separator); },
     [](ScriptObject& o, const PropertyItem& item) {
       // An empty value leaves the separator unchanged.
       if (!item.Value.isEmpty()) Tree(o).Separator = item.Value;
       return true;
     }},
    {u"透明色",
     [](ScriptObject& o, QString& r) { return Answer(r, ColorToHex(MaskColourOf(o, 0))); },
     [](ScriptObject& o, const PropertyItem& item) {
       GiveTreeViewImages(o);
       // The images are given to the tree first, so list 0 exists before its mask colour is set
       // from the raw value.
       ImageListsOf(o).Lists[0].MaskColour = ParseColour(item.RawValue);
       return true;
     }},
    {u"フォルダアイコン", nullptr, SetFolderPictures},
};

// The full path of the node's root.
QString RootKey(QTreeWidgetItem* node) {
  while (node->parent()) node = node->parent();
  // Walking every parent up means that 親 answers the key of the topmost ancestor, not of the
  // direct parent.
  return TreeNodeKey(*node);
}

bool NodeProperty(PropertyMode mode, ScriptObject& o, QTreeWidgetItem& node, const QString& name,
                  const PropertyItem& item, QString& r) {
  // False means an unknown name, or a set on a read-only name (番号, パス, 個数, 親).
  const bool get = mode == PropertyMode::Get;
  if (name == u"内容") {
    if (get) return Answer(r, node.text(0));
    node.setText(0, item.Value);
  } else if (name == u"番号") {
    if (!get) return false;
    return Answer(r, Num(NodeNumber(o, &node)));
  } else if (name == u"チェック") {
    if (get) return Answer(r, TrueFalse(node.checkState(0) == Qt::Checked));
    node.setCheckState(0, ReadBoolean(item.Value) ? Qt::Checked : Qt::Unchecked);
  } else if (name == u"絵") {
    ImageListHolder& holder = ImageListsOf(o);
    // The stored value is a 1-based index into list 0; 0 means no picture.
    if (get) return Answer(r, Num(node.data(0, LargeIconRole).toInt()));
    GiveTreeViewImages(o);
    const int index = AddImage(holder, 0, item.Value, QString());
    node.setData(0, LargeIconRole, index);
    // An index of 0 leaves the node's previous icon in place.
    if (index > 0) node.setIcon(0, QIcon(holder.Lists[0].Pictures[index - 1]));
  } else if (name == u"太字") {
    if (get) return Answer(r, Flag(node.font(0).bold()));
    QFont font = node.font(0);
    font.setBold(item.Number != 0);
    node.setFont(0, font);
  } else if (name == u"背景" || name == u"色") {
    const bool back = name == u"背景";
    if (get) {
      const QBrush brush = back ? node.background(0) : node.foreground(0);
      // A node with no brush of its own answers the tree palette's base colour for 背景 or text
      // colour for 色.
      const QColor fallback = back ? Tree(o).palette().base().color() : Tree(o).palette().text().color();
      return Answer(r, ColourText(brush.style() == Qt::NoBrush ? fallback : brush.color()));
    }
    const QColor colour = ToQColor(ParseColour(item.RawValue));
    if (back) node.setBackground(0, colour);
    else node.setForeground(0, colour);
  } else if (name == u"情報") {
    if (get) return Answer(r, node.data(0, TagRole).toString());
    node.setData(0, TagRole, item.Value);
  } else if (name == u"パス") {
    if (!get) return false;
    return Answer(r, TreeNodeKey(node));
  } else if (name == u"展開") {
    if (get) return Answer(r, TrueFalse(node.isExpanded()));
    node.setExpanded(ReadBoolean(item.Value));
  } else if (name == u"個数") {
    if (!get) return false;
    return Answer(r, Num(node.childCount()));
  } else if (name == u"表示") {
    if (get) return Answer(r, TrueFalse(!node.isHidden()));
    node.setHidden(!ReadBoolean(item.Value));
  } else if (name == u"並び替え") {
    if (get) return Answer(r, TrueFalse(node.data(0, DimmedRole).toBool()));
    // The flag is stored in DimmedRole; children are sorted only when it is set true, and false
    // keeps their current order.
    node.setData(0, DimmedRole, ReadBoolean(item.Value));
    if (ReadBoolean(item.Value)) node.sortChildren(0, Qt::AscendingOrder);
  } else if (name == u"親") {
    if (!get) return false;
    return Answer(r, RootKey(&node));
  } else {
    return false;
  }
  return true;
}

// "選択の展開", "2番目の内容", "「C:\x」のパス": the node before the last "の", its property after.
bool SubProperty(PropertyMode mode, ScriptObject& o, const PropertyItem& item, QString& r) {
  // The split uses the last の, so in "選択の展開" who is "選択" and name is "展開"; no の, or one at the
  // start, means the item is not for a node.
  const qsizetype of = item.Item.lastIndexOf(u'の');
  if (of <= 0) return false;
  const QString who = item.Item.left(of);
  const QString name = item.Item.mid(of + 1);
  QTreeWidgetItem* node = nullptr;
  QString shown = who;
  if (who == u"選択") {
    node = Selected(o);
  } else if (who.endsWith(u"番目")) {
    shown = EvaluateValue(who.chopped(2));
    // "2番目" loses its last two characters, "2" is evaluated, and the node is index 1 in TreeNodes;
    // an index out of range gives null.
    node = TreeNodes(Tree(o)).value(WholeNumber(ToNumber(shown)) - 1);
  } else {
    shown = EvaluateValue(who);
    // Any other form is evaluated and looked up as a node key.
    node = TreeNodeOfKey(Tree(o), shown);
  }
  if (!node) {
    ShowError(Message::NoSuchItem, Icon::Error, shown);
    // True after the error, so the item counts as handled.
    return true;
  }
  if (!NodeProperty(mode, o, *node, name, item, r)) ShowError(Message::NoSuchProperty, Icon::Information, name);
  return true;
}

bool TreeViewProperty(PropertyMode mode, ScriptObject& object, const PropertyItem& item, QString& result) {
  if (!dynamic_cast<TreeViewWidget*>(object.Widget())) return false;
  // The table rows are tried first; only items they do not handle are split as node properties.
  return CommonThenRows(kRows, mode, object, item, result) || SubProperty(mode, object, item, result);
}

}  // namespace

void BindTreeViewProperties() { RegisterPropertyHandler(ObjectKind::TreeView, TreeViewProperty); }

}  // namespace vesko
