// Settings files: the file is read as raw lines, each line decoded only to be understood, so a
// rewrite can put every untouched line back byte for byte.
#include "base/ini_file.h"

#include <QFile>
#include <QSaveFile>
#include <optional>
#include <vector>

#include "base/codec.h"

namespace vesko {
namespace {

// Far beyond any settings file; a larger one is not read into memory.
constexpr qint64 kLargestFile = qint64{16} << 20;
// What one read gives at most, as the profile routines' buffer holds.
constexpr qsizetype kLongestValue = 255;

struct Line {
  QByteArray Body;    // without its line ending
  QByteArray Ending;  // "\r\n", "\n" or "" (the last line)
};

struct IniText {
  std::vector<Line> Lines;
  QByteArray Ending = "\r\n";  // for new lines: the file's own line ending
};

QString TrimmedText(const QString& text) {
  qsizetype start = 0, end = text.size();
  while (start < end && (text[start] == u' ' || text[start] == u'\t')) ++start;
  while (end > start && (text[end - 1] == u' ' || text[end - 1] == u'\t')) --end;
  return text.mid(start, end - start);
}

bool SameName(const QString& a, const QString& b) { return TrimmedText(a).compare(TrimmedText(b), Qt::CaseInsensitive) == 0; }

// The section a line opens, if it is a section line.
std::optional<QString> SectionOf(const Line& line) {
  const QString text = TrimmedText(DecodeCp932(line.Body));
  if (!text.startsWith(u'[')) return std::nullopt;
  const qsizetype close = text.indexOf(u']');
  return text.mid(1, close < 0 ? -1 : close - 1);
}

// The key and raw value of a "key=value" line; comments and other lines give none.
std::optional<std::pair<QString, QString>> EntryOf(const Line& line) {
  const QString text = DecodeCp932(line.Body);
  const QString trimmed = TrimmedText(text);
  if (trimmed.startsWith(u';') || trimmed.startsWith(u'[')) return std::nullopt;
  const qsizetype equals = text.indexOf(u'=');
  if (equals < 0) return std::nullopt;
  return std::pair{text.left(equals), text.mid(equals + 1)};
}

// Nothing when the file cannot be read; an empty text when it does not exist.
std::optional<IniText> Load(const QString& path, bool missingIsEmpty) {
  QFile file(path);
  IniText ini;
  if (!file.exists()) return missingIsEmpty ? std::optional(ini) : std::nullopt;
  if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestFile) return std::nullopt;
  const QByteArray bytes = file.read(kLargestFile + 1);
  if (bytes.size() > kLargestFile) return std::nullopt;
  bool endingSeen = false;
  qsizetype start = 0;
  while (start < bytes.size()) {
    const qsizetype lf = bytes.indexOf('\n', start);
    Line line;
    if (lf < 0) {
      line.Body = bytes.mid(start);
      start = bytes.size();
    } else {
      const bool cr = lf > start && bytes[lf - 1] == '\r';
      line.Body = bytes.mid(start, lf - start - (cr ? 1 : 0));
      line.Ending = cr ? QByteArray("\r\n") : QByteArray("\n");
      if (!endingSeen) ini.Ending = line.Ending;
      endingSeen = true;
      start = lf + 1;
    }
    ini.Lines.push_back(std::move(line));
  }
  return ini;
}

bool Save(const QString& path, const IniText& ini) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  for (const Line& line : ini.Lines)
    if (file.write(line.Body) < 0 || file.write(line.Ending) < 0) {
      file.cancelWriting();
      return false;
    }
  return file.commit();
}

// The lines [first, end) of a section, first being its header; none when it is missing.
std::optional<std::pair<size_t, size_t>> FindSection(const IniText& ini, const QString& section) {
  for (size_t i = 0; i < ini.Lines.size(); ++i) {
    const std::optional<QString> name = SectionOf(ini.Lines[i]);
    if (!name || !SameName(*name, section)) continue;
    size_t end = i + 1;
    while (end < ini.Lines.size() && !SectionOf(ini.Lines[end])) ++end;
    return std::pair{i, end};
  }
  return std::nullopt;
}

