// Files and folders on disk: name patterns, listings, attributes, and the copy, move, rename,
// delete and trash operations behind the file commands. Paths here are native ("/" separators,
// no drive letter); nothing here reports. Links are never followed into: a listing does not
// descend through a linked folder, and deleting or copying a link deals with the link itself.
#pragma once
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <vector>

namespace vesko {

// A name pattern: "*" any run, "?" any one character, "#" one digit, "[a-c!x]" a set (with "!"
// first, any character outside it); every other character stands for itself. Matching compares
// as given: callers lower-case both sides for a case-blind match.
class WildcardPattern {
 public:
  explicit WildcardPattern(const QString& pattern);
  bool Matches(const QString& name) const;

 private:
  struct Token {
    enum Kind { Literal, Star, Any, Digit, Set } Kind;
    QChar Char;
    bool Negated = false;
    QString Ranges;  // pairs of first and last characters
  };
  std::vector<Token> tokens_;
  bool TokenMatches(const Token& token, QChar c) const;
};

// The ";"-separated patterns of a name part, lower-cased; none for an empty name part.
std::vector<WildcardPattern> PatternsOf(const QString& namePart);
bool HasWildcard(const QString& name);

// Entries of a folder in name order, "." and ".." left out, hidden and special files included.
QFileInfoList FilesIn(const QString& folder);    // everything that is not a folder
QFileInfoList FoldersIn(const QString& folder);  // folders, linked folders included
QFileInfoList EntriesIn(const QString& folder);  // both

// Names matching any pattern (all when there are none), once per matching pattern.
QStringList MatchingNames(const QFileInfoList& entries, const std::vector<WildcardPattern>& patterns,
                          bool escape, const QString& suffix);

// Files of the folder and its subfolders matching the patterns, relative to the folder with "/";
// linked folders are not descended into.
QStringList AllFilesBelow(const QString& folder, const std::vector<WildcardPattern>& patterns);
// Folders below the folder, each level before the next one down, as relative paths ending in "/".
QStringList AllFoldersBelow(const QString& folder);

// The language's attribute bits as far as this platform has them: 1 read-only (no write permission
// for the owner), 2 hidden (a name beginning with "."), 4 system (neither a plain file nor a folder: device,
// socket, pipe, dangling link), 16 folder, 32 archive (every plain file).
int AttributesOf(const QFileInfo& info);
// Only the read-only bit can be set: the others follow from a file's name and kind.
bool SetReadOnly(const QString& path, bool readOnly);

// Outcome of a file operation: the first path that failed and why.
struct FileOpResult {
  bool Ok = true;
  QString Path;
  QString Reason;
  void Fail(const QString& path, const QString& reason) {
    if (!Ok) return;
    Ok = false;
    Path = path;
    Reason = reason;
  }
};

// Copies a file, a link (as a link) or a folder with everything in it; an existing file at the
// target is replaced. A folder is never copied into itself.
void CopyPath(const QString& source, const QString& target, FileOpResult& result);
// Renames, or copies and deletes when the target lies on another file system.
void MovePath(const QString& source, const QString& target, FileOpResult& result);
// Deletes a file or link, or a folder with everything in it, never following a link.
void RemovePath(const QString& path, FileOpResult& result);
// Moves into the user's trash (freedesktop layout, with its information file).
void TrashPath(const QString& path, FileOpResult& result);

// Descriptions for the reports.
QString NotFoundReason();
QString AccessReason();

}  // namespace vesko
