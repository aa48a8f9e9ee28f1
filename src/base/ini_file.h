// Settings files in the INI manner: "[section]" lines, then "key=value" lines. Files are CP932;
// section and key names compare without regard to letter case and surrounding blanks. A change
// rewrites only the lines it concerns: every other line keeps its bytes and its line ending, and
// the new file replaces the old one by an atomic rename.
#pragma once
#include <QString>

namespace vesko {

// The value of `key` in `section`, or `defaultText` when the file, section or key is missing.
// Blanks around the value and one pair of enclosing quotes are removed.
QString IniRead(const QString& section, const QString& key, const QString& file, const QString& defaultText);
// Sets `key` of `section`, adding the section and the key when missing. A name or value that
// would break the line structure (a line break, "=" in a key, "]" in a section) is refused.
bool IniWrite(const QString& section, const QString& key, const QString& value, const QString& file);
// Deletes one key; true when the file is as asked afterwards (a missing key counts as deleted).
bool IniDeleteKey(const QString& section, const QString& key, const QString& file);
// Deletes a section with all its keys; true as above.
bool IniDeleteSection(const QString& section, const QString& file);

}  // namespace vesko
