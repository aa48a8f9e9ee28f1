// List views and tree views. A list view keeps its items in one model that two views show: a
// list view of Qt for the large-icon, small-icon and list looks, and a tree view of Qt (without
// branches) for the detail table with its columns. A tree view is a tree widget whose nodes are
// keyed by their full paths, written with the tree's separator and no trailing separator.
#pragma once
#include <QListView>
#include <QPointer>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTreeView>
#include <QTreeWidget>

#include "objects/property_access.h"
#include "objects/script_object.h"

namespace vesko {

// Where items, columns and nodes keep what the script set on them.
enum ItemRole : int {
  KeyRole = Qt::UserRole + 1,
  TagRole,
  LargeIconRole,  // the index (from 1) in the large-icon list
  SmallIconRole,
  DimmedRole,
};

class ListViewWidget : public QStackedWidget {
 public:
  explicit ListViewWidget(QWidget* parent);

  QStandardItemModel& Model() const { return *model_; }
  QListView& Icons() const { return *icons_; }
  QTreeView& Details() const { return *details_; }
  // The view shown: 0 large icons, 1 small icons, 2 list, 3 details.
  int View() const { return view_; }
  void SetView(int view);
  QAbstractItemView& Shown() const;
  int CurrentRow() const;
  void SetCurrentRow(int row);
  bool Checkboxes = false;
  int SortColumn = -1;  // the column of the last 並び替え対象 (-1 none)
  bool SortDescending = false;
  bool LabelEditing = true;

 private:
  QStandardItemModel* model_;
  QListView* icons_;
  QTreeView* details_;
  int view_ = 0;
};

class TreeViewWidget : public QTreeWidget {
 public:
  explicit TreeViewWidget(QWidget* parent);
  QString Separator = QStringLiteral("\\");
  bool LabelEditing = true;
  bool Checkboxes = false;
};

// The text of the last finished label edit, and the switch an event procedure sets to reject it.
QString& EditedLabel();
int& CancelLabelEdit();
// Their items ラベル編集後 and ラベル編集中止, shared by both views.
bool GetEditedLabel(ScriptObject& object, QString& result);
bool GetCancelLabelEdit(ScriptObject& object, QString& result);
bool SetCancelLabelEdit(ScriptObject& object, const PropertyItem& item);

// A list view's items. AddListItem: the first item of the line is the text and key (a duplicate
// key adds nothing), the rest sub-items as far as there are columns; FillListView: one item per
// line, or per comma-separated item of a single line unless `lines`.
void AddListItem(ScriptObject& listView, const QString& line, int icon);
void FillListView(ScriptObject& listView, const QString& text, int icon, bool lines);
void AddListColumn(ListViewWidget& view, const QString& text);
// Shows each item's icon of the current look (large icons, or small ones).
void RefreshListIcons(ScriptObject& listView);
// Sorts by `column` (0 the item texts); the same column again reverses the order.
void SortListView(ListViewWidget& view, int column);
// The item of a key, or -1.
int ListRowOfKey(const ListViewWidget& view, const QString& key);

// A tree view's nodes. Path mode adds each item of the text with its chain of folders; single
// mode adds one node with the text under `parent`. A picture shows on the new nodes.
void AddTreeNodes(ScriptObject& tree, const QString& parent, const QString& text, const QString& picture, bool pathMode);
QTreeWidgetItem* TreeNodeOfKey(const QTreeWidget& tree, const QString& key);
QString TreeNodeKey(const QTreeWidgetItem& node);
// Every node, depth first (the order of 番号 and 一覧).
QList<QTreeWidgetItem*> TreeNodes(const QTreeWidget& tree);

// 追加: on a list view an item, a column (kind カラム or 見出し) or a picture of the large or small
// icons (大きい絵, 小さい絵); on a tree view one node under the node keyed `parent`.
void AddToItemView(ScriptObject& o, const QString& item, const QString& parent, const QString& picture,
                   const QString& kind);

// Clicks, checks, expansion, header clicks and label edits of both views.
void ConnectItemViews(ScriptObject* object, QWidget* widget);

}  // namespace vesko
