// Events of list views and tree views: clicks on items, header clicks, check marks, expansion,
// and label edits, whose procedures may reject the new label through ラベル編集中止.
#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <functional>

#include "objects/control_events.h"
#include "objects/image_lists.h"
#include "objects/item_views.h"

namespace vesko {
namespace {

// Holds the check state last reported. Comparing against it makes the check event fire only when
// the state really changes, not on the other data changes that also emit itemChanged.
constexpr int kCheckSeenRole = Qt::UserRole + 20;  // the check state the last event reported

// Label edits: the procedure before the edit may refuse it, the one after may reject the text.
class LabelEditDelegate : public QStyledItemDelegate {
 public:
  // The object is held by a QPointer, so it reads as null if the control is destroyed while the
  // delegate lives.
  LabelEditDelegate(ScriptObject* object, QObject* parent) : QStyledItemDelegate(parent), object_(object) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // The switch is cleared before the event, so only a value the procedure sets during this event
    // refuses the edit. A nonzero value returns no editor, and the edit never starts.
    CancelLabelEdit() = 0;
    FireControlEvent(object_, QStringLiteral("のラベル編集直前"));
    if (CancelLabelEdit() != 0) return nullptr;
    return QStyledItemDelegate::createEditor(parent, option, index);
  }

  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    const auto* line = qobject_cast<QLineEdit*>(editor);
    // The new text is published before the event so the procedure can read it as ラベル編集後. An editor
    // that is not a line edit publishes an empty text.
    EditedLabel() = line ? line->text() : QString();
    CancelLabelEdit() = 0;
    FireControlEvent(object_, QStringLiteral("のラベル編集直後"));
    // When the procedure set the switch, the model keeps the old label.
    if (CancelLabelEdit() == 0) QStyledItemDelegate::setModelData(editor, model, index);
  }

 private:
  QPointer<ScriptObject> object_;
};

// remember stores the current state as seen on both paths. The next change is therefore compared
// with the latest state, even when no event fired.
void FireCheck(const QPointer<ScriptObject>& o, const QVariant& state, QVariant seen, const std::function<void()>& remember) {
  // A new item's empty box counts as reported.
  if (!seen.isValid()) seen = static_cast<int>(Qt::Unchecked);
  if (!state.isValid() || state.toInt() == seen.toInt()) {
    remember();
    return;
  }
  remember();
  FireControlEvent(o, QStringLiteral("をチェック"));
}

void ConnectListView(ScriptObject* object, ListViewWidget* view) {
  const QPointer<ScriptObject> o(object);
  // Both looks share one model, so each view gets its own delegate and click connections. Using
  // object as the context ends the connections when it is destroyed.
  for (QAbstractItemView* shown : {static_cast<QAbstractItemView*>(&view->Icons()), static_cast<QAbstractItemView*>(&view->Details())}) {
    shown->setItemDelegate(new LabelEditDelegate(object, shown));
    QObject::connect(shown, &QAbstractItemView::clicked, object, [o] { FireControlEvent(o, QStringLiteral("をクリック")); });
    QObject::connect(shown, &QAbstractItemView::doubleClicked, object,
                     [o] { FireControlEvent(o, QStringLiteral("をダブルクリック")); });
  }
  // The event name carries the clicked column's header text between its two fixed parts.
  QObject::connect(view->Details().header(), &QHeaderView::sectionClicked, object, [o, view](int column) {
    const QString text = view->Model().headerData(column, Qt::Horizontal).toString();
    FireControlEvent(o, QStringLiteral("の項目") + text + QStringLiteral("をクリック"));
  });
  // remember's setData is itself a data change and emits itemChanged again. On that pass the state
  // equals the seen state, so no second event fires.
  QObject::connect(&view->Model(), &QStandardItemModel::itemChanged, object, [o](QStandardItem* item) {
    if (!item->isCheckable()) return;
    FireCheck(o, item->data(Qt::CheckStateRole), item->data(kCheckSeenRole),
              [item] { item->setData(item->data(Qt::CheckStateRole), kCheckSeenRole); });
  });
}

// A folder node shows the open folder while it is expanded.
void SwapFolderPicture(ScriptObject* object, QTreeWidgetItem* node, bool open) {
  // Nothing is done for a null object or for a node whose LargeIconRole is positive; that node
  // keeps its own picture.
  if (!object || node->data(0, LargeIconRole).toInt() > 0) return;
  ImageListHolder& holder = ImageListsOf(*object);
  // Only nodes with children swap pictures, and only when list 0 exists. The lookup itself makes a
  // holder if there was none.
  if (!holder.Lists.count(0) || node->childCount() == 0) return;
  const ImageList& list = holder.Lists[0];
  const qsizetype index = list.Keys.indexOf(open ? QStringLiteral("Folder2") : QStringLiteral("Folder1"));
  // A key missing from the list leaves the node's icon as it was.
  if (index >= 0) node->setIcon(0, QIcon(list.Pictures[index]));
}

void ConnectTreeView(ScriptObject* object, TreeViewWidget* tree) {
  const QPointer<ScriptObject> o(object);
  tree->setItemDelegate(new LabelEditDelegate(object, tree));
  QObject::connect(tree, &QTreeWidget::itemClicked, object, [o] { FireControlEvent(o, QStringLiteral("をクリック")); });
  QObject::connect(tree, &QTreeWidget::itemDoubleClicked, object,
                   [o] { FireControlEvent(o, QStringLiteral("をダブルクリック")); });
  QObject::connect(tree, &QTreeWidget::itemExpanded, object, [o](QTreeWidgetItem* node) {
    // The picture is swapped before the event fires, so the procedure already sees the open or
    // closed folder.
    SwapFolderPicture(o, node, true);
    FireControlEvent(o, QStringLiteral("を展開"));
  });
  QObject::connect(tree, &QTreeWidget::itemCollapsed, object, [o](QTreeWidgetItem* node) {
    SwapFolderPicture(o, node, false);
    FireControlEvent(o, QStringLiteral("を折りたたむ"));
  });
  QObject::connect(tree, &QTreeWidget::itemChanged, object, [o](QTreeWidgetItem* node, int column) {
    // Only column 0 carries a check box.
    if (column != 0) return;
    FireCheck(o, node->data(0, Qt::CheckStateRole), node->data(0, kCheckSeenRole),
              [node] { node->setData(0, kCheckSeenRole, node->data(0, Qt::CheckStateRole)); });
  });
}

}  // namespace

void ConnectItemViews(ScriptObject* object, QWidget* widget) {
  // Widgets of any other class get no connections.
  if (auto* view = dynamic_cast<ListViewWidget*>(widget)) ConnectListView(object, view);
  else if (auto* tree = dynamic_cast<TreeViewWidget*>(widget)) ConnectTreeView(object, tree);
}

}  // namespace vesko
