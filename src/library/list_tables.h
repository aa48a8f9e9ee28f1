// Reading list texts as tables: rows at carriage-return–line-feed pairs, fields at ",". The
// helpers work on views of the caller's text, so one pass over a table touches each character
// a constant number of times however many rows it has.
#pragma once
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>
#include <vector>

namespace vesko {

extern const QString kRowBreak;  // carriage return and line feed

// The rows of a table. A line break at the very end closes the last row rather than opening an
// empty one, so "a\r\nb\r\n" has two rows, as 配列数 counts them; JoinRows puts it back.
struct TableRows {
  std::vector<QStringView> Rows;
  bool TrailingBreak = false;
};
TableRows SplitRows(const QString& table);
QString JoinRows(const QStringList& rows, bool trailingBreak);

// Every piece of `text` between `separator`s (a text without one is one piece).
std::vector<QStringView> SplitViews(QStringView text, QStringView separator);

// Field k (0-based) of a row whose fields are separated by ","; nothing when the row has fewer.
std::optional<QStringView> FieldOf(QStringView row, int k);

// The items a list function works on. Column 0: the whole text, with "、" and "，" read as
// ",", split at ","; column k ≥ 1: field k of every row, empty for a row that has fewer fields.
// An empty text has no items; a negative column addresses nothing.
QStringList ColumnItems(const QString& text, int column);

// A position word: ⟦2行目⟧ (a row), ⟦3列目⟧ (a column) or a bare number (an item).
struct PositionWord {
  enum Kind { Item, Row, Column } Kind = Item;
  QString Number;  // the text before "行目" / "列目", or the whole word
};
PositionWord ReadPositionWord(const QString& word);

}  // namespace vesko
