// List and table functions: splitting and joining list texts, counting, searching, picking,
// deleting, inserting and rewriting items, rows and columns, and the column statistics.
// Items stay escaped as they stand in the list text; they are unescaped only where a script
// sees one (as "それ" in 配列判別 and 配列処理). Every function makes one pass over its list.
#include <cmath>
#include <vector>

#include "base/number_text.h"
#include "base/text_routines.h"
#include "engine/conditions.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/evaluate.h"
#include "engine/functions.h"
#include "engine/procedures.h"
#include "library/list_tables.h"

namespace vesko {
namespace {

const QString kComma = QStringLiteral(",");
// The longest text a function builds; a longer one fails the call rather than exhaust memory.
constexpr qint64 kLongestBuiltText = qint64{1} << 27;

// Long scans tell the progress procedure how far they are: after every item and once at the end.
class Progress {
 public:
  explicit Progress(qsizetype total) : total_(total) {}
  void Step(qsizetype done) const {
    if (State().ProgressOn) NotifyProgress(static_cast<double>(done), static_cast<double>(total_));
  }
  void Finish() const { Step(total_); }

 private:
  qsizetype total_;
};

void AppendPosition(QString& positions, qsizetype index) {
  if (!positions.isEmpty()) positions += u',';
  positions += QString::number(index + 1);
}

// ---- building and counting -----------------------------------------------------------------

// ⟦区切れ(「a b,c」,「 」)⟧ gives ⟦a,b{**}c⟧: the pieces between separators, each escaped.
void FnSplit(FunctionCall& call) {
  const ArgumentList args(call.Arguments, true);
  const QString text = args.Text(0), separator = args.Text(1);
  if (separator.isEmpty()) {
    call.Result = EscapeListItem(text);
    return;
  }
  QString out;
  out.reserve(text.size());
  bool first = true;
  for (QStringView piece : SplitViews(text, separator)) {
    if (!first) out += u',';
    first = false;
    out += EscapeListItem(piece.toString());
  }
  call.Result = out;
}

void FnJoin(FunctionCall& call) {
  const ArgumentList args(call.Arguments, true);
  call.Result = SplitNumberList(args.Text(0)).join(args.Text(1));
}

// Rows, the commas of the whole text plus one, or every cell of the table.
void FnCount(FunctionCall& call) {
  const ArgumentList args(call.Arguments, true);
  QString list = args.Text(0);
  NormalizeCommas(list);
  if (list.endsWith(kRowBreak)) list.chop(2);
  if (list.isEmpty()) {
    call.Result = QStringLiteral("0");
    return;
  }
  const qsizetype rows = list.count(kRowBreak), commas = list.count(u',');
  const QString direction = TrimBlanks(args.Text(1));
  const qsizetype n = direction == u"行" ? rows + 1 : direction == u"列" ? commas + 1 : commas + rows + 1;
  call.Result = QString::number(n);
}

// ---- searching and picking -----------------------------------------------------------------

// The search text is escaped so that it compares with the items as they stand in the list.
void FnSearch(FunctionCall& call) {
  const ArgumentList args(call.Arguments, true);
  const QStringList items = ColumnItems(args.Text(0), args.Int16(2));
  const QString search = EscapeListItem(args.Text(1));
  const bool whole = TrimBlanks(args.Text(3)) == u"完全一致";
  const Progress progress(items.size());
  QString positions;
  for (qsizetype i = 0; i < items.size(); ++i) {
    if (whole ? items[i] == search : items[i].contains(search)) AppendPosition(positions, i);
    progress.Step(i + 1);
  }
  progress.Finish();
  call.Result = positions;
}

// ⟦配列取り出し(A,「x」,0,「一致しないもの」)⟧ keeps the items without the text.
void FnExtract(FunctionCall& call) {
  const ArgumentList args(call.Arguments, true);
  const QStringList items = ColumnItems(args.Text(0), args.Int16(2));
  const QString search = EscapeListItem(args.Text(1));
  const bool keepOthers = TrimBlanks(args.Text(3)).startsWith(u"一致しない");
  QStringList kept;
  for (const QString& item : items)
    if (item.contains(search) != keepOthers) kept << item;
  call.Result = JoinList(kept, kComma);
}

void FnColumn(FunctionCall& call) {
  const ArgumentList args(call.Arguments, true);
  QString table = args.Text(0);
  NormalizeCommas(table);
  call.Result = ColumnItems(table, args.Int16(1)).join(u',');
}

// The condition is a value (⟦「それ＞5」⟧) tested with each item as "それ".
void FnFilter(FunctionCall& call) {
  const ArgumentList args(call.Arguments, true);
  const QStringList items = ColumnItems(args.Text(0), args.Int16(2));
  const QString condition = args.Text(1);
  const Progress progress(items.size());
  QString positions;
  for (qsizetype i = 0; i < items.size() && !State().StopRequested; ++i) {
    State().ResponseValue = UnescapeListItem(items[i]);
    if (EvaluateConditionList(condition, ConditionMode::Equal, false)) AppendPosition(positions, i);
    progress.Step(i + 1);
  }
  progress.Finish();
  call.Result = positions;
}

// ---- deleting and inserting ----------------------------------------------------------------

// A table's rows, or a one-row list's items ("、" and "，" read as ","), with their separator.
struct Pieces {
  QString Text;  // the text the views point into
  std::vector<QStringView> Views;
  QString Separator;
  bool TrailingBreak = false;
};

Pieces SplitPieces(const QString& list, bool rows) {
  Pieces p;
  p.Text = list;
  if (rows) {
    TableRows table = SplitRows(p.Text);
    p.Views = std::move(table.Rows);
    p.TrailingBreak = table.TrailingBreak;
    p.Separator = kRowBreak;
  } else {
    NormalizeCommas(p.Text);
    p.Views = SplitViews(p.Text, kComma);
    p.Separator = kComma;
  }
  return p;
}

QString JoinPieces(const QStringList& pieces, const Pieces& from) {
  if (from.Separator == kRowBreak) return JoinRows(pieces, from.TrailingBreak);
  return pieces.join(from.Separator);
}

// The number of a position word as a whole number; too large fails the call with message 90.
int32_t PositionNumber(double value) { return ToWhole32(value); }

void DeleteColumn(FunctionCall& call, const QString& list, int k) {
  if (k < 1) {
    ShowError(Message::NoSuchColumn, Icon::Information, QString::number(k));
    return;
  }
  QString table = list;
  NormalizeCommas(table);
  const TableRows rows = SplitRows(table);
  QStringList out;
  out.reserve(static_cast<qsizetype>(rows.Rows.size()));
  for (QStringView row : rows.Rows) {
    std::vector<QStringView> fields = SplitViews(row, kComma);
    if (fields.size() < static_cast<size_t>(k)) {
      out << row.toString();
      continue;
    }
    fields.erase(fields.begin() + (k - 1));
    QString joined;
    for (size_t i = 0; i < fields.size(); ++i) {
      if (i) joined += u',';
      joined += fields[i];
    }
    out << joined;
  }
  call.Result = JoinRows(out, rows.TrailingBreak);
}

// The position word is read as written (⟦2行目⟧, also in corner brackets); only its number is
// evaluated.
void FnDelete(FunctionCall& call) {
  const ArgumentList args(call.Arguments, false);
  const QString list = EvaluateValue(args.Text(0));
  const PositionWord word = ReadPositionWord(StripPair(TrimBlanks(args.Text(1)), u'「', u'」'));
  const int16_t n = ToWhole16(EvaluateNumber(word.Number));
  if (word.Kind == PositionWord::Column) {
    DeleteColumn(call, list, n);
    return;
  }
  const bool rows = word.Kind == PositionWord::Row;
  const Pieces pieces = SplitPieces(list, rows);
  if (n < 1 || static_cast<size_t>(n) > pieces.Views.size()) {
    ShowError(rows ? Message::NoSuchLine : Message::NoSuchColumn, Icon::Information, QString::number(n));
    return;
  }
  QStringList kept;
  kept.reserve(static_cast<qsizetype>(pieces.Views.size()));
  for (size_t i = 0; i < pieces.Views.size(); ++i)
    if (i != static_cast<size_t>(n - 1)) kept << pieces.Views[i].toString();
  call.Result = JoinPieces(kept, pieces);
}

// Item i of the items becomes field k of row i; a shorter row is padded with empty fields and
// a row beyond the items gets an empty field, so the columns after k stay aligned.
QString InsertIntoRow(QStringView row, int k, QStringView item) {
  if (const auto field = FieldOf(row, k)) {
    const qsizetype start = field->data() - row.data();
    QString out = row.left(start).toString();
    out += item;
    out += u',';
    out += row.mid(start);
    return out;
  }
  const qsizetype fields = row.isEmpty() ? 0 : row.count(u',') + 1;
  const qsizetype commas = fields == 0 ? k : k - fields + 1;
  QString out = row.toString() + QString(commas, u',');
  out += item;
  return out;
}

void InsertColumn(FunctionCall& call, const QString& list, int32_t n, const QString& items) {
  if (n - 1 < 0) {
    ShowError(Message::NoSuchColumn, Icon::Information, QString::number(n));
    return;
  }
  QString table = list;
  NormalizeCommas(table);
  const TableRows rows = SplitRows(table);
  const std::vector<QStringView> newItems = SplitViews(items, kComma);
  const size_t count = std::max(rows.Rows.size(), newItems.size());
  // Short rows are padded up to the new column: ⟦100000000列目⟧ would pad every row that far.
  if (static_cast<qint64>(n) * static_cast<qint64>(count) + table.size() + items.size() > kLongestBuiltText)
    FailFunction();
  QStringList out;
  out.reserve(static_cast<qsizetype>(count));
  for (size_t i = 0; i < count; ++i) {
    const QStringView row = i < rows.Rows.size() ? rows.Rows[i] : QStringView();
    const QStringView item = i < newItems.size() ? newItems[i] : QStringView();
    out << InsertIntoRow(row, n - 1, item);
  }
  call.Result = JoinRows(out, rows.TrailingBreak);
}

// ⟦配列挿入(「a,b」,2,「x」)⟧ gives ⟦a,x,b⟧; a position beyond the end appends.
void FnInsert(FunctionCall& call) {
  const ArgumentList args(call.Arguments, true);
  const QString list = args.Text(0);
  const PositionWord word = ReadPositionWord(args.Text(1));
  QString items = args.Text(2);
  NormalizeCommas(items);
  const int32_t n = PositionNumber(ToNumber(word.Number));
  if (word.Kind == PositionWord::Column) {
    InsertColumn(call, list, n, items);
    return;
  }
  if (list.isEmpty()) {
    call.Result = items;
    return;
  }
  const bool rows = word.Kind == PositionWord::Row;
  if (n - 1 < 0) {
    ShowError(rows ? Message::NoSuchLine : Message::NoSuchColumn, Icon::Information, QString::number(n));
    return;
  }
  const Pieces pieces = SplitPieces(list, rows);
  QStringList out;
  out.reserve(static_cast<qsizetype>(pieces.Views.size()) + 1);
  for (size_t i = 0; i < pieces.Views.size(); ++i) {
    if (i == static_cast<size_t>(n - 1)) out << items;
    out << pieces.Views[i].toString();
  }
  if (static_cast<size_t>(n - 1) >= pieces.Views.size()) out << items;
  call.Result = JoinPieces(out, pieces);
}

// ---- rewriting -----------------------------------------------------------------------------

// Evaluates the expression with each addressed item as "それ" and stores the escaped results.
class ItemRewriter {
 public:
  ItemRewriter(QString expression, qsizetype total) : expression_(std::move(expression)), progress_(total) {}
  QString Rewrite(QStringView item) {
    State().ResponseValue = UnescapeListItem(item.toString());
    const QString value = EscapeListItem(EvaluateValue(expression_));
    progress_.Step(++done_);
    return value;
  }
  void Finish() const { progress_.Finish(); }

