// Named constant tables, parsed from the embedded data file on first use.
#include "library/constant_tables.h"

#include <QHash>
#include <mutex>

#include "library/number_text.h"
#include "library/text_routines.h"

extern const unsigned char kNamedTablesData[];
extern const std::size_t kNamedTablesData_size;

namespace vesko {
namespace {

// Each table kept as one text with CR LF around every line, so a key is found as "\r\nkey=".
const QHash<int, QString>& Tables() {
  // The tables are parsed exactly once, on the first call from any thread; every later call reads
  // the same map.
  static QHash<int, QString> tables;
  static std::once_flag once;
  std::call_once(once, [] {
    const QString all = QString::fromUtf8(reinterpret_cast<const char*>(kNamedTablesData),
                                          static_cast<qsizetype>(kNamedTablesData_size));
    // Lines that come before the first "[n]" header are dropped, because current stays -1.
    int current = -1;
    for (const QString& line : all.split(u'\n')) {
      if (line.startsWith(u'#') || line.isEmpty()) continue;
      if (line.startsWith(u'[') && line.endsWith(u']')) {
        current = line.mid(1, line.size() - 2).toInt();
        // A repeated header starts its table over, and a header that is not a number becomes table
        // 0.
        tables[current] = QStringLiteral("\r\n");
        continue;
      }
      if (current >= 0) tables[current] += line + QStringLiteral("\r\n");
    }
  });
  return tables;
}

int g_activeTable = 0;  // 0: none

}  // namespace

QString EvaluateWithTable(int table, const QString& text) {
  const int outer = g_activeTable;
  // The outer table is saved and then restored, so a nested evaluation hands control back to its
  // caller's table.
  g_activeTable = table;
  const QString value = EvaluateWithHook(text);
  g_activeTable = outer;
  return value;
}

bool ActiveTableConstant(const QString& name, QString& value) {
  if (g_activeTable == 0) return false;
  value = TextByKey(g_activeTable, name);
  // An empty value counts as no such row.
  return !value.isEmpty();
}

QString TextByKey(int table, const QString& key) {
  const QString text = Tables().value(table);
  const qsizetype at = text.indexOf(QStringLiteral("\r\n") + key + u'=');
  if (at < 0) return QString();
  // Skip CR LF, the key and "=": for text "\r\nA=5\r\n" and key "A", start is 4 and end is 5,
  // which gives "5".
  const qsizetype start = at + 2 + key.size() + 1;
  const qsizetype end = text.indexOf(u'\r', start);
  return text.mid(start, end - start);
}

int NumberByKey(int table, const QString& key) {
  const QString text = Tables().value(table);
  const qsizetype at = text.indexOf(QStringLiteral("\n") + key + u'=');
  if (at < 0) return -1;
  const qsizetype start = at + 1 + key.size() + 1;
  const qsizetype end = text.indexOf(u'\n', start);
  // The match is on a bare LF, so trimming strips the trailing CR.
  const QString value = text.mid(start, end - start).trimmed();
  bool ok = false;
  const int n = value.toInt(&ok);
  if (ok) return n;
  // A numeric value that is not a whole number is truncated toward zero.
  return IsNumeric(value) ? static_cast<int>(NumericValue(value)) : 0;
}

}  // namespace vesko
