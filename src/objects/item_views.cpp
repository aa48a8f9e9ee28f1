// List views and tree views: the widgets, and how texts become items, columns and nodes.
#include "objects/item_views.h"

#include <QHeaderView>
#include <algorithm>

#include "base/number_text.h"
#include "base/text_routines.h"
#include "engine/arguments.h"
#include "objects/image_lists.h"

namespace vesko {
namespace {

// Null when the control's widget is not a list view; every caller here returns early on null.
ListViewWidget* ListView(ScriptObject& o) { return dynamic_cast<ListViewWidget*>(o.Widget()); }

// CRLF is normalised and one trailing newline is dropped, so "a\nb\n" gives two lines, not three.
// An empty text gives one empty line.
QStringList Lines(const QString& text) {
  QString t = text;
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  if (t.endsWith(u'\n')) t.chop(1);
  return t.split(u'\n');
}

// Whether a node gets a check box or is editable is fixed when the node is made, so changing
// Checkboxes or LabelEditing later leaves existing nodes alone. The tree must really be a
// TreeViewWidget for the static_cast.
QTreeWidgetItem* NewNode(QTreeWidget& tree, QTreeWidgetItem* parent, const QString& text, const QString& key) {
  auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&tree);
  node->setText(0, text);
  node->setData(0, KeyRole, key);
  const auto& view = static_cast<const TreeViewWidget&>(tree);
  if (view.Checkboxes) node->setCheckState(0, Qt::Unchecked);
  if (view.LabelEditing) node->setFlags(node->flags() | Qt::ItemIsEditable);
  return node;
}

// The index counts from 1 into list 0. An index of 0, one past the end, or a missing list leaves
// the node without a picture. The lookup makes a holder if there was none.
void ShowPicture(ScriptObject& tree, QTreeWidgetItem& node, int index) {
  ImageListHolder& holder = ImageListsOf(tree);
  if (index <= 0 || !holder.Lists.count(0)) return;
  const QList<QPixmap>& pictures = holder.Lists[0].Pictures;
  if (index <= pictures.size()) node.setIcon(0, QIcon(pictures[index - 1]));
}

// A folder node's chain: one node per leading part of `folder` (which ends with a separator).
QTreeWidgetItem* FolderChain(ScriptObject& o, TreeViewWidget& tree, const QString& folder) {
  // This makes sure list 0 with the folder pictures exists before any folder node is shown. The
  // trailing separator is cut so the key follows the no-trailing-separator rule. An existing whole
  // chain returns at once.
  GiveTreeViewImages(o);
  const QString& sep = tree.Separator;
  QString path = folder;
  if (path.endsWith(sep)) path.chop(sep.size());
  if (QTreeWidgetItem* found = TreeNodeOfKey(tree, path)) return found;
  QTreeWidgetItem* node = nullptr;
  QString key;
  for (const QString& part : path.split(sep)) {
    // The first part is its own key, and each later one appends the separator and the part. For
    // example, "a\b\c" gives the keys "a", "a\b" and "a\b\c".
    key = key.isEmpty() && !node ? part : key + sep + part;
    QTreeWidgetItem* next = TreeNodeOfKey(tree, key);
    if (!next) {
      next = NewNode(tree, node, part, key);
      // indexOf gives -1 when Folder1 is absent, which becomes index 0 and so no picture. Nodes
      // that already exist keep the picture they have.
      ShowPicture(o, *next, static_cast<int>(ImageListsOf(o).Lists[0].Keys.indexOf(QStringLiteral("Folder1"))) + 1);
    }
    node = next;
  }
  return node;
}

}  // namespace

