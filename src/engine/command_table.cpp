// The command and change-target registries, filled once per process in this exact row order:
// the order decides which command a conjugated verb reaches through the substring rule, so
// kanji rows come first and kana rows last. The rows are names only: each module binds its own
// handlers by name (BindCommands), and a name nobody binds reports that its command is not
// available in this version.
#include <QHash>

#include "engine/errors.h"
#include "engine/registry.h"

namespace vesko {
namespace {

// Every comma-separated name in `names` is registered with the same argc and particles, and all of
// them later share one handler.
struct CommandRow {
  const char16_t* names;  // separated by ","
  int argc;
  const char16_t* particles;
};

// Kana reading: registered after all kanji rows, with the handler of the named kanji row.
struct KanaRow {
  // Must match a name exactly as registered from kCommands, for example "作れ" of the row "作れ,作".
  // When it does not, the reading is still registered but joins no row, so no binding ever reaches
  // it.
  const char16_t* name;
  const char16_t* kanji;
  const char16_t* particles;
};

// Moving a row can change which command a verb reaches. For example, 起動して待 stands before 起動, and
// 追加保存 before 保存.
const CommandRow kCommands[] = {
    {u"宣言", 1, u""},
    {u"画像コピー", 2, u"で"},
    {u"抜ける,ぬける", 0, u""},
    {u"表示", 0, u""},
    {u"繰り返", 0, u""},
    {u"作れ,作", 1, u""},
    {u"起動して待", 1, u""},
    {u"起動", 1, u""},
    {u"待て", 0, u""},
    {u"休憩", 0, u""},
    {u"変え", 2, u""},
    {u"使う,使", 1, u"として"},
    {u"終了", 0, u""},
    {u"待機", 0, u""},
    {u"飛べ,飛", 1, u""},
    {u"辞書保存", 2, u""},
    {u"辞書初期化", 2, u""},
    {u"開始", 2, u""},
    {u"送信", 1, u""},
    {u"追加保存", 2, u""},
    {u"保存", 2, u""},
    {u"選択", 1, u""},
    {u"開け,開", 1, u""},
    {u"追加", 1, u""},
    {u"閉じる,閉じ", 0, u""},
    {u"入力", 1, u""},
    {u"印刷", 0, u""},
    {u"アクティブ", 1, u""},
    {u"消せ,消す,消し", 1, u""},
    {u"計算", 1, u""},
    {u"足せ", 1, u""},
    {u"引け", 1, u""},
    {u"命令", 2, u""},
    {u"閉じない", 0, u""},
    {u"設定", 2, u""},
    {u"日本語処理", 1, u""},
    {u"実行", 1, u""},
    {u"参照", 1, u""},
    {u"呼び出せ", 0, u""},
    {u"並び替え", 2, u""},
    {u"報告", 1, u""},
    {u"パターン検索,パターンマッチ", 1, u""},
    {u"パターンサブマッチ", 1, u""},
    {u"検索", 1, u""},
    {u"進", 1, u""},
    {u"置き換え,置換", 1, u""},
    {u"交換", 2, u""},
    {u"入れ", 0, u""},
    {u"分岐", 0, u""},
    {u"利用", 0, u""},
    {u"復元", 0, u""},
    {u"右へ", 0, u""},
    {u"左へ", 0, u""},
    {u"前へ", 0, u""},
    {u"後ろへ", 0, u""},
    {u"枝", 0, u""},
    {u"円", 0, u"で,から,して"},
    {u"線", 0, u"で,から"},
    {u"四角形", 0, u"で,から,して"},
    {u"書け,書", 1, u""},
    {u"大きくスタンプ", 0, u""},
    {u"スタンプ", 0, u""},
    {u"点", 0, u""},
    {u"塗れ,塗", 0, u""},
    {u"出て", 0, u""},
    {u"隠れ", 0, u""},
    {u"上げ", 1, u""},
    {u"下げ,下ろ", 1, u""},
    {u"焦点,フォーカス", 1, u""},
    {u"最前面", 1, u""},
    {u"最背面", 1, u""},
    {u"再描画", 0, u""},
    {u"ついて", 1, u""},
    {u"ついておわり,ついて終わり", 1, u""},
    {u"ポップアップメニュー", 1, u""},
    {u"移動開始", 1, u""},
    {u"挿入", 2, u""},
    {u"手前,しない", 0, u""},
    {u"戻", 0, u""},
    {u"再起動", 1, u""},
    {u"ログオフ", 1, u""},
    {u"強制終了", 1, u""},
    {u"スタンバイ", 1, u""},
    {u"関連づけ,関連付け", 2, u""},
    {u"移動", 2, u""},
    {u"コピー", 1, u""},
    {u"削除", 1, u""},
    {u"ファイル属性変更", 2, u""},
    {u"変更", 2, u""},
    {u"圧縮", 2, u""},
    {u"解凍", 2, u""},
    {u"ダウンロード", 2, u""},
    {u"アップロード", 2, u""},
    {u"バックアップ", 2, u""},
    {u"リピート再生", 1, u""},
    {u"再生", 1, u""},
    {u"一時停止", 0, u""},
    {u"停止", 0, u""},
    {u"演奏", 1, u""},
    {u"透過処理", 1, u""},
    {u"クリア", 0, u""},
    {u"フェードイン", 1, u""},
    {u"フェードアウト", 1, u""},
    {u"右回転", 1, u""},
    {u"左右回転", 1, u""},
    {u"上下回転", 1, u""},
    {u"色反転", 1, u""},
    {u"ネガポジ", 1, u""},
    {u"ストライプイン", 1, u""},
    {u"ストライプアウト", 1, u""},
    {u"スライドイン", 1, u""},
    {u"スライドアウト", 1, u""},
    {u"ランダムライン", 1, u""},
    {u"ランダムドット", 1, u""},
    {u"白黒", 1, u""},
    {u"モザイク", 1, u""},
    {u"コントラスト", 1, u""},
    {u"セピア", 1, u""},
    {u"ぼかし,ぼかす,ぼかせ", 1, u""},
    {u"エンボス", 1, u""},
    {u"ソラリゼーション", 1, u""},
    {u"鮮明化", 1, u""},
    {u"合成", 1, u""},
    {u"回転", 1, u""},
    {u"グラデーション", 1, u""},
};

// Several readings may name one kanji row: とべ and とび both lead to 飛べ, and かけ, かき, かく and かいて all
// lead to 書け. Each reading is registered with argc 0 and its own particles. The particles are not
// copied from its row, so えん has none while 円 has "で,から,して".
const KanaRow kKanaCommands[] = {
    {u"ひょうじ", u"表示", u""},
    {u"くりかえ", u"繰り返", u""},
    {u"つく", u"作れ", u""},
    {u"きどう", u"起動", u""},
    {u"きどうしてまて", u"起動して待", u""},
    {u"まて", u"待て", u""},
    {u"きゅうけい", u"休憩", u""},
    {u"かえ", u"変え", u""},
    {u"つかう", u"使う", u""},
    {u"しゅうりょう", u"終了", u""},
    {u"たいき", u"待機", u""},
    {u"とべ", u"飛べ", u""},
    {u"とび", u"飛べ", u""},
    {u"ついかほぞん", u"追加保存", u""},
    {u"ほぞん", u"保存", u""},
    {u"せんたく", u"選択", u""},
    {u"ひらけ", u"開け", u""},
    {u"ひら", u"開け", u""},
    {u"ついか", u"追加", u""},
    {u"とじる", u"閉じる", u""},
    {u"とじ", u"閉じる", u""},
    {u"にゅうりょく", u"入力", u""},
    {u"いんさつ", u"印刷", u""},
    {u"けせ", u"消せ", u""},
    {u"けいさん", u"計算", u""},
    {u"たせ", u"足せ", u""},
    {u"ひけ", u"引け", u""},
    {u"めいれい", u"命令", u""},
    {u"とじない", u"閉じない", u""},
    {u"せってい", u"設定", u""},
    {u"じしょほぞん", u"辞書保存", u""},
    {u"にほんごしょり", u"日本語処理", u""},
    {u"せんげん", u"宣言", u""},
    {u"じっこう", u"実行", u""},
    {u"さんしょう", u"参照", u""},
    {u"すす", u"進", u""},
    {u"いれ", u"入れ", u""},
    {u"みぎへ", u"右へ", u""},
    {u"ひだりへ", u"左へ", u""},
    {u"まえへ", u"前へ", u""},
    {u"うしろへ", u"後ろへ", u""},
    {u"えだ", u"枝", u""},
    {u"えん", u"円", u""},
    {u"せん", u"線", u"で,から"},
    {u"しかっけい", u"四角形", u"で,から,して"},
    {u"かけ", u"書け", u""},
    {u"かき", u"書け", u""},
    {u"かく", u"書け", u""},
    {u"かいて", u"書け", u""},
    {u"おおきくスタンプ", u"大きくスタンプ", u""},
    {u"てん", u"点", u""},
    {u"ぬれ", u"塗れ", u""},
    {u"ぬり", u"塗れ", u""},
    {u"でて", u"出て", u""},
    {u"かくれろ", u"隠れ", u""},
    {u"あげろ", u"上げ", u""},
    {u"あげる", u"上げ", u""},
    {u"さげろ", u"下げ", u""},
    {u"おろせ", u"下げ", u""},
    {u"さげる", u"下げ", u""},
    {u"しょうてん", u"焦点", u""},
    {u"さいぜんめん", u"最前面", u""},
    {u"さいはいめん", u"最背面", u""},
    {u"さいびょうが", u"再描画", u""},
    {u"いどうかいし", u"移動開始", u""},
    {u"そうにゅう", u"挿入", u""},
    {u"てまえ", u"手前", u""},
    {u"さいきどう", u"再起動", u""},
    {u"きょうせいしゅうりょう", u"強制終了", u""},
    {u"かんれんづけ", u"関連づけ", u""},
    {u"いどう", u"移動", u""},
    {u"さくじょ", u"削除", u""},
    {u"へんこう", u"変更", u""},
    {u"あっしゅく", u"圧縮", u""},
    {u"かいとう", u"解凍", u""},
    {u"さいせい", u"再生", u""},
    {u"リピートさいせい", u"リピート再生", u""},
    {u"いちじていし", u"一時停止", u""},
    {u"ていし", u"停止", u""},
    {u"えんそう", u"演奏", u""},
};

struct ChangeTargetRow {
  const char16_t* names;
};

// Each row is registered with argc 0 and no particles, and the rows are numbered apart from the
// command rows.
const ChangeTargetRow kChangeTargets[] = {
    {u"色,いろ"},
    {u"形,かたち"},
    {u"背景,はいけい"},
    {u"タイトル"},
    {u"位置,いち"},
    {u"場所,ばしょ"},
    {u"向き,むき"},
    {u"太さ,ふとさ"},
    {u"エラー"},
    {u"処理状況"},
    {u"マウスカーソル"},
    {u"作業フォルダ"},
    {u"音色,ねいろ,おんしょく"},
    {u"テンポ"},
    {u"JPEGプログレッシブ"},
    {u"JPEG圧縮率"},
    {u"起動時設定"},
    {u"設定ファイル"},
    {u"ここだけの変数"},
};

// The entries of one row share a handler: its names, and the kana readings of a command row.
struct Rows {
  // Indexed by row number, and each row keeps its entries in the order they were added. The front
  // entry is the first name that the row registered, and Unbound reports that name.
  std::vector<std::vector<xxCmdData*>> Members;
  // Each entry appears at most once, because every caller checks contains() before Add.
  QHash<const xxCmdData*, size_t> RowOf;
  // `row` must be an existing index or exactly Members.size(). The second case opens a new row, so
  // rows are numbered densely from 0.
  size_t Add(xxCmdData* entry, size_t row) {
    if (row == Members.size()) Members.emplace_back();
    Members[row].push_back(entry);
    RowOf.insert(entry, row);
    return row;
  }
};

Rows& CommandRows() {
  static Rows rows;
  return rows;
}

Rows& ChangeTargetRows() {
  static Rows rows;
  return rows;
}

// Collects names from every Bind call on either registry, duplicates included, and is never
// cleared.
QStringList& UnknownNames() {
  static QStringList names;
  return names;
}

// Adds the names of one row and records them as one row.
void AddRow(KeyedCollection& registry, Rows& rows, const QString& names, int argc, const QString& particles) {
  // The number the new row will get. If none of its names yields an entry that is not yet in a
  // row, no row is opened, and the next AddRow reuses this number.
  const size_t row = rows.Members.size();
  // Every name starts with CmdNotAvailable as its handler, which is what Unbound later treats as
  // unbound.
  AddEntry(registry, CmdNotAvailable, names, argc, particles);
  for (const QString& name : names.split(u','))
    if (xxCmdData* entry = registry.Find(name); entry && !rows.RowOf.contains(entry)) rows.Add(entry, row);
}

// A binding may name any member of a row, kanji or kana. Binding 書け sets the handler of 書け, 書, かけ,
// かき, かく and かいて at once. If a row is bound twice, the later binding wins. A name that is
// unregistered or in no row is only recorded for UnknownCommandBindings.
void Bind(KeyedCollection& registry, Rows& rows, std::span<const CommandBinding> bindings) {
  for (const CommandBinding& b : bindings) {
    const xxCmdData* entry = registry.Find(QString::fromUtf16(b.Name));
    if (!entry || !rows.RowOf.contains(entry)) {
      UnknownNames() << QString::fromUtf16(b.Name);
      continue;
    }
    for (xxCmdData* member : rows.Members[rows.RowOf.value(entry)]) member->Handler = b.Handler;
  }
}

// The first name of every row still unbound, in table order.
QStringList Unbound(const Rows& rows) {
  QStringList names;
  for (const auto& members : rows.Members)
    if (!members.empty() && members.front()->Handler == &CmdNotAvailable) names << members.front()->Name;
  return names;
}

}  // namespace

void CmdNotAvailable(StatementRecord& record, ExecContext& context) {
  // When RunLoadedHandler reports no handler run, the name is reported. It is the bound name when
  // set, otherwise the verb as written.
  if (!RunLoadedHandler(record, context, &CmdNotAvailable))
    ReportNotAvailable(record.BoundName.isEmpty() ? record.Verb : record.BoundName);
}

void BuildCommandRegistries() {
  KeyedCollection& commands = CommandRegistry();
  // Runs only once, keyed on the command registry alone: once it holds any entry, the change
  // targets are not added again either.
  if (!commands.Empty()) return;
  Rows& rows = CommandRows();
  for (const CommandRow& row : kCommands)
    AddRow(commands, rows, QString::fromUtf16(row.names), row.argc, QString::fromUtf16(row.particles));
  for (const KanaRow& row : kKanaCommands) {
    // Looked up only after every kanji row is registered, so the order of the kana table does not
    // matter for finding its row.
    const xxCmdData* kanji = commands.Find(QString::fromUtf16(row.kanji));
    AddEntry(commands, CmdNotAvailable, QString::fromUtf16(row.name), 0, QString::fromUtf16(row.particles));
    xxCmdData* kana = commands.Find(QString::fromUtf16(row.name));
    // A reading already in a row keeps that row. A reading whose kanji name is not registered
    // stays outside all rows.
    if (kanji && kana && !rows.RowOf.contains(kana)) rows.Add(kana, rows.RowOf.value(kanji));
  }
  for (const ChangeTargetRow& row : kChangeTargets)
    AddRow(ChangeTargetRegistry(), ChangeTargetRows(), QString::fromUtf16(row.names), 0, QString());
}

void BindCommands(std::span<const CommandBinding> bindings) {
  // Builds the registries first, so a module may bind before anything else has filled them.
  BuildCommandRegistries();
  Bind(CommandRegistry(), CommandRows(), bindings);
}

void BindChangeTargets(std::span<const CommandBinding> bindings) {
  BuildCommandRegistries();
  Bind(ChangeTargetRegistry(), ChangeTargetRows(), bindings);
}

QStringList UnboundCommands() { return Unbound(CommandRows()); }
QStringList UnboundChangeTargets() { return Unbound(ChangeTargetRows()); }
// The binding names that matched no row, in the order they were bound, across all calls.
QStringList UnknownCommandBindings() { return UnknownNames(); }

}  // namespace vesko
