// 選択 and the properties of 選択ウィンドウ.
#include "dialogs/common_dialogs.h"

#include <QDir>
#include <memory>

#include "base/number_text.h"
#include "base/text_routines.h"
#include "dialogs/printing.h"
#include "engine/arguments.h"
#include "engine/errors.h"
#include "engine/evaluate.h"
#include "engine/registry.h"
#include "objects/object_state.h"
#include "objects/property_access.h"
#include "platform/prompts.h"

namespace vesko {
namespace {

// Windows common-dialog flag bits that change what the dialogs do here.
constexpr int32_t kOverwritePrompt = 0x2;
constexpr int32_t kAllowMultiSelect = 0x200;

// "C:\d\a.txt" → the folder with its separator ("C:\d\"), or empty.
QString FolderPart(const QString& path) {
  // qMax picks whichever separator comes last, so mixed paths work: "C:\d/a.txt" gives "C:\d/".
  // When neither separator is present, lastIndexOf gives -1 and the result is empty.
  const int slash = static_cast<int>(qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')));
  return slash < 0 ? QString() : path.left(slash + 1);
}

// With no separator, slash is -1 and mid(0) returns the whole path, so "a.txt" stays "a.txt".
QString NamePart(const QString& path) {
  const int slash = static_cast<int>(qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')));
  return path.mid(slash + 1);
}

FileDialogRequest FileRequest(CommonDialogState& dialog, FileDialogRequest::Kind kind) {
  FileDialogRequest request;
  request.Dialog = kind;
  request.Title = dialog.DialogTitle;
  request.Filter = dialog.Filter;
  // StartFolder must be taken before the next statement cuts FileName down to its name part. An
  // empty FileName starts the dialog in the process's current folder.
  request.StartFolder = dialog.FileName.isEmpty() ? QDir::currentPath() : FolderPart(dialog.FileName);
  // The name it starts with keeps only its name part; the folder is where the dialog starts.
  if (!dialog.FileName.isEmpty()) dialog.FileName = NamePart(dialog.FileName);
  request.FileName = dialog.FileName;
  // Both options come from bits of Flags. CmdChoose sets Flags back to 0 after each dialog, so
  // only bits set since the last 選択 count.
  request.Multiple = dialog.Flags & kAllowMultiSelect;
  request.ConfirmOverwrite = dialog.Flags & kOverwritePrompt;
  return request;
}

void ShowOpen(CommonDialogState& dialog) {
  dialog.Cancel = false;
  // No answer and an empty list of files both count as a cancel. FileName is cleared, so ファイル名
  // then reads "" and キャンセル reads "1".
  const std::optional<QStringList> chosen = CurrentPrompts().FileDialog(FileRequest(dialog, FileDialogRequest::Kind::Open));
  if (!chosen || chosen->isEmpty()) {
    dialog.FileName.clear();
    dialog.Cancel = true;
    return;
  }
  // Several files are one list text, each item escaped so that a comma in a name stays inside it.
  dialog.FileName = chosen->size() == 1 ? chosen->first() : JoinList(*chosen, QStringLiteral(","));
}

void ShowSave(CommonDialogState& dialog) {
  dialog.Cancel = false;
  FileDialogRequest request = FileRequest(dialog, FileDialogRequest::Kind::Save);
  // Save always asks for a single file, whatever multi-select bit a script has set.
  request.Multiple = false;
  const std::optional<QStringList> chosen = CurrentPrompts().FileDialog(request);
  if (!chosen || chosen->isEmpty()) {
    dialog.Cancel = true;
    dialog.FileName.clear();
    return;
  }
  dialog.FileName = chosen->first();
}

void ShowDir(CommonDialogState& dialog) {
  dialog.Cancel = false;
  FileDialogRequest request;
  request.Dialog = FileDialogRequest::Kind::Folder;
  // The whole FileName is the start folder, not its folder part. A folder picked earlier, which
  // ends with a separator, can start the next folder dialog as it is.
  request.StartFolder = dialog.FileName;
  const std::optional<QStringList> chosen = CurrentPrompts().FileDialog(request);
  if (!chosen || chosen->isEmpty()) {
    dialog.Cancel = true;
    dialog.FileName.clear();
    return;
  }
  QString folder = chosen->first();
  // The answer always ends with a separator. "/" is added when it has none, so "C:\d" becomes
  // "C:\d/".
  if (!folder.endsWith(u'/') && !folder.endsWith(u'\\')) folder += u'/';
  dialog.FileName = folder;
}

void ShowColor(CommonDialogState& dialog) {
  dialog.Cancel = false;
  // The dialog starts from the current colour as hex text. A cancel resets Color to 0, while a
  // cancelled font dialog keeps every font value.
  const std::optional<QString> chosen = CurrentPrompts().ChooseColour(ColorToHex(dialog.Color));
  if (!chosen) {
    dialog.Cancel = true;
    dialog.Color = 0;
    return;
  }
  dialog.Color = ParseColour(*chosen);
}

void ShowFont(CommonDialogState& dialog) {
  dialog.Cancel = false;
  // The start text is "name,size" with ",太字" and ",斜体" added when set. The cast truncates the
  // size, so 10.5 is sent as "10".
  QString start = dialog.FontName + u',' + QString::number(static_cast<int>(dialog.FontSize));
  if (dialog.FontBold) start += QStringLiteral(",太字");
  if (dialog.FontItalic) start += QStringLiteral(",斜体");
  const std::optional<QString> chosen = CurrentPrompts().ChooseFont(start);
  if (!chosen) {
    dialog.Cancel = true;
    return;
  }
  // What the answer leaves out keeps its value; the style words stand after the size.
  const QStringList parts = chosen->split(u',');
  if (!TrimBlanks(parts.value(0)).isEmpty()) dialog.FontName = TrimBlanks(parts.value(0));
  // An empty or missing size part keeps the old size. ToNumber turns full-width digits half-width
  // before reading the number.
  if (parts.size() > 1 && !TrimBlanks(parts[1]).isEmpty()) dialog.FontSize = static_cast<float>(ToNumber(parts[1]));
  if (parts.size() > 2) {
    // Style words are looked for only from the third part on, as exact whole parts. An answer of
    // only name and size leaves bold and italic as they were.
    dialog.FontBold = parts.mid(2).contains(QStringLiteral("太字"));
    dialog.FontItalic = parts.mid(2).contains(QStringLiteral("斜体"));
  }
}

// Cancel is simply the negation of RunPageSetup's result.
void ShowPrintPage(CommonDialogState& dialog) { dialog.Cancel = !RunPageSetup(); }

// ⟦開くファイルを選択⟧: the dialog's name is compared as written, never evaluated (⟦色を選択⟧
// must not call the function 色).
void CmdChoose(StatementRecord& record, ExecContext&) {
  CommonDialogState& dialog = CommonDialog();
  const QString& what = record.Operand;
  // WordIs accepts each dialog word bare or wrapped in 「」.
  if (WordIs(what, u"開くファイル")) ShowOpen(dialog);
  else if (WordIs(what, u"保存するファイル")) {
    // Save always asks before overwriting. The reset of Flags at the end clears this bit together
    // with the script's own bits.
    dialog.Flags |= kOverwritePrompt;
    ShowSave(dialog);
  } else if (WordIs(what, u"フォルダ")) ShowDir(dialog);
  else if (WordIs(what, u"色")) ShowColor(dialog);
  else if (WordIs(what, u"フォント")) ShowFont(dialog);
  else if (WordIs(what, u"ページ設定")) ShowPrintPage(dialog);
  else {
    // An unknown dialog name returns early, so the script's flags are kept for the next 選択.
    ShowError(Message::CannotSelect, Icon::Warning, what);
    return;
  }
  // Flags a script sets apply to the next dialog only.
  dialog.Flags = 0;
}

QString Flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// whole starts at 0, and the result is whatever RoundToInt32 leaves in it.
int32_t WholeNumber(double value) {
  int32_t whole = 0;
  RoundToInt32(value, whole);
  return whole;
}

bool GetItem(const CommonDialogState& dialog, const QString& name, QString& result) {
  // The two name properties read one field, and the four flag properties read the one Flags value.
  // False for an unknown name leaves the name to the caller.
  if (name == u"ファイル名" || name == u"フォルダ名") result = dialog.FileName;
  else if (name == u"フィルタ") result = dialog.Filter;
  else if (name == u"タイトル") result = dialog.DialogTitle;
  else if (name == u"色の詳細設定" || name == u"フォントの詳細設定" || name == u"ファイルの詳細設定" || name == u"フラグ")
    result = QString::number(dialog.Flags);
  else if (name == u"キャンセル") result = Flag(dialog.Cancel);
  else if (name == u"フォント名") result = dialog.FontName;
  else if (name == u"フォントサイズ") result = QString::number(WholeNumber(dialog.FontSize));
  else if (name == u"色") result = ColorToHex(dialog.Color);
  else if (name == u"太字") result = Flag(dialog.FontBold);
  else if (name == u"斜体") result = Flag(dialog.FontItalic);
  else if (name == u"下線") result = Flag(dialog.FontUnderline);
  else if (name == u"取り消し線") result = Flag(dialog.FontStrikethrough);
  else if (name == u"作成した色") {
    QStringList colours;
    for (Colour colour : dialog.CustColors) colours << ColorToHex(colour);
    // Each custom colour is given as hex text, joined with "," and not escaped as list items.
    result = colours.join(u',');
  } else return false;
  return true;
}

bool SetItem(CommonDialogState& dialog, const PropertyItem& item) {
  const QString& name = item.Item;
  // Text properties take the evaluated Value and 色 takes RawValue. The three 詳細設定 properties
  // evaluate RawValue with a numbered table before converting it, and フラグ takes Number. All four
  // write the same Flags field.
  if (name == u"ファイル名" || name == u"フォルダ名") dialog.FileName = item.Value;
  else if (name == u"フィルタ") dialog.Filter = item.Value;
  else if (name == u"タイトル") dialog.DialogTitle = item.Value;
  else if (name == u"色の詳細設定") dialog.Flags = WholeNumber(ToNumber(EvaluateWithTable(208, item.RawValue)));
  else if (name == u"フォントの詳細設定") dialog.Flags = WholeNumber(ToNumber(EvaluateWithTable(209, item.RawValue)));
  else if (name == u"ファイルの詳細設定") dialog.Flags = WholeNumber(ToNumber(EvaluateWithTable(210, item.RawValue)));
  else if (name == u"フラグ") dialog.Flags = WholeNumber(item.Number);
  else if (name == u"フォント名") dialog.FontName = item.Value;
  else if (name == u"フォントサイズ") {
    int16_t size = 0;
    // The size is rounded into 16 bits and then stored as a float.
    RoundToInt16(item.Number, size);
    dialog.FontSize = size;
  } else if (name == u"色") dialog.Color = ParseColour(item.RawValue);
  else if (name == u"太字") dialog.FontBold = item.Number != 0;
  else if (name == u"斜体") dialog.FontItalic = item.Number != 0;
  else if (name == u"下線") dialog.FontUnderline = item.Number != 0;
  else if (name == u"取り消し線") dialog.FontStrikethrough = item.Number != 0;
  else return false;
  return true;
}

// The object argument is ignored: every 選択ウィンドウ object reads and writes the one state that
// CommonDialog returns.
bool CommonDialogProperty(PropertyMode mode, ScriptObject&, const PropertyItem& item, QString& result) {
  CommonDialogState& dialog = CommonDialog();
  return mode == PropertyMode::Get ? GetItem(dialog, item.Item, result) : SetItem(dialog, item);
}

const CommandBinding kCommands[] = {
    {u"選択", CmdChoose},
};

}  // namespace

// Every custom colour starts white.
CommonDialogState::CommonDialogState() {
  for (Colour& colour : CustColors) colour = RgbColour(255, 255, 255);
}

CommonDialogState& CommonDialog() {
  ObjectState& state = Objects();
  // The state is made on first use and then kept in ObjectState. Commands and properties therefore
  // share it across calls.
  if (!state.commonDialogState) state.commonDialogState = std::make_shared<CommonDialogState>();
  return *state.commonDialogState;
}

// Registers the 選択 command and the property handler for ObjectKind::CommonDialog.
void BindCommonDialogs() {
  BindCommands(kCommands);
  RegisterPlatformProperties(ObjectKind::CommonDialog, CommonDialogProperty);
}

}  // namespace vesko
