// List boxes and drop-down lists: the entries (数, 一覧, 追加, 削除), the selected entry (番号) and
// the selected entries (選択一覧), sorting and multiple selection. Both widgets are reached
// through one small set of entry operations.
#include <QComboBox>
#include <QListWidget>
#include <QSignalBlocker>

#include "base/number_text.h"
#include "base/text_routines.h"
#include "engine/arguments.h"
#include "objects/property_table.h"

namespace vesko {
namespace {

QListWidget* ListBox(ScriptObject& o) { return qobject_cast<QListWidget*>(o.Widget()); }
QComboBox* DropDown(ScriptObject& o) { return qobject_cast<QComboBox*>(o.Widget()); }

int Count(ScriptObject& o) { return ListBox(o) ? ListBox(o)->count() : DropDown(o)->count(); }
QString EntryText(ScriptObject& o, int i) { return ListBox(o) ? ListBox(o)->item(i)->text() : DropDown(o)->itemText(i); }
int Current(ScriptObject& o) { return ListBox(o) ? ListBox(o)->currentRow() : DropDown(o)->currentIndex(); }

void SetCurrent(ScriptObject& o, int i) {
  if (QListWidget* list = ListBox(o)) {
    if (i < 0) list->clearSelection();
    list->setCurrentRow(i);
  } else {
    DropDown(o)->setCurrentIndex(i);
  }
}

// Where a new entry goes: the end, or its place among sorted entries.
int InsertionPoint(ScriptObject& o, const QString& text) {
  if (!o.Settings.Sorted) return Count(o);
  int at = 0;
  while (at < Count(o) && QString::compare(EntryText(o, at), text, Qt::CaseInsensitive) <= 0) ++at;
  return at;
}

void Add(ScriptObject& o, const QString& text) {
  const int at = InsertionPoint(o, text);
  if (QListWidget* list = ListBox(o)) list->insertItem(at, text);
  else DropDown(o)->insertItem(at, text);
}

void SortEntries(ScriptObject& o) {
  QStringList entries;
  for (int i = 0; i < Count(o); ++i) entries << EntryText(o, i);
  const QString current = Current(o) >= 0 ? EntryText(o, Current(o)) : QString();
  std::stable_sort(entries.begin(), entries.end(),
                   [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
  if (QListWidget* list = ListBox(o)) {
    list->clear();
    list->addItems(entries);
  } else {
    DropDown(o)->clear();
    DropDown(o)->addItems(entries);
  }
  if (!current.isEmpty()) SetCurrent(o, static_cast<int>(entries.indexOf(current)));
}

// The entries of an 一覧 value: a list as written gives its items, each evaluated; an evaluated
// text is cut at its line breaks when it has any, else at its commas (、 and ， count too).
QStringList Entries(const PropertyItem& item) {
  QStringList entries;
  if (NextSeparator(item.RawValue, 0, true) > 0) {
    entries = ValueItems(item);
  } else {
    QString value = item.Value;
    if (value.contains(u'\n') || value.contains(u'\r')) {
      value.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
      value.replace(u'\r', u'\n');
      // A text that ends with a line break (as a file's lines do) has no empty last entry.
      if (value.endsWith(u'\n')) value.chop(1);
      entries = value.split(u'\n');
    } else if (!value.isEmpty()) {
      NormalizeCommas(value);
      entries = value.split(u',');
    }
  }
  for (QString& entry : entries) entry = UnescapeListItem(entry);
  return entries;
}

bool SetAll(ScriptObject& o, const PropertyItem& item) {
  const QStringList entries = Entries(item);
  QWidget* widget = o.Widget();
  widget->setUpdatesEnabled(false);
  if (QListWidget* list = ListBox(o)) list->clear();
  else DropDown(o)->clear();
  for (const QString& entry : entries) Add(o, entry);
  widget->setUpdatesEnabled(true);
  if (!entries.isEmpty()) SetCurrent(o, 0);
  return true;
}

bool GetAll(ScriptObject& o, QString& r) {
  QStringList entries;
  for (int i = 0; i < Count(o); ++i) entries << EntryText(o, i);
  return Answer(r, entries.join(u','));
}

bool SetIndex(ScriptObject& o, const PropertyItem& item) {
  const int index = static_cast<int>(item.Number);
  if (index >= -1 && index < Count(o)) SetCurrent(o, index);
  return true;
}

bool Remove(ScriptObject& o, const PropertyItem& item) {
  const int index = static_cast<int>(item.Number);
  if (index < 0 || index >= Count(o)) return true;
  if (QListWidget* list = ListBox(o)) delete list->takeItem(index);
  else DropDown(o)->removeItem(index);
  return true;
}

bool SetSorted(ScriptObject& o, const PropertyItem& item) {
  o.Settings.Sorted = item.Number != 0;
  if (o.Settings.Sorted) SortEntries(o);
  return true;
}

bool GetMultiple(ScriptObject& o, QString& r) {
  return Answer(r, Flag(ListBox(o) && ListBox(o)->selectionMode() != QAbstractItemView::SingleSelection));
}

bool SetMultiple(ScriptObject& o, const PropertyItem& item) {
  // A drop-down list shows one entry: it has no multiple selection to switch on.
  if (QListWidget* list = ListBox(o))
    list->setSelectionMode(item.Number != 0 ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
  return true;
}

// The selected entries: the numbers of the value, each an entry's index from 0.
bool SetSelectedEntries(ScriptObject& o, const PropertyItem& item) {
  const QStringList numbers = SplitNumberList(item.Value);
  QListWidget* list = ListBox(o);
  if (list) list->clearSelection();
  for (const QString& number : numbers) {
    int32_t index = -1;
    if (!RoundToInt32(ToNumber(number), index) || index < 0 || index >= Count(o)) continue;
    if (list && list->selectionMode() != QAbstractItemView::SingleSelection) list->item(index)->setSelected(true);
    else SetCurrent(o, index);
  }
  return true;
}

bool GetSelectedEntries(ScriptObject& o, QString& r) {
  QStringList numbers;
  if (QListWidget* list = ListBox(o)) {
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->isSelected()) numbers << FormatNumber(i);
  } else if (Current(o) >= 0) {
    numbers << FormatNumber(Current(o));
  }
  return Answer(r, numbers.join(u','));
}

constexpr PropertyRow kRows[] = {
    {u"数", [](ScriptObject& o, QString& r) { return Answer(r, FormatNumber(Count(o))); }, nullptr},
    {u"個数", [](ScriptObject& o, QString& r) { return Answer(r, FormatNumber(Count(o))); }, nullptr},
    {u"番号", [](ScriptObject& o, QString& r) { return Answer(r, FormatNumber(Current(o))); }, SetIndex},
    {u"ソート", [](ScriptObject& o, QString& r) { return Answer(r, Flag(o.Settings.Sorted)); }, SetSorted},
    {u"複数選択", GetMultiple, SetMultiple},
    {u"一覧", GetAll, SetAll},
    {u"追加", nullptr,
     [](ScriptObject& o, const PropertyItem& item) {
       Add(o, item.Value);
       return true;
     }},
    {u"削除", nullptr, Remove},
    {u"選択一覧", GetSelectedEntries, SetSelectedEntries},
};

bool ListProperty(PropertyMode mode, ScriptObject& object, const PropertyItem& item, QString& result) {
  if (!ListBox(object) && !DropDown(object)) return false;
  return CommonThenRows(kRows, mode, object, item, result);
}

}  // namespace

void BindListProperties() {
  for (ObjectKind kind : {ObjectKind::ListBox, ObjectKind::DropDownList, ObjectKind::DropDownCombo})
    RegisterPropertyHandler(kind, ListProperty);
}

}  // namespace vesko