ListViewWidget::ListViewWidget(QWidget* parent)
    : QStackedWidget(parent),
      model_(new QStandardItemModel(0, 1, this)),
      icons_(new QListView(this)),
      details_(new QTreeView(this)) {
  icons_->setModel(model_);
  details_->setModel(model_);
  // Both views share the model and the selection model. The selection and current row therefore
  // stay the same whichever look is shown, which is why CurrentRow and SetCurrentRow use only the
  // icon view's selection model.
  details_->setSelectionModel(icons_->selectionModel());
  details_->setRootIsDecorated(false);
  details_->setItemsExpandable(false);
  details_->setUniformRowHeights(true);
  details_->header()->setSectionsClickable(true);
  details_->header()->setStretchLastSection(false);
  // Column 0 starts with a header item that has no KeyRole. AddListColumn reads that absence as
  // "column 0 not named yet".
  model_->setHorizontalHeaderItem(0, new QStandardItem);
  for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(icons_), static_cast<QAbstractItemView*>(details_)})
    view->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  addWidget(icons_);
  addWidget(details_);
  SetView(0);
}

void ListViewWidget::SetView(int view) {
  // Out-of-range values are clamped: 7 shows the details and -1 the large icons.
  view_ = std::clamp(view, 0, 3);
  if (view_ == 3) {
    setCurrentWidget(details_);
    setFocusProxy(details_);
    return;
  }
  // Look 0 is icon mode with 32-pixel icons. Looks 1 and 2 are list mode with 16-pixel icons,
  // flowing left to right or top to bottom. RefreshListIcons picks the picture list to match.
  icons_->setViewMode(view_ == 0 ? QListView::IconMode : QListView::ListMode);
  icons_->setFlow(view_ == 2 ? QListView::TopToBottom : QListView::LeftToRight);
  icons_->setWrapping(true);
  icons_->setResizeMode(QListView::Adjust);
  icons_->setMovement(QListView::Static);
  icons_->setIconSize(view_ == 0 ? QSize(32, 32) : QSize(16, 16));
  setCurrentWidget(icons_);
  setFocusProxy(icons_);
}

QAbstractItemView& ListViewWidget::Shown() const {
  return view_ == 3 ? static_cast<QAbstractItemView&>(*details_) : static_cast<QAbstractItemView&>(*icons_);
}

int ListViewWidget::CurrentRow() const {
  const QModelIndex current = icons_->selectionModel()->currentIndex();
  // An item counts as selected by its first column: columns added later are not in the selection.
  if (!current.isValid() || !icons_->selectionModel()->isSelected(model_->index(current.row(), 0))) return -1;
  return current.row();
}

void ListViewWidget::SetCurrentRow(int row) {
  QItemSelectionModel& selection = *icons_->selectionModel();
  // A row outside the model clears the selection, so CurrentRow then gives -1.
  if (row < 0 || row >= model_->rowCount()) {
    selection.clear();
    return;
  }
  // Rows selects every column of the row, as the details look shows it.
  const auto flags = QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
  selection.setCurrentIndex(model_->index(row, 0), flags);
}

TreeViewWidget::TreeViewWidget(QWidget* parent) : QTreeWidget(parent) {
  setHeaderHidden(true);
  setIndentation(9);
  setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
}

QString& EditedLabel() {
  // A function-local static: one label shared by every list view and tree view.
  static QString label;
  return label;
}

int& CancelLabelEdit() {
  static int cancel = 0;
  return cancel;
}

bool GetEditedLabel(ScriptObject&, QString& result) {
  result = EditedLabel();
  return true;
}

bool GetCancelLabelEdit(ScriptObject&, QString& result) {
  result = FormatNumber(CancelLabelEdit());
  return true;
}

bool SetCancelLabelEdit(ScriptObject&, const PropertyItem& item) {
  int16_t n = 0;
  // The script's number is rounded to a 16-bit integer, and any nonzero value makes the delegate
  // reject the edit.
  RoundToInt16(item.Number, n);
  CancelLabelEdit() = n;
  return true;
}

// A linear scan of the column-0 keys; the first match wins.
int ListRowOfKey(const ListViewWidget& view, const QString& key) {
  const QStandardItemModel& model = view.Model();
  for (int r = 0; r < model.rowCount(); ++r)
    if (model.item(r, 0)->data(KeyRole).toString() == key) return r;
  return -1;
}

