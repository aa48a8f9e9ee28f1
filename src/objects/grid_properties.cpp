// The grid's items: the current cell and its look, the table's size, widths and heights, lines,
// sorting, and the cells as list texts. Positions are column first, then row. A set of an item
// the grid does not know is passed over; a get reports it.
#include <QHeaderView>
#include <functional>

#include "base/colours.h"
#include "base/number_text.h"
#include "base/text_routines.h"
#include "engine/arguments.h"
#include "engine/errors.h"
#include "engine/evaluate.h"
#include "objects/control_colours.h"
#include "objects/control_placement.h"
#include "objects/grid.h"
#include "objects/property_table.h"

namespace vesko {
namespace {

// The static_cast relies on GridProperty's dynamic_cast check before any row runs.
GridWidget& Grid(ScriptObject& o) { return *static_cast<GridWidget*>(o.Widget()); }

const QStringList& AlignmentWords() {
  // Index / 3 picks the horizontal place (left, centre, right) and index % 3 the vertical one
  // (top, middle, bottom); 標準, at index 9, stands for no alignment of the cell's own.
  static const QStringList words = {QStringLiteral("左上"),   QStringLiteral("左中央"), QStringLiteral("左下"),
                                    QStringLiteral("中央上"), QStringLiteral("中央"),   QStringLiteral("中央下"),
                                    QStringLiteral("右上"),   QStringLiteral("右中央"), QStringLiteral("右下"),
                                    QStringLiteral("標準")};
  return words;
}

const QStringList& LineWords() {
  // A word's position is the line style stored in GridLook: 0 none, 1 plain, 2 sunken, 3 raised.
  static const QStringList words = {QStringLiteral("なし"), QStringLiteral("通常"), QStringLiteral("くぼみ"),
                                    QStringLiteral("浮き出し")};
  return words;
}

const QStringList& SortWords() {
  // A word's position is the sort order handed to SortGridRows: 昇順 1, 降順 2, なし 0, which sorts
  // nothing.
  static const QStringList words = {QStringLiteral("なし"), QStringLiteral("昇順"), QStringLiteral("降順")};
  return words;
}

// Both read −1 when the grid has no current cell.
int Row(ScriptObject& o) { return Grid(o).currentRow(); }
int Column(ScriptObject& o) { return Grid(o).currentColumn(); }

int16_t Int16(double value) {
  int16_t n = 0;
  RoundToInt16(value, n);
  return n;
}

// A cell outside the table is the grid's own failure, reported as an unknown error with its text.
bool MoveTo(ScriptObject& o, int row, int column) {
  GridWidget& grid = Grid(o);
  if (row < 0 || row >= grid.rowCount() || column < 0 || column >= grid.columnCount()) {
    // When both row and column are out of range, the row message is the one shown.
    ShowError(Message::Unknown, Icon::Information,
              row < 0 || row >= grid.rowCount() ? QStringLiteral("Invalid Row value") : QStringLiteral("Invalid Column value"));
    // The failure is reported here, so the item still counts as handled.
    return true;
  }
  grid.setCurrentCell(row, column);
  return true;
}

// The current cell's item, made when the cell has none; none when there is no current cell.
QTableWidgetItem* Current(ScriptObject& o) {
  // Setters go through this function so that a cell without an item gets one to hold the value;
  // getters read currentItem and create nothing.
  if (Row(o) < 0 || Column(o) < 0) return nullptr;
  return &CellItem(Grid(o), Row(o), Column(o));
}

// The rectangle from the current cell to the far corner of the selection around it.
QTableWidgetSelectionRange Selection(ScriptObject& o) {
  GridWidget& grid = Grid(o);
  // The first selected range that contains the current cell is used; if none does, the range is
  // just the current cell.
  for (const QTableWidgetSelectionRange& range : grid.selectedRanges())
    if (range.topRow() <= Row(o) && Row(o) <= range.bottomRow() && range.leftColumn() <= Column(o) &&
        Column(o) <= range.rightColumn())
      return range;
  return QTableWidgetSelectionRange(Row(o), Column(o), Row(o), Column(o));
}

bool SetFont(ScriptObject& o, const std::function<void(QFont&)>& change) {
  if (QTableWidgetItem* item = Current(o)) {
    // Starts from the cell's own font if it has one, otherwise the grid's font, so changing one
    // attribute, such as bold, keeps the others.
    QFont font = item->data(Qt::FontRole).isValid() ? item->font() : Grid(o).font();
    change(font);
    item->setFont(font);
  }
  return true;
}

QFont CurrentFont(ScriptObject& o) {
  const QTableWidgetItem* item = Grid(o).currentItem();
  // A cell without its own font reads as the grid's font.
  return item && item->data(Qt::FontRole).isValid() ? item->font() : Grid(o).font();
}

bool SetColour(ScriptObject& o, const PropertyItem& item, Qt::ItemDataRole role) {
  // The colour is parsed from the raw value text; with no current cell nothing is set.
  if (QTableWidgetItem* cell = Current(o)) cell->setData(role, ToQColor(ParseColour(item.RawValue)));
  return true;
}

bool GetColour(ScriptObject& o, Qt::ItemDataRole role, QString& r) {
  const QTableWidgetItem* item = Grid(o).currentItem();
  QColor colour = item ? item->data(role).value<QColor>() : QColor();
  if (!colour.isValid())
    colour = role == Qt::BackgroundRole ? Grid(o).palette().base().color() : Grid(o).palette().text().color();
  return Answer(r, ColorToHex(RgbColour(colour.red(), colour.green(), colour.blue())));
}

bool GetAlignment(ScriptObject& o, QString& r) {
  const QTableWidgetItem* item = Grid(o).currentItem();
  if (!item || !item->data(Qt::TextAlignmentRole).isValid()) return Answer(r, AlignmentWords().last());
  const int flags = item->data(Qt::TextAlignmentRole).toInt();
  // AlignHCenter and AlignRight are separate bits; for AlignRight|AlignBottom, across is 2 and
  // down is 2, giving index 8, 右下.
  const int across = flags & Qt::AlignHCenter ? 1 : (flags & Qt::AlignRight ? 2 : 0);
  // Neither top nor bottom means the middle.
  const int down = flags & Qt::AlignTop ? 0 : (flags & Qt::AlignBottom ? 2 : 1);
  return Answer(r, AlignmentWords()[across * 3 + down]);
}

bool SetAlignment(ScriptObject& o, const PropertyItem& item) {
  QTableWidgetItem* cell = Current(o);
  const int index = ChoiceIndex(item, AlignmentWords());
  if (!cell) return true;
  // 標準 (index 9) or a word that is not in the list clears the cell's alignment, returning it to
  // the default.
  if (index < 0 || index > 8) {
    cell->setData(Qt::TextAlignmentRole, QVariant());
    return true;
  }
  constexpr Qt::Alignment kAcross[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
  constexpr Qt::Alignment kDown[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
  // Index 5 gives kAcross[1] | kDown[2], centre and bottom, which is 中央下.
  cell->setTextAlignment(kAcross[index / 3] | kDown[index % 3]);
  return true;
}

bool SetPosition(ScriptObject& o, const PropertyItem& item) {
  const QStringList items = ValueItems(item);
  // The value is column, then row.
  return MoveTo(o, ItemInt16(items, 1), ItemInt16(items, 0));
}

bool SetCount(ScriptObject& o, const PropertyItem& item) {
  const QStringList items = ValueItems(item);
  // The value is columns, then rows; a refused size has already been reported by ResizeGrid.
  ResizeGrid(Grid(o), ItemInt16(items, 1), ItemInt16(items, 0));
  return true;
}

bool SetAllWidths(ScriptObject& o, const PropertyItem& item) {
  GridWidget& grid = Grid(o);
  const int width = std::max<int>(Int16(item.Number), 0);
  // The default section size also sets the width of columns added later; negative widths become 0.
  grid.horizontalHeader()->setDefaultSectionSize(width);
  for (int c = 0; c < grid.columnCount(); ++c) grid.setColumnWidth(c, width);
  return true;
}

bool SetAllHeights(ScriptObject& o, const PropertyItem& item) {
  GridWidget& grid = Grid(o);
  const int height = std::max<int>(Int16(item.Number), 0);
  // Sets the default height for rows added later as well as every existing row.
  grid.verticalHeader()->setDefaultSectionSize(height);
  for (int r = 0; r < grid.rowCount(); ++r) grid.setRowHeight(r, height);
  return true;
}

bool SetSort(ScriptObject& o, const PropertyItem& item) {
  const QTableWidgetSelectionRange range = Selection(o);
  const int order = ChoiceIndex(item, SortWords());
  // Sorts a selected rectangle only if it spans more than one row.
  if (range.rowCount() > 1) {
    SortGridRows(Grid(o), range.topRow(), range.bottomRow(), range.leftColumn(), range.rightColumn(), order);
    return true;
  }
  // With no rows selected (a script cannot select), the data rows sort by the current column;
  // the empty rows below them stay below.
  GridWidget& grid = Grid(o);
  int bottom = grid.rowCount() - 1;
  while (bottom > 1 && CellsText(grid, bottom, 0, bottom, grid.columnCount() - 1).isEmpty()) --bottom;
  SortGridRows(grid, 1, bottom, Column(o), Column(o), order);
  return true;
}

// The current cell in the grid's own pixels.
QRect CellRect(ScriptObject& o) {
  GridWidget& grid = Grid(o);
  // The rectangle is in viewport coordinates; mapTo converts it to the grid widget's own. With no
  // current cell, cell (0,0) is used.
  const QRect inView = grid.visualRect(grid.model()->index(std::max(Row(o), 0), std::max(Column(o), 0)));
  return QRect(grid.viewport()->mapTo(&grid, inView.topLeft()), inView.size());
}

QString CellPlace(ScriptObject& o) {
  const QRect cell = CellRect(o);
  const QRectF grid = Placement(o);
  // The cell's position is offset by the grid's own placement.
  return JoinedNumbers({grid.x() + cell.x(), grid.y() + cell.y()});
}

QString CellSize(ScriptObject& o) {
  const QRect cell = CellRect(o);
  return JoinedNumbers({static_cast<double>(cell.width() - 1), static_cast<double>(cell.height() - 1)});
}

bool SetHeaders(ScriptObject& o, const PropertyItem& item) {
  GridWidget& grid = Grid(o);
  const QStringList items = SplitNumberList(item.Value);
  // Headers fill row 0 from column 0, and the grid widens if there are more headers than columns;
  // a refused widening leaves row 0 unchanged.
  if (items.size() > grid.columnCount() && !ResizeGrid(grid, grid.rowCount(), static_cast<int>(items.size()))) return true;
  for (int c = 0; c < items.size(); ++c) SetCellText(grid, 0, c, items[c]);
  return true;
}

bool GetHeaders(ScriptObject& o, QString& r) {
  QStringList cells;
  // Every column is listed, including empty ones, so headers "a" with two empty cells read "a,,".
  for (int c = 0; c < Grid(o).columnCount(); ++c) cells << CellText(Grid(o), 0, c);
  return Answer(r, cells.join(u','));
}

bool GetSelectedCells(ScriptObject& o, QString& r) {
  const QTableWidgetSelectionRange range = Selection(o);
  return Answer(r, CellsText(Grid(o), range.topRow(), range.leftColumn(), range.bottomRow(), range.rightColumn()));
}

bool SetLines(ScriptObject& o, const PropertyItem& item, int GridLook::*field) {
  // The member pointer decides whether HeaderLines or CellLines takes the chosen index.
  Grid(o).Look.*field = ChoiceIndex(item, LineWords());
  Grid(o).ApplyLines();
  return true;
}

QString Num(double n) { return FormatNumber(n); }

// Each row pairs an item name with a getter and a setter; nullptr stands where the item has no
// getter or no setter.
constexpr PropertyRow kRows[] = {
    {u"セルの位置", [](ScriptObject& o, QString& r) { return Answer(r, JoinedNumbers({double(Column(o)), double(Row(o))})); },
     SetPosition},
    {u"セルの横", [](ScriptObject& o, QString& r) { return Answer(r, Num(Column(o))); },
     [](ScriptObject& o, const PropertyItem& item) { return MoveTo(o, Row(o), Int16(item.Number)); }},
    {u"セルの縦", [](ScriptObject& o, QString& r) { return Answer(r, Num(Row(o))); },
     [](ScriptObject& o, const PropertyItem& item) { return MoveTo(o, Int16(item.Number), Column(o)); }},
    {u"セルの量",
     [](ScriptObject& o, QString& r) {
       // Read as columns then rows, the same order SetCount takes.
       return Answer(r, JoinedNumbers({double(Grid(o).columnCount()), double(Grid(o).rowCount())}));
     },
     SetCount},
    {u"セルの横の量", [](ScriptObject& o, QString& r) { return Answer(r, Num(Grid(o).columnCount())); },
     [](ScriptObject& o, const PropertyItem& item) {
       ResizeGrid(Grid(o), Grid(o).rowCount(), Int16(item.Number));
       return true;
     }},
    {u"セルの縦の量", [](ScriptObject& o, QString& r) { return Answer(r, Num(Grid(o).rowCount())); },
     [](ScriptObject& o, const PropertyItem& item) {
       ResizeGrid(Grid(o), Int16(item.Number), Grid(o).columnCount());
       return true;
     }},
    {u"セルの幅", [](ScriptObject& o, QString& r) { return Answer(r, Num(Grid(o).columnWidth(Column(o)))); },
     [](ScriptObject& o, const PropertyItem& item) {
       Grid(o).setColumnWidth(Column(o), std::max<int>(Int16(item.Number), 0));
       return true;
     }},
    {u"セルの高さ", [](ScriptObject& o, QString& r) { return Answer(r, Num(Grid(o).rowHeight(Row(o)))); },
     [](ScriptObject& o, const PropertyItem& item) {
       Grid(o).setRowHeight(Row(o), std::max<int>(Int16(item.Number), 0));
       return true;
     }},
    {u"セルの文字位置", GetAlignment, SetAlignment},
    {u"セルの背景色", [](ScriptObject& o, QString& r) { return GetColour(o, Qt::BackgroundRole, r); },
     [](ScriptObject& o, const PropertyItem& item) { return SetColour(o, item, Qt::BackgroundRole); }},
    {u"セルの文字色", [](ScriptObject& o, QString& r) { return GetColour(o, Qt::ForegroundRole, r); },
     [](ScriptObject& o, const PropertyItem& item) { return SetColour(o, item, Qt::ForegroundRole); }},
    {u"セルの太字", [](ScriptObject& o, QString& r) { return Answer(r, TrueFalse(CurrentFont(o).bold())); },
     [](ScriptObject& o, const PropertyItem& item) {
       // Any nonzero number turns the style on.
       return SetFont(o, [&](QFont& f) { f.setBold(item.Number != 0); });
     }},
    {u"セルの斜体", [](ScriptObject& o, QString& r) { return Answer(r, TrueFalse(CurrentFont(o).italic())); },
     [](ScriptObject& o, const PropertyItem& item) {
       return SetFont(o, [&](QFont& f) { f.setItalic(item.Number != 0); });
     }},
    {u"セルの下線", [](ScriptObject& o, QString& r) { return Answer(r, TrueFalse(CurrentFont(o).underline())); },
     [](ScriptObject& o, const PropertyItem& item) {
       return SetFont(o, [&](QFont& f) { f.setUnderline(item.Number != 0); });
     }},
    {u"セルのフォント名", [](ScriptObject& o, QString& r) { return Answer(r, CurrentFont(o).family()); },
     [](ScriptObject& o, const PropertyItem& item) {
       return SetFont(o, [&](QFont& f) { f.setFamily(item.Value); });
     }},
    {u"セルのフォントサイズ", [](ScriptObject& o, QString& r) { return Answer(r, Num(CurrentFont(o).pointSizeF())); },
     [](ScriptObject& o, const PropertyItem& item) {
       return SetFont(o, [&](QFont& f) {
         // Sizes of zero or less are ignored, and larger ones are capped at 1638.
         if (item.Number > 0) f.setPointSizeF(std::min<double>(item.Number, 1638));
       });
     }},
    // The picture's description is kept with the cell; the cell shows no picture.
    {u"セルの絵",
     [](ScriptObject& o, QString& r) {
       const QTableWidgetItem* item = Grid(o).currentItem();
       return Answer(r, item ? item->data(Qt::UserRole).toString() : QString());
     },
     [](ScriptObject& o, const PropertyItem& item) {
       // The description is stored in the cell's UserRole, where the getter above reads it.
       if (QTableWidgetItem* cell = Current(o)) cell->setData(Qt::UserRole, item.Value);
       return true;
     }},
    {u"全セルの幅", [](ScriptObject& o, QString& r) { return Answer(r, Num(Grid(o).columnWidth(0))); }, SetAllWidths},
    {u"全セルの高さ", [](ScriptObject& o, QString& r) { return Answer(r, Num(Grid(o).rowHeight(0))); }, SetAllHeights},
    {u"ソート", nullptr, SetSort},
    {u"見出しの線", [](ScriptObject& o, QString& r) { return Answer(r, NameByIndex(Num(Grid(o).Look.HeaderLines), LineWords())); },
     [](ScriptObject& o, const PropertyItem& item) { return SetLines(o, item, &GridLook::HeaderLines); }},
    {u"セルの線", [](ScriptObject& o, QString& r) { return Answer(r, NameByIndex(Num(Grid(o).Look.CellLines), LineWords())); },
     [](ScriptObject& o, const PropertyItem& item) { return SetLines(o, item, &GridLook::CellLines); }},
    {u"線の色", [](ScriptObject& o, QString& r) { return Answer(r, ColorToHex(Grid(o).Look.LineColour)); },
     [](ScriptObject& o, const PropertyItem& item) {
       Grid(o).Look.LineColour = ParseColour(item.RawValue);
       Grid(o).ApplyLines();
       return true;
     }},
    {u"選択セルの大きさ", [](ScriptObject& o, QString& r) { return Answer(r, CellSize(o)); }, nullptr},
    {u"選択セルの位置", [](ScriptObject& o, QString& r) { return Answer(r, CellPlace(o)); }, nullptr},
    {u"選択セルの位置と大きさ", [](ScriptObject& o, QString& r) { return Answer(r, CellPlace(o) + u',' + CellSize(o)); },
     nullptr},
    {u"一覧",
     [](ScriptObject& o, QString& r) {
       // Reads from row 1 and column 1, the same cells FillGrid writes, so 一覧 reads back what it
       // was given.
       return Answer(r, CellsText(Grid(o), 1, 1, Grid(o).rowCount() - 1, Grid(o).columnCount() - 1));
     },
     [](ScriptObject& o, const PropertyItem& item) {
       FillGrid(Grid(o), item.Value);
       return true;
     }},
    {u"全一覧",
     [](ScriptObject& o, QString& r) {
       // Unlike 一覧, this includes the header row and column.
       return Answer(r, CellsText(Grid(o), 0, 0, Grid(o).rowCount() - 1, Grid(o).columnCount() - 1));
     },
     nullptr},
    {u"選択一覧", GetSelectedCells,
     [](ScriptObject& o, const PropertyItem& item) {
       FillFromCurrent(Grid(o), item.Value);
       return true;
     }},
    {u"見出し一覧", GetHeaders, SetHeaders},
};

bool GridProperty(PropertyMode mode, ScriptObject& object, const PropertyItem& item, QString& result) {
  // Widgets other than GridWidget are declined here, which makes the static_cast in Grid valid.
  if (!dynamic_cast<GridWidget*>(object.Widget())) return false;
  if (CommonThenRows(kRows, mode, object, item, result)) return true;
  // A set of an item the grid does not have is passed over.
  return mode == PropertyMode::Set;
}

}  // namespace

void BindGridProperties() { RegisterPropertyHandler(ObjectKind::Grid, GridProperty); }

}  // namespace vesko
