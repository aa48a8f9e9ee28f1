// Files and folders on disk.
#include "library/file_operations.h"

#include <QDir>
#include <QDateTime>
#include <QFile>
#include <QUrl>

#include "base/text_routines.h"

namespace vesko {

namespace {

// Deeper trees than this are left unlisted and uncopied rather than exhaust the stack.
constexpr int kDeepestFolder = 200;

// A link to a folder is not a real folder, so copying, removing and moving never descend through
// links.
bool IsRealFolder(const QFileInfo& info) { return info.isDir() && !info.isSymLink(); }

// QFileInfo follows links, so a dangling link reports exists() false; isSymLink still counts it as
// taking the name.
bool Exists(const QFileInfo& info) { return info.exists() || info.isSymLink(); }

QString ExistsReason() { return QStringLiteral("同じ名前のファイルが既にあります。"); }

// True when `inner` is `outer` or lies inside it (both resolved), so that a copy or move of a
// folder into itself is refused before it starts.
bool IsInside(const QString& inner, const QString& outer) {
  // The target may not exist yet: its parent is resolved and its own name appended, then compared
  // with the source's resolved path. Copying /a to /a/b/new gives /a/b/new, which starts with
  // "/a/" and is refused; the added "/" keeps /ab from counting as inside /a.
  const QString a = QFileInfo(inner).absoluteFilePath();
  const QString b = QFileInfo(outer).canonicalFilePath();
  // A source that cannot be resolved is never treated as containing the target.
  if (b.isEmpty()) return false;
  QString probe = QFileInfo(a).absolutePath();
  const QString resolved = QFileInfo(probe).canonicalFilePath();
  const QString full = (resolved.isEmpty() ? probe : resolved) + u'/' + QFileInfo(a).fileName();
  return full == b || full.startsWith(b + u'/');
}

void AllFiles(const QString& folder, const QString& prefix, const std::vector<WildcardPattern>& patterns,
              int depth, QStringList& out) {
  // A folder's own files come before its subfolders' files; names carry the path from the top,
  // such as "sub/inner/a.txt".
  for (const QString& name : MatchingNames(FilesIn(folder), patterns, false, QString())) out << prefix + name;
  // At the depth limit a folder's own files are still listed, but its subfolders are not entered.
  if (depth >= kDeepestFolder) return;
  for (const QFileInfo& sub : FoldersIn(folder)) {
    // Links to folders are neither entered nor listed, since FilesIn leaves them out too.
    if (sub.isSymLink()) continue;
    AllFiles(sub.filePath(), prefix + sub.fileName() + u'/', patterns, depth + 1, out);
  }
}

void AllFolders(const QString& folder, const QString& prefix, int depth, QStringList& out) {
  const QFileInfoList subs = FoldersIn(folder);
  // Every folder, links included, is listed with a trailing "/", but links are not entered.
  for (const QFileInfo& sub : subs) out << prefix + sub.fileName() + u'/';
  if (depth >= kDeepestFolder) return;
  for (const QFileInfo& sub : subs)
    if (!sub.isSymLink()) AllFolders(sub.filePath(), prefix + sub.fileName() + u'/', depth + 1, out);
}

void CopyTree(const QString& source, const QString& target, int depth, FileOpResult& result) {
  const QFileInfo from(source);
  const QFileInfo to(target);
  // Neither QFile::copy nor QFile::link overwrites, so an existing file or link at the target is
  // removed first; an existing real folder is kept, and a folder source is merged into it.
  if (Exists(to) && !IsRealFolder(to) && !QFile::remove(target)) {
    result.Fail(target, AccessReason());
    return;
  }
  if (from.isSymLink()) {
    // A link is recreated as a link to the same target, never followed.
    if (!QFile::link(from.symLinkTarget(), target)) result.Fail(target, AccessReason());
    return;
  }
  if (!from.isDir()) {
    if (!QFile::copy(source, target)) result.Fail(source, AccessReason());
    return;
  }
  if (depth >= kDeepestFolder) {
    result.Fail(source, QStringLiteral("フォルダが深すぎます。"));
    return;
  }
  if (!IsRealFolder(to) && !QDir().mkdir(target)) {
    result.Fail(target, AccessReason());
    return;
  }
  // Each entry is still copied after an earlier one failed; failures go to `result`.
  for (const QFileInfo& entry : EntriesIn(source))
    CopyTree(entry.filePath(), target + u'/' + entry.fileName(), depth + 1, result);
}

void RemoveTree(const QString& path, int depth, FileOpResult& result) {
  const QFileInfo info(path);
  // Files and links, links to folders included, are removed themselves; nothing behind a link is
  // touched.
  if (!IsRealFolder(info)) {
    if (!QFile::remove(path)) result.Fail(path, AccessReason());
    return;
  }
  if (depth >= kDeepestFolder) {
    result.Fail(path, QStringLiteral("フォルダが深すぎます。"));
    return;
  }
  for (const QFileInfo& entry : EntriesIn(path)) RemoveTree(entry.filePath(), depth + 1, result);
  // Children go first; rmdir fails if any of them remained, and the folder is then left in place.
  if (!QDir().rmdir(path)) result.Fail(path, AccessReason());
}

QFileInfoList Entries(const QString& folder, QDir::Filters kinds) {
  QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
  // Hidden and system entries are included, "." and ".." never, sorted by name; an empty folder
  // text means the current folder.
  return dir.entryInfoList(kinds | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace

// ---- patterns ------------------------------------------------------------------------------

WildcardPattern::WildcardPattern(const QString& pattern) {
  for (qsizetype i = 0; i < pattern.size(); ++i) {
    const QChar c = pattern[i];
    Token token{Token::Literal, c, false, QString()};
    if (c == u'*') {
      // Runs of "*" collapse into one token.
      if (!tokens_.empty() && tokens_.back().Kind == Token::Star) continue;
      token.Kind = Token::Star;
    } else if (c == u'?') {
      token.Kind = Token::Any;
    } else if (c == u'#') {
      token.Kind = Token::Digit;
    } else if (c == u'[') {
      const qsizetype close = pattern.indexOf(u']', i + 1);
      // A "[" with no closing "]" stays a literal character.
      if (close > i) {
        token.Kind = Token::Set;
        qsizetype j = i + 1;
        if (j < close && pattern[j] == u'!') {
          token.Negated = true;
          ++j;
        }
        // Each set member is stored as a low, high pair: "[a-cx]" gives "acxx". A "-" right before
        // "]" is a member itself, so "[a-]" holds a and -.
        for (; j < close; ++j) {
          if (j + 2 < close && pattern[j + 1] == u'-') {
            token.Ranges += pattern[j];
            token.Ranges += pattern[j + 2];
            j += 2;
          } else {
            token.Ranges += pattern[j];
            token.Ranges += pattern[j];
          }
        }
        i = close;
      }
    }
    tokens_.push_back(token);
  }
}

bool WildcardPattern::TokenMatches(const Token& token, QChar c) const {
  switch (token.Kind) {
    case Token::Literal:
      return token.Char == c;
    case Token::Any:
      return true;
    case Token::Digit:
      return c >= u'0' && c <= u'9';
    case Token::Set: {
      bool in = false;
      for (qsizetype k = 0; k + 1 < token.Ranges.size() && !in; k += 2)
        in = token.Ranges[k] <= c && c <= token.Ranges[k + 1];
      return in != token.Negated;
    }
    // A Star never matches a single character here; Matches handles it.
    case Token::Star:
      break;
  }
  return false;
}

// One character per token but "*": the usual backtracking to the last star suffices.
bool WildcardPattern::Matches(const QString& name) const {
  // On a mismatch after a star, the star takes one more character and matching resumes right after
  // it: "*.txt" against "a.b.txt" fails at "b", then matches from the second ".".
  size_t t = 0, starToken = SIZE_MAX;
  qsizetype n = 0, starName = 0;
  while (n < name.size()) {
    if (t < tokens_.size() && tokens_[t].Kind == Token::Star) {
      starToken = t++;
      starName = n;
    } else if (t < tokens_.size() && TokenMatches(tokens_[t], name[n])) {
      ++t;
      ++n;
    } else if (starToken != SIZE_MAX) {
      t = starToken + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (t < tokens_.size() && tokens_[t].Kind == Token::Star) ++t;
  return t == tokens_.size();
}

std::vector<WildcardPattern> PatternsOf(const QString& namePart) {
  std::vector<WildcardPattern> patterns;
  if (namePart.isEmpty()) return patterns;
  // Lower-cased and split at ";", so "*.TXT;*.csv" gives two patterns; MatchingNames lower-cases
  // names too, which makes matching case-insensitive.
  for (const QString& piece : namePart.toLower().split(u';')) patterns.emplace_back(piece);
  return patterns;
}

// Only * and ? count here, not # or [.
bool HasWildcard(const QString& name) { return name.contains(u'*') || name.contains(u'?'); }

// ---- listings ------------------------------------------------------------------------------

QFileInfoList FilesIn(const QString& folder) {
  QFileInfoList all = Entries(folder, QDir::Files | QDir::Dirs);
  // isDir follows links, so links to folders are left out as well.
  all.removeIf([](const QFileInfo& info) { return info.isDir(); });
  return all;
}

QFileInfoList FoldersIn(const QString& folder) { return Entries(folder, QDir::Dirs); }

QFileInfoList EntriesIn(const QString& folder) { return Entries(folder, QDir::Files | QDir::Dirs); }

QStringList MatchingNames(const QFileInfoList& entries, const std::vector<WildcardPattern>& patterns,
                          bool escape, const QString& suffix) {
  QStringList names;
  for (const QFileInfo& entry : entries) {
    const QString name = entry.fileName();
    const QString shown = (escape ? EscapeListItem(name) : name) + suffix;
    // With no patterns, every entry is listed.
    if (patterns.empty()) {
      names << shown;
      continue;
    }
    const QString lower = name.toLower();
    for (const WildcardPattern& pattern : patterns)
      if (pattern.Matches(lower)) names << shown;
  }
  return names;
}

QStringList AllFilesBelow(const QString& folder, const std::vector<WildcardPattern>& patterns) {
  QStringList out;
  AllFiles(folder, QString(), patterns, 0, out);
  return out;
}

QStringList AllFoldersBelow(const QString& folder) {
  QStringList out;
  AllFolders(folder, QString(), 0, out);
  return out;
}

// ---- attributes ----------------------------------------------------------------------------

int AttributesOf(const QFileInfo& info) {
  // Bits: 1 read-only, 2 hidden (name starting with "."), 4 neither file nor folder, then 16 for a
  // folder or 32 otherwise; a writable ".profile" gives 34.
  int bits = 0;
  // The owner's write permission, not our access: the superuser may write anything.
  if (!(info.permissions() & QFile::WriteOwner)) bits |= 1;
  if (info.fileName().startsWith(u'.')) bits |= 2;
  if (!info.isFile() && !info.isDir()) bits |= 4;
  bits |= info.isDir() ? 16 : 32;
  return bits;
}

bool SetReadOnly(const QString& path, bool readOnly) {
  QFile::Permissions permissions = QFile::permissions(path);
  constexpr QFile::Permissions kWrite = QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther;
  // Read-only clears all four write bits; making the file writable again sets only the owner's.
  if (readOnly)
    permissions &= ~kWrite;
  else
    permissions |= QFile::WriteOwner | QFile::WriteUser;
  return QFile::setPermissions(path, permissions);
}

// ---- operations ----------------------------------------------------------------------------

void CopyPath(const QString& source, const QString& target, FileOpResult& result) {
  const QFileInfo from(source);
  if (IsRealFolder(from) && IsInside(target, source)) {
    result.Fail(target, QStringLiteral("フォルダをそれ自身の中へコピーすることはできません。"));
    return;
  }
  CopyTree(source, target, 0, result);
}

void MovePath(const QString& source, const QString& target, FileOpResult& result) {
  const QFileInfo from(source);
  if (IsRealFolder(from) && IsInside(target, source)) {
    result.Fail(target, QStringLiteral("フォルダをそれ自身の中へ移動することはできません。"));
    return;
  }
  const QFileInfo to(target);
  // An existing file or link at the target is replaced, unless either side is a real folder.
  if (Exists(to)) {
    if (IsRealFolder(to) || IsRealFolder(from)) {
      result.Fail(target, ExistsReason());
      return;
    }
    if (!QFile::remove(target)) {
      result.Fail(target, AccessReason());
      return;
    }
  }
  // rename fails across file systems; the copy below covers that case.
  if (QDir().rename(source, target)) return;
  // Another file system: copy, and delete the source only when the copy is whole.
  FileOpResult copy;
  CopyTree(source, target, 0, copy);
  if (!copy.Ok) {
    result.Fail(copy.Path, copy.Reason);
    return;
  }
  // Failures removing the source are reported, while the whole copy stays at the target.
  RemoveTree(source, 0, result);
}

void RemovePath(const QString& path, FileOpResult& result) { RemoveTree(path, 0, result); }

// Always the user's own trash, never a trash folder at the top of another file system: what is
// deleted stays inside the user's data folder, and comes from another file system by copying.
QString TrashFolder() {
  QString data = qEnvironmentVariable("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is ignored.
  if (data.isEmpty() || !QDir::isAbsolutePath(data)) data = QDir::homePath() + QStringLiteral("/.local/share");
  return data + QStringLiteral("/Trash");
}

void TrashPath(const QString& path, FileOpResult& result) {
  const QString trash = TrashFolder();
  const QString files = trash + QStringLiteral("/files/");
  const QString info = trash + QStringLiteral("/info/");
  if (!QDir().mkpath(files) || !QDir().mkpath(info)) {
    result.Fail(trash, AccessReason());
    return;
  }
  // The trash is kept to the owner alone (0700).
  QFile::setPermissions(trash, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QString absolute = QFileInfo(path).absoluteFilePath();
  const QString name = QFileInfo(absolute).fileName();
  // The record holds the percent-encoded absolute path, keeping "/", and the local time to the
  // second without a zone.
  const QByteArray record = "[Trash Info]\nPath=" + QUrl::toPercentEncoding(absolute, "/") + "\nDeletionDate=" +
                            QDateTime::currentDateTime().toString(Qt::ISODate).left(19).toUtf8() + '\n';
  // The information file is created first and exclusively: it reserves the name.
  for (int n = 1; n < 10000; ++n) {
    // Candidates are the name, then name.2, name.3 …; one already used in files/ or reserved by an
    // info file is skipped.
    const QString candidate = n == 1 ? name : name + u'.' + QString::number(n);
    QFile infoFile(info + candidate + QStringLiteral(".trashinfo"));
    if (QFileInfo(files + candidate).exists() || QFileInfo(files + candidate).isSymLink()) continue;
    if (!infoFile.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
      if (infoFile.exists()) continue;
      // Any open failure other than an existing info file ends the search.
      break;
    }
    const bool written = infoFile.write(record) == record.size();
    infoFile.close();
    FileOpResult move;
    if (written) MovePath(absolute, files + candidate, move);
    if (written && move.Ok) return;
    // A failed write or move removes the info file, so no record is left without its file.
    infoFile.remove();
    result.Fail(move.Ok ? path : move.Path, move.Ok ? AccessReason() : move.Reason);
    return;
  }
  // Also reached when an info file could not be created.
  result.Fail(path, QStringLiteral("ごみ箱へ移せません。"));
}

QString NotFoundReason() { return QStringLiteral("パスが見つかりません。"); }
QString AccessReason() { return QStringLiteral("アクセスが拒否されました。"); }

}  // namespace vesko
