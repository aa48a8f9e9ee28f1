// Dictionary read and write.
#include "base/dictionary.h"

namespace vesko {
namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kEscapedBreak = QStringLiteral("{/n}");

// Start (0-based, in `dictionary`) of the key's line, or -1.
qsizetype FindKeyLine(const QString& dictionary, const QString& key) {
  // A key at the very start has no CR LF before it, so it is tested on its own; elsewhere the
  // probe must follow CR LF, so key "b" never matches inside a line "ab=1".
  const QString probe = key + u'=';
  if (dictionary.startsWith(probe)) return 0;
  const qsizetype at = dictionary.indexOf(kCrLf + probe);
  return at < 0 ? -1 : at + 2;
}

}  // namespace

QString DictGet(const QString& dictionary, const QString& key) {
  const qsizetype line = FindKeyLine(dictionary, key);
  if (line < 0) return QString();
  const qsizetype from = line + key.size() + 1;
  const qsizetype end = dictionary.indexOf(kCrLf, from);
  // The last line has no CR LF after it, so its value runs to the end of the text.
  QString value = dictionary.mid(from, end < 0 ? -1 : end - from);
  if (value.contains(kEscapedBreak)) value.replace(kEscapedBreak, kCrLf);
  return value;
}

QString DictSet(const QString& dictionary, const QString& key, const QString& valueIn) {
  QString value = valueIn;
  // Line breaks are escaped so the entry stays on one line; DictGet turns "{/n}" back into CR LF.
  value.replace(kCrLf, kEscapedBreak);
  const QString entry = key + u'=' + value;
  if (dictionary.isEmpty()) return entry;
  const qsizetype line = FindKeyLine(dictionary, key);
  if (line < 0) return dictionary + kCrLf + entry;
  const qsizetype end = dictionary.indexOf(kCrLf, line);
  // Only the first line of the key is replaced; later lines with the same key stay as they are.
  return dictionary.left(line) + entry + (end < 0 ? QString() : dictionary.mid(end));
}

}  // namespace vesko
