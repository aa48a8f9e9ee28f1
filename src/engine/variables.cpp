// Variable storage and element access.
//
// A list text is addressed by field number on every access, so each variable keeps, next to its
// text, the positions of its separators and row starts (ListIndex). The index is built on the first
// indexed read and kept up to date by appends and in-place field writes; any other change drops
// it. Reading field N is then a lookup, and filling a list field by field is linear.
#include "engine/variables.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/dictionary.h"
#include "base/number_text.h"
#include "base/text_routines.h"
#include "engine/arguments.h"
#include "engine/errors.h"
#include "engine/evaluate.h"

namespace vesko {

struct ListIndex {
  std::vector<qsizetype> Separators;  // positions of ",", "、" and "，"
  std::vector<qsizetype> RowStarts;   // position after each CR LF, the first row starting at 0
  bool OnlyCommas = true;             // no "、" or "，" among the separators
};

namespace {

KeyedCollection* g_locals = nullptr;

bool IsSeparator(QChar c) { return c == u',' || c == u'、' || c == u'，'; }

ListIndex& IndexOf(xxCmdData& v) {
  if (!v.Index) {
    auto index = std::make_shared<ListIndex>();
    index->RowStarts.push_back(0);
    const QString& t = VariableText(v);
    for (qsizetype i = 0; i < t.size(); ++i) {
      const QChar c = t[i];
      if (IsSeparator(c)) {
        index->Separators.push_back(i);
        if (c != u',') index->OnlyCommas = false;
      } else if (c == u'\r' && i + 1 < t.size() && t[i + 1] == u'\n') {
        index->RowStarts.push_back(i + 2);
      }
    }
    v.Index = std::move(index);
  }
  return *v.Index;
}

// "、" and "，" read as "," in list texts.
QString Normalized(QString text) {
  NormalizeCommas(text);
  return text;
}

// A variable name with its index, parsed once per distinct name text.
struct ParsedName {
  QString Base;
  QString Folded;
  QString Index;
  bool HasIndex = false;
  bool MissingClose = false;
};

struct QStringHash {
  size_t operator()(const QString& s) const noexcept { return qHash(s); }
};
using NamePtr = std::shared_ptr<const ParsedName>;

std::unordered_map<QString, NamePtr, QStringHash>& NameCache() {
  static std::unordered_map<QString, NamePtr, QStringHash> cache;
  return cache;
}

// Shared, so that the caller may keep it while the cache changes under an index evaluation.
NamePtr ParseName(const QString& text) {
  auto& cache = NameCache();
  if (auto it = cache.find(text); it != cache.end()) return it->second;
  auto parsed = std::make_shared<ParsedName>();
  qsizetype open = text.indexOf(u'（');
  if (open < 0) open = text.indexOf(u'(');
  if (open >= 0) {
    parsed->HasIndex = true;
    qsizetype close = text.lastIndexOf(u'）');
    if (close < 0) close = text.lastIndexOf(u')');
    if (close < open) {
      parsed->MissingClose = true;
      close = text.size();
    }
    parsed->Base = text.left(open);
    parsed->Index = text.mid(open + 1, close - open - 1);
  } else {
    parsed->Base = text;
  }
  parsed->Folded = FoldKey(parsed->Base);
  if (cache.size() < 50000) cache.emplace(text, parsed);
  return parsed;
}

// The split index text: a first index (text) and a second (−1 when absent or not a number).
struct ElementIndex {
  QString First;
  int16_t Second = -1;
  bool FirstNumeric = false;
  int64_t FirstNumber = 0;
  int PieceCount = 0;
};

ElementIndex SplitIndex(const QString& index) {
  ElementIndex e;
  const QStringList pieces = SplitArguments(index, true);
  e.PieceCount = static_cast<int>(pieces.size());
  e.First = pieces.value(0);
  if (pieces.size() > 1) ToInt16Slot(pieces[1], e.Second);
  double n = 0;
  if (IsNumeric(e.First)) {
    e.FirstNumeric = true;
    n = std::nearbyint(NumericValue(e.First));
    e.FirstNumber = static_cast<int64_t>(std::clamp(n, -2147483648.0, 2147483647.0));
  }
  return e;
}

// The dictionary key of a non-numeric index: the whole index text evaluated.
QString DictionaryKey(const QString& index, const ElementIndex& e) {
  return e.PieceCount == 1 ? e.First : EvaluateValue(index);
}

QString FieldValue(QString field) {
  return IsNumeric(field) ? field : UnescapeListItem(field);
}

// Field `col` (0-based; −1 the whole row) of text[from, to), with the separators of the whole
// text given by the index.
QString ReadField(const QString& text, const ListIndex& index, qsizetype from, qsizetype to, int64_t col) {
  if (col == -1) return Normalized(text.mid(from, to - from));
  const auto& seps = index.Separators;
  auto first = std::lower_bound(seps.begin(), seps.end(), from);
  const auto inRow = std::lower_bound(first, seps.end(), to) - first;
  if (col > inRow) return QString();
  const qsizetype start = col == 0 ? from : first[col - 1] + 1;
  const qsizetype end = col < inRow ? first[col] : to;
  return FieldValue(text.mid(start, end - start));
}

// Row `row` (0-based) of a text as a half-open range; false when the row does not exist.
bool RowRange(const QString& text, const ListIndex& index, int64_t row, qsizetype& from, qsizetype& to) {
  if (row < 0 || row >= static_cast<int64_t>(index.RowStarts.size())) return false;
  from = index.RowStarts[row];
  to = row + 1 < static_cast<int64_t>(index.RowStarts.size()) ? index.RowStarts[row + 1] - 2 : text.size();
  return true;
}

QString ReadIndexed(xxCmdData& v, const QString& name, const QString& indexText) {
  const ElementIndex e = SplitIndex(indexText);
  if (!e.FirstNumeric) return DictGet(VariableText(v), DictionaryKey(indexText, e));
  const QString& text = VariableText(v);
  ListIndex& index = IndexOf(v);
  int64_t col;
  qsizetype from = 0, to = text.size();
  if (e.Second == -1) {
    col = e.FirstNumber - 1;
  } else {
    col = e.Second - 1;
    const int64_t row = e.FirstNumber - 1;
    if (row < -1) {
      ShowError(Message::NegativeIndex, Icon::Warning, QString(), name);
      return QString();
    }
    if (col < -1) {
      ShowError(Message::NegativeIndex, Icon::Warning, QString(), name);
      return QString();
    }
    // Row 0 and rows past the last are empty rows.
    if (!RowRange(text, index, row, from, to)) return QString();
  }
  if (col < -1) {
    ShowError(Message::NegativeIndex, Icon::Warning, QString(), name);
    return QString();
  }
  return ReadField(text, index, from, to, col);
}

// Field `col` of a one-row text set to `value` (escaped by the caller).
QString ReplaceField(const QString& rowIn, int64_t col, const QString& value) {
  const QString row = Normalized(rowIn);
  if (col == -1) return value;
  if (col == 0) {
    const qsizetype comma = row.indexOf(u',');
    return comma < 0 ? value : value + row.mid(comma);
  }
  QStringList fields = row.split(u',');
  while (fields.size() < col + 1) fields << QString();
  fields[col] = value;
  return fields.join(u',');
}

// Writes field `col` of a one-index list in place when that keeps the index exact: appending a
// field at the end, or replacing one whose text holds no separator or line break.
bool WriteFieldInPlace(xxCmdData& v, int64_t col, const QString& value) {
  if (col < 0 || VariableText(v).isEmpty()) return false;
  for (QChar c : value)
    if (IsSeparator(c) || c == u'\r' || c == u'\n') return false;
  ListIndex& index = IndexOf(v);
  if (!index.OnlyCommas) return false;
  QString& text = v.Value;
  auto& seps = index.Separators;
  const auto count = static_cast<int64_t>(seps.size());
  if (col > count) {
    if (col - count > (1 << 24)) return false;
    for (int64_t k = count; k < col; ++k) {
      seps.push_back(text.size());
      text += u',';
    }
    text += value;
  } else {
    const qsizetype start = col == 0 ? 0 : seps[col - 1] + 1;
    const qsizetype end = col < count ? seps[col] : text.size();
    text.replace(start, end - start, value);
    const qsizetype delta = value.size() - (end - start);
    if (delta != 0) {
      for (auto i = static_cast<size_t>(col); i < seps.size(); ++i) seps[i] += delta;
      for (qsizetype& r : index.RowStarts)
        if (r > start) r += delta;
    }
  }
  v.NumberState = 0;
  return true;
}

xxCmdData& FindOrCreate(const ParsedName& parsed) {
  if (xxCmdData* v = FindVariableFolded(parsed.Folded)) return *v;
  auto entry = std::make_unique<xxCmdData>();
  entry->Name = parsed.Base;
  xxCmdData& ref = *entry;
  GlobalVariables().Add(parsed.Base, std::move(entry));
  return ref;
}

// An element this far out would make a text of gigabytes: the assignment is refused.
constexpr int64_t kLargestIndex = 1 << 24;

void SetIndexed(const ParsedName& parsed, const QString& nameText, const QString& value) {
  const ElementIndex e = SplitIndex(parsed.Index);
  if (e.FirstNumeric && e.FirstNumber > kLargestIndex) {
    ShowError(Message::NumberTooLarge, Icon::Warning, QString(), nameText);
    return;
  }
  // Looked up after the index is evaluated (that may create the variable), and the text is not
  // copied before an in-place write, which would make the write copy the whole text.
  xxCmdData* existing = FindVariableFolded(parsed.Folded);
  auto current = [&] { return existing ? VariableText(*existing) : QString(); };
  QString whole;
  if (!e.FirstNumeric) {
    whole = DictSet(current(), DictionaryKey(parsed.Index, e), value);
  } else if (e.Second == -1) {
    const int64_t col = e.FirstNumber - 1;
    if (col < -1) {
      ShowError(Message::NegativeIndex, Icon::Warning, QString(), nameText);
      return;
    }
    const QString field = col == -1 ? value : EscapeListItem(value);
    if (existing && WriteFieldInPlace(*existing, col, field)) return;
    whole = ReplaceField(current(), col, field);
  } else {
    const int64_t row = e.FirstNumber - 1, col = e.Second - 1;
    if (row < -1 || col < -1) {
      ShowError(Message::NegativeIndex, Icon::Warning, QString(), nameText);
      return;
    }
    if (row == -1) return;
    QStringList rows = current().split(QStringLiteral("\r\n"));
    while (rows.size() < row + 1) rows << QString();
    rows[row] = ReplaceField(rows[row], col, col == -1 ? value : EscapeListItem(value));
    whole = rows.join(QStringLiteral("\r\n"));
  }
  AssignValue(FindOrCreate(parsed), whole.isEmpty() ? value : whole);
}

}  // namespace

KeyedCollection& GlobalVariables() {
  static KeyedCollection globals;
  return globals;
}

KeyedCollection* LocalVariables() { return g_locals; }
void SetLocalVariables(KeyedCollection* locals) { g_locals = locals; }

KeyedCollection& TopLevelLocals() {
  static KeyedCollection locals;
  return locals;
}

xxCmdData* FindVariableFolded(const QString& foldedKey) {
  if (g_locals)
    if (xxCmdData* v = g_locals->FindFolded(foldedKey)) return v;
  return GlobalVariables().FindFolded(foldedKey);
}

xxCmdData* FindVariableCached(const QString& foldedKey, VariableLookup& lookup) {
  const uint64_t shape = g_locals ? g_locals->Shape() : 0;
  VariableLookup::Local* local = &lookup.Recent[0];
  if (!local->Kept || local->Shape != shape) {
    if (lookup.Recent[1].Kept && lookup.Recent[1].Shape == shape) {
      std::swap(lookup.Recent[0], lookup.Recent[1]);
    } else {
      lookup.Recent[1] = lookup.Recent[0];
      *local = {shape, g_locals ? g_locals->IndexOfFolded(foldedKey) : -1, true};
    }
  }
  if (local->Slot >= 0) return g_locals->At(static_cast<size_t>(local->Slot));
  const KeyedCollection& globals = GlobalVariables();
  if (lookup.GlobalsGeneration != globals.Generation()) {
    lookup.Global = globals.FindFolded(foldedKey);
    lookup.GlobalsGeneration = globals.Generation();
  }
  return lookup.Global;
}

void AssignValue(xxCmdData& variable, const QString& value) {
  variable.Value = value;
  variable.Index.reset();
  variable.NumberState = 0;
}

void AssignNumber(xxCmdData& variable, double number) {
  variable.Index.reset();
  variable.Number = number;
  variable.NumberState = 3;
}

void WritePendingText(xxCmdData& variable) {
  WriteNumber(variable.Value, variable.Number);
  variable.NumberState = 1;
}

bool VariableNumber(xxCmdData& variable, double& number) {
  if (variable.NumberState == 0) {
    const bool numeric = IsNumeric(variable.Value);
    variable.Number = numeric ? NumericValue(variable.Value) : 0.0;
    variable.NumberState = numeric ? 1 : 2;
  }
  number = variable.Number;
  return variable.NumberState != 2;
}

QString ReadElement(xxCmdData& variable, const QString& index) {
  if (index.isEmpty()) return VariableText(variable);
  return ReadIndexed(variable, variable.Name, index);
}

QString GetVariableValue(const QString& name, bool& notFound, const QString& index) {
  xxCmdData* v = name.isEmpty() ? nullptr : FindVariableFolded(FoldKey(name));
  if (!v) {
    notFound = true;
    return QString();
  }
  return ReadElement(*v, index);
}

void SetVariable(const QString& name, const QString& value) {
  const NamePtr parsed = ParseName(name);
  if (parsed->MissingClose) ShowError(Message::MissingParenthesis, Icon::Warning, QString(), name);
  if (parsed->HasIndex) {
    SetIndexed(*parsed, name, value);
    return;
  }
  AssignValue(FindOrCreate(*parsed), value);
}

void SetVariableNumber(const QString& name, const QString& text, double number) {
  const NamePtr parsed = ParseName(name);
  if (parsed->HasIndex || parsed->MissingClose) {
    SetVariable(name, text);
    return;
  }
  xxCmdData& v = FindOrCreate(*parsed);
  AssignValue(v, text);
  v.Number = number;
  v.NumberState = 1;
}

bool PlainVariableKey(const QString& name, QString& folded) {
  const NamePtr parsed = ParseName(name);
  if (parsed->HasIndex || parsed->MissingClose) return false;
  folded = parsed->Folded;
  return true;
}

void ClearVariableCaches() { NameCache().clear(); }

}  // namespace vesko
