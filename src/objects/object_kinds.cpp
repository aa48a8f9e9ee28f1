// The kind-word tables of object names.
#include "objects/object_kinds.h"

namespace vesko {
namespace {

// Maps kind words to object kinds, once for looking names up and once for creating objects. It
// also lists the six window kind words by kind number and keeps the component prefix and counter
// key of each rich kind. LeadingKindWord and LeadingWindowKind test a name against these tables by
// prefix, and the first match wins, so table order decides the kind: リストビュー sits before リスト here.
// IsRichKind, ComponentPrefix and CounterKey all go through FindRich. KindName reverses the lookup
// table, with explicit cases where one kind has two words.
constexpr KindWord kLookupWords[] = {
    {u"カメ", ObjectKind::Turtle},
    {u"タイマー", ObjectKind::Timer},
    {u"ボタン", ObjectKind::Button},
    {u"テキスト", ObjectKind::TextBox},
    {u"文章テキスト", ObjectKind::TextArea},
    {u"ピクチャー", ObjectKind::Picture},
    {u"イメージ", ObjectKind::Image},
    {u"ラベル", ObjectKind::Label},
    {u"選択リスト", ObjectKind::DropDownList},
    {u"入力選択リスト", ObjectKind::DropDownCombo},
    {u"縦スクロールバー", ObjectKind::VScrollBar},
    {u"横スクロールバー", ObjectKind::HScrollBar},
    {u"チェック", ObjectKind::CheckBox},
    {u"オプション", ObjectKind::OptionButton},
    {u"リストビュー", ObjectKind::ListView},
    {u"リスト", ObjectKind::ListBox},
    {u"フレーム", ObjectKind::Frame},
    {u"シェイプ", ObjectKind::Shape},
    {u"ライン", ObjectKind::Line},
    {u"拡張オブジェクト", ObjectKind::Plugin},
    {u"ツールバー", ObjectKind::Toolbar},
    {u"プロセスバー", ObjectKind::ProgressBar},
    {u"プログレスバー", ObjectKind::ProgressBar},
    {u"ツリービュー", ObjectKind::TreeView},
    {u"ステータスバー", ObjectKind::StatusBar},
    {u"タブ", ObjectKind::TabStrip},
    {u"スライダ", ObjectKind::Slider},
    {u"拡張テキスト", ObjectKind::RichText},
    {u"ブラウザ", ObjectKind::Browser},
    {u"表", ObjectKind::Grid},
};

// Holds the same words as the lookup table except that 形 replaces シェイプ and only プログレスバー names
// progress bars. カメ and タイマー come last here rather than first, and リストビュー still precedes リスト.
constexpr KindWord kCreationWords[] = {
    {u"ボタン", ObjectKind::Button},
    {u"テキスト", ObjectKind::TextBox},
    {u"文章テキスト", ObjectKind::TextArea},
    {u"ピクチャー", ObjectKind::Picture},
    {u"イメージ", ObjectKind::Image},
    {u"ラベル", ObjectKind::Label},
    {u"選択リスト", ObjectKind::DropDownList},
    {u"入力選択リスト", ObjectKind::DropDownCombo},
    {u"縦スクロールバー", ObjectKind::VScrollBar},
    {u"横スクロールバー", ObjectKind::HScrollBar},
    {u"チェック", ObjectKind::CheckBox},
    {u"オプション", ObjectKind::OptionButton},
    {u"リストビュー", ObjectKind::ListView},
    {u"リスト", ObjectKind::ListBox},
    {u"フレーム", ObjectKind::Frame},
    {u"形", ObjectKind::Shape},
    {u"ライン", ObjectKind::Line},
    {u"拡張オブジェクト", ObjectKind::Plugin},
    {u"ツールバー", ObjectKind::Toolbar},
    {u"プログレスバー", ObjectKind::ProgressBar},
    {u"ツリービュー", ObjectKind::TreeView},
    {u"ステータスバー", ObjectKind::StatusBar},
    {u"タブ", ObjectKind::TabStrip},
    {u"スライダ", ObjectKind::Slider},
    {u"拡張テキスト", ObjectKind::RichText},
    {u"ブラウザ", ObjectKind::Browser},
    {u"表", ObjectKind::Grid},
    {u"カメ", ObjectKind::Turtle},
    {u"タイマー", ObjectKind::Timer},
};

// The position in this array is the window kind number that LeadingWindowKind returns.
constexpr const char16_t* kWindowKindWords[] = {u"ウィンドウ",       u"固定ウィンドウ",       u"縁無しウィンドウ",
                                                u"ツールウィンドウ", u"固定ツールウィンドウ", u"フルスクリーン"};

struct RichKind {
  ObjectKind Kind;
  const char16_t* Prefix;
  const char16_t* Counter;
};

// Holds ten rich kinds; any kind not listed here counts as a standard kind.
constexpr RichKind kRichKinds[] = {
    {ObjectKind::ListView, u"ExLV", u"ListViewC"},   {ObjectKind::Toolbar, u"ExTB", u"ToolBarC"},
    {ObjectKind::ProgressBar, u"ExPB", u"ProgressBarC"}, {ObjectKind::TreeView, u"ExTV", u"TreeViewC"},
    {ObjectKind::StatusBar, u"ExSB", u"StatusBarC"}, {ObjectKind::TabStrip, u"ExTS", u"TabStripC"},
    {ObjectKind::Slider, u"ExSD", u"SliderC"},       {ObjectKind::RichText, u"ExTx", u"xExTextC"},
    {ObjectKind::Browser, u"Web", u"WebC"},          {ObjectKind::Grid, u"Grid", u"GridC"},
};

// Scans linearly and returns null for a kind that is not rich.
const RichKind* FindRich(ObjectKind kind) {
  for (const RichKind& rich : kRichKinds)
    if (rich.Kind == kind) return &rich;
  return nullptr;
}

}  // namespace

std::span<const KindWord> LookupKindWords() { return kLookupWords; }
std::span<const KindWord> CreationKindWords() { return kCreationWords; }

// Compares with case-sensitive startsWith on the name as given, without trimming or folding. The
// first word in span order wins, so リストビュー2 matches リストビュー before リスト is reached.
const KindWord* LeadingKindWord(const QString& name, std::span<const KindWord> words) {
  for (const KindWord& word : words)
    if (name.startsWith(QString::fromUtf16(word.Word))) return &word;
  return nullptr;
}

std::span<const char16_t* const> WindowKindWords() { return kWindowKindWords; }

int LeadingWindowKind(const QString& name) {
  // 固定ツールウィンドウ begins with none of the others, so the first match is the kind.
  for (int i = 0; i < 6; ++i)
    if (name.startsWith(QString::fromUtf16(kWindowKindWords[i]))) return i;
  // Returns -1 when no window kind word leads the name.
  return -1;
}

bool IsRichKind(ObjectKind kind) { return FindRich(kind) != nullptr; }

const char16_t* ComponentPrefix(ObjectKind kind) {
  const RichKind* rich = FindRich(kind);
  // Returns an empty string for a standard kind; CounterKey below does the same.
  return rich ? rich->Prefix : u"";
}

const char16_t* CounterKey(ObjectKind kind) {
  const RichKind* rich = FindRich(kind);
  return rich ? rich->Counter : u"";
}

// Picks one word per kind for ObjectName, with overrides ahead of the table scan.
QString KindName(ObjectKind kind) {
  switch (kind) {
    case ObjectKind::Shape: return QStringLiteral("シェイプ");
    // The lookup table lists プロセスバー first, so without this case the loop below would return that
    // word instead.
    case ObjectKind::ProgressBar: return QStringLiteral("プログレスバー");
    // These kinds get no kind word; Plugin would otherwise pick up 拡張オブジェクト from the table.
    case ObjectKind::Window: case ObjectKind::None: case ObjectKind::Plugin: case ObjectKind::CommonDialog:
    case ObjectKind::Printer: case ObjectKind::Drive: return QString();
    default: break;
  }
  // Returns the first table entry for the kind, so Turtle gives カメ.
  for (const KindWord& word : kLookupWords)
    if (word.Kind == kind) return QString::fromUtf16(word.Word);
  // Returns empty for any kind missing from the lookup table.
  return QString();
}

}  // namespace vesko
