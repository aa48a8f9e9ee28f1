// Named constant tables, parsed from the embedded data file on first use. Each table is kept
// twice: as one text for the key lookups, and as a name-to-value map for the active table.
#include "base/constant_tables.h"

#include <QHash>
#include <cmath>
#include <map>
#include <mutex>

#include "base/fold_key.h"
#include "base/number_text.h"
#include "base/text_routines.h"

extern const unsigned char kNamedTablesData[];
extern const std::size_t kNamedTablesData_size;

namespace vesko {
namespace {

struct ConstantMap {
  QHash<QString, QString> Exact;
  QHash<QString, QString> Folded;  // by FoldKey, for names written in another case or width
};

struct Table {
  QString Text = QStringLiteral("\r\n");  // every row followed by CR LF, and one CR LF before all
  QStringList Lines;
  ConstantMap Map;
};

// Node-based, so a map handed out as the active table never moves.
using TableSet = std::map<int, Table>;

// "[N]" with a whole number N starts a table; anything else is a row of the current one.
bool TableHeader(const QString& line, int& number) {
  if (line.size() < 3 || line.front() != u'[' || line.back() != u']') return false;
  bool ok = false;
  number = line.mid(1, line.size() - 2).toInt(&ok);
  return ok;
}

void AddRow(Table& table, const QString& line) {
  table.Text += line + QStringLiteral("\r\n");
  table.Lines << line;
  const qsizetype equals = line.indexOf(u'=');
  if (equals < 0) return;
  const QString key = line.left(equals);
  const QString value = line.mid(equals + 1);
  // The first row of a key wins.
  if (!table.Map.Exact.contains(key)) table.Map.Exact.insert(key, value);
  const QString folded = FoldKey(key);
  if (!table.Map.Folded.contains(folded)) table.Map.Folded.insert(folded, value);
}

const TableSet& Tables() {
  static TableSet tables;
  static std::once_flag once;
  std::call_once(once, [] {
    const QString all = QString::fromUtf8(reinterpret_cast<const char*>(kNamedTablesData),
                                          static_cast<qsizetype>(kNamedTablesData_size));
    Table* current = nullptr;
    for (QString line : all.split(u'\n')) {
      if (line.endsWith(u'\r')) line.chop(1);
      if (line.isEmpty() || line.startsWith(u'#')) continue;
      int number = 0;
      if (TableHeader(line, number)) {
        current = &tables[number];
        continue;
      }
      if (current) AddRow(*current, line);
    }
  });
  return tables;
}

const Table& TableOf(int number) {
  static const Table empty;
  const TableSet& tables = Tables();
  const auto it = tables.find(number);
  return it == tables.end() ? empty : it->second;
}

// The table the evaluator consults for names; none outside an ActiveTableScope.
const ConstantMap* g_active = nullptr;

}  // namespace

QString TextByKey(int table, const QString& key) {
  const QString& text = TableOf(table).Text;
  const qsizetype at = text.indexOf(QStringLiteral("\r\n") + key + u'=');
  if (at < 0) return QString();
  const qsizetype start = at + 2 + key.size() + 1;
  const qsizetype end = text.indexOf(u'\r', start);
  return text.mid(start, end - start);
}

int NumberByKey(int table, const QString& key) {
  const QString& text = TableOf(table).Text;
  const qsizetype at = text.indexOf(QStringLiteral("\n") + key + u'=');
  if (at < 0) return -1;
  const qsizetype start = at + 1 + key.size() + 1;
  QString value = text.mid(start, text.indexOf(u'\n', start) - start);
  if (value.endsWith(u'\r')) value.chop(1);
  int32_t n = 0;
  return WholeNumberOf(TrimBlanks(value), n) ? n : 0;
}

QStringList TableLines(int table) { return TableOf(table).Lines; }

ActiveTableScope::ActiveTableScope(int table) : saved_(g_active) {
  g_active = table < 0 ? nullptr : &TableOf(table).Map;
}

ActiveTableScope::~ActiveTableScope() { g_active = static_cast<const ConstantMap*>(saved_); }

bool ActiveTableConstant(const QString& name, QString& value) {
  if (!g_active) return false;
  if (auto it = g_active->Exact.constFind(name); it != g_active->Exact.cend()) {
    value = it.value();
    return true;
  }
  if (auto it = g_active->Folded.constFind(FoldKey(name)); it != g_active->Folded.cend()) {
    value = it.value();
    return true;
  }
  return false;
}

void ClearActiveTable() { g_active = nullptr; }

bool WholeNumberOf(const QString& text, int32_t& value) {
  if (!IsNumeric(text)) return false;
  const double rounded = std::nearbyint(NumericValue(text));  // ties to even
  if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) return false;
  value = static_cast<int32_t>(rounded);
  return true;
}

}  // namespace vesko