void AddListItem(ScriptObject& listView, const QString& line, int icon) {
  ListViewWidget* view = ListView(listView);
  if (!view) return;
  const QStringList items = SplitNumberList(line);
  // A duplicate key adds nothing.
  if (ListRowOfKey(*view, items[0]) >= 0) return;
  QStandardItemModel& model = view->Model();
  QList<QStandardItem*> row;
  auto* first = new QStandardItem(items[0]);
  first->setData(items[0], KeyRole);
  // Editability and the check box are fixed when the item is added, so later changes to the flags
  // do not reach it.
  first->setEditable(view->LabelEditing);
  if (view->Checkboxes) {
    first->setCheckable(true);
    first->setCheckState(Qt::Unchecked);
  }
  if (icon > 0) {
    // The same index goes into both roles, so an item points at the same position in the large and
    // the small list. AddIconPair keeps those two lists in step.
    first->setData(icon, LargeIconRole);
    first->setData(icon, SmallIconRole);
  }
  row << first;
  // Sub-items beyond the column count are dropped: "x,1,2,3" with two columns keeps "x" and "1".
  for (int i = 1; i < items.size() && i < model.columnCount(); ++i) {
    auto* sub = new QStandardItem(items[i]);
    sub->setEditable(false);
    row << sub;
  }
  model.appendRow(row);
  // Every row's icon is refreshed, but only when this item has an icon.
  if (icon > 0) RefreshListIcons(listView);
}

void FillListView(ScriptObject& listView, const QString& text, int icon, bool lines) {
  ListViewWidget* view = ListView(listView);
  if (!view || text.isEmpty()) return;
  // Updates are suspended so the whole batch is drawn once.
  view->setUpdatesEnabled(false);
  // Any newline forces one item per line even when lines is false. Without one, the text is split
  // into its separate items.
  if (lines || text.contains(u'\n')) {
    for (const QString& line : Lines(text)) AddListItem(listView, line, icon);
  } else {
    for (const QString& item : SplitToList(text)) AddListItem(listView, item, icon);
  }
  view->setUpdatesEnabled(true);
}

void AddListColumn(ListViewWidget& view, const QString& text) {
  QStandardItemModel& model = view.Model();
  // The model always has column 0; the first column added gives it its header.
  const bool first = model.headerData(0, Qt::Horizontal, KeyRole).isNull();
  const int column = first ? 0 : model.columnCount();
  if (!first) model.setColumnCount(column + 1);
  auto* header = new QStandardItem(text);
  header->setData(text, KeyRole);
  model.setHorizontalHeaderItem(column, header);
}

void SortListView(ListViewWidget& view, int column) {
  if (column < 0 || column >= view.Model().columnCount()) return;
  // Sorting the same column again flips the order, and a new column always starts ascending.
  // Sorting column 1 twice gives descending; sorting column 2 next gives ascending.
  view.SortDescending = view.SortColumn == column && !view.SortDescending;
  view.SortColumn = column;
  view.Model().sort(column, view.SortDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void RefreshListIcons(ScriptObject& listView) {
  ListViewWidget* view = ListView(listView);
  if (!view) return;
  ImageListHolder& holder = ImageListsOf(listView);
  // Only the large-icon look uses list 0; the other three use the small list 1. A missing list
  // clears every icon.
  const bool large = view->View() == 0;
  const int list = large ? 0 : 1;
  const QList<QPixmap> pictures = holder.Lists.count(list) ? holder.Lists[list].Pictures : QList<QPixmap>();
  QStandardItemModel& model = view->Model();
  for (int r = 0; r < model.rowCount(); ++r) {
    QStandardItem* item = model.item(r, 0);
    const int index = item->data(large ? LargeIconRole : SmallIconRole).toInt();
    if (index > 0 && index <= pictures.size()) item->setIcon(QIcon(pictures[index - 1]));
    else item->setIcon(QIcon());
  }
}

void AddToItemView(ScriptObject& o, const QString& item, const QString& parent, const QString& picture,
                   const QString& kind) {
  if (o.Kind() == ObjectKind::TreeView) {
    // On a tree view every kind except 絵 adds one node in single mode, and 絵 adds nothing.
    if (kind != u"絵") AddTreeNodes(o, parent, item, picture, false);
    return;
  }
  ListViewWidget* view = ListView(o);
  if (!view) return;
  if (kind == u"カラム" || kind == u"見出し") {
    AddListColumn(*view, item);
  } else if (kind == u"大きい絵" || kind == u"小さい絵") {
    // Both lists are made together if needed, but the picture goes into only one of them. Because
    // those lists have fixed sizes of 32 and 16, the appended size word does not change the
    // picture's size.
    ImageListHolder& holder = ImageListsOf(o);
    if (!holder.Lists.count(0)) {
      MakeImageList(holder, 0, 32);
      MakeImageList(holder, 1, 16);
    }
    const bool large = kind == u"大きい絵";
    AddImage(holder, large ? 0 : 1, item + (large ? QStringLiteral(",大") : QStringLiteral(",小")), QString());
  } else {
    // The picture text is read as a whole number and used as the item's icon index.
    AddListItem(o, item, WholeNumber(ToNumber(picture)));
  }
}

QString TreeNodeKey(const QTreeWidgetItem& node) { return node.data(0, KeyRole).toString(); }

QList<QTreeWidgetItem*> TreeNodes(const QTreeWidget& tree) {
  QList<QTreeWidgetItem*> nodes;
  // The iterator walks in pre-order: each parent comes before its children.
  for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&tree)); *it; ++it) nodes << *it;
  return nodes;
}

