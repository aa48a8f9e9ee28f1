// Grid cells as list texts: filling, reading back, adding rows and sorting.
#include "objects/grid.h"

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <algorithm>
#include <vector>

#include "base/number_text.h"
#include "base/text_routines.h"
#include "engine/errors.h"
#include "objects/control_colours.h"

namespace vesko {
namespace {

// Row 0 and column 0 are drawn in the button face, as fixed headers are, unless the script gave
// the cell a background of its own.
class FixedCellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    // The check on BackgroundRole lets a colour set with セルの背景色 show in a header cell instead of
    // the button face.
    if ((index.row() == 0 || index.column() == 0) && !index.data(Qt::BackgroundRole).isValid())
      option->backgroundBrush = option->palette.button();
  }
};

// The lines of a list text: CR LF (or a lone LF) ends a line; a final line break adds no line.
QStringList Lines(const QString& text) {
  // For example "a\r\nb\r\n" gives ["a","b"], "a\n\nb" gives ["a","","b"], and an empty text gives
  // no lines.
  QStringList lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != u'\n') continue;
    // The i > start test keeps the CR look-back inside the current line; only a CR directly before
    // the LF is dropped.
    const qsizetype end = i > start && text[i - 1] == u'\r' ? i - 1 : i;
    lines << text.mid(start, end - start);
    start = i + 1;
  }
  // Text after the last break becomes the final line.
  if (start < text.size()) lines << text.mid(start);
  return lines;
}

bool RowIsEmpty(const QTableWidget& grid, int row, int left, int right) {
  // A cell with no item and a cell with an empty item both count as empty.
  for (int c = left; c <= right; ++c)
    if (!CellText(grid, row, c).isEmpty()) return false;
  return true;
}

