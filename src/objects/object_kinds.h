// The kinds of script objects and the words that name them. A name such as ボタン3 is a kind
// word followed by an index; the words are tested as prefixes in a fixed order, so that
// リストビュー1 is never read as the list box リスト with the index ビュー1.
#pragma once
#include <QString>
#include <cstdint>
#include <span>

namespace vesko {

enum class ObjectKind : uint8_t {
  None,
  Window,
  Turtle,
  Timer,
  Button,
  TextBox,
  TextArea,
  Picture,
  Image,
  Label,
  DropDownList,   // 選択リスト: the text cannot be typed
  DropDownCombo,  // 入力選択リスト: the text can be typed
  VScrollBar,
  HScrollBar,
  CheckBox,
  OptionButton,
  ListView,
  ListBox,
  Frame,
  Shape,
  Line,
  Plugin,  // a plug-in wrapper (拡張オブジェクト and the words of the plug-in class table)
  Toolbar,
  ProgressBar,
  TreeView,
  StatusBar,
  TabStrip,
  Slider,
  RichText,
  Browser,
  Grid,
  CommonDialog,  // 選択ウィンドウ
  Printer,
  Drive,
};

struct KindWord {
  const char16_t* Word;
  ObjectKind Kind;
};

// The kind words in the order in which a looked-up name is tested.
std::span<const KindWord> LookupKindWords();
// The kind words in the order in which a name to create is tested (形 makes a shape; シェイプ
// and プロセスバー are lookup words only).
std::span<const KindWord> CreationKindWords();

// The first of `words` that `name` begins with; its length goes to `length`.
const KindWord* LeadingKindWord(const QString& name, std::span<const KindWord> words);

// The six window kind words, in their kind-number order (ウィンドウ is kind 0 … フルスクリーン 5).
std::span<const char16_t* const> WindowKindWords();
// The window kind number that `name` begins with, or -1.
int LeadingWindowKind(const QString& name);

// Rich kinds are components of their own, named by a prefix and the index (ExLV3), with a
// counter per window; the others are members of a set whose index 0 is the window's template.
bool IsRichKind(ObjectKind kind);
// The component-name prefix and the window counter key of a rich kind ("ExLV", "ListViewC").
const char16_t* ComponentPrefix(ObjectKind kind);
const char16_t* CounterKey(ObjectKind kind);

// The word ObjectName gives for an object of this kind ("ボタン" …); empty for kinds named otherwise.
QString KindName(ObjectKind kind);

}  // namespace vesko
