// The function registry in its order, and the call of a function from the value evaluator.
#include <cmath>

#include "engine/errors.h"
#include "engine/evaluate.h"
#include "engine/particles.h"
#include "library/arguments.h"
#include "library/constant_tables.h"
#include "library/functions.h"

namespace vesko {
namespace {

// Names holds aliases that share one entry, and Count is the number of arguments. Particles is a
// comma-separated list, or an empty string for none.
struct FunctionRow {
  const char16_t* Names;  // separated by ","
  int Count;
  const char16_t* Particles;
};

// Every built-in function, in registration order (the comment names the subsystem).
constexpr FunctionRow kFunctionRows[] = {
    {u"応答,それ", 0, u""},  // 2.1
    {u"質問", 2, u"を,で,として"},  // 2.1
    {u"入力", 1, u"を,で,として"},  // 2.1
    {u"改行,エンター", 0, u""},  // 2.1
    {u"タブ", 0, u""},  // 2.1
    {u"左", 2, u"を,文字だけ"},  // 2.14
    {u"右", 2, u"を,文字だけ"},  // 2.14
    {u"真ん中", 2, u"を,から,文字だけ"},  // 2.14
    {u"後ろから左", 2, u"から,文字だけ"},  // 2.14
    {u"置き換え,置換", 3, u"から,を,に"},  // 2.14
    {u"取り出せ", 4, u"番目,を,から,まで"},  // 2.14
    {u"情報", 2, u"から,番目"},  // 2.14
    {u"一行だけ", 2, u"から,行目"},  // 2.14
    {u"スペース削除", 1, u""},  // 2.14
    {u"左のスペース削除", 1, u""},  // 2.14
    {u"右のスペース削除", 1, u""},  // 2.14
    {u"アスキー", 1, u""},  // 2.14
    {u"キャラクタ", 1, u""},  // 2.14
    {u"大文字", 1, u""},  // 2.14
    {u"小文字", 1, u""},  // 2.14
    {u"全角", 1, u""},  // 2.14
    {u"半角", 1, u""},  // 2.14
    {u"ひらがな", 1, u""},  // 2.14
    {u"カタカナ", 1, u""},  // 2.14
    {u"ふりがな", 1, u""},  // 2.14
    {u"繰り返せ", 2, u"回,を"},  // 2.14
    {u"スペース", 1, u"回"},  // 2.14
    {u"いくつ", 1, u""},  // 2.14
    {u"行数,何行", 1, u""},  // 2.14
    {u"文字数", 1, u""},  // 2.14
    {u"探せ", 2, u"から,を,で"},  // 2.14
    {u"後ろから探せ", 2, u"を,で,から"},  // 2.14
    {u"書式", 2, u"を,で"},  // 2.14
    {u"辞書", 2, u""},  // 2.5
    {u"辞書一覧", 1, u""},  // 2.5
    {u"パターン置き換え,パターン置換", 3, u"を,から,に"},  // 2.9
    {u"プログラム間メッセージ", 0, u""},  // 2.13
    {u"Veskのバージョン", 0, u""},  // 2.13
    {u"Veskの最終更新日", 0, u""},  // 2.13
    {u"バイト文字数", 1, u""},  // 2.14
    {u"パーセント", 1, u""},  // 2.3
    {u"通貨形式", 1, u""},  // 2.3
    {u"キー状態", 1, u""},  // 2.13
    {u"判別", 3, u"について,と,で"},  // 2.1
    {u"ドロップされたファイル", 0, u""},  // 2.13
    {u"選択されたファイル", 0, u""},  // 2.13
    {u"区切れ", 2, u"を,で"},  // 2.4
    {u"繋げろ", 2, u"を,で"},  // 2.4
    {u"配列数", 1, u"から,方向"},  // 2.4
    {u"配列検索", 2, u"から,を,列目"},  // 2.4
    {u"配列取り出し", 2, u"から,を,列目,もの"},  // 2.4
    {u"配列削除", 2, u"から,を"},  // 2.4
    {u"列取り出し", 2, u"から,列目"},  // 2.4
    {u"配列判別", 2, u"を,で,列目"},  // 2.4
    {u"配列挿入", 3, u""},  // 2.4
    {u"配列処理", 3, u""},  // 2.4
    {u"実行形式", 0, u""},  // 2.13
    {u"簡易符号化", 1, u"を,で"},  // 2.6
    {u"ＨＴＴＰでダウンロード", 1, u"を,で,として"},  // 2.11
    {u"バイナリ配列", 1, u""},  // 2.6
    {u"ＵＲＬ形式", 1, u"から,で"},  // 2.6
    {u"復元", 1, u"を,から"},  // 2.6
    {u"今", 0, u""},  // 2.3
    {u"日付", 0, u""},  // 2.3
    {u"時間", 0, u""},  // 2.3
    {u"タイマー", 0, u""},  // 2.3
    {u"年", 0, u""},  // 2.3
    {u"月", 0, u""},  // 2.3
    {u"日", 0, u""},  // 2.3
    {u"時", 0, u""},  // 2.3
    {u"分", 0, u""},  // 2.3
    {u"秒", 0, u""},  // 2.3
    {u"曜日", 0, u""},  // 2.3
    {u"曜日名", 0, u""},  // 2.3
    {u"日付計算", 3, u""},  // 2.3
    {u"日付差", 3, u""},  // 2.3
    {u"日付形式", 1, u""},  // 2.3
    {u"時間形式", 1, u""},  // 2.3
    {u"起動時間", 0, u""},  // 2.3
    {u"タイトル", 0, u""},  // 2.13
    {u"貼り付け", 0, u""},  // 2.13
    {u"画面の幅", 0, u""},  // 2.13
    {u"画面の高さ", 0, u""},  // 2.13
    {u"マウスの横", 0, u""},  // 2.13
    {u"マウスの縦", 0, u""},  // 2.13
    {u"アイコンの横,カメの横", 0, u""},  // 2.13
    {u"アイコンの縦,カメの縦", 0, u""},  // 2.13
    {u"色", 0, u""},  // 2.13
    {u"マウスカーソル", 0, u""},  // 2.13
    {u"ＲＧＢ", 3, u""},  // 2.13
    {u"ウィンドウズのバージョン", 0, u""},  // 2.13
    {u"ウィンドウズのビルド番号", 0, u""},  // 2.13
    {u"ウィンドウズの種類", 0, u""},  // 2.13
    {u"環境変数", 1, u""},  // 2.13
    {u"起動中", 0, u""},  // 2.13
    {u"コマンドライン,起動時設定", 0, u""},  // 2.13
    {u"エラーメッセージ", 0, u""},  // 2.13
    {u"エラー番号", 0, u""},  // 2.13
    {u"エラーファイル", 0, u""},  // 2.13
    {u"エラー行", 0, u""},  // 2.13
    {u"設定", 1, u"を,で"},  // 2.8
    {u"ＨＬＳ", 3, u""},  // 2.13
    {u"画面のマウスの横", 0, u""},  // 2.13
    {u"画面のマウスの縦", 0, u""},  // 2.13
    {u"押したボタン", 0, u""},  // 2.13
    {u"押したキー", 0, u""},  // 2.13
    {u"起動中プログラム一覧", 0, u""},  // 2.13
    {u"フォント一覧", 0, u""},  // 2.13
    {u"アイコンの色,カメの色", 0, u""},  // 2.13
    {u"アクティブウィンドウの名前", 0, u""},  // 2.13
    {u"レジストリのサブキー一覧", 0, u""},  // 2.8
    {u"レジストリの値一覧", 0, u""},  // 2.8
    {u"１０進数,１０進", 1, u""},  // 2.3
    {u"１６進数,１６進", 1, u""},  // 2.3
    {u"切り捨て", 1, u"から,位"},  // 2.3
    {u"小数切り捨て", 1, u""},  // 2.3
    {u"サイン,ＳＩＮ", 1, u"度"},  // 2.3
    {u"コサイン,ＣＯＳ", 1, u"度"},  // 2.3
    {u"タンジェント,ＴＡＮ", 1, u"度"},  // 2.3
    {u"四捨五入", 1, u"から,位"},  // 2.3
    {u"絶対値", 1, u""},  // 2.3
    {u"平方根,平方", 1, u""},  // 2.3
    {u"べき乗", 1, u""},  // 2.3
    {u"乱数", 1, u"まで"},  // 2.3
    {u"ログ,ＬＯＧ", 1, u""},  // 2.3
    {u"偏差値", 1, u"から,列目"},  // 2.4
    {u"平均", 1, u"から,列目"},  // 2.4
    {u"合計", 1, u"から,列目"},  // 2.4
    {u"論理和,ＯＲ", 2, u""},  // 2.3
    {u"論理包含", 2, u""},  // 2.3
    {u"排他的論理和,ＸＯＲ", 2, u""},  // 2.3
    {u"論理等価", 2, u""},  // 2.3
    {u"論理積", 2, u""},  // 2.3
    {u"アークタンジェント", 1, u""},  // 2.3
    {u"ラジアン", 1, u"度"},  // 2.3
    {u"円周率", 0, u""},  // 2.3
    {u"アークサイン", 1, u""},  // 2.3
    {u"アークコサイン", 1, u""},  // 2.3
    {u"切り上げ", 1, u""},  // 2.3
    {u"開け", 1, u"を,で"},  // 2.6
    {u"ファイル検索", 0, u""},  // 2.7
    {u"フォルダ検索", 0, u""},  // 2.7
    {u"ドライブ検索", 0, u""},  // 2.7
    {u"ファイルサイズ", 1, u""},  // 2.7
    {u"ファイル更新日", 1, u""},  // 2.7
    {u"ファイル属性", 2, u"の,について"},  // 2.7
    {u"フォルダだけ", 1, u""},  // 2.7
    {u"名前だけ", 1, u""},  // 2.7
    {u"拡張子だけ", 1, u""},  // 2.7
    {u"ＥＵＣで開け", 1, u"を"},  // 2.6
    {u"ＪＩＳで開け", 1, u"を"},  // 2.6
    {u"ファイル一覧", 1, u""},  // 2.7
    {u"フォルダ一覧", 1, u""},  // 2.7
    {u"ドライブ一覧", 0, u""},  // 2.7
    {u"全ファイル一覧", 1, u""},  // 2.7
    {u"全フォルダ一覧", 1, u""},  // 2.7
    {u"符号化", 1, u"を"},  // 2.6
    {u"作業フォルダ", 0, u""},  // 2.7
    {u"相対パス", 0, u""},  // 2.7
    {u"設定ファイル", 0, u""},  // 2.8
    {u"ウィンドウズフォルダ", 0, u""},  // 2.7
    {u"システムフォルダ", 0, u""},  // 2.7
    {u"テンポラリフォルダ", 0, u""},  // 2.7
    {u"デスクトップフォルダ,デスクトップ", 0, u""},  // 2.7
    {u"マイドキュメントフォルダ,マイドキュメント", 0, u""},  // 2.7
    {u"お気に入りフォルダ", 0, u""},  // 2.7
    {u"スタートメニューフォルダ", 0, u""},  // 2.7
    {u"プログラムフォルダ", 0, u""},  // 2.7
    {u"スタートアップフォルダ", 0, u""},  // 2.7
    {u"送るフォルダ", 0, u""},  // 2.7
    {u"今の位置", 0, u""},  // 2.7
    {u"ファイルサイズ形式", 1, u""},  // 2.3
    {u"アプリのファイル名", 0, u""},  // 2.7
    {u"プログラムファイルフォルダ", 0, u""},  // 2.7
};

// A registered function whose subsystem is not built yet says so instead of yielding nothing.
void NotAvailable(FunctionCall& call) { ReportNotAvailable(call.Name); }

}  // namespace

// Overflow stays false, so CallFunction's catch shows no message and returns whatever the handler
// had put into Result.
[[noreturn]] void FailFunction() { throw FunctionFailure{}; }

// The catch in CallFunction shows error 90 with the digit-limit text for this failure.
[[noreturn]] void FailOverflow() {
  FunctionFailure failure;
  failure.Overflow = true;
  throw failure;
}

// When RoundToInt32 returns false, the value is out of range and the call fails as an overflow.
// This throws, so it belongs inside a handler reached through CallFunction, where FunctionFailure
// is caught.
int32_t ToWhole32(double value) {
  int32_t out = 0;
  if (!RoundToInt32(value, out)) FailOverflow();
  return out;
}

int16_t ToWhole16(double value) {
  int16_t out = 0;
  if (!RoundToInt16(value, out)) FailOverflow();
  return out;
}

// The text is split once, here. The evaluate flag goes to SplitArguments unchanged.
ArgumentList::ArgumentList(const QString& text, bool evaluate) : pieces_(SplitArguments(text, evaluate)) {}

// v starts as otherwise, so otherwise is the result whenever ToInt16Slot leaves the slot
// untouched. Int32 and Double work the same way.
int16_t ArgumentList::Int16(int i, int16_t otherwise) const {
  int16_t v = otherwise;
  ToInt16Slot(Text(i), v);
  return v;
}

int32_t ArgumentList::Int32(int i, int32_t otherwise) const {
  int32_t v = otherwise;
  ToInt32Slot(Text(i), v);
  return v;
}

double ArgumentList::Double(int i, double otherwise) const {
  double v = otherwise;
  ToDoubleSlot(Text(i), v);
  return v;
}

// A function-local static is built on first use, and every caller shares that one registry.
KeyedCollection& FunctionRegistry() {
  static KeyedCollection registry;
  return registry;
}

// A binding whose name is not registered is skipped silently. A later binding for the same name
// replaces an earlier one.
void BindFunctions(std::span<const FunctionBinding> bindings) {
  for (const FunctionBinding& b : bindings)
    if (xxCmdData* entry = FunctionRegistry().Find(QString::fromUtf16(b.Name))) entry->Function = b.Handler;
}

void BuildFunctionRegistry() {
  KeyedCollection& registry = FunctionRegistry();
  // A registry that is already filled is left alone, so repeated calls do not add entries twice.
  if (!registry.Empty()) return;
  for (const FunctionRow& row : kFunctionRows) {
    const QString names = QString::fromUtf16(row.Names);
    // The whole alias string goes to AddEntry with no handler attached yet.
    AddEntry(registry, nullptr, names, row.Count, QString::fromUtf16(row.Particles));
    // Each alias is looked up on its own, so every alias gets the placeholder handler.
    for (const QString& name : names.split(u','))
      if (xxCmdData* entry = registry.Find(name)) entry->Function = &NotAvailable;
  }
  // The Bind calls must come after the table is loaded, because BindFunctions only fills entries
  // it can find. Rows they do not bind keep NotAvailable.
  BindGeneralFunctions();
  BindStringFunctions();
  BindEngineFunctions();
  BindMessagingFunctions();
  BindNumberFunctions();
  BindListFunctions();
  BindFileFunctions();
  BindFileSystemFunctions();
  BindSettingsFunctions();
  BindPatternFunctions();
  BindNetworkFunctions();
  BindSystemFunctions();
}

// Returns false only when the name is neither a registered function nor a key of table 205 with a
// nonempty text; a found function always gives true.
bool CallFunction(const QString& name, const QString& arguments, QString& value) {
  const xxCmdData* entry = FunctionRegistry().Find(name);
  if (!entry) {
    // The answer names of table 205 ("はい" 6, "オフ" 0 …) are values of their own.
    value = TextByKey(205, name);
    return !value.isEmpty();
  }
  // Arguments may hold calls of their own, nested as deep as the text goes.
  const NestedEvaluation nested(arguments.size());
  if (nested.Refused()) {
    value.clear();
    return true;
  }
  FunctionCall call;
  call.Name = name;
  // A particle list counts as absent when Joshi is empty or holds one empty string. For 書式 with
  // "を,で", the arguments are ordered by BindFunctionArgs and joined with ",".
  const bool hasParticles = !(entry->Joshi.size() == 1 && entry->Joshi[0].isEmpty()) && !entry->Joshi.isEmpty();
  call.Arguments = hasParticles ? BindFunctionArgs(arguments, *entry).join(u',') : arguments;
  try {
    // An entry with no handler leaves Result empty.
    if (entry->Function) entry->Function(call);
  } catch (const FunctionFailure& failure) {
    // Failures other than overflow show nothing. The value is whatever the handler had put into
    // Result before it threw.
    if (failure.Overflow)
      ShowErrorText(QStringLiteral("有効桁数をオーバーしています。\\n整数のみ指定可能な場合は10桁、小数は15桁まで有効です"),
                    90, Icon::Warning);
  }
  value = call.Result;
  return true;
}

}  // namespace vesko