// Orders two cell texts; negative, zero or positive.
int CompareCells(const QString& a, const QString& b, int order) {
  // Orders 1,2 map to 1; 3,4 to 2; 5,6 to 3; 7,8 to 4. Whether to go up or down is left to the
  // caller.
  const int kind = (order + 1) / 2;  // 1 generic, 2 numeric, 3 text ignoring case, 4 text
  // Generic order compares numerically only when both texts are numbers, so "9" sorts before "10",
  // but "10" against "a" is compared as text.
  if (kind == 2 || (kind == 1 && IsNumeric(a) && IsNumeric(b))) {
    const double x = ToNumber(a), y = ToNumber(b);
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  // Kind 3 (and generic non-numbers) ignore case; kind 4 compares case-sensitively.
  return QString::compare(a, b, kind == 4 ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

}  // namespace

GridWidget::GridWidget(QWidget* parent) : QTableWidget(2, 2, parent) {
  // The script's row 0 and column 0 are cells of the table, not Qt's header sections.
  horizontalHeader()->hide();
  verticalHeader()->hide();
  // A minimum of 0 lets a script shrink a column or row to nothing.
  horizontalHeader()->setMinimumSectionSize(0);
  verticalHeader()->setMinimumSectionSize(0);
  horizontalHeader()->setDefaultSectionSize(64);
  verticalHeader()->setDefaultSectionSize(20);
  setItemDelegate(new FixedCellDelegate(this));
  // The first data cell, below the header row and right of the header column, starts as current.
  setCurrentCell(1, 1);
  ApplyLines();
}

void GridWidget::ApplyLines() {
  // Only CellLines and LineColour are read here: 0 hides the lines, 1 draws them solid, any other
  // value dotted.
  setShowGrid(Look.CellLines != 0);
  setGridStyle(Look.CellLines == 1 ? Qt::SolidLine : Qt::DotLine);
  // The style sheet is replaced whole, carrying the script's 0x00BBGGRR colour converted to a Qt
  // colour.
  setStyleSheet(QStringLiteral("QTableView { gridline-color: %1; }").arg(ToQColor(Look.LineColour).name()));
}

bool ResizeGrid(QTableWidget& grid, int rows, int columns) {
  rows = std::max(rows, 0);
  columns = std::max(columns, 0);
  // The product is taken in 64 bits so that, say, 100000 × 100000 cannot overflow int before it is
  // checked.
  if (qint64(rows) * columns > kMaxCells) {
    ShowError(Message::Unknown, Icon::Information, QStringLiteral("Unable to allocate memory for grid"));
    return false;
  }
  // Counts that have not changed are left alone; shrinking drops the items of removed rows and
  // columns.
  if (rows != grid.rowCount()) grid.setRowCount(rows);
  if (columns != grid.columnCount()) grid.setColumnCount(columns);
  return true;
}

QString CellText(const QTableWidget& grid, int row, int column) {
  const QTableWidgetItem* item = grid.item(row, column);
  return item ? item->text() : QString();
}

QTableWidgetItem& CellItem(QTableWidget& grid, int row, int column) {
  QTableWidgetItem* item = grid.item(row, column);
  if (!item) {
    item = new QTableWidgetItem;
    // The grid takes ownership of the new item.
    grid.setItem(row, column, item);
  }
  return *item;
}

void SetCellText(QTableWidget& grid, int row, int column, const QString& text) {
  if (row < 0 || column < 0 || row >= grid.rowCount() || column >= grid.columnCount()) return;
  QTableWidgetItem* item = grid.item(row, column);
  // An empty text written to a cell without an item makes no item, so clearing cells allocates
  // nothing.
  if (item) item->setText(text);
  else if (!text.isEmpty()) grid.setItem(row, column, new QTableWidgetItem(text));
}

QString CellsText(const QTableWidget& grid, int top, int left, int bottom, int right) {
  // Only bottom and right are clamped to the table.
  bottom = std::min(bottom, grid.rowCount() - 1);
  right = std::min(right, grid.columnCount() - 1);
  while (bottom >= top && RowIsEmpty(grid, bottom, left, right)) --bottom;
  QString text;
  for (int r = top; r <= bottom; ++r) {
    if (r > top) text += QStringLiteral("\r\n");
    for (int c = left; c <= right; ++c) {
      if (c > left) text += u',';
      // Every column in the range is written, so a row of "a" then two empty cells reads "a,,".
      if (const QTableWidgetItem* item = grid.item(r, c)) text += item->text();
    }
  }
  return text;
}

void FillGrid(QTableWidget& grid, const QString& text) {
  const QStringList lines = Lines(text);
  // The previous update state is remembered so the refusal path restores it too.
  const bool wasVisible = grid.updatesEnabled();
  grid.setUpdatesEnabled(false);
  // Rows are only ever added; the grid keeps an empty row below the text.
  if (grid.rowCount() < lines.size() + 1 && !ResizeGrid(grid, static_cast<int>(lines.size()) + 2, grid.columnCount())) {
    grid.setUpdatesEnabled(wasVisible);
    return;
  }
  for (int i = 0; i < lines.size(); ++i) {
    const QStringList items = SplitNumberList(lines[i]);
    // Items start at column 1, so n items need n+1 columns; if that widening is refused, the
    // remaining lines are not filled.
    if (items.size() >= grid.columnCount() && !ResizeGrid(grid, grid.rowCount(), static_cast<int>(items.size()) + 1))
      break;
    // Cells the text does not reach keep their old texts.
    for (int j = 0; j < items.size(); ++j) SetCellText(grid, i + 1, j + 1, items[j]);
  }
  grid.setUpdatesEnabled(wasVisible);
}

// The grid never grows here; items that fall outside it are dropped by SetCellText.
void FillFromCurrent(QTableWidget& grid, const QString& text) {
  const QStringList lines = Lines(text);
  grid.setUpdatesEnabled(false);
  for (int i = 0; i < lines.size(); ++i) {
    const QStringList items = SplitNumberList(lines[i]);
    for (int j = 0; j < items.size(); ++j)
      SetCellText(grid, grid.currentRow() + i, grid.currentColumn() + j, items[j]);
  }
  grid.setUpdatesEnabled(true);
}

void AddGridRow(QTableWidget& grid, const QString& text) {
  const QStringList items = SplitNumberList(text);
  // With no current cell, the row and column count as 0.
  int row = std::max(grid.currentRow(), 0);
  const int column = std::max(grid.currentColumn(), 0);
  // Keeps at least one row below the target: current row 3 in a 4-row grid makes 5 rows.
  if (row + 1 >= grid.rowCount() && !ResizeGrid(grid, row + 2, grid.columnCount())) return;
  if (grid.columnCount() < column + items.size() &&
      !ResizeGrid(grid, grid.rowCount(), column + static_cast<int>(items.size())))
    return;
  for (int j = 0; j < items.size(); ++j) SetCellText(grid, row, column + j, items[j]);
  // The grid's last row becomes current, in the same column.
  row = grid.rowCount() - 1;
  grid.setCurrentCell(row, column);
}

void SortGridRows(QTableWidget& grid, int top, int bottom, int left, int right, int order) {
  // Order 0, an empty or one-row span, or a negative left edge leaves the grid unsorted.
  if (order <= 0 || top < 0 || bottom <= top || left < 0) return;
  bottom = std::min(bottom, grid.rowCount() - 1);
  right = std::min(right, grid.columnCount() - 1);
  // All columns are moved, not just the sort keys, so each row stays whole.
  const int columns = grid.columnCount();
  // Each row's items are taken out whole, so that colours and fonts travel with the texts.
  std::vector<std::vector<QTableWidgetItem*>> rows;
  for (int r = top; r <= bottom; ++r) {
    std::vector<QTableWidgetItem*> cells(columns);
    // takeItem removes each item from the grid, leaving its cell empty until it is put back.
    for (int c = 0; c < columns; ++c) cells[c] = grid.takeItem(r, c);
    rows.push_back(std::move(cells));
  }
  // Even orders sort descending, odd orders ascending.
  const bool descending = order % 2 == 0;
  const auto text = [](const QTableWidgetItem* item) { return item ? item->text() : QString(); };
  // A stable sort keeps rows that compare equal in their original order.
  std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) {
    for (int c = left; c <= right; ++c) {
      const int n = CompareCells(text(a[c]), text(b[c]), order);
      if (n != 0) return descending ? n > 0 : n < 0;
    }
    // Rows equal in every key column are not less than each other, as the sort's strict ordering
    // requires.
    return false;
  });
  for (int r = top; r <= bottom; ++r)
    for (int c = 0; c < columns; ++c)
      if (QTableWidgetItem* item = rows[r - top][c]) grid.setItem(r, c, item);
}

}  // namespace vesko
