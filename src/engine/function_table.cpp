// The function registry in its order, and the call of a function from the value evaluator.
#include <cmath>
#include <memory>

#include "base/constant_tables.h"
#include "engine/arguments.h"
#include "engine/errors.h"
#include "engine/evaluate.h"
#include "engine/functions.h"
#include "engine/particles.h"

namespace vesko {
namespace {

struct FunctionRow {
  const char16_t* Names;  // separated by ","
  int Count;
  const char16_t* Particles;
};

// Every built-in function, in registration order (the comment names its module).
constexpr FunctionRow kFunctionRows[] = {
    {u"応答,それ", 0, u""},  // calls
    {u"質問", 2, u"を,で,として"},  // calls
    {u"入力", 1, u"を,で,として"},  // calls
    {u"改行,エンター", 0, u""},  // calls
    {u"タブ", 0, u""},  // calls
    {u"左", 2, u"を,文字だけ"},  // strings
    {u"右", 2, u"を,文字だけ"},  // strings
    {u"真ん中", 2, u"を,から,文字だけ"},  // strings
    {u"後ろから左", 2, u"から,文字だけ"},  // strings
    {u"置き換え,置換", 3, u"から,を,に"},  // strings
    {u"取り出せ", 4, u"番目,を,から,まで"},  // strings
    {u"情報", 2, u"から,番目"},  // strings
    {u"一行だけ", 2, u"から,行目"},  // strings
    {u"スペース削除", 1, u""},  // strings
    {u"左のスペース削除", 1, u""},  // strings
    {u"右のスペース削除", 1, u""},  // strings
    {u"アスキー", 1, u""},  // strings
    {u"キャラクタ", 1, u""},  // strings
    {u"大文字", 1, u""},  // strings
    {u"小文字", 1, u""},  // strings
    {u"全角", 1, u""},  // strings
    {u"半角", 1, u""},  // strings
    {u"ひらがな", 1, u""},  // strings
    {u"カタカナ", 1, u""},  // strings
    {u"ふりがな", 1, u""},  // strings
    {u"繰り返せ", 2, u"回,を"},  // strings
    {u"スペース", 1, u"回"},  // strings
    {u"いくつ", 1, u""},  // strings
    {u"行数,何行", 1, u""},  // strings
    {u"文字数", 1, u""},  // strings
    {u"探せ", 2, u"から,を,で"},  // strings
    {u"後ろから探せ", 2, u"を,で,から"},  // strings
    {u"書式", 2, u"を,で"},  // strings
    {u"辞書", 2, u""},  // dictionaries
    {u"辞書一覧", 1, u""},  // dictionaries
    {u"パターン置き換え,パターン置換", 3, u"を,から,に"},  // patterns
    {u"プログラム間メッセージ", 0, u""},  // system
    {u"Veskのバージョン", 0, u""},  // system
    {u"Veskの最終更新日", 0, u""},  // system
    {u"バイト文字数", 1, u""},  // strings
    {u"パーセント", 1, u""},  // numbers and dates
    {u"通貨形式", 1, u""},  // numbers and dates
    {u"キー状態", 1, u""},  // system
    {u"判別", 3, u"について,と,で"},  // calls
    {u"ドロップされたファイル", 0, u""},  // system
    {u"選択されたファイル", 0, u""},  // system
    {u"区切れ", 2, u"を,で"},  // lists
    {u"繋げろ", 2, u"を,で"},  // lists
    {u"配列数", 1, u"から,方向"},  // lists
    {u"配列検索", 2, u"から,を,列目"},  // lists
    {u"配列取り出し", 2, u"から,を,列目,もの"},  // lists
    {u"配列削除", 2, u"から,を"},  // lists
    {u"列取り出し", 2, u"から,列目"},  // lists
    {u"配列判別", 2, u"を,で,列目"},  // lists
    {u"配列挿入", 3, u""},  // lists
    {u"配列処理", 3, u""},  // lists
    {u"実行形式", 0, u""},  // system
    {u"簡易符号化", 1, u"を,で"},  // text files
    {u"ＨＴＴＰでダウンロード", 1, u"を,で,として"},  // network
    {u"バイナリ配列", 1, u""},  // text files
    {u"ＵＲＬ形式", 1, u"から,で"},  // text files
    {u"復元", 1, u"を,から"},  // text files
    {u"今", 0, u""},  // numbers and dates
    {u"日付", 0, u""},  // numbers and dates
    {u"時間", 0, u""},  // numbers and dates
    {u"タイマー", 0, u""},  // numbers and dates
    {u"年", 0, u""},  // numbers and dates
    {u"月", 0, u""},  // numbers and dates
    {u"日", 0, u""},  // numbers and dates
    {u"時", 0, u""},  // numbers and dates
    {u"分", 0, u""},  // numbers and dates
    {u"秒", 0, u""},  // numbers and dates
    {u"曜日", 0, u""},  // numbers and dates
    {u"曜日名", 0, u""},  // numbers and dates
    {u"日付計算", 3, u""},  // numbers and dates
    {u"日付差", 3, u""},  // numbers and dates
    {u"日付形式", 1, u""},  // numbers and dates
    {u"時間形式", 1, u""},  // numbers and dates
    {u"起動時間", 0, u""},  // numbers and dates
    {u"タイトル", 0, u""},  // system
    {u"貼り付け", 0, u""},  // system
    {u"画面の幅", 0, u""},  // system
    {u"画面の高さ", 0, u""},  // system
    {u"マウスの横", 0, u""},  // system
    {u"マウスの縦", 0, u""},  // system
    {u"アイコンの横,カメの横", 0, u""},  // system
    {u"アイコンの縦,カメの縦", 0, u""},  // system
    {u"色", 0, u""},  // system
    {u"マウスカーソル", 0, u""},  // system
    {u"ＲＧＢ", 3, u""},  // system
    {u"ウィンドウズのバージョン", 0, u""},  // system
    {u"ウィンドウズのビルド番号", 0, u""},  // system
    {u"ウィンドウズの種類", 0, u""},  // system
    {u"環境変数", 1, u""},  // system
    {u"起動中", 0, u""},  // system
    {u"コマンドライン,起動時設定", 0, u""},  // system
    {u"エラーメッセージ", 0, u""},  // system
    {u"エラー番号", 0, u""},  // system
    {u"エラーファイル", 0, u""},  // system
    {u"エラー行", 0, u""},  // system
    {u"設定", 1, u"を,で"},  // settings
    {u"ＨＬＳ", 3, u""},  // system
    {u"画面のマウスの横", 0, u""},  // system
    {u"画面のマウスの縦", 0, u""},  // system
    {u"押したボタン", 0, u""},  // system
    {u"押したキー", 0, u""},  // system
    {u"起動中プログラム一覧", 0, u""},  // system
    {u"フォント一覧", 0, u""},  // system
    {u"アイコンの色,カメの色", 0, u""},  // system
    {u"アクティブウィンドウの名前", 0, u""},  // system
    {u"レジストリのサブキー一覧", 0, u""},  // settings
    {u"レジストリの値一覧", 0, u""},  // settings
    {u"１０進数,１０進", 1, u""},  // numbers and dates
    {u"１６進数,１６進", 1, u""},  // numbers and dates
    {u"切り捨て", 1, u"から,位"},  // numbers and dates
    {u"小数切り捨て", 1, u""},  // numbers and dates
    {u"サイン,ＳＩＮ", 1, u"度"},  // numbers and dates
    {u"コサイン,ＣＯＳ", 1, u"度"},  // numbers and dates
    {u"タンジェント,ＴＡＮ", 1, u"度"},  // numbers and dates
    {u"四捨五入", 1, u"から,位"},  // numbers and dates
    {u"絶対値", 1, u""},  // numbers and dates
    {u"平方根,平方", 1, u""},  // numbers and dates
    {u"べき乗", 1, u""},  // numbers and dates
    {u"乱数", 1, u"まで"},  // numbers and dates
    {u"ログ,ＬＯＧ", 1, u""},  // numbers and dates
    {u"偏差値", 1, u"から,列目"},  // lists
    {u"平均", 1, u"から,列目"},  // lists
    {u"合計", 1, u"から,列目"},  // lists
    {u"論理和,ＯＲ", 2, u""},  // numbers and dates
    {u"論理包含", 2, u""},  // numbers and dates
    {u"排他的論理和,ＸＯＲ", 2, u""},  // numbers and dates
    {u"論理等価", 2, u""},  // numbers and dates
    {u"論理積", 2, u""},  // numbers and dates
    {u"アークタンジェント", 1, u""},  // numbers and dates
    {u"ラジアン", 1, u"度"},  // numbers and dates
    {u"円周率", 0, u""},  // numbers and dates
    {u"アークサイン", 1, u""},  // numbers and dates
    {u"アークコサイン", 1, u""},  // numbers and dates
    {u"切り上げ", 1, u""},  // numbers and dates
    {u"開け", 1, u"を,で"},  // text files
    {u"ファイル検索", 0, u""},  // files and folders
    {u"フォルダ検索", 0, u""},  // files and folders
    {u"ドライブ検索", 0, u""},  // files and folders
    {u"ファイルサイズ", 1, u""},  // files and folders
    {u"ファイル更新日", 1, u""},  // files and folders
    {u"ファイル属性", 2, u"の,について"},  // files and folders
    {u"フォルダだけ", 1, u""},  // files and folders
    {u"名前だけ", 1, u""},  // files and folders
    {u"拡張子だけ", 1, u""},  // files and folders
    {u"ＥＵＣで開け", 1, u"を"},  // text files
    {u"ＪＩＳで開け", 1, u"を"},  // text files
    {u"ファイル一覧", 1, u""},  // files and folders
    {u"フォルダ一覧", 1, u""},  // files and folders
    {u"ドライブ一覧", 0, u""},  // files and folders
    {u"全ファイル一覧", 1, u""},  // files and folders
    {u"全フォルダ一覧", 1, u""},  // files and folders
    {u"符号化", 1, u"を"},  // text files
    {u"作業フォルダ", 0, u""},  // files and folders
    {u"相対パス", 0, u""},  // files and folders
    {u"設定ファイル", 0, u""},  // settings
    {u"ウィンドウズフォルダ", 0, u""},  // files and folders
    {u"システムフォルダ", 0, u""},  // files and folders
    {u"テンポラリフォルダ", 0, u""},  // files and folders
    {u"デスクトップフォルダ,デスクトップ", 0, u""},  // files and folders
    {u"マイドキュメントフォルダ,マイドキュメント", 0, u""},  // files and folders
    {u"お気に入りフォルダ", 0, u""},  // files and folders
    {u"スタートメニューフォルダ", 0, u""},  // files and folders
    {u"プログラムフォルダ", 0, u""},  // files and folders
    {u"スタートアップフォルダ", 0, u""},  // files and folders
    {u"送るフォルダ", 0, u""},  // files and folders
    {u"今の位置", 0, u""},  // files and folders
    {u"ファイルサイズ形式", 1, u""},  // numbers and dates
    {u"アプリのファイル名", 0, u""},  // files and folders
    {u"プログラムファイルフォルダ", 0, u""},  // files and folders
};

// A registered function whose subsystem is not built yet says so instead of yielding nothing.
void NotAvailable(FunctionCall& call) {
  if (LoadDeferredModules()) {
    if (const xxCmdData* entry = FunctionRegistry().Find(call.Name); entry && entry->Function != &NotAvailable) {
      entry->Function(call);
      return;
    }
  }
  ReportNotAvailable(call.Name);
}

}  // namespace

void FunctionCall::SetResultNumber(double value) {
  Result = FormatNumber(value);
  // Whole numbers below 10^15 are written exactly, so the text reads back as this number.
  if (value == std::trunc(value) && std::fabs(value) < 1e15) {
    ResultNumber = value;
    ResultNumberText = Result;
  } else {
    ResultNumberText = QString();
  }
}

[[noreturn]] void FailFunction() { throw FunctionFailure{}; }

[[noreturn]] void FailOverflow() {
  FunctionFailure failure;
  failure.Overflow = true;
  throw failure;
}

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

ArgumentList::ArgumentList(const QString& text, bool evaluate) {
  if (evaluate) {
    EvaluateArguments(text, pieces_, numbers_);
    return;
  }
  for (const QString& piece : SplitArguments(text, false)) pieces_.append(piece);
}

QString ArgumentList::Text(int i) const { return i >= 0 && i < pieces_.size() ? pieces_[i] : QString(); }

bool ArgumentList::KnownNumber(int i, double& number) const {
  if (i < 0 || i >= numbers_.size() || !numbers_[i].first) return false;
  number = numbers_[i].second;
  return true;
}

int16_t ArgumentList::Int16(int i, int16_t otherwise) const {
  int16_t v = otherwise;
  if (double n = 0; KnownNumber(i, n)) RoundToInt16(n, v);
  else ToInt16Slot(Text(i), v);
  return v;
}

int32_t ArgumentList::Int32(int i, int32_t otherwise) const {
  int32_t v = otherwise;
  if (double n = 0; KnownNumber(i, n)) RoundToInt32(n, v);
  else ToInt32Slot(Text(i), v);
  return v;
}

double ArgumentList::Double(int i, double otherwise) const {
  double v = otherwise;
  if (double n = 0; KnownNumber(i, n)) v = n;
  else ToDoubleSlot(Text(i), v);
  return v;
}

KeyedCollection& FunctionRegistry() {
  static KeyedCollection registry;
  return registry;
}

namespace {

// The entries of each row, by any of its entries.
QHash<const xxCmdData*, QList<xxCmdData*>>& RowMembers() {
  static QHash<const xxCmdData*, QList<xxCmdData*>> members;
  return members;
}

QStringList& UnknownBindings() {
  static QStringList names;
  return names;
}

}  // namespace

void BindFunctions(std::span<const FunctionBinding> bindings) {
  BuildFunctionRegistry();
  for (const FunctionBinding& b : bindings) {
    const QString name = QString::fromUtf16(b.Name);
    xxCmdData* entry = FunctionRegistry().Find(name);
    if (!entry) {
      UnknownBindings() << name;
      continue;
    }
    // Every name of the row shares the handler.
    for (xxCmdData* member : RowMembers().value(entry)) member->Function = b.Handler;
  }
}

void BuildFunctionRegistry() {
  KeyedCollection& registry = FunctionRegistry();
  if (!registry.Empty()) return;
  for (const FunctionRow& row : kFunctionRows) {
    const QString names = QString::fromUtf16(row.Names);
    AddEntry(registry, nullptr, names, row.Count, QString::fromUtf16(row.Particles));
    QList<xxCmdData*> members;
    for (const QString& name : names.split(u','))
      if (xxCmdData* entry = registry.Find(name); entry && !RowMembers().contains(entry)) members << entry;
    for (xxCmdData* entry : members) {
      entry->Function = &NotAvailable;
      RowMembers().insert(entry, members);
    }
  }
}

QStringList UnboundFunctions() {
  QStringList names;
  for (const FunctionRow& row : kFunctionRows) {
    const QString first = QString::fromUtf16(row.Names).section(u',', 0, 0);
    if (const xxCmdData* entry = FunctionRegistry().Find(first); entry && entry->Function == &NotAvailable)
      names << first;
  }
  return names;
}

QStringList UnknownFunctionBindings() { return UnknownBindings(); }

namespace {

bool HasParticles(const xxCmdData& entry) {
  return !(entry.Joshi.size() == 1 && entry.Joshi[0].isEmpty()) && !entry.Joshi.isEmpty();
}

// The handler's call with the argument text already bound to the function's particles.
void RunFunction(const xxCmdData& entry, const QString& name, const QString& bound, Evaluated& value) {
  // Arguments may hold calls of their own, nested as deep as the text goes.
  const NestedEvaluation nested(bound.size());
  if (nested.Refused()) {
    value = {};
    return;
  }
  FunctionCall call;
  call.Name = name;
  call.Arguments = bound;
  try {
    if (entry.Function) entry.Function(call);
  } catch (const FunctionFailure& failure) {
    if (failure.Overflow)
      ShowErrorText(QStringLiteral("有効桁数をオーバーしています。\\n整数のみ指定可能な場合は10桁、小数は15桁まで有効です"),
                    Message::OwnText, Icon::Warning);
  } catch (const ScriptFailure& failure) {
    ReportFailure(failure);
  }
  value.Text = std::move(call.Result);
  value.NumberKnown = !call.ResultNumberText.isNull() && value.Text.constData() == call.ResultNumberText.constData() &&
                      value.Text.size() == call.ResultNumberText.size();
  value.Number = value.NumberKnown ? call.ResultNumber : 0;
}

}  // namespace

// A function call as its site keeps it: the entry and the argument text bound to its particles,
// or for a name that is no function the answer constant it names ("" when none).
struct FunctionCallSite {
  uint64_t Generation = 0;
  const xxCmdData* Entry = nullptr;
  QString Bound;
  QString Constant;
};

bool CallFunction(const QString& name, const QString& arguments, QString& value) {
  const xxCmdData* entry = FunctionRegistry().Find(name);
  if (!entry) {
    // The answer names of table 205 ("はい" 6, "オフ" 0 …) are values of their own.
    value = TextByKey(205, name);
    return !value.isEmpty();
  }
  Evaluated result;
  RunFunction(*entry, name, HasParticles(*entry) ? BindFunctionArgs(arguments, *entry).join(u',') : arguments, result);
  value = std::move(result.Text);
  return true;
}

bool CallFunctionAt(std::shared_ptr<const FunctionCallSite>& site, const QString& name, const QString& arguments,
                    Evaluated& value) {
  if (!site || site->Generation != FunctionRegistry().Generation()) {
    auto made = std::make_shared<FunctionCallSite>();
    made->Generation = FunctionRegistry().Generation();
    made->Entry = FunctionRegistry().Find(name);
    if (!made->Entry) made->Constant = TextByKey(205, name);
    else made->Bound = HasParticles(*made->Entry) ? BindFunctionArgs(arguments, *made->Entry).join(u',') : arguments;
    site = std::move(made);
  }
  const std::shared_ptr<const FunctionCallSite> held = site;  // a handler may evaluate this very text again
  if (!held->Entry) {
    value = Evaluated{held->Constant};
    return !value.Text.isEmpty();
  }
  RunFunction(*held->Entry, name, held->Bound, value);
  return true;
}

}  // namespace vesko
