// The list view's items: its look, the items and columns as texts, the selected item, sorting,
// and the properties of one item (選択の内容, 2番目の色, りんごのチェック) or one column
// (1番目の見出しの幅, 選択のカラムの内容).
#include <QHeaderView>

#include "base/number_text.h"
#include "base/text_routines.h"
#include "engine/arguments.h"
#include "engine/errors.h"
#include "engine/evaluate.h"
#include "objects/control_colours.h"
#include "objects/image_lists.h"
#include "objects/item_views.h"
#include "objects/property_table.h"

namespace vesko {
namespace {

ListViewWidget& View(ScriptObject& o) { return *static_cast<ListViewWidget*>(o.Widget()); }
QStandardItemModel& Model(ScriptObject& o) { return View(o).Model(); }

const QStringList& ViewWords() {
  static const QStringList words = {QStringLiteral("大きいアイコン"), QStringLiteral("小さいアイコン"),
                                    QStringLiteral("一覧"), QStringLiteral("詳細")};
  return words;
}

QString Num(double n) { return FormatNumber(n); }

// An item's text and sub-items, each escaped as a list item.
QString RowText(ScriptObject& o, int row) {
  QStringList cells;
  for (int c = 0; c < Model(o).columnCount(); ++c) {
    const QStandardItem* item = Model(o).item(row, c);
    if (c > 0 && !item) continue;
    cells << EscapeListItem(item ? item->text() : QString());
  }
  return cells.join(u',');
}

bool GetAll(ScriptObject& o, QString& r) {
  QStringList lines;
  for (int row = 0; row < Model(o).rowCount(); ++row) lines << RowText(o, row);
  return Answer(r, lines.join(QStringLiteral("\r\n")));
}

bool Fill(ScriptObject& o, const PropertyItem& item, bool lines) {
  Model(o).removeRows(0, Model(o).rowCount());
  FillListView(o, item.Value, 0, lines);
  return true;
}

bool SetColumns(ScriptObject& o, const PropertyItem& item) {
  QStandardItemModel& model = Model(o);
  model.setColumnCount(1);
  model.setHorizontalHeaderItem(0, new QStandardItem);
  for (const QString& text : SplitNumberList(item.Value)) AddListColumn(View(o), text);
  return true;
}

bool GetColumns(ScriptObject& o, QString& r) {
  QStringList texts;
  if (!Model(o).headerData(0, Qt::Horizontal, KeyRole).isNull())
    for (int c = 0; c < Model(o).columnCount(); ++c) texts << Model(o).headerData(c, Qt::Horizontal).toString();
  return Answer(r, texts.join(u','));
}

bool GetWidths(ScriptObject& o, QString& r) {
  QStringList widths;
  if (!Model(o).headerData(0, Qt::Horizontal, KeyRole).isNull())
    for (int c = 0; c < Model(o).columnCount(); ++c) widths << Num(static_cast<int16_t>(View(o).Details().columnWidth(c)));
  return Answer(r, widths.join(u','));
}

bool SetWidths(ScriptObject& o, const PropertyItem& item) {
  const QStringList widths = ValueItems(item);
  for (int c = 0; c < widths.size() && c < Model(o).columnCount(); ++c)
    View(o).Details().setColumnWidth(c, std::max(ItemInt16(widths, c), 0));
  return true;
}

bool GetSelectedTexts(ScriptObject& o, QString& r) {
  QStringList texts;
  for (int row = 0; row < Model(o).rowCount(); ++row)
    if (View(o).Icons().selectionModel()->isSelected(Model(o).index(row, 0))) texts << Model(o).item(row)->text();
  return Answer(r, texts.join(u','));
}

QStandardItem* Selected(ScriptObject& o) {
  const int row = View(o).CurrentRow();
  return row >= 0 ? Model(o).item(row) : nullptr;
}

constexpr char16_t kFullRow[] = u"行全体選択";
constexpr char16_t kGrid[] = u"補助線";
constexpr char16_t kHover[] = u"自動選択";
constexpr char16_t kHighlight[] = u"強調表示";
constexpr char16_t kFlat[] = u"フラットスクロールバー";
constexpr char16_t kAdjust[] = u"カラム調整";

bool SetCheckboxes(ScriptObject& o, const PropertyItem& item) {
  ListViewWidget& view = View(o);
  view.Checkboxes = item.Number != 0;
  for (int row = 0; row < view.Model().rowCount(); ++row) {
    QStandardItem* first = view.Model().item(row);
    first->setCheckable(view.Checkboxes);
    first->setData(view.Checkboxes ? QVariant(first->checkState()) : QVariant(), Qt::CheckStateRole);
  }
  return true;
}

bool SetLabelEdit(ScriptObject& o, const PropertyItem& item) {
  ListViewWidget& view = View(o);
  view.LabelEditing = item.Number == 1;
  for (int row = 0; row < view.Model().rowCount(); ++row) view.Model().item(row)->setEditable(view.LabelEditing);
  return true;
}

bool SetMask(ScriptObject& o, const PropertyItem& item) {
  ImageListHolder& holder = ImageListsOf(o);
  if (!holder.Lists.count(0) || holder.Lists[0].Pictures.isEmpty()) {
    ShowErrorText(QStringLiteral("画像を追加してから変更してください"), Message::OwnText, Icon::Information);
    return true;
  }
  const Colour mask = ParseColour(item.RawValue);
  for (auto& [number, list] : holder.Lists) list.MaskColour = mask;
  return true;
}

bool GetMask(ScriptObject& o, QString& r) { return Answer(r, ColorToHex(MaskColourOf(o, 1))); }

constexpr PropertyRow kRows[] = {
    {u"見た目", [](ScriptObject& o, QString& r) { return Answer(r, ViewWords()[View(o).View()]); },
     [](ScriptObject& o, const PropertyItem& item) {
       View(o).SetView(ChoiceIndex(item, ViewWords()));
       RefreshListIcons(o);
       return true;
     }},
    {u"整列", [](ScriptObject& o, QString& r) { return Answer(r, View(o).View() == 0 ? QStringLiteral("上") : QStringLiteral("なし")); },
     nullptr},
    {u"行全体選択", GetKeptFlag<kFullRow>, SetKeptFlag<kFullRow>},
    {u"補助線", GetKeptFlag<kGrid>, SetKeptFlag<kGrid>},
    {u"自動選択", GetKeptFlag<kHover>, SetKeptFlag<kHover>},
    {u"強調表示", GetKeptFlag<kHighlight>, SetKeptFlag<kHighlight>},
    {u"フラットスクロールバー", GetKeptFlag<kFlat>, SetKeptFlag<kFlat>},
    {u"カラム調整", GetKeptFlag<kAdjust>, SetKeptFlag<kAdjust>},
    {u"チェックボックス", [](ScriptObject& o, QString& r) { return Answer(r, Flag(View(o).Checkboxes)); }, SetCheckboxes},
    {u"カラム表示", [](ScriptObject& o, QString& r) { return Answer(r, Flag(!View(o).Details().header()->isHidden())); },
     [](ScriptObject& o, const PropertyItem& item) {
       View(o).Details().header()->setHidden(item.Number == 0);
       return true;
     }},
    {u"ラベル編集", [](ScriptObject& o, QString& r) { return Answer(r, Flag(View(o).LabelEditing)); }, SetLabelEdit},
    {u"ラベル編集後", GetEditedLabel, nullptr},
    {u"ラベル編集中止", GetCancelLabelEdit, SetCancelLabelEdit},
    {u"個数", [](ScriptObject& o, QString& r) { return Answer(r, Num(Model(o).rowCount())); }, nullptr},
    {u"数", [](ScriptObject& o, QString& r) { return Answer(r, Num(Model(o).rowCount())); }, nullptr},
    {u"内容", [](ScriptObject& o, QString& r) { return Answer(r, Selected(o) ? Selected(o)->text() : QStringLiteral("0")); },
     [](ScriptObject& o, const PropertyItem& item) {
       if (QStandardItem* selected = Selected(o)) selected->setText(item.Value);
       return true;
     }},
    {u"番号", [](ScriptObject& o, QString& r) { return Answer(r, Num(View(o).CurrentRow() + 1)); },
     [](ScriptObject& o, const PropertyItem& item) {
       View(o).SetCurrentRow(WholeNumber(item.Number) - 1);
       return true;
     }},
    {u"チェック",
     [](ScriptObject& o, QString& r) { return Answer(r, Flag(Selected(o) && Selected(o)->checkState() == Qt::Checked)); },
     [](ScriptObject& o, const PropertyItem& item) {
       if (QStandardItem* selected = Selected(o)) selected->setCheckState(item.Number != 0 ? Qt::Checked : Qt::Unchecked);
       return true;
     }},
    {u"透明色", GetMask, SetMask},
    {u"複数選択",
     [](ScriptObject& o, QString& r) {
       return Answer(r, Flag(View(o).Icons().selectionMode() != QAbstractItemView::SingleSelection));
     },
     [](ScriptObject& o, const PropertyItem& item) {
       const auto mode = item.Number != 0 ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection;
       View(o).Icons().setSelectionMode(mode);
       View(o).Details().setSelectionMode(mode);
       return true;
     }},
    {u"選択一覧", GetSelectedTexts, nullptr},
    {u"全内容", [](ScriptObject& o, QString& r) { return Answer(r, View(o).CurrentRow() >= 0 ? RowText(o, View(o).CurrentRow()) : QString()); },
     nullptr},
    {u"一覧", GetAll, [](ScriptObject& o, const PropertyItem& item) { return Fill(o, item, false); }},
    {u"詳細一覧", nullptr, [](ScriptObject& o, const PropertyItem& item) { return Fill(o, item, true); }},
    {u"カラム一覧", GetColumns, SetColumns},
    {u"カラム幅一覧", GetWidths, SetWidths},
    {u"並び替え対象", nullptr,
     [](ScriptObject& o, const PropertyItem& item) {
       SortListView(View(o), WholeNumber(item.Number));
       return true;
     }},
};

// One item's properties.
bool ItemProperty(PropertyMode mode, ScriptObject& o, int row, const QString& name, const PropertyItem& item,
                  QString& r) {
  QStandardItem& entry = *Model(o).item(row);
  const bool get = mode == PropertyMode::Get;
  if (name == u"内容") {
    if (get) return Answer(r, entry.text());
    entry.setText(item.Value);
  } else if (name == u"全内容") {
    if (!get) return false;
    return Answer(r, RowText(o, row));
  } else if (name == u"番号") {
    if (!get) return false;
    return Answer(r, Num(row + 1));
  } else if (name == u"チェック") {
    if (get) return Answer(r, Flag(entry.checkState() == Qt::Checked));
    entry.setCheckState(item.Number != 0 ? Qt::Checked : Qt::Unchecked);
  } else if (name == u"大きいアイコン" || name == u"小さいアイコン") {
    const int role = name == u"大きいアイコン" ? LargeIconRole : SmallIconRole;
    if (get) return Answer(r, Num(entry.data(role).toInt()));
    entry.setData(WholeNumber(item.Number), role);
    RefreshListIcons(o);
  } else if (name == u"太字") {
    if (get) return Answer(r, Flag(entry.font().bold()));
    QFont font = entry.font();
    font.setBold(item.Number != 0);
    entry.setFont(font);
  } else if (name == u"情報") {
    if (get) return Answer(r, entry.data(TagRole).toString());
    entry.setData(item.Value, TagRole);
  } else if (name == u"色") {
    if (get) {
      const QColor c = entry.foreground().color();
      return Answer(r, ColorToHex(RgbColour(c.red(), c.green(), c.blue())));
    }
    entry.setForeground(ToQColor(ParseColour(item.RawValue)));
  } else if (name == u"ヒント") {
    if (get) return Answer(r, entry.toolTip());
    entry.setToolTip(item.Value);
  } else if (name == u"隠し表示") {
    if (get) return Answer(r, Flag(entry.data(DimmedRole).toBool()));
    entry.setData(item.Number != 0, DimmedRole);
    entry.setForeground(item.Number != 0 ? QColor(Qt::gray) : QColor());
  } else {
    return false;
  }
  return true;
}

const QStringList& AlignWords() {
  static const QStringList words = {QStringLiteral("左"), QStringLiteral("右"), QStringLiteral("中央")};
  return words;
}

bool ColumnProperty(PropertyMode mode, ScriptObject& o, int column, const QString& name, const PropertyItem& item,
                    QString& r) {
  QStandardItemModel& model = Model(o);
  QHeaderView& header = *View(o).Details().header();
  const bool get = mode == PropertyMode::Get;
  if (name == u"内容") {
    if (get) return Answer(r, model.headerData(column, Qt::Horizontal).toString());
    model.setHeaderData(column, Qt::Horizontal, item.Value);
  } else if (name == u"幅") {
    if (get) return Answer(r, Num(View(o).Details().columnWidth(column)));
    View(o).Details().setColumnWidth(column, std::max(WholeNumber(item.Number), 0));
  } else if (name == u"表示位置") {
    constexpr Qt::Alignment kAlign[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    const int flags = model.headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).toInt();
    if (get) return Answer(r, AlignWords()[flags & Qt::AlignRight ? 1 : (flags & Qt::AlignHCenter ? 2 : 0)]);
    const int index = std::clamp(ChoiceIndex(item, AlignWords()), 0, 2);
    model.setHeaderData(column, Qt::Horizontal, static_cast<int>(kAlign[index] | Qt::AlignVCenter), Qt::TextAlignmentRole);
    for (int row = 0; row < model.rowCount(); ++row)
      if (QStandardItem* cell = model.item(row, column)) cell->setTextAlignment(kAlign[index] | Qt::AlignVCenter);
  } else if (name == u"順番" || name == u"表示項目") {
    if (get) return Answer(r, Num(header.visualIndex(column) + 1));
    if (name != u"順番") return false;
    header.moveSection(header.visualIndex(column), std::clamp(WholeNumber(item.Number) - 1, 0, model.columnCount() - 1));
  } else {
    return false;
  }
  return true;
}

// "選択の内容", "2番目の色", "りんごのチェック", "1番目の見出しの幅", "選択のカラムの内容".
bool SubProperty(PropertyMode mode, ScriptObject& o, const PropertyItem& item, QString& r) {
  const qsizetype of = item.Item.indexOf(u'の');
  if (of <= 0) return false;
  const QString who = item.Item.left(of);
  QString name = item.Item.mid(of + 1);
  bool column = false;
  for (const QString& lead : {QStringLiteral("見出しの"), QStringLiteral("カラムの")})
    if (name.startsWith(lead)) {
      name = name.mid(lead.size());
      column = true;
    }
  int index = -1;
  QString shown = who;
  if (who == u"選択") {
    index = column ? View(o).Details().currentIndex().column() : View(o).CurrentRow();
  } else if (who.endsWith(u"番目")) {
    shown = EvaluateValue(who.chopped(2));
    index = WholeNumber(ToNumber(shown)) - 1;
  } else {
    shown = EvaluateValue(who);
    if (column) {
      for (int c = 0; c < Model(o).columnCount() && index < 0; ++c)
        if (Model(o).headerData(c, Qt::Horizontal, KeyRole).toString() == shown) index = c;
    } else {
      index = ListRowOfKey(View(o), shown);
    }
  }
  const int count = column ? Model(o).columnCount() : Model(o).rowCount();
  if (index < 0 || index >= count) {
    ShowError(Message::NoSuchItem, Icon::Error, shown);
    return true;
  }
  const bool done = column ? ColumnProperty(mode, o, index, name, item, r) : ItemProperty(mode, o, index, name, item, r);
  if (!done) ShowError(Message::NoSuchProperty, Icon::Information, name);
  return true;
}

bool ListViewProperty(PropertyMode mode, ScriptObject& object, const PropertyItem& item, QString& result) {
  if (!dynamic_cast<ListViewWidget*>(object.Widget())) return false;
  if (item.Item == u"スタイル") {
    PropertyItem look = item;
    look.Item = QStringLiteral("見た目");
    return RunPropertyRow(kRows, mode, object, look, result);
  }
  return CommonThenRows(kRows, mode, object, item, result) || SubProperty(mode, object, item, result);
}

}  // namespace

void BindListViewProperties() { RegisterPropertyHandler(ObjectKind::ListView, ListViewProperty); }

}  // namespace vesko
