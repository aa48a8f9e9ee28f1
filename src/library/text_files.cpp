// Text files and encodings: the functions that read files and convert texts to bytes and back,
// and the commands that write files and open documents.
#include "library/text_files.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include "base/codec.h"
#include "base/file_paths.h"
#include "base/number_text.h"
#include "base/text_routines.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "engine/evaluate.h"
#include "engine/functions.h"
#include "engine/object_host.h"
#include "engine/particles.h"
#include "engine/protection.h"
#include "engine/registry.h"
#include "library/file_bytes.h"
#include "platform/console_io.h"
#include "platform/prompts.h"

namespace vesko {

// ReadEncodedFile returns this in place of the content once ReadReported has shown its message,
// and FnOpen, FnOpenEuc and FnOpenJis pass it on as their result.
const QString kUnreadableFile = QStringLiteral("{no}");

namespace {

// Protection category of every command that writes or opens files.
constexpr int kFileCategory = 1;
// Files read into a list of byte values or into Base64 grow four times or more as text.
constexpr qint64 kLargestExpandedFile = qint64{32} << 20;

// Lines are split and joined at CR LF only, so InsertAtLine sees a file whose breaks are bare LF
// as a single line.
const QString kLineBreak = QStringLiteral("\r\n");
// FnOpen, FnRestore, FnUrlForm and CmdSave compare this with the word after FoldEncodingWord, but
// CmdAppendSave compares it with the mode text as written.
const QString kWordBinary = QStringLiteral("バイナリ");
const QString kWordBase64 = QStringLiteral("ＢＡＳＥ６４");
// The mode word of 追加保存 that adds the value without a CR LF.
const QString kModeNoBreak = QStringLiteral("改行しない");


// Only the last four characters count, case folded, so "DATA.CSV" matches.
bool IsCsvPath(const QString& path) { return path.right(4).toLower() == u".csv"; }

// Called only for results other than Ok. A missing file gets FileNotFound when the path is
// literally "0" and NotFound otherwise; every other failure gets CannotOpen. The caller chooses
// the icon: Warning for the reading functions, Error for Base64EncodeFile.
void ReportReadFailure(const QString& path, const FileRead& read, int icon) {
  if (read.Result == FileRead::Missing)
    ShowError(path == u"0" ? Message::FileNotFound : Message::NotFound, icon, path);
  else
    ShowError(Message::CannotOpen, icon, path);
}

std::optional<QByteArray> ReadReported(const QString& path, qint64 limit, int icon) {
  FileRead read = ReadFileBytes(path, limit);
  if (read.Result != FileRead::Ok) {
    ReportReadFailure(path, read, icon);
    return std::nullopt;
  }
  return std::move(read.Bytes);
}

// True only for Ok. A bad name is reported with the path; any other failure is reported with the
// system's failure text instead of the path.
bool ReportWrite(const QString& path, const FileWrite& write) {
  if (write.Result == FileWrite::Ok) return true;
  if (write.Result == FileWrite::BadName)
    ShowError(Message::BadFolder, Icon::Error, path);
  else
    ShowError(Message::CannotSave, Icon::Error, SystemFailureText(write.Error));
  return false;
}

// ---- functions -----------------------------------------------------------------------------

void FnOpen(FunctionCall& call) {
  // The flag is false here and every argument used is passed through EvaluateValue below, whereas
  // FnRestore and FnUrlForm pass true and use their texts as given.
  const ArgumentList args(call.Arguments, false);
  const QString path = EvaluateValue(args.Text(0));
  const QString wordText = args.Text(1);
  const QString word = wordText.isEmpty() ? QString() : FoldEncodingWord(EvaluateValue(wordText));
  // An encoding word is tried first, then バイナリ; an empty or unknown word falls through to a
  // code-page read, which a .csv path converts with FromCsv. A failed read leaves the result
  // unset, except on the encoded path, which yields kUnreadableFile.
  if (const std::optional<TextEncoding> encoding = EncodingOfWord(word)) {
    call.Result = ReadEncodedFile(path, *encoding);
  } else if (word == kWordBinary) {
    if (const std::optional<QByteArray> bytes = ReadReported(path, kLargestExpandedFile, Icon::Warning))
      call.Result = BytesToList(*bytes);
  } else if (std::optional<QString> text = ReadTextFile(path)) {
    call.Result = IsCsvPath(path) ? FromCsv(*text) : std::move(*text);
  }
}

// Shared by the EUC and JIS functions; only the first argument is used.
void OpenEncoded(FunctionCall& call, TextEncoding encoding) {
  const ArgumentList args(call.Arguments, false);
  call.Result = ReadEncodedFile(EvaluateValue(args.Text(0)), encoding);
}
void FnOpenEuc(FunctionCall& call) { OpenEncoded(call, TextEncoding::Euc); }
void FnOpenJis(FunctionCall& call) { OpenEncoded(call, TextEncoding::Jis); }

void FnEncodeFile(FunctionCall& call) {
  const ArgumentList args(call.Arguments, false);
  call.Result = Base64EncodeFile(EvaluateValue(args.Text(0)));
}

// Only バイナリ (a list of byte values) and ＢＡＳＥ６４ are accepted; any other word returns with the
// result unset. The bytes are always decoded from the code page.
void FnRestore(FunctionCall& call) {
  const ArgumentList args(call.Arguments, true);
  const QString word = FoldEncodingWord(args.Text(1));
  QByteArray bytes;
  if (word == kWordBinary)
    bytes = ListToBytes(args.Text(0));
  else if (word == kWordBase64)
    bytes = Base64Decode(args.Text(0));
  else
    return;
  call.Result = DecodeCp932(bytes);
}

// Any word other than ＥＵＣ, ＪＩＳ or バイナリ, including none, encodes the text in the code page before
// URL encoding.
void FnUrlForm(FunctionCall& call) {
  const ArgumentList args(call.Arguments, true);
  const QString text = args.Text(0);
  const QString word = FoldEncodingWord(args.Text(1));
  QByteArray bytes;
  if (word == u"ＥＵＣ")
    bytes = TextToEuc(text);
  else if (word == u"ＪＩＳ")
    bytes = TextToJis(text);
  else if (word == kWordBinary)
    bytes = ListToBytes(text);
  else
    bytes = EncodeCp932(text);
  call.Result = UrlEncode(bytes);
}

// The whole argument text is evaluated as a single value, with no argument list.
void FnByteList(FunctionCall& call) { call.Result = BytesToList(EncodeCp932(EvaluateValue(call.Arguments))); }

void FnSimpleCipher(FunctionCall& call) {
  const ArgumentList args(call.Arguments, true);
  // When SimpleCipher gives nullopt, the result stays unset.
  if (std::optional<QString> result = SimpleCipher(args.Text(0), args.Int16(1))) call.Result = std::move(*result);
}

// 開け and 復元 also appear in kCommands, and BindTextFiles registers the two tables separately.
constexpr FunctionBinding kBindings[] = {
    {u"開け", FnOpen},
    {u"ＥＵＣで開け", FnOpenEuc},
    {u"ＪＩＳで開け", FnOpenJis},
    {u"符号化", FnEncodeFile},
    {u"復元", FnRestore},
    {u"ＵＲＬ形式", FnUrlForm},
    {u"バイナリ配列", FnByteList},
    {u"簡易符号化", FnSimpleCipher},
};

// ---- commands ------------------------------------------------------------------------------

// "保存" with "バイナリ": one byte per item; a non-numeric item ends the bytes there.
void SaveBinary(const QString& value, const QString& path) {
  QByteArray bytes;
  bool complete = true;
  if (!value.isEmpty()) {
    const QStringList items = SplitNumberList(value);
    bytes.reserve(items.size());
    for (const QString& item : items) {
      if (!IsNumeric(item)) {
        complete = false;
        break;
      }
      bytes += ByteOfItem(item);
    }
  }
  // Returns after a failed write (already reported) or a complete list; only a list cut short but
  // written gets the message below. With items 65, 66, x, 67, the file holds two bytes and the
  // message appears. An empty value writes an empty file.
  if (!ReportWrite(path, ReplaceFileContent(path, bytes)) || complete) return;
  ShowErrorText(QStringLiteral("バイナリ配列が正しくありません。\\nバイナリ配列は10進数で指定してください。"), Message::OwnText,
                Icon::Information);
}

// "追加保存" at a line: the value goes after line n, or ends the file when it is shorter.
void InsertAtLine(const QString& value, const QString& path, const QString& linePart, const QString& mode) {
  // Drops the last two characters, which are 行目 when linePart ends with them, and evaluates the
  // rest: "3行目" gives "3".
  const QString number = EvaluateValue(linePart.left(linePart.size() - 2));
  const double n = IsNumeric(number) ? std::nearbyint(NumericValue(number)) : 0;
  // Written as !(n >= 1) so that NaN is refused too; the file is not touched.
  if (!(n >= 1)) {
    ShowError(Message::NoSuchLine, Icon::Warning);
    return;
  }
  // Only Failed stops here, so a missing file goes on as empty text and is written with the value.
  FileRead read = ReadFileBytes(path);
  if (read.Result == FileRead::Failed) {
    ShowError(read.IsFolder ? Message::BadFolder : Message::CannotSave, Icon::Error, read.IsFolder ? path : SystemFailureText(read.Error));
    return;
  }
  const QString text = DecodeCp932(read.Bytes);
  // Without a separator, the value is joined to the end of line n itself instead of starting a new
  // line after it.
  const QString separator = mode == kModeNoBreak ? QString() : kLineBreak;
  QStringList lines;
  if (text.isEmpty()) {
    lines << value + separator;
  } else {
    // "a\r\nb\r\n" splits into a, b and an empty item; the empty item is dropped. With n = 1 the
    // content becomes "a\r\nVALUE\r\nb".
    lines = text.split(kLineBreak);
    // A final line break ends the last line; it does not begin an empty one.
    if (lines.size() > 1 && lines.back().isEmpty()) lines.removeLast();
    // Past the last line the value becomes a new last line joined by CR LF, even in 改行しない mode.
    if (n <= lines.size())
      lines[static_cast<qsizetype>(n) - 1] += separator + value;
    else
      lines << value;
  }
  QString content = lines.join(kLineBreak);
  // Chops one trailing CR LF, such as the separator after the value when the file was empty, so
  // the written file does not end with that break.
  if (content.endsWith(kLineBreak)) content.chop(2);
  ReportWrite(path, ReplaceFileContent(path, EncodeCp932(content)));
}

// Names a document to open with its program: a URL, or a file found as named or in the current
// folder. Empty when there is none.
QString DocumentToOpen(const QString& file) {
  // The scheme needs two characters or more before the colon, so a drive path such as "C:\x" is
  // not taken for a URL.
  static const QRegularExpression url(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
  if (url.match(file).hasMatch()) return file;
  const QString native = NativePath(file);
  if (native.isEmpty()) return QString();
  if (QFileInfo::exists(native)) return QFileInfo(native).absoluteFilePath();
  // The current folder is tried only for names without a drive letter and colon.
  if (file.size() < 2 || file[1] != u':') {
    const QString inCurrent = QDir::currentPath() + u'/' + native;
    if (QFileInfo::exists(inCurrent)) return QFileInfo(inCurrent).absoluteFilePath();
  }
  return QString();
}

}  // namespace

// ---- routines ------------------------------------------------------------------------------

std::optional<QString> ReadTextFile(const QString& path) {
  // Same limit and reports as ReadEncodedFile; the bytes are decoded from the code page.
  std::optional<QByteArray> bytes = ReadReported(path, kLargestTextFile, Icon::Warning);
  if (!bytes) return std::nullopt;
  return DecodeCp932(*bytes);
}

QString ReadEncodedFile(const QString& path, TextEncoding encoding) {
  std::optional<QByteArray> bytes = ReadReported(path, kLargestTextFile, Icon::Warning);
  if (!bytes) return kUnreadableFile;
  return DecodeBytes(*bytes, encoding);
}

bool WriteEncodedFile(const QString& text, TextEncoding encoding, const QString& path) {
  return ReportWrite(path, ReplaceFileContent(path, EncodeText(text, encoding)));
}

QString Base64EncodeFile(const QString& path) {
  // Uses the larger limit for expanded reads and reports with the Error icon, unlike
  // ReadReported's callers.
  FileRead read = ReadFileBytes(path, kLargestExpandedFile);
  if (read.Result != FileRead::Ok) {
    ReportReadFailure(path, read, Icon::Error);
    return QString();
  }
  return Base64Encode(read.Bytes);
}

void Base64DecodeToFile(const QString& text, const QString& path) { ReplaceFileContent(path, Base64Decode(text)); }



void CmdSave(StatementRecord& record, ExecContext&) {
  const QString wordText = BoundExtras(record, {u"で"})[0];
  // Protection is refused or restricted mode is on: nothing is written, and no message appears
  // here.
  if (!CheckProtection(kFileCategory) || State().RestrictedMode) return;
  const QString path = EvaluateValue(record.Target);
  // When the host saves the operand as a picture, the encoding word and the CSV conversion are not
  // applied.
  if (Host().SavePicture(record.Operand, path)) return;
  QString value = EvaluateValue(record.Operand);
  // The CSV conversion comes before any encoding, バイナリ included.
  if (IsCsvPath(path)) value = ToCsv(value);
  if (wordText.isEmpty()) {
    ReportWrite(path, ReplaceFileContent(path, EncodeCp932(value)));
    return;
  }
  const QString word = FoldEncodingWord(wordText);
  // A word that is neither an encoding nor バイナリ writes nothing and reports nothing.
  if (const std::optional<TextEncoding> encoding = EncodingOfWord(word))
    WriteEncodedFile(value, *encoding, path);
  else if (word == kWordBinary)
    SaveBinary(value, path);
}

void CmdAppendSave(StatementRecord& record, ExecContext&) {
  const QString mode = BoundExtras(record, {u"で"})[0];
  if (!CheckProtection(kFileCategory)) return;
  QString value = EvaluateValue(record.Operand);
  const QString& target = record.Target;
  // The target is split at the first の that FindNextOutside finds. The part before it is the path,
  // and the part after it counts only if it contains 行目; otherwise it is dropped and the value is
  // appended to that path.
  const int of = FindNextOutside(target, QStringLiteral("の"), 1);
  const QString path = EvaluateValue(of > 0 ? target.left(of - 1) : target);
  const QString linePart = of > 0 ? target.mid(of) : QString();
  // Applies to both the line insertion and the plain append.
  if (IsCsvPath(path)) value = UnescapeListItem(value);
  if (linePart.contains(QStringLiteral("行目"))) {
    InsertAtLine(value, path, linePart, mode);
    return;
  }
  QByteArray bytes;
  // Any mode text other than these two words gets CR LF after the value.
  if (mode == kWordBinary)
    bytes = ListToBytes(value);
  else if (mode == kModeNoBreak)
    bytes = EncodeCp932(value);
  else
    bytes = EncodeCp932(value + kLineBreak);
  ReportWrite(path, AppendToFile(path, bytes));
}

void CmdRestore(StatementRecord& record, ExecContext&) {
  if (!CheckProtection(kFileCategory)) return;
  const QString text = EvaluateValue(record.Operand);
  Base64DecodeToFile(text, EvaluateValue(record.Target));
}

// Documents open with the desktop's program for them (xdg-open). The verb is kept for the
// record only: the desktop knows one way of opening. In console mode nothing is launched.
void CmdOpen(StatementRecord& record, ExecContext&) {
  const QString verbText = BoundExtras(record, {u"で"})[0];
  if (!CheckProtection(kFileCategory)) return;
  const QString verb = verbText.isEmpty() ? QStringLiteral("Open") : EvaluateValue(verbText);
  const QString file = EvaluateValue(record.Operand);
  const QString document = DocumentToOpen(file);
  // Reported with the name as the script gave it, not with the resolved path.
  if (document.isEmpty()) {
    ShowError(Message::NotFound, Icon::Error, file);
    return;
  }
  if (ConsoleModeRequested()) {
    WriteConsoleLine(QStringLiteral("open: ") + verb + u' ' + file + QStringLiteral(" (console)"), stderr);
    return;
  }
  // Whether the launch succeeded is not checked.
  QProcess::startDetached(QStringLiteral("xdg-open"), {document});
}

namespace {
const CommandBinding kCommands[] = {
    {u"追加保存", CmdAppendSave},
    {u"保存", CmdSave},
    {u"開け", CmdOpen},
    {u"復元", CmdRestore},
};
}  // namespace

// Registers the eight functions and the four commands.
void BindTextFiles() {
  BindFunctions(kBindings);
  BindCommands(kCommands);
}

}  // namespace vesko
