// The grid (表): a table whose row 0 and column 0 are ordinary cells that the script fills like
// any other, drawn as fixed headers. Cell texts live in the table widget's items; a cell that was
// never given a text has no item, so that a large empty grid costs nothing. Texts go in and out
// as list texts: cells of a row joined by ",", rows by CR LF.
#pragma once
#include <QString>
#include <QTableWidget>

namespace vesko {

// What the script sets on a grid that the table widget does not keep itself.
struct GridLook {
  int HeaderLines = 1;  // 見出しの線: 0 none, 1 plain, 2 sunken, 3 raised
  int CellLines = 1;    // セルの線
  int LineColour = 0xC0C0C0;  // 線の色, as a colour value of the script (0x00BBGGRR)
};

class GridWidget : public QTableWidget {
 public:
  explicit GridWidget(QWidget* parent);
  GridLook Look;
  // Applies the line settings of Look to the widget.
  void ApplyLines();
};

// Sets the number of rows and columns; a table of more than kMaxCells cells is refused with the
// grid's own report (error 999), so that no script can take all memory with one setting.
constexpr qint64 kMaxCells = 10'000'000;
bool ResizeGrid(QTableWidget& grid, int rows, int columns);

QString CellText(const QTableWidget& grid, int row, int column);
void SetCellText(QTableWidget& grid, int row, int column, const QString& text);
// The item of a cell, made when it has none yet.
QTableWidgetItem& CellItem(QTableWidget& grid, int row, int column);

// The cells of rows top..bottom and columns left..right as a list text; trailing rows whose
// cells are all empty are left out, so a grid reads back as it was filled.
QString CellsText(const QTableWidget& grid, int top, int left, int bottom, int right);
// 一覧: the data cells from row 1 and column 1, the grid growing to hold them.
void FillGrid(QTableWidget& grid, const QString& text);
// 選択一覧: the cells from the current cell on, within the grid's size.
void FillFromCurrent(QTableWidget& grid, const QString& text);
// 追加: the items go into the current row from the current column; a new empty last row
// becomes current.
void AddGridRow(QTableWidget& grid, const QString& text);
// Sorts the rows top..bottom by the columns left..right in turn (order 1 ascending, 2
// descending; 3/4 by number, 5 … 8 by text, odd ascending).
void SortGridRows(QTableWidget& grid, int top, int bottom, int left, int right, int order);

}  // namespace vesko
