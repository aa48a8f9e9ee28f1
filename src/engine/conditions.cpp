// Conditions: cutting a condition text into its two sides, the comparisons, the type tests
// written in double quotes, patterns, and the bracketed condition lists.
#include "engine/conditions.h"

#include <QFileInfo>
#include <cmath>
#include <exception>
#include <memory>
#include <vector>

#include "base/file_paths.h"
#include "base/kana_width.h"
#include "base/number_text.h"
#include "base/regex.h"
#include "base/text_routines.h"
#include "engine/errors.h"
#include "engine/evaluate.h"
#include "engine/object_host.h"

namespace vesko {
namespace {


// ---- Type tests ----

enum class TypeTest { Exists, File, Folder, Upper, Lower, Hiragana, Katakana, HalfWidth, FullWidth, Number, Text, Object };

struct TypeTestWord {
  const char16_t* Word;
  TypeTest Test;
};
constexpr TypeTestWord kTypeTests[] = {
    {u"存在する", TypeTest::Exists},  {u"ファイル", TypeTest::File},       {u"フォルダ", TypeTest::Folder},
    {u"大文字", TypeTest::Upper},     {u"小文字", TypeTest::Lower},       {u"ひらがな", TypeTest::Hiragana},
    {u"カタカナ", TypeTest::Katakana}, {u"半角", TypeTest::HalfWidth},     {u"全角", TypeTest::FullWidth},
    {u"数字", TypeTest::Number},      {u"文字", TypeTest::Text},          {u"オブジェクト", TypeTest::Object},
};

// Upper or lower case in the language's sense: a word of letters (or signs) that has a
// full-width form, not a number, and unchanged by the case conversion.
bool IsOfCase(const QString& value, bool upper) {
  if (value.isEmpty() || IsNumeric(value) || ToFullWidth(value) == value) return false;
  return (upper ? value.toUpper() : value.toLower()) == value;
}

bool RunTypeTest(TypeTest test, const QString& value) {
  switch (test) {
    case TypeTest::Exists:
      return !value.isEmpty() && QFileInfo::exists(NativePath(value));
    case TypeTest::File: {
      if (value.isEmpty()) return false;
      const QFileInfo info(NativePath(value));
      return info.exists() && !info.isDir();
    }
    case TypeTest::Folder: {
      // Anything but an ordinary (not hidden) file: a folder, and a path that does not exist.
      const QFileInfo info(NativePath(value));
      return !(info.exists() && !info.isDir() && !info.isHidden());
    }
    case TypeTest::Upper:
      return IsOfCase(value, true);
    case TypeTest::Lower:
      return IsOfCase(value, false);
    case TypeTest::Hiragana:
      return AllInRange(value, CharRange::Hiragana);
    case TypeTest::Katakana:
      return AllInRange(value, CharRange::Katakana);
    case TypeTest::HalfWidth:
      return !value.isEmpty() && ToHalfWidth(value) == value;
    case TypeTest::FullWidth:
      return !value.isEmpty() && ToFullWidth(value) == value;
    case TypeTest::Number:
      return IsNumeric(value);
    case TypeTest::Text:
      return !IsNumeric(value);
    case TypeTest::Object:
      return Host().IsObject(value);
  }
  return false;
}

// ---- Cutting a condition ----

enum class RightKind { Value, Range, Either, TypeTest, Pattern };

// What a condition text says, worked out once per mode and text.
struct ParsedCondition {
  bool Valid = false;  // a split point was found
  int Mode = ConditionMode::Equal;
  QString Left;  // value text of the left side
  RightKind Kind = RightKind::Value;
  QString Right;   // the value text, the low bound or the first alternative
  QString Second;  // the high bound or the second alternative
  TypeTest Test = TypeTest::Text;
  std::optional<Regex> Pattern;
  ParsedValue LeftForm, RightForm, SecondForm;  // the parsed forms of Left, Right and Second
};

// Full-width blanks count as blanks when cutting, so ⟦Aが　1⟧ cuts as ⟦Aが 1⟧; one for one, so
// positions found in the copy hold in the original.
QString BlanksHalfWidth(const QString& text) {
  QString copy = text;
  copy.replace(QChar(0x3000), QChar(u' '));
  return copy;
}

QString TrimAnyBlanks(const QString& text) {
  qsizetype a = 0, b = text.size();
  while (a < b && (text[a] == u' ' || text[a].unicode() == 0x3000)) ++a;
  while (b > a && (text[b - 1] == u' ' || text[b - 1].unicode() == 0x3000)) --b;
  return text.mid(a, b - a);
}

// True when the 1-based position lies between a pair of ASCII double quotes.
bool InsideDoubleQuotes(const QString& text, int position) {
  const qsizetype before = QStringView(text).left(position - 1).count(u'"');
  return before % 2 == 1 && text.count(u'"') % 2 == 0;
}

// An operator or particle inside 「」 or "" is part of a literal or a pattern, as in
// ⟦記号＝「＞」⟧ or ⟦Aが "＜.+＞"⟧.
int FindOutsideLiterals(const QString& text, const QString& search, int from) {
  static const QString open = QStringLiteral("「"), close = QStringLiteral("」");
  int p = FindNextOutsideOf(text, search, from, open, close);
  while (p > 0 && InsideDoubleQuotes(text, p)) p = FindNextOutsideOf(text, search, p, open, close);
  return p;
}

struct SplitPoint {
  int Position = 0;  // 1-based
  int Length = 0;
  int Mode = ConditionMode::Equal;
};

struct Operator {
  const char16_t* Text;
  int Mode;
};
// Searched in this order; the first that occurs at all decides.
constexpr Operator kOperators[] = {
    {u"＞＝", ConditionMode::GreaterOrEqual}, {u"＜＝", ConditionMode::LessOrEqual}, {u"＜＞", ConditionMode::NotEqual},
    {u"！＝", ConditionMode::NotEqual},       {u"＞", ConditionMode::Greater},       {u"＜", ConditionMode::Less},
    {u"＝", ConditionMode::Equal},
};
constexpr const char16_t* kParticleForms[] = {u"は、", u"は ", u"が ", u"が、"};

// The "は " that ends " または " belongs to the alternative form, not to the subject.
int FindParticleForm(const QString& text, const QString& form) {
  static const QString either = QStringLiteral(" また");
  int p = FindOutsideLiterals(text, form, 0);
  while (p > 0 && form == u"は " && p > either.size() &&
         QStringView(text).mid(p - 1 - either.size(), either.size()) == either)
    p = FindOutsideLiterals(text, form, p);
  return p;
}

bool FindSplitPoint(const QString& text, int mode, SplitPoint& split) {
  if (mode == ConditionMode::Equal) {
    for (const Operator& op : kOperators) {
      const QString word = QString::fromUtf16(op.Text);
      if (int p = FindOutsideLiterals(text, word, 0); p > 0) {
        split = {p, static_cast<int>(word.size()), op.Mode};
        return true;
      }
    }
  }
  for (const char16_t* form : kParticleForms) {
    if (int p = FindParticleForm(text, QString::fromUtf16(form)); p > 0) {
      split = {p, 2, mode};
      return true;
    }
  }
  return false;
}

// Sets the right side: a quoted type test or pattern, a range, two alternatives or a value.
void ParseRightSide(const QString& rightText, ParsedCondition& c) {
  const QString right = TrimAnyBlanks(rightText);
  if (right.size() >= 2 && right.startsWith(u'"') && right.endsWith(u'"')) {
    const QString word = right.mid(1, right.size() - 2);
    for (const TypeTestWord& t : kTypeTests) {
      if (word == QStringView(t.Word)) {
        c.Kind = RightKind::TypeTest;
        c.Test = t.Test;
        return;
      }
    }
    c.Kind = RightKind::Pattern;
    c.Pattern.emplace(word, RegexFlag::IgnoreCase);
    return;
  }
  const QString blanks = BlanksHalfWidth(rightText);
  struct Form {
    const char16_t* Word;
    RightKind Kind;
    int Mode;
  };
  static constexpr Form kForms[] = {{u" から ", RightKind::Range, ConditionMode::Range},
                                    {u" または ", RightKind::Either, ConditionMode::Either}};
  for (const Form& form : kForms) {
    const QString word = QString::fromUtf16(form.Word);
    if (int p = FindNextOutside(blanks, word, 0); p > 0) {
      c.Kind = form.Kind;
      c.Mode = form.Mode;
      c.Right = TrimAnyBlanks(rightText.left(p - 1));
      c.Second = TrimAnyBlanks(rightText.mid(p - 1 + word.size()));
      return;
    }
  }
  c.Kind = RightKind::Value;
  c.Right = right;
}

ParsedCondition ParseCondition(int mode, const QString& text) {
  ParsedCondition c;
  SplitPoint split;
  if (!FindSplitPoint(BlanksHalfWidth(text), mode, split)) return c;
  c.Valid = true;
  c.Mode = split.Mode;
  c.Left = TrimAnyBlanks(text.left(split.Position - 1));
  ParseRightSide(text.mid(split.Position - 1 + split.Length), c);
  c.LeftForm = ParseValue(c.Left);
  c.RightForm = ParseValue(c.Right);
  c.SecondForm = ParseValue(c.Second);
  return c;
}

// Shared, so that a condition evaluated while this one runs (inside a user function) may
// refill the cache without pulling the parsed form from under it.
std::shared_ptr<const ParsedCondition> ParsedFor(int mode, const QString& text) {
  static QHash<QString, std::shared_ptr<const ParsedCondition>> cache;
  constexpr qsizetype kCapacity = 4096;
  const QString key = QChar(static_cast<char16_t>(u'0' + (mode & 0xFF))) + text;
  if (auto hit = cache.constFind(key); hit != cache.constEnd()) return *hit;
  if (cache.size() >= kCapacity) cache.clear();
  auto parsed = std::make_shared<const ParsedCondition>(ParseCondition(mode, text));
  cache.insert(key, parsed);
  return parsed;
}

// ---- Comparing ----

bool EmptyOrNumeric(const QString& value) { return value.isEmpty() || IsNumeric(value); }

// Equal as texts, or as numbers when both are numbers (or empty): "1.0" equals "1", "" equals "0".
bool SameValue(const QString& a, const QString& b) {
  if (a == b) return true;
  if (!EmptyOrNumeric(a) || !EmptyOrNumeric(b)) return false;
  return FormatNumber(ToNumber(a)) == FormatNumber(ToNumber(b));
}

// The number of an operand of an ordering or a range; a text that is no number counts as 0, as
// it does in arithmetic.
double OrderNumber(const QString& value) { return NumericValue(value); }

// A value whose number is known and whose text is that whole number written plainly (digits, an
// optional minus, at most 15 digits): as a text it reads as that number, and it formats exactly.
// A text not written yet is the text of such a number.
bool PlainWhole(const Evaluated& value) {
  if (value.TextPending) return true;
  if (!value.NumberKnown) return false;
  const QString& t = value.Text;
  const qsizetype start = !t.isEmpty() && t[0] == u'-' ? 1 : 0;
  if (t.size() == start || t.size() - start > 15 || (start == 1 && value.Number == 0)) return false;
  for (qsizetype i = start; i < t.size(); ++i)
    if (t[i] < u'0' || t[i] > u'9') return false;
  return true;
}

// SameValue without formatting when both are plain whole numbers.
bool SameEvaluated(Evaluated& a, Evaluated& b) {
  if (PlainWhole(a) && PlainWhole(b)) return a.Number == b.Number;
  WriteText(a);
  WriteText(b);
  return SameValue(a.Text, b.Text);
}

double OrderNumber(const Evaluated& value) { return PlainWhole(value) ? value.Number : OrderNumber(value.Text); }

bool Compare(const ParsedCondition& c) {
  // A comparison of values mostly wants their numbers: a computed one need not be written out.
  Evaluated leftValue = EvaluateParsedLazy(*c.LeftForm);
  if (c.Kind != RightKind::Value) WriteText(leftValue);
  const QString& left = leftValue.Text;
  switch (c.Kind) {
    case RightKind::TypeTest: {
      const bool holds = RunTypeTest(c.Test, left);
      return c.Mode == ConditionMode::NotEqual ? !holds : holds;
    }
    case RightKind::Pattern: {
      Regex pattern = *c.Pattern;
      const bool found = pattern.Contains(left);
      if (pattern.Failure().Failed()) {
        ShowError(Message::BadPattern, Icon::Error, QString::number(pattern.Failure().Number));
        return false;
      }
      return c.Mode == ConditionMode::NotEqual ? !found : found;
    }
    case RightKind::Range: {
      const QString low = EvaluateParsed(*c.RightForm).Text;
      const QString high = EvaluateParsed(*c.SecondForm).Text;
      const double value = OrderNumber(left);
      return value >= OrderNumber(low) && value <= OrderNumber(high);
    }
    case RightKind::Either: {
      const QString first = EvaluateParsed(*c.RightForm).Text;
      const QString second = EvaluateParsed(*c.SecondForm).Text;
      auto emptyOrNumeric = [](const QString& t) { return t.isEmpty() || IsNumeric(t); };
      if (emptyOrNumeric(first) && emptyOrNumeric(second)) {
        // Numeric alternatives compare by number: the left value reads as its leading number.
        const QString l = FormatNumber(ToNumber(left));
        return l == FormatNumber(ToNumber(first)) || l == FormatNumber(ToNumber(second));
      }
      return left == first || left == second;
    }
    case RightKind::Value:
      break;
  }
  Evaluated right = EvaluateParsedLazy(*c.RightForm);
  switch (c.Mode) {
    case ConditionMode::NotEqual:
      return !SameEvaluated(leftValue, right);
    case ConditionMode::Greater:
      return OrderNumber(leftValue) > OrderNumber(right);
    case ConditionMode::Less:
      return OrderNumber(leftValue) < OrderNumber(right);
    case ConditionMode::GreaterOrEqual:
      return OrderNumber(leftValue) >= OrderNumber(right);
    case ConditionMode::LessOrEqual:
      return OrderNumber(leftValue) <= OrderNumber(right);
    default:
      return SameEvaluated(leftValue, right);
  }
}

}  // namespace


namespace {

bool EvaluateParsedCondition(const std::shared_ptr<const ParsedCondition>& parsed) {
  try {
    if (!parsed->Valid) {
      ShowError(Message::BadCondition, Icon::Warning);
      return false;
    }
    return Compare(*parsed);
  } catch (const std::exception&) {
    ShowError(Message::BadCondition, Icon::Warning);
    return false;
  }
}

}  // namespace

bool EvaluateCondition(int mode, const QString& text) {
  std::shared_ptr<const ParsedCondition> parsed;
  try {
    parsed = ParsedFor(mode, text);
  } catch (const std::exception&) {
    ShowError(Message::BadCondition, Icon::Warning);
    return false;
  }
  return EvaluateParsedCondition(parsed);
}

namespace {

// The parts of a condition list: the texts of its bracketed parts, or the whole text as its one
// part (then `single`).
QStringList ConditionParts(const QString& text, bool& single) {
  static const QString open = QStringLiteral("［"), close = QStringLiteral("］");
  // The brackets of a part are found as TextBetween finds them: outside 「」, （） and ().
  static const QString opens = QStringLiteral("「（("), closes = QStringLiteral("」）)");
  int a = FindNextOutsideOf(text, open, 0, opens, closes);
  int b = a > 0 ? FindNextOutsideOf(text, close, a, opens, closes) : 0;
  single = b == 0 || b == a + 1;
  if (single) return {text};
  QStringList parts;
  while (a > 0 && b > 0) {
    parts << text.mid(a, b - a - 1);
    a = FindNextOutsideOf(text, open, b, opens, closes);
    b = a > 0 ? FindNextOutsideOf(text, close, a, opens, closes) : 0;
  }
  return parts;
}

}  // namespace

bool EvaluateConditionList(const QString& text, int mode, bool any) {
  bool single = false;
  const QStringList parts = ConditionParts(text, single);
  if (single) return EvaluateCondition(mode, text);
  bool anyHeld = false;
  for (const QString& part : parts) {
    const bool holds = EvaluateCondition(mode, part);
    if (!any && !holds) return false;
    anyHeld = anyHeld || holds;
  }
  return any ? anyHeld : true;
}

// A part that cannot be parsed (a pattern that fails to compile throws) is kept unparsed and
// reported on each evaluation, as EvaluateCondition does.
struct PreparedConditions {
  int Mode = ConditionMode::Equal;
  bool Any = false;
  std::vector<std::shared_ptr<const ParsedCondition>> Parts;  // null: not parsed
  QStringList Texts;
};

std::shared_ptr<const PreparedConditions> PrepareConditionList(const QString& text, int mode, bool any) {
  auto prepared = std::make_shared<PreparedConditions>();
  prepared->Mode = mode;
  prepared->Any = any;
  bool single = false;
  prepared->Texts = ConditionParts(text, single);
  for (const QString& part : prepared->Texts) {
    std::shared_ptr<const ParsedCondition> parsed;
    try {
      parsed = std::make_shared<const ParsedCondition>(ParseCondition(mode, part));
    } catch (const std::exception&) {
      parsed.reset();
    }
    prepared->Parts.push_back(std::move(parsed));
  }
  return prepared;
}

bool EvaluatePreparedConditions(const PreparedConditions& prepared) {
  bool anyHeld = false;
  for (size_t i = 0; i < prepared.Parts.size(); ++i) {
    const auto& parsed = prepared.Parts[i];
    const bool holds = parsed ? EvaluateParsedCondition(parsed)
                              : EvaluateCondition(prepared.Mode, prepared.Texts[static_cast<qsizetype>(i)]);
    if (!prepared.Any && !holds) return false;
    anyHeld = anyHeld || holds;
  }
  return prepared.Parts.size() == 1 ? anyHeld : (prepared.Any ? anyHeld : true);
}

}  // namespace vesko