 private:
  QString expression_;
  Progress progress_;
  qsizetype done_ = 0;
};

QString RewriteFields(ItemRewriter& rewriter, QStringView row) {
  QString out;
  bool first = true;
  for (QStringView item : SplitViews(row, kComma)) {
    if (!first) out += u',';
    first = false;
    out += rewriter.Rewrite(item);
    if (State().StopRequested) break;
  }
  return out;
}

// ⟦配列処理(「1,2,3」,「」,「それ×2」)⟧ gives ⟦2,4,6⟧: every item, every field of row N, or
// field N of every row.
void FnProcess(FunctionCall& call) {
  const ArgumentList args(call.Arguments, false);
  QString list = EvaluateValue(args.Text(0));
  NormalizeCommas(list);
  const PositionWord word = ReadPositionWord(EvaluateValue(args.Text(1)));
  const QString expression = StripPair(TrimBlanks(args.Text(2)), u'「', u'」');

  if (word.Kind == PositionWord::Item) {
    ItemRewriter rewriter(expression, list.count(u',') + 1);
    QString out = RewriteFields(rewriter, list);
    if (State().StopRequested) return;
    rewriter.Finish();
    call.Result = out;
    return;
  }

  const int32_t n = PositionNumber(ToNumber(word.Number));
  const TableRows table = SplitRows(list);
  const size_t rowCount = table.Rows.size();
  QStringList out;
  out.reserve(static_cast<qsizetype>(rowCount));
  if (word.Kind == PositionWord::Row) {
    if (n < 1 || static_cast<size_t>(n) > rowCount) {
      ShowError(Message::NoSuchLine, Icon::Information, QString::number(n));
      return;
    }
    const QStringView row = table.Rows[static_cast<size_t>(n - 1)];
    ItemRewriter rewriter(expression, row.count(u',') + 1);
    for (size_t i = 0; i < rowCount; ++i)
      out << (i == static_cast<size_t>(n - 1) ? RewriteFields(rewriter, row) : table.Rows[i].toString());
    if (State().StopRequested) return;
    rewriter.Finish();
  } else {
    if (n < 1) {
      ShowError(Message::NoSuchColumn, Icon::Information, QString::number(n));
      return;
    }
    // Every row must have the field before any is rewritten.
    for (QStringView row : table.Rows) {
      if (!FieldOf(row, n - 1)) {
        ShowError(Message::MustSpecifyCorrectly, Icon::Information, QStringLiteral("対象となる場所"));
        return;
      }
    }
    ItemRewriter rewriter(expression, static_cast<qsizetype>(rowCount));
    for (QStringView row : table.Rows) {
      const QStringView field = *FieldOf(row, n - 1);
      const qsizetype start = field.data() - row.data();
      QString rewritten = row.left(start).toString() + rewriter.Rewrite(field);
      rewritten += row.mid(start + field.size());
      out << rewritten;
      if (State().StopRequested) return;
    }
    rewriter.Finish();
  }
  call.Result = JoinRows(out, table.TrailingBreak);
}

// ---- statistics ----------------------------------------------------------------------------

double SumOf(const QStringList& items) {
  double sum = 0;
  for (const QString& item : items) sum += ToNumber(item);
  if (!std::isfinite(sum)) FailOverflow();
  return sum;
}

void FnSum(FunctionCall& call) {
  const ArgumentList args(call.Arguments, true);
  call.Result = FormatNumber(SumOf(ColumnItems(args.Text(0), args.Int16(1))));
}

void FnAverage(FunctionCall& call) {
  const ArgumentList args(call.Arguments, true);
  const QStringList items = ColumnItems(args.Text(0), args.Int32(1));
  if (items.isEmpty()) return;
  call.Result = FormatNumber(SumOf(items) / static_cast<double>(items.size()));
}

// 50 plus the standard score with two decimals, for each item. The mean is kept in single
// precision, as the scores have always been computed; an item that is no number counts as 0
// in the mean and the spread and is left as it is.
void FnScore(FunctionCall& call) {
  const ArgumentList args(call.Arguments, true);
  QStringList items = ColumnItems(args.Text(0), args.Int16(1));
  if (items.isEmpty()) return;
  const double n = static_cast<double>(items.size());
  const double share = static_cast<double>(static_cast<float>(1.0 / n));
  std::vector<double> values(static_cast<size_t>(items.size()), 0.0);
  std::vector<bool> numeric(values.size(), false);
  float mean = 0;
  for (qsizetype i = 0; i < items.size(); ++i) {
    if (!IsNumeric(items[i])) continue;
    numeric[static_cast<size_t>(i)] = true;
    values[static_cast<size_t>(i)] = NumericValue(items[i]);
    mean = static_cast<float>(mean + values[static_cast<size_t>(i)] * share);
  }
  double squares = 0;
  for (double v : values) squares += (v - mean) * (v - mean);
  const double deviation = std::sqrt(squares * (1.0 / n));
  if (!std::isfinite(mean) || !std::isfinite(deviation)) FailOverflow();
  if (deviation != 0) {
    for (qsizetype i = 0; i < items.size(); ++i) {
      if (!numeric[static_cast<size_t>(i)]) continue;
      const double score = std::nearbyint((values[static_cast<size_t>(i)] - mean) / deviation * 100) / 100;
      items[i] = FormatNumber(50 + score);
    }
  }
  call.Result = items.join(u',');
}

constexpr FunctionBinding kBindings[] = {
    {u"区切れ", FnSplit},         {u"繋げろ", FnJoin},       {u"配列数", FnCount},
    {u"配列検索", FnSearch},      {u"配列取り出し", FnExtract}, {u"配列削除", FnDelete},
    {u"列取り出し", FnColumn},    {u"配列判別", FnFilter},   {u"配列挿入", FnInsert},
    {u"配列処理", FnProcess},     {u"偏差値", FnScore},      {u"平均", FnAverage},
    {u"合計", FnSum},
};

}  // namespace

void BindListFunctions() { BindFunctions(kBindings); }

}  // namespace vesko