// A linear walk in the same order; the first node with an equal key wins.
QTreeWidgetItem* TreeNodeOfKey(const QTreeWidget& tree, const QString& key) {
  for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&tree)); *it; ++it)
    if (TreeNodeKey(**it) == key) return *it;
  return nullptr;
}

void AddTreeNodes(ScriptObject& o, const QString& parent, const QString& text, const QString& picture, bool pathMode) {
  auto* tree = dynamic_cast<TreeViewWidget*>(o.Widget());
  if (!tree) return;
  const QString& sep = tree->Separator;
  int pictureIndex = 0;
  // The picture goes into list 0 after the folder pictures. A description already in the list
  // returns its old index, and a picture that fails to load gives 0, so no picture is shown.
  if (!TrimBlanks(picture).isEmpty()) {
    GiveTreeViewImages(o);
    pictureIndex = AddImage(ImageListsOf(o), 0, picture, QString());
  }
  tree->setUpdatesEnabled(false);
  if (pathMode) {
    for (const QString& item : SplitNumberList(text)) {
      if (item.isEmpty()) continue;
      // The item is cut at its last separator. For example, "a\b\c" gives the folder "a\b\" and
      // the name "c"; with parent "p" the folder becomes "p\a\b\". An item without a separator
      // under parent "p" gets the folder "p\".
      const qsizetype cut = item.lastIndexOf(sep);
      QString folder = cut >= 0 ? item.left(cut + sep.size()) : QString();
      if (folder.isEmpty()) folder = parent.isEmpty() ? QString() : parent + sep;
      else if (!parent.isEmpty()) folder = parent + sep + folder;
      QTreeWidgetItem* folderNode = folder.isEmpty() ? nullptr : FolderChain(o, *tree, folder);
      const QString name = cut >= 0 ? item.mid(cut + sep.size()) : item;
      // An item ending with the separator adds only its folder chain.
      if (name.isEmpty()) continue;
      const QString key = folderNode ? TreeNodeKey(*folderNode) + sep + name : name;
      // A node whose key already exists is skipped.
      if (TreeNodeOfKey(*tree, key)) continue;
      QTreeWidgetItem* node = NewNode(*tree, folderNode, name, key);
      ShowPicture(o, *node, pictureIndex);
    }
  } else {
    // A parent key that matches no node makes a top-level node keyed by the text alone.
    QTreeWidgetItem* parentNode = parent.isEmpty() ? nullptr : TreeNodeOfKey(*tree, parent);
    const QString key = parentNode ? TreeNodeKey(*parentNode) + sep + text : text;
    QTreeWidgetItem* node = NewNode(*tree, parentNode, text, key);
    ShowPicture(o, *node, pictureIndex);
  }
  tree->setUpdatesEnabled(true);
}

}  // namespace vesko
