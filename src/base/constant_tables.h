// Named constant tables: numbered tables of "key=value" rows built into the executable (colour
// names, message-box styles, dialog flags, the error messages of table 106 …), read once per
// process and never changed. The key lookups find a key as written, letter case and width
// included, and the first row of a key wins. A table number with no rows is an empty table, not a
// failure.
//
// One table at a time may be active for the value evaluator: while it is, a name that is no
// variable stands for its value in that table (⟦はいといいえ＋警告⟧ with table 201 gives 52).
#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>

namespace vesko {

// The value of the key in the table, or "" when absent. Case and width must match exactly.
QString TextByKey(int table, const QString& key);

// The value as a 32-bit whole number: -1 when the key is absent, 0 when the value is not one.
int NumberByKey(int table, const QString& key);

// The rows of the table as stored ("key=value"), in their order; empty for an unknown table.
QStringList TableLines(int table);

// Makes a table active (or none, with -1) for its lifetime; the table that was active before is
// active again afterwards, however evaluation ends, so scopes nest.
class ActiveTableScope {
 public:
  explicit ActiveTableScope(int table);
  ~ActiveTableScope();
  ActiveTableScope(const ActiveTableScope&) = delete;
  ActiveTableScope& operator=(const ActiveTableScope&) = delete;

 private:
  const void* saved_;
};

// The evaluator's lookup: the value of `name` in the active table; false when no table is active
// or it has no such key. An exact key is preferred; otherwise the name matches a key regardless
// of letter case and width, as other names of the language do.
bool ActiveTableConstant(const QString& name, QString& value);

// Makes no table active (the start of a top-level run).
void ClearActiveTable();

// A table value as a 32-bit whole number: a numeric text (also "&H…", whose eight digits may set
// the sign bit) rounded half to even; false when it is not numeric or does not fit.
bool WholeNumberOf(const QString& text, int32_t& value);

}  // namespace vesko