std::optional<size_t> FindKey(const IniText& ini, std::pair<size_t, size_t> range, const QString& key) {
  for (size_t i = range.first + 1; i < range.second; ++i) {
    const auto entry = EntryOf(ini.Lines[i]);
    if (entry && SameName(entry->first, key)) return i;
  }
  return std::nullopt;
}

bool HasLineBreak(const QString& text) { return text.contains(u'\r') || text.contains(u'\n'); }

// Puts a line at `index`, giving the line before it an ending when it was the last one.
void InsertLine(IniText& ini, size_t index, const QString& text) {
  if (index > 0 && ini.Lines[index - 1].Ending.isEmpty()) ini.Lines[index - 1].Ending = ini.Ending;
  ini.Lines.insert(ini.Lines.begin() + static_cast<std::ptrdiff_t>(index), Line{EncodeCp932(text), ini.Ending});
}

}  // namespace

QString IniRead(const QString& section, const QString& key, const QString& file, const QString& defaultText) {
  if (file.isEmpty()) return defaultText;
  const std::optional<IniText> ini = Load(file, false);
  if (!ini) return defaultText;
  const auto range = FindSection(*ini, section);
  if (!range) return defaultText;
  const std::optional<size_t> index = FindKey(*ini, *range, key);
  if (!index) return defaultText;
  QString value = TrimmedText(EntryOf(ini->Lines[*index])->second);
  if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
    value = value.mid(1, value.size() - 2);
  const qsizetype nul = value.indexOf(QChar(0));
  if (nul >= 0) value.truncate(nul);
  return value.left(kLongestValue);
}

bool IniWrite(const QString& section, const QString& key, const QString& value, const QString& file) {
  if (file.isEmpty() || HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value) || key.contains(u'=') ||
      section.contains(u']') || TrimmedText(key).startsWith(u';') || TrimmedText(key).startsWith(u'['))
    return false;
  std::optional<IniText> ini = Load(file, true);
  if (!ini) return false;
  const QString entry = TrimmedText(key) + u'=' + value;
  const auto range = FindSection(*ini, section);
  if (!range) {
    InsertLine(*ini, ini->Lines.size(), u'[' + TrimmedText(section) + u']');
    InsertLine(*ini, ini->Lines.size(), entry);
  } else if (const std::optional<size_t> index = FindKey(*ini, *range, key)) {
    ini->Lines[*index].Body = EncodeCp932(entry);
  } else {
    // After the section's last non-blank line, so blank lines before the next section stay.
    size_t after = range->first;
    for (size_t i = range->first + 1; i < range->second; ++i)
      if (!TrimmedText(DecodeCp932(ini->Lines[i].Body)).isEmpty()) after = i;
    InsertLine(*ini, after + 1, entry);
  }
  return Save(file, *ini);
}

bool IniDeleteKey(const QString& section, const QString& key, const QString& file) {
  if (file.isEmpty()) return false;
  std::optional<IniText> ini = Load(file, true);
  if (!ini) return false;
  const auto range = FindSection(*ini, section);
  if (!range) return true;
  const std::optional<size_t> index = FindKey(*ini, *range, key);
  if (!index) return true;
  ini->Lines.erase(ini->Lines.begin() + static_cast<std::ptrdiff_t>(*index));
  return Save(file, *ini);
}

bool IniDeleteSection(const QString& section, const QString& file) {
  if (file.isEmpty()) return false;
  std::optional<IniText> ini = Load(file, true);
  if (!ini) return false;
  const auto range = FindSection(*ini, section);
  if (!range) return true;
  ini->Lines.erase(ini->Lines.begin() + static_cast<std::ptrdiff_t>(range->first),
                   ini->Lines.begin() + static_cast<std::ptrdiff_t>(range->second));
  return Save(file, *ini);
}

}  // namespace vesko
