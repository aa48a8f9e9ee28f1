// Tables inside list texts: rows, fields, the items of a column and position words.
#include "library/list_tables.h"

#include "base/text_routines.h"

namespace vesko {

// Splits list texts into rows at carriage-return–line-feed pairs and rows into fields at commas,
// returning views into the caller's text, so that text must outlive the results. SplitRows drops
// one closing break and records it so JoinRows can restore it. FieldOf walks commas to reach field
// k. ColumnItems combines the two to give a list function its items.
const QString kRowBreak = QStringLiteral("\r\n");

std::vector<QStringView> SplitViews(QStringView text, QStringView separator) {
  std::vector<QStringView> pieces;
  qsizetype start = 0;
  for (;;) {
    const qsizetype at = text.indexOf(separator, start);
    if (at < 0) break;
    pieces.push_back(text.mid(start, at - start));
    start = at + separator.size();
  }
  // The piece after the last separator is always pushed, so an empty text gives one empty piece
  // and "a\r\n" gives "a" and "".
  pieces.push_back(text.mid(start));
  return pieces;
}

TableRows SplitRows(const QString& table) {
  TableRows rows;
  QStringView rest(table);
  if (rest.endsWith(kRowBreak)) {
    rest.chop(2);
    rows.TrailingBreak = true;
  }
  rows.Rows = SplitViews(rest, kRowBreak);
  return rows;
}

QString JoinRows(const QStringList& rows, bool trailingBreak) {
  if (rows.isEmpty()) return QString();
  QString out = rows.join(kRowBreak);
  if (trailingBreak) out += kRowBreak;
  return out;
}

std::optional<QStringView> FieldOf(QStringView row, int k) {
  if (k < 0) return std::nullopt;
  qsizetype start = 0;
  for (int i = 0; i < k; ++i) {
    // For k = 2 in "a,b,c", commas at 1 and 3 are skipped and start lands at 4, giving "c".
    const qsizetype comma = row.indexOf(u',', start);
    if (comma < 0) return std::nullopt;
    start = comma + 1;
  }
  const qsizetype end = row.indexOf(u',', start);
  return end < 0 ? row.mid(start) : row.mid(start, end - start);
}

QStringList ColumnItems(const QString& text, int column) {
  QStringList items;
  if (text.isEmpty() || column < 0) return items;
  if (column == 0) {
    QString normalised = text;
    NormalizeCommas(normalised);
    return normalised.split(u',');
  }
  const TableRows table = SplitRows(text);
  items.reserve(static_cast<qsizetype>(table.Rows.size()));
  for (QStringView row : table.Rows) items << FieldOf(row, column - 1).value_or(QStringView()).toString();
  return items;
}

PositionWord ReadPositionWord(const QString& word) {
  const QString trimmed = TrimBlanks(word);
  PositionWord position;
  position.Number = trimmed;
  if (trimmed.endsWith(u"行目")) position.Kind = PositionWord::Row;
  else if (trimmed.endsWith(u"列目")) position.Kind = PositionWord::Column;
  // Only a row or column word loses its two-character suffix; a bare number is kept whole.
  if (position.Kind != PositionWord::Item) position.Number.chop(2);
  return position;
}

}  // namespace vesko
