// Files and folders: the functions that find, list and describe them, the special folders, and
// the commands that copy, move, rename, delete and back up. There is no shell file operation on
// this platform: the commands do the work themselves, answer its questions with yes, and report
// a failure once, naming the first path that failed.
#include "library/file_system.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>

#include "base/constant_tables.h"
#include "base/file_paths.h"
#include "base/text_routines.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/evaluate.h"
#include "engine/functions.h"
#include "engine/particles.h"
#include "engine/procedures.h"
#include "engine/protection.h"
#include "engine/registry.h"
#include "library/date_time.h"
#include "library/file_bytes.h"
#include "library/file_operations.h"
#include "library/special_folders.h"
#include "platform/desktop_info.h"
#include "platform/file_associations.h"

namespace vesko {

namespace {

// Category numbers handed to CheckProtection: 0 guards association registration, 1 the copy, move,
// rename, delete and backup commands, 2 the startup folder and association removal.
constexpr int kRegistryCategory = 0;
constexpr int kFileCategory = 1;
constexpr int kLaunchCategory = 2;
// Key table that NumberByKey reads in ファイル属性 and EvaluateWithTable reads in ファイル属性変更, turning
// attribute words into bit masks.
constexpr int kAttributeTable = 204;

// A verb containing this text deletes without the trash. A target that is exactly this text is
// refused in FileOperation with a message built from the verb.
const QString kSoon = QStringLiteral("すぐ");

// Installed by the settings module through SetSettingsDeleter. While it is null, deleting registry
// or settings-file entries is reported as not available.
SettingsDeleter g_settingsDeleter = nullptr;

QString WithSlash(const QString& path) { return path.endsWith(u'/') ? path : path + u'/'; }

// The working folder always ends in "/", so a name can be appended to it directly.
QString CurrentFolder() { return WithSlash(QDir::currentPath()); }

// The folder part of a language path as a native folder ("." when there is none) and its name part.
struct FolderAndName {
  QString Folder;
  QString Name;
};
// An empty folder part becomes "." so that FilesIn, FoldersIn and EntriesIn list the working
// folder.
FolderAndName SplitPath(const QString& path) {
  const QString folder = NativePath(FolderOf(path));
  return {folder.isEmpty() ? QStringLiteral(".") : folder, FileNameOf(path)};
}

// ---- path texts ----------------------------------------------------------------------------

void FnFolderOnly(FunctionCall& call) {
  const QString path = EvaluateValue(call.Arguments);
  const QString folder = FolderOf(path);
  // A path with no folder part comes back whole rather than empty.
  call.Result = folder.isEmpty() ? path : folder;
}

void FnNameOnly(FunctionCall& call) { call.Result = FileNameOf(EvaluateValue(call.Arguments)); }

void FnExtensionOnly(FunctionCall& call) { call.Result = ExtensionOf(EvaluateValue(call.Arguments)); }

bool IsSeparator(QChar c) { return c == u'\\' || c == u'/'; }

qsizetype SeparatorsIn(QStringView text) { return std::count_if(text.begin(), text.end(), IsSeparator); }

// Character by character, not folder by folder: "C:\ab\" and "C:\ac\x" share "C:\a".
void FnRelativePath(FunctionCall& call) {
  const ArgumentList args(call.Arguments, true);
  const QString base = args.Text(0);
  const QString path = args.Text(1);
  // Shrinks n until both texts share their first n characters. With base "C:\ab\" and path
  // "C:\ac\x", n goes 6, 5, 4 and stops at "C:\a". That holds 1 of the base's 2 separators, so one
  // "..\" is put before "c\x", giving "..\c\x".
  qsizetype n = std::min(base.size(), path.size());
  while (n > 0 && QStringView(base).left(n) != QStringView(path).left(n)) --n;
  const qsizetype common = SeparatorsIn(QStringView(base).left(n));
  const qsizetype all = SeparatorsIn(base);
  // The ".." steps use the base's separator: a backslash if it has any, else "/". The max keeps
  // the count from going below 0.
  const QString up = base.contains(u'\\') ? QStringLiteral("..\\") : QStringLiteral("../");
  call.Result = up.repeated(std::max<qsizetype>(0, all - common)) + path.mid(n);
}

// ---- looking at files ----------------------------------------------------------------------

void FnFindFile(FunctionCall& call) {
  const FolderAndName where = SplitPath(EvaluateValue(call.Arguments));
  // With no name part there is no pattern to try, and the result is left untouched.
  if (where.Name.isEmpty()) return;
  // Pattern and names are both lower-cased, so case is ignored. Only non-folders are tried, and
  // the first one in name order wins.
  const WildcardPattern pattern(where.Name.toLower());
  for (const QFileInfo& file : FilesIn(where.Folder)) {
    if (pattern.Matches(file.fileName().toLower())) {
      call.Result = file.fileName();
      return;
    }
  }
}

// The first entry whose name has no extension, folders included.
void FnFindFolder(FunctionCall& call) {
  const QString folder = NativePath(EvaluateValue(call.Arguments));
  for (const QFileInfo& entry : EntriesIn(folder)) {
    // Any name without "." qualifies, so a plain file with no extension can be returned as well as
    // a folder.
    if (!entry.fileName().contains(u'.')) {
      call.Result = entry.fileName();
      return;
    }
  }
}

// One tree of folders here: its root is the only drive.
const QStringList& Drives() {
  static const QStringList drives{QStringLiteral("/")};
  return drives;
}

void FnFindDrive(FunctionCall& call) {
  const QString n = EvaluateValue(call.Arguments);
  // An empty argument asks for the first drive. Only indexes from 0 up to just below 1 reach "/";
  // any other number leaves the result unset.
  const double index = n.isEmpty() ? 0 : ToNumber(n);
  if (index >= 0 && index < Drives().size()) call.Result = Drives()[static_cast<qsizetype>(index)];
}

void FnDriveList(FunctionCall& call) { call.Result = Drives().join(u','); }

QFileInfo ExistingFile(const QString& path) {
  const QFileInfo info(NativePath(path));
  // Empty, missing or folder paths are rejected through FailFunction, so size and date are read
  // only for existing non-folder entries.
  if (path.isEmpty() || !info.exists() || info.isDir()) FailFunction();
  return info;
}

void FnFileSize(FunctionCall& call) {
  call.Result = QString::number(ExistingFile(EvaluateValue(call.Arguments)).size());
}

void FnFileDate(FunctionCall& call) {
  const QDateTime stamp = ExistingFile(EvaluateValue(call.Arguments)).lastModified();
  call.Result = DateText(QDateTime(stamp.date(), stamp.time()));
}

void FnFileAttribute(FunctionCall& call) {
  const ArgumentList args(call.Arguments, false);
  const QString path = EvaluateValue(args.Text(0));
  QString word = TrimBlanks(args.Text(1));
  int mask = 0;
  // The word "0" gives mask 0, and the test at the end then always answers -1.
  if (word != u"0") {
    mask = NumberByKey(kAttributeTable, word);
    // A negative number means the word is not a key of the table. The word is then evaluated, and
    // looked up again only if evaluation changed it.
    if (mask < 0) {
      // A quoted or computed word is accepted too.
      const QString evaluated = EvaluateValue(word);
      if (evaluated != word) mask = evaluated == u"0" ? 0 : NumberByKey(kAttributeTable, evaluated);
    }
    if (mask < 0) {
      ShowErrorText(QStringLiteral("取得したい属性を指定して下さい"), Message::None, Icon::Warning, word);
      call.Result = QStringLiteral("0");
      return;
    }
  }
  int attributes = 0;
  const QFileInfo info(NativePath(path));
  // A dangling link still counts as present, so its system bit can be tested. A missing path is
  // reported and leaves attributes at 0.
  if (path.isEmpty() || (!info.exists() && !info.isSymLink()))
    ShowError(path == u"0" ? Message::FileNotFound : Message::NotFound, Icon::Warning, path);
  else
    attributes = AttributesOf(info);
  // Every bit of the mask must be set. Mask 17 (read-only and folder) gives "0" against attributes
  // 16 and "-1" against 17.
  call.Result = (mask & attributes) == mask ? QStringLiteral("-1") : QStringLiteral("0");
}

// ---- listings ------------------------------------------------------------------------------

void FnFileList(FunctionCall& call) {
  const FolderAndName where = SplitPath(EvaluateValue(call.Arguments));
  call.Result = MatchingNames(FilesIn(where.Folder), PatternsOf(where.Name), true, QString()).join(u',');
}

void FnFolderList(FunctionCall& call) {
  const FolderAndName where = SplitPath(EvaluateValue(call.Arguments));
  // Works like FnFileList but over folders; the "/" suffix marks each listed name as a folder.
  call.Result = MatchingNames(FoldersIn(where.Folder), PatternsOf(where.Name), true, QStringLiteral("/")).join(u',');
}

// Without a name part only names with a "." are listed.
QStringList AllFilesOf(const QString& argument) {
  const FolderAndName where = SplitPath(argument);
  // Both 全ファイル一覧 and バックアップ go through here, so both share this default pattern.
  return AllFilesBelow(where.Folder, PatternsOf(where.Name.isEmpty() ? QStringLiteral("*.*") : where.Name));
}

void FnAllFiles(FunctionCall& call) {
  // In restricted mode the result stays unset and no tree is walked.
  if (State().RestrictedMode) return;
  call.Result = AllFilesOf(EvaluateValue(call.Arguments)).join(u',');
}

void FnAllFolders(FunctionCall& call) {
  const QString argument = EvaluateValue(call.Arguments);
  // Restricted mode or an empty argument leaves the result unset, so a bare call never lists the
  // working folder's whole tree.
  if (State().RestrictedMode || argument.isEmpty()) return;
  call.Result = AllFoldersBelow(SplitPath(argument).Folder).join(u',');
}

// ---- where things are ----------------------------------------------------------------------

void FnWorkingFolder(FunctionCall& call) { call.Result = CurrentFolder(); }

void FnScriptFolder(FunctionCall& call) {
  const QString script = State().ScriptPath;
  // absolutePath drops the script's own name and resolves a relative script path against the
  // working folder.
  if (!script.isEmpty()) call.Result = WithSlash(QFileInfo(NativePath(script)).absolutePath());
}

void FnScriptName(FunctionCall& call) { call.Result = FileNameOf(State().ScriptPath); }

// One function per special folder, chosen at compile time by the template argument, so the table
// below needs no separate wrapper for each.
template <SpecialFolder kFolder>
void FnSpecialFolder(FunctionCall& call) {
  call.Result = SpecialFolderPath(kFolder);
}

void FnStartupFolder(FunctionCall& call) {
  // Unlike the other special folders, this one is returned only when the launch category passes
  // CheckProtection.
  if (CheckProtection(kLaunchCategory)) call.Result = SpecialFolderPath(SpecialFolder::Startup);
}

// Language function names mapped to their implementations. Some folders can be reached under two
// names that share one function.
constexpr FunctionBinding kBindings[] = {
    {u"ファイル検索", FnFindFile},
    {u"フォルダ検索", FnFindFolder},
    {u"ドライブ検索", FnFindDrive},
    {u"ファイルサイズ", FnFileSize},
    {u"ファイル更新日", FnFileDate},
    {u"ファイル属性", FnFileAttribute},
    {u"フォルダだけ", FnFolderOnly},
    {u"名前だけ", FnNameOnly},
    {u"拡張子だけ", FnExtensionOnly},
    {u"ファイル一覧", FnFileList},
    {u"フォルダ一覧", FnFolderList},
    {u"ドライブ一覧", FnDriveList},
    {u"全ファイル一覧", FnAllFiles},
    {u"全フォルダ一覧", FnAllFolders},
    {u"作業フォルダ", FnWorkingFolder},
    {u"相対パス", FnRelativePath},
    {u"ウィンドウズフォルダ", FnSpecialFolder<SpecialFolder::System>},
    {u"システムフォルダ", FnSpecialFolder<SpecialFolder::SystemFiles>},
    {u"テンポラリフォルダ", FnSpecialFolder<SpecialFolder::Temporary>},
    {u"デスクトップフォルダ", FnSpecialFolder<SpecialFolder::Desktop>},
    {u"デスクトップ", FnSpecialFolder<SpecialFolder::Desktop>},
    {u"マイドキュメントフォルダ", FnSpecialFolder<SpecialFolder::Documents>},
    {u"マイドキュメント", FnSpecialFolder<SpecialFolder::Documents>},
    {u"お気に入りフォルダ", FnSpecialFolder<SpecialFolder::Favourites>},
    {u"スタートメニューフォルダ", FnSpecialFolder<SpecialFolder::StartMenu>},
    {u"プログラムフォルダ", FnSpecialFolder<SpecialFolder::Programs>},
    {u"スタートアップフォルダ", FnStartupFolder},
    {u"送るフォルダ", FnSpecialFolder<SpecialFolder::SendTo>},
    {u"今の位置", FnScriptFolder},
    {u"アプリのファイル名", FnScriptName},
    {u"プログラムファイルフォルダ", FnSpecialFolder<SpecialFolder::ProgramFiles>},
};

// ---- file operations -----------------------------------------------------------------------

enum class FileOp { Move, Copy, Delete, Rename };

// Nothing is shown on success. On failure a single error shows the first failing path and its
// reason on separate lines.
void ReportFailure(const FileOpResult& result) {
  if (result.Ok) return;
  ShowErrorText(QStringLiteral("ファイルを操作できませんでした。\\n%1"), Message::None, Icon::Error,
                result.Path + QStringLiteral("\r\n") + result.Reason);
}

// The paths a source names: itself when it exists, else the entries of its folder that match
// its name as a pattern ("*" and "?"). A source without a folder is in the working folder.
QStringList SourcePaths(const QString& source) {
  const QString native = NativePath(source);
  if (native.isEmpty()) return {};
  const QFileInfo info(native);
  // An existing path, or a link even when dangling, is taken literally, even if it holds "*" or
  // "?".
  if (info.exists() || info.isSymLink()) return {native};
  const FolderAndName where = SplitPath(source);
  // A missing name without wildcard characters yields no paths, and the caller reports it as not
  // found.
  if (!HasWildcard(where.Name)) return {};
  const WildcardPattern pattern(where.Name.toLower());
  QStringList paths;
  // The folder is put in front only when the source had one, so matches in the working folder stay
  // relative, like the source.
  const QString prefix = FolderOf(source).isEmpty() ? QString() : WithSlash(where.Folder);
  for (const QFileInfo& entry : EntriesIn(where.Folder))
    if (pattern.Matches(entry.fileName().toLower())) paths << prefix + entry.fileName();
  return paths;
}

// Where each source goes: into the target when it is a folder (or must be one, for several
// sources or a target ending in a separator), else to the target's name. Missing folders on the
// way are created.
QString TargetFor(const QString& source, const QString& target, bool intoFolder, FileOpResult& result) {
  const QString native = NativePath(target);
  if (intoFolder) {
    // mkpath also succeeds when the folder already exists. A failure records the target, and
    // CopyOrMove then stops its loop.
    if (!QDir().mkpath(native)) result.Fail(target, AccessReason());
    // Example: source "a/b.txt" with target "out/" gives "out/b.txt".
    return WithSlash(native) + QFileInfo(source).fileName();
  }
  const QString parent = QFileInfo(native).path();
  // For a single named target only its parent folder is created; the target itself is left for
  // CopyPath or MovePath to write.
  if (!QFileInfo(parent).isDir() && !QDir().mkpath(parent)) result.Fail(parent, AccessReason());
  return native;
}

void CopyOrMove(FileOp op, const QStringList& sources, const QString& target) {
  FileOpResult result;
  // An empty native target is reported at once as not found, before any source is touched.
  if (NativePath(target).isEmpty()) {
    result.Fail(target, NotFoundReason());
    ReportFailure(result);
    return;
  }
  const QFileInfo targetInfo(NativePath(target));
  // Several sources, a trailing separator or an existing folder all mean "into this folder". A
  // single source sent to a non-folder name takes that name.
  const bool intoFolder = sources.size() > 1 || target.endsWith(u'\\') || target.endsWith(u'/') ||
                          (targetInfo.isDir());
  for (const QString& source : sources) {
    const QString to = TargetFor(source, target, intoFolder, result);
    // The first failure ends the loop; later sources are not tried.
    if (!result.Ok) break;
    // A source that resolves to its own target is skipped rather than copied or moved onto itself.
    if (QFileInfo(source).absoluteFilePath() == QFileInfo(to).absoluteFilePath()) continue;
    if (op == FileOp::Copy)
      CopyPath(source, to, result);
    else
      MovePath(source, to, result);
  }
  ReportFailure(result);
}

void DeleteSources(const QStringList& sources, bool intoTrash) {
  FileOpResult result;
  for (const QString& source : sources) {
    // Every source is tried even after a failure; FileOpResult keeps only the first failure for
    // the report.
    if (intoTrash)
      TrashPath(source, result);
    else
      RemovePath(source, result);
  }
  ReportFailure(result);
}

void RenameSource(const QString& source, const QString& target) {
  FileOpResult result;
  const QString name = FileNameOf(target);
  // The new name replaces only the last part and keeps the source's folder, so any folder written
  // in the target text is ignored.
  const QString to = WithSlash(QFileInfo(source).path()) + name;
  // An empty, "." or ".." name, an existing entry (even a dangling link) or a refused rename each
  // records one failure; nothing is overwritten.
  if (name.isEmpty() || name == u"." || name == u"..")
    result.Fail(target, NotFoundReason());
  else if (QFileInfo(to).exists() || QFileInfo(to).isSymLink())
    result.Fail(to, QStringLiteral("同じ名前のファイルが既にあります。"));
  else if (!QDir().rename(source, to))
    result.Fail(source, AccessReason());
  ReportFailure(result);
}

void FileOperation(FileOp op, const StatementRecord& record, const QString& sourceText, const QString& targetText) {
  if (!CheckProtection(kFileCategory)) return;
  if (targetText == kSoon) {
    ShowErrorText(QStringLiteral("「すぐに%1」を「すぐ%1」へ変更してください。"), Message::None, Icon::Warning, record.Verb);
    return;
  }
  // Only deletion reads this flag: it chooses between removal for good and the trash.
  const bool silent = record.Verb.contains(kSoon);
  const QString source = EvaluateValue(sourceText);
  QString target = targetText.isEmpty() ? QString() : EvaluateValue(targetText);
  // Wildcards are expanded before the operation is chosen, so every operation sees the same list
  // and an empty list is reported once.
  const QStringList sources = SourcePaths(source);
  if (sources.isEmpty()) {
    ShowError(Message::NotFound, Icon::Error, source);
    return;
  }
  // A move to the trash target becomes a deletion into the trash, or a removal for good when the
  // verb is silent.
  if (op == FileOp::Move && target == u"ごみ箱") {
    op = FileOp::Delete;
    target.clear();
  }
  switch (op) {
    case FileOp::Copy:
    case FileOp::Move:
      CopyOrMove(op, sources, target);
      break;
    case FileOp::Rename:
      // Rename takes only the first match, so a wildcard that names several entries renames just
      // one.
      RenameSource(sources.front(), target);
      break;
    case FileOp::Delete:
      // Silent deletion is for good; otherwise what is deleted can be fetched back from the trash.
      DeleteSources(sources, !silent);
      break;
  }
}

// ⟦フォルダ 「x」を削除⟧: an empty folder is removed.
void RemoveEmptyFolder(const QString& folder) {
  const QString native = NativePath(folder);
  const QFileInfo info(native);
  int error = 0;
  // Each check maps to an errno value, and the first one that fails picks the message: missing,
  // not a folder (a link to a folder counts as not a folder), not empty, or rmdir refused.
  if (native.isEmpty() || (!info.exists() && !info.isSymLink()))
    error = ENOENT;
  else if (!info.isDir() || info.isSymLink())
    error = ENOTDIR;
  else if (!QDir(native).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
    error = ENOTEMPTY;
  else if (!QDir().rmdir(native))
    error = EACCES;
  if (error == 0) return;
  const QString description =
      error == ENOTEMPTY ? QStringLiteral("フォルダが空ではありません。") : SystemFailureText(error);
  ShowError(Message::BadFolderName, Icon::Error, folder + QStringLiteral("\r\n") + description);
}

QString TrimAllBlanks(const QString& text) {
  qsizetype a = 0, b = text.size();
  // Blanks here are the ASCII space and the ideographic space U+3000; tabs are kept.
  auto blank = [](QChar c) { return c == u' ' || c == u'\u3000'; };
  while (a < b && blank(text[a])) ++a;
  while (b > a && blank(text[b - 1])) --b;
  return text.mid(a, b - a);
}

// One level of folders is created for each file, in the order of the listing; missing folders
// further up are created too, so that a subfolder holding only subfolders is backed up as well.
void Backup(const QString& sourceText, const QString& targetText) {
  const QString source = EvaluateValue(sourceText);
  const QString targetFolder = WithSlash(NativePath(EvaluateValue(targetText)));
  const QString sourceFolder = WithSlash(SplitPath(source).Folder);
  // Restricted mode gives an empty list, so nothing is copied and no progress is reported.
  const QStringList entries = State().RestrictedMode ? QStringList() : AllFilesOf(source);
  for (qsizetype i = 0; i < entries.size(); ++i) {
    const QString from = sourceFolder + entries[i];
    const QString to = targetFolder + entries[i];
    const QFileInfo toInfo(to);
    // Each file's own folder is created first, which also creates any missing folders above it.
    QDir().mkpath(toInfo.path());
    if (toInfo.exists() || toInfo.isSymLink()) {
      // An existing target is replaced only when the source is newer and the target is not a
      // folder. It is removed first because QFile::copy does not overwrite an existing file.
      if (QFileInfo(from).lastModified() > toInfo.lastModified() && !toInfo.isDir() && QFile::remove(to))
        QFile::copy(from, to);
    } else {
      QFile::copy(from, to);
    }
    // Progress is reported after every file, counting from 1 up to the number of entries.
    NotifyProgress(static_cast<double>(i + 1), static_cast<double>(entries.size()));
  }
}

}  // namespace

void SetSettingsDeleter(SettingsDeleter deleter) { g_settingsDeleter = deleter; }


// ⟦「vsk」を「ormica %1」に「説明」として「icon.png」で関連づけ⟧: the extension's file type in the
// user's desktop, opened by the command; the icon defaults to the command's program.
void CmdAssociate(StatementRecord& record, ExecContext&) {
  if (!CheckProtection(kRegistryCategory)) return;
  const QStringList& extras = BoundExtras(record, {u"として", u"で"});
  FileAssociation association;
  association.Extension = EvaluateValue(record.Operand);
  association.Command = EvaluateValue(record.Target);
  association.Description = EvaluateValue(extras[0]);
  association.Icon = EvaluateValue(extras[1]);
  QString error;
  // The error text from the registration itself is shown.
  if (!RegisterFileAssociation(association, error))
    ShowError(Message::MustSpecifyCorrectly, Icon::Warning, error);
}

void CmdMove(StatementRecord& record, ExecContext&) {
  FileOperation(FileOp::Move, record, record.Operand, record.Target);
}

void CmdCopy(StatementRecord& record, ExecContext&) {
  // Without a target, コピー puts the evaluated operand on the clipboard instead of copying a file.
  if (record.Target.isEmpty()) {
    if (!Desktop().SetClipboardText(EvaluateValue(record.Operand))) ReportNotAvailable(QStringLiteral("コピー"));
    return;
  }
  FileOperation(FileOp::Copy, record, record.Operand, record.Target);
}

void CmdRename(StatementRecord& record, ExecContext&) {
  FileOperation(FileOp::Rename, record, record.Operand, record.Target);
}

void CmdDelete(StatementRecord& record, ExecContext&) {
  const QString& text = record.Operand;
  // Checks the first five characters with blanks trimmed: "フォルダ 「x」" gives "フォルダ", and the rest,
  // "「x」", is evaluated as the folder. Without a blank after the word, the operand falls through
  // to the other cases.
  if (TrimAllBlanks(text.left(5)) == u"フォルダ") {
    RemoveEmptyFolder(EvaluateValue(text.mid(5)));
  } else if (text.startsWith(u"レジストリの") || text.startsWith(u"設定ファイルの")) {
    if (g_settingsDeleter)
      g_settingsDeleter(text, record.Target);
    else
      ReportNotAvailable(QStringLiteral("削除"));
  } else if (text.endsWith(u"関連付け") || text.endsWith(u"関連づけ")) {
    // ⟦「vsk」の関連づけを削除⟧; an extension that has none is no failure.
    if (CheckProtection(kLaunchCategory)) RemoveFileAssociation(EvaluateValue(text.left(text.indexOf(u'の'))));
  } else {
    FileOperation(FileOp::Delete, record, text, record.Target);
  }
}

void CmdChangeAttributes(StatementRecord& record, ExecContext&) {
  const QString path = EvaluateValue(record.Operand);
  int32_t attributes = 0;
  // The word "0" clears the read-only bit without consulting the table.
  if (TrimBlanks(record.Target) != u"0") {
    const QString value = EvaluateWithTable(kAttributeTable, record.Target);
    // The value must be a whole number within 16 bits, and -1 is refused. Only bit 1 is read, so 1
    // sets read-only and 32 clears it.
    if (!WholeNumberOf(value, attributes) || attributes < -32768 || attributes > 32767 || attributes == -1) {
      ShowError(Message::MustSpecify, Icon::Warning, QStringLiteral("取得したい属性"));
      return;
    }
  }
  const QString native = NativePath(path);
  const QFileInfo info(native);
  // Unlike the attribute test, a dangling link is not found here, since exists follows the link.
  if (native.isEmpty() || !info.exists()) {
    ShowError(Message::NotFound, Icon::Error, path);
    return;
  }
  // Hidden, system and archive follow from a file's name and kind here: only read-only is set.
  if (!SetReadOnly(native, (attributes & 1) != 0)) ShowError(Message::CannotOpen, Icon::Error, path);
}

void CmdBackup(StatementRecord& record, ExecContext&) {
  if (CheckProtection(kFileCategory)) Backup(record.Operand, record.Target);
}

void SetWorkingFolder(StatementRecord& record, ExecContext&) {
  const QString value = EvaluateValue(record.Operand);
  const QString native = NativePath(value);
  // setCurrent changes the process's working folder, which the "." of SplitPath and relative
  // sources then resolve against.
  if (native.isEmpty() || !QDir::setCurrent(native)) ShowError(Message::NotFound, Icon::Error, value);
}

namespace {
// Command verbs mapped to their handlers. 変更 is the rename command, while 作業フォルダ is bound
// separately, as a change target.
const CommandBinding kCommands[] = {
    {u"関連づけ", CmdAssociate},
    {u"移動", CmdMove},
    {u"コピー", CmdCopy},
    {u"削除", CmdDelete},
    {u"ファイル属性変更", CmdChangeAttributes},
    {u"変更", CmdRename},
    {u"バックアップ", CmdBackup},
};
const CommandBinding kChangeTargets[] = {
    {u"作業フォルダ", SetWorkingFolder},
};
}  // namespace

// Registers the function table, the command table and the change targets; nothing here can be
// called before this runs.
void BindFileSystem() {
  BindFunctions(kBindings);
  BindCommands(kCommands);
  BindChangeTargets(kChangeTargets);
}

}  // namespace vesko
