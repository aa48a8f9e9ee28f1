// The command "並び替え": sorts the list or table held in a variable, in place, by an order
// word. A table is sorted by one column and keeps its rows whole. Keys are read once (as
// numbers, dates or readings, as the order needs) and the entries sorted with a stable sort, so
// equal keys keep the order they had and 100,000 rows sort in a fraction of a second.
#include <algorithm>
#include <random>
#include <vector>

#include "base/number_text.h"
#include "base/random.h"
#include "base/text_routines.h"
#include "engine/arguments.h"
#include "engine/errors.h"
#include "engine/evaluate.h"
#include "engine/registry.h"
#include "engine/variables.h"
#include "library/date_time.h"
#include "library/list_tables.h"
#include "library/readings.h"

namespace vesko {
namespace {

enum class SortOrder { None, Shuffle, ByDate, Smallest, Largest, Reverse, ByName, ByReading };

struct OrderWord {
  const char16_t* Word;
  SortOrder Order;
};
constexpr OrderWord kOrderWords[] = {
    {u"ランダム", SortOrder::Shuffle}, {u"適当", SortOrder::Shuffle},    {u"日付順", SortOrder::ByDate},
    {u"小さい順", SortOrder::Smallest}, {u"大きい順", SortOrder::Largest}, {u"逆", SortOrder::Reverse},
    {u"降順", SortOrder::Reverse},      {u"名前順", SortOrder::ByName},   {u"漢字順", SortOrder::ByReading},
};

SortOrder OrderOf(const QString& word) {
  for (const OrderWord& w : kOrderWords)
    if (word == QStringView(w.Word)) return w.Order;
  return SortOrder::None;
}

struct SortEntry {
  QString Key;
  qsizetype Row = 0;    // where the row or item stood before sorting
  double Number = 0;    // the key as a number or a date, when HasNumber
  bool HasNumber = false;
  QString Reading;      // the key read aloud, for 漢字順
};

// What the variable holds, cut into entries with their keys.
struct SortInput {
  std::vector<SortEntry> Entries;
  std::vector<QStringView> Rows;  // a table's rows, into Value; empty for a one-row list
  QString Value;
  bool IsTable = false;
};

// ⟦表の2列目⟧ names the variable 表 and column 2 when no variable has the whole name.
bool ReadSortTarget(const QString& operand, QString& name, int& column, QString& value) {
  bool missing = false;
  name = operand;
  column = -1;
  value = GetVariableValue(name, missing, QString());
  if (!missing) return true;
  const qsizetype no = operand.lastIndexOf(u'の');
  if (no < 0) return false;
  name = operand.left(no);
  int32_t k = 0;
  if (!RoundToInt32(ToNumber(DropRight(operand.mid(no + 1), 2)), k)) k = 0;
  column = k;
  missing = false;
  value = GetVariableValue(name, missing, QString());
  return !missing;
}

// False (after the report) when a row lacks the sort column.
bool CutEntries(SortInput& input, int column) {
  if (input.Value.endsWith(kRowBreak)) input.Value.chop(2);
  input.IsTable = column >= 1 || input.Value.contains(kRowBreak);
  if (!input.IsTable) {
    const QStringList keys = SplitNumberList(input.Value);
    input.Entries.resize(static_cast<size_t>(keys.size()));
    for (qsizetype i = 0; i < keys.size(); ++i) {
      input.Entries[static_cast<size_t>(i)].Key = keys[i];
      input.Entries[static_cast<size_t>(i)].Row = i;
    }
    return true;
  }
  const int k = std::max(column, 1) - 1;
  // Keys are read from a copy with "、" and "，" as ","; it has the same positions as the rows.
  QString normalised = input.Value;
  NormalizeCommas(normalised);
  input.Rows = SplitViews(input.Value, kRowBreak);
  const std::vector<QStringView> keyRows = SplitViews(normalised, kRowBreak);
  input.Entries.resize(input.Rows.size());
  for (size_t i = 0; i < keyRows.size(); ++i) {
    SortEntry& entry = input.Entries[i];
    entry.Row = static_cast<qsizetype>(i);
    if (keyRows[i].isEmpty()) continue;
    const auto field = FieldOf(keyRows[i], k);
    if (!field) {
      ShowError(Message::NoSuchColumn, Icon::Information, QString::number(k + 1));
      return false;
    }
    entry.Key = field->toString();
    if (!IsNumeric(entry.Key)) entry.Key = UnescapeListItem(entry.Key);
  }
  return true;
}

void Shuffle(std::vector<SortEntry>& entries) {
  SeedRandomFromClock();
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (size_t n = entries.size() - 1; n >= 1; --n) {
    const double j = std::nearbyint(unit(RandomEngine()) * static_cast<double>(n));
    std::swap(entries[std::min(static_cast<size_t>(j), n)], entries[n]);
  }
}

// Numbers (or dates) first, in order; keys that are none follow in the order they had.
void SortByNumber(std::vector<SortEntry>& entries, bool largestFirst) {
  std::stable_sort(entries.begin(), entries.end(), [largestFirst](const SortEntry& a, const SortEntry& b) {
    if (a.HasNumber != b.HasNumber) return a.HasNumber;
    if (!a.HasNumber) return false;
    return largestFirst ? a.Number > b.Number : a.Number < b.Number;
  });
}

// Text order by character codes, of the keys or of their readings.
void SortByText(std::vector<SortEntry>& entries, QString SortEntry::*text) {
  std::stable_sort(entries.begin(), entries.end(),
                   [text](const SortEntry& a, const SortEntry& b) { return a.*text < b.*text; });
}

// False when the order could not be applied and the variable must stay as it was.
bool Reorder(std::vector<SortEntry>& entries, SortOrder order) {
  switch (order) {
    case SortOrder::Shuffle:
      if (entries.size() > 1) Shuffle(entries);
      return true;
    case SortOrder::ByDate:
      for (SortEntry& e : entries) {
        const auto date = ParseDateText(e.Key);
        e.HasNumber = date.has_value();
        if (date) e.Number = static_cast<double>(date->toMSecsSinceEpoch());
      }
      SortByNumber(entries, false);
      return true;
    case SortOrder::Smallest:
    case SortOrder::Largest:
      for (SortEntry& e : entries) {
        e.HasNumber = IsNumeric(e.Key);
        e.Number = e.HasNumber ? NumericValue(e.Key) : 0;
      }
      SortByNumber(entries, order == SortOrder::Largest);
      return true;
    case SortOrder::Reverse:
      std::reverse(entries.begin(), entries.end());
      return true;
    case SortOrder::ByName:
      SortByText(entries, &SortEntry::Key);
      return true;
    case SortOrder::ByReading:
      for (SortEntry& e : entries) {
        const std::optional<QString> reading = ReadingOf(e.Key);
        if (!reading) {
          ShowError(Message::ReadingsUnavailable, Icon::Error);
          return false;
        }
        e.Reading = *reading;
      }
      SortByText(entries, &SortEntry::Reading);
      return true;
    case SortOrder::None:
      return true;
  }
  return true;
}

}  // namespace

// ⟦表を名前順に並び替え⟧, ⟦表の2列目を小さい順に並び替え⟧.
void CmdSort(StatementRecord& record, ExecContext&) {
  QString name;
  int column = -1;
  SortInput input;
  if (!ReadSortTarget(TrimBlanks(record.Operand), name, column, input.Value)) return;
  const SortOrder order = OrderOf(TrimBlanks(EvaluateValue(record.Target)));
  if (!CutEntries(input, column) || !Reorder(input.Entries, order)) return;
  if (!input.IsTable) {
    QStringList items;
    items.reserve(static_cast<qsizetype>(input.Entries.size()));
    for (const SortEntry& e : input.Entries) items << e.Key;
    SetVariable(name, JoinList(items, QStringLiteral(",")));
    return;
  }
  QString out;
  out.reserve(input.Value.size());
  for (size_t i = 0; i < input.Entries.size(); ++i) {
    if (i) out += kRowBreak;
    out += input.Rows[static_cast<size_t>(input.Entries[i].Row)];
  }
  SetVariable(name, out);
}

namespace {
const CommandBinding kCommands[] = {
    {u"並び替え", CmdSort},
};
}  // namespace

void BindListSort() {
  BindCommands(kCommands);
}

}  // namespace vesko
