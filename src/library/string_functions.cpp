// String functions: cutting, searching, counting, converting and formatting texts, and the
// command "置き換え". Positions and counts are in characters (UTF-16 units), 1-based. A handler
// that cannot go on fails (FailFunction) and the call yields what it had stored, usually nothing.

#include <vector>

#include "base/codec.h"
#include "base/kana_width.h"
#include "base/number_text.h"
#include "base/text_routines.h"
#include "engine/errors.h"
#include "engine/evaluate.h"
#include "engine/functions.h"
#include "engine/object_host.h"
#include "engine/particles.h"
#include "engine/registry.h"
#include "library/format_pattern.h"
#include "library/readings.h"

namespace vesko {
namespace {

// The longest text a function builds; a longer one fails the call rather than exhaust memory.
constexpr qsizetype kLongestBuiltText = qsizetype{1} << 27;
// "情報" has room for this many items; a text with more gives nothing.
constexpr int kInfoItems = 255;

const QString kLineBreak = QStringLiteral("\r\n");


// Functions of one argument and no particles take their whole argument text as one value.
QString WholeValue(const FunctionCall& call) { return EvaluateValue(call.Arguments); }

void SetNumber(FunctionCall& call, qsizetype n) { call.SetResultNumber(static_cast<double>(n)); }

// Non-overlapping occurrences, left to right.
qsizetype CountNonOverlapping(const QString& text, const QString& search) {
  if (search.isEmpty()) return 0;
  qsizetype n = 0;
  for (qsizetype i = text.indexOf(search); i >= 0; i = text.indexOf(search, i + search.size())) ++n;
  return n;
}

// ---- cutting -------------------------------------------------------------------------------

// "左", "右": a negative count is reported, not silently ignored.
bool CountIsValid(int32_t n) {
  if (n >= 0) return true;
  ShowError(Message::NegativeNumber, Icon::Warning, QString::number(n));
  return false;
}

void FnLeft(FunctionCall& call) {
  const ArgumentList args(call.Arguments, true);
  const int32_t n = args.Int32(1);
  if (CountIsValid(n)) call.Result = args.Text(0).left(n);
}

void FnRight(FunctionCall& call) {
  const ArgumentList args(call.Arguments, true);
  const int32_t n = args.Int32(1);
  if (CountIsValid(n)) call.Result = args.Text(0).right(n);
}

// The length is taken only when a third argument is there and not empty: the particle form
// without "文字だけ" hands over an empty one, which means "to the end".
void FnMiddle(FunctionCall& call) {
  int separators = 0;
  for (int p = NextSeparator(call.Arguments, 0, true); p > 0; p = NextSeparator(call.Arguments, p, true)) ++separators;
  if (separators == 0) return;
  const ArgumentList args(call.Arguments, true);
  const QString text = args.Text(0);
  const int32_t start = args.Int32(1);
  const bool withLength = separators >= 2 && !args.Text(2).isEmpty();
  const int32_t length = withLength ? args.Int32(2) : 0;
  if (start < 1 || length < 0) {
    ShowError(Message::NumberInvalid, Icon::Warning);
    return;
  }
  if (start > text.size()) return;
  call.Result = withLength ? text.mid(start - 1, length) : text.mid(start - 1);
}

void FnDropRight(FunctionCall& call) {
  const ArgumentList args(call.Arguments, true);
  call.Result = DropRight(args.Text(0), args.Int32(1));
}

void FnExtract(FunctionCall& call) {
  const ArgumentList args(call.Arguments, true);
  const QString text = args.Text(1), opening = args.Text(2), closing = args.Text(3);
  const int position = NthPosition(text, opening, args.Int32(0));
  if (position > 0) call.Result = SliceBetween(text, position, opening, closing, true);
}

// Item n of a list text; "、" and "，" separate like ",", and brackets protect.
void FnInfo(FunctionCall& call) {
  const ArgumentList args(call.Arguments, true);
  const QString text = args.Text(0);
  const int32_t n = args.Int32(1);
  QString commas = text;
  NormalizeCommas(commas);
  std::vector<int> cuts{0};  // separator positions, 1-based, after a 0 for the start
  for (int p = FindNextOutside(commas, QStringLiteral(","), 0); p > 0; p = FindNextOutside(commas, QStringLiteral(","), p)) {
    cuts.push_back(p);
    if (static_cast<int>(cuts.size()) > kInfoItems) return;
  }
  cuts.push_back(static_cast<int>(text.size()) + 1);
  if (n < 1 || n >= static_cast<int>(cuts.size())) return;
  call.Result = text.mid(cuts[n - 1], cuts[n] - cuts[n - 1] - 1);
}

void FnOneLine(FunctionCall& call) {
  const ArgumentList args(call.Arguments, true);
  const QStringList lines = args.Text(0).split(kLineBreak);
  const int16_t n = args.Int16(1);
  if (n >= 1 && n <= lines.size()) call.Result = lines[n - 1];
}

void FnTrim(FunctionCall& call) { call.Result = TrimBlanks(WholeValue(call)); }

void FnTrimLeft(FunctionCall& call) {
  const QString text = WholeValue(call);
  qsizetype i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  call.Result = text.mid(i);
}

void FnTrimRight(FunctionCall& call) {
  const QString text = WholeValue(call);
  qsizetype i = text.size();
  while (i > 0 && text[i - 1] == u' ') --i;
  call.Result = text.left(i);
}

// ---- building ------------------------------------------------------------------------------

void FnReplace(FunctionCall& call) {
  const ArgumentList args(call.Arguments, true);
  QString text = args.Text(0);
  const QString search = args.Text(1), replacement = args.Text(2);
  if (!search.isEmpty()) {
    const qsizetype growth = replacement.size() - search.size();
    if (growth > 0 && text.size() + CountNonOverlapping(text, search) * growth > kLongestBuiltText) FailFunction();
    text.replace(search, replacement, Qt::CaseSensitive);
  }
  call.Result = text;
}

void FnRepeat(FunctionCall& call) {
  const ArgumentList args(call.Arguments, true);
  const int32_t n = args.Int32(0);
  const QString text = args.Text(1);
  if (n < 0 || (n > 0 && text.size() > kLongestBuiltText / n)) FailFunction();
  call.Result = text.repeated(n);
}

void FnSpaces(FunctionCall& call) {
  const int32_t n = ArgumentList(call.Arguments, true).Int32(0);
  if (n < 0 || n > kLongestBuiltText) FailFunction();
  call.Result = QString(n, u' ');
}

void FnFormat(FunctionCall& call) {
  const ArgumentList args(call.Arguments, true);
  call.Result = FormatWithPattern(args.Text(0), args.Text(1));
}

// ---- characters ----------------------------------------------------------------------------

// The code-page code of the first character, double-byte codes as negative 16-bit numbers.
void FnCharCode(FunctionCall& call) {
  const QString text = WholeValue(call);
  if (text.isEmpty()) FailFunction();
  int code = Cp932Code(text[0]);
  if (code < 0) code = u'?';  // what the code page stores for a character it lacks
  SetNumber(call, code > 0xFF ? code - 0x10000 : code);
}

void FnCharacter(FunctionCall& call) {
  const QString number = WholeValue(call);
  if (!IsNumeric(number)) FailFunction();
  int32_t code = ToWhole32(NumericValue(number));
  if (code < -0x8000 || code > 0xFFFF) FailFunction();
  if (code < 0) code += 0x10000;
  QByteArray bytes;
  if (code > 0xFF) bytes += static_cast<char>(code >> 8);
  bytes += static_cast<char>(code & 0xFF);
  const QString character = DecodeCp932(bytes);
  if (character.size() != 1 || character[0] == QChar::ReplacementCharacter) FailFunction();
  call.Result = character;
}

void FnUpper(FunctionCall& call) { call.Result = ToUpperCase(WholeValue(call)); }
void FnLower(FunctionCall& call) { call.Result = ToLowerCase(WholeValue(call)); }
void FnFullWidth(FunctionCall& call) { call.Result = ToFullWidth(WholeValue(call)); }
void FnHalfWidth(FunctionCall& call) { call.Result = ToHalfWidth(WholeValue(call)); }
void FnHiragana(FunctionCall& call) { call.Result = ToHiragana(WholeValue(call)); }
void FnKatakana(FunctionCall& call) { call.Result = ToKatakana(WholeValue(call)); }

// Without a dictionary the text comes back unchanged, after the report.
void FnReading(FunctionCall& call) {
  const QString text = WholeValue(call);
  if (const std::optional<QString> reading = ReadingOf(text)) {
    call.Result = *reading;
    return;
  }
  ShowError(Message::ReadingsUnavailable, Icon::Error);
  FailFunction();
}

// ---- counting and searching ----------------------------------------------------------------

void FnCount(FunctionCall& call) {
  const ArgumentList args(call.Arguments, true);
  SetNumber(call, CountNonOverlapping(args.Text(0), args.Text(1)));
}

void FnLineCount(FunctionCall& call) { SetNumber(call, WholeValue(call).count(kLineBreak) + 1); }
void FnLength(FunctionCall& call) { SetNumber(call, WholeValue(call).size()); }
void FnByteLength(FunctionCall& call) { SetNumber(call, Cp932ByteLength(WholeValue(call))); }

// Start, text, search. The particle form with "から" left out hands over an empty start, that
// is a text beginning with ","; a comma in the first position never separates, so that empty
// start is taken off here before the rest is split.
void FnFind(FunctionCall& call) {
  const bool noStart = call.Arguments.startsWith(u',');
  const ArgumentList args(noStart ? call.Arguments.mid(1) : call.Arguments, true);
  const int first = noStart ? 0 : 1;
  const int32_t start = noStart ? 0 : args.Int32(0);
  const QString text = args.Text(first), search = args.Text(first + 1);
  if (start < 0) FailFunction();
  const qsizetype from = start == 0 ? 0 : start - 1;
  const qsizetype found = search.isEmpty() || from > text.size() ? -1 : text.indexOf(search, from);
  SetNumber(call, found + 1);
}

// The last occurrence that ends within the first `start` characters (0: the whole text).
void FnFindLast(FunctionCall& call) {
  const ArgumentList args(call.Arguments, true);
  const QString text = args.Text(0), search = args.Text(1);
  const int32_t start = args.Int32(2);
  if (start < 0) FailFunction();
  const qsizetype limit = start == 0 ? text.size() : std::min<qsizetype>(start, text.size());
  const qsizetype lastStart = limit - search.size();
  const qsizetype found = search.isEmpty() || lastStart < 0 ? -1 : text.lastIndexOf(search, lastStart);
  SetNumber(call, found + 1);
}

constexpr FunctionBinding kBindings[] = {
    {u"左", FnLeft},
    {u"右", FnRight},
    {u"真ん中", FnMiddle},
    {u"後ろから左", FnDropRight},
    {u"置き換え", FnReplace},
    {u"置換", FnReplace},
    {u"取り出せ", FnExtract},
    {u"情報", FnInfo},
    {u"一行だけ", FnOneLine},
    {u"スペース削除", FnTrim},
    {u"左のスペース削除", FnTrimLeft},
    {u"右のスペース削除", FnTrimRight},
    {u"アスキー", FnCharCode},
    {u"キャラクタ", FnCharacter},
    {u"大文字", FnUpper},
    {u"小文字", FnLower},
    {u"全角", FnFullWidth},
    {u"半角", FnHalfWidth},
    {u"ひらがな", FnHiragana},
    {u"カタカナ", FnKatakana},
    {u"ふりがな", FnReading},
    {u"繰り返せ", FnRepeat},
    {u"スペース", FnSpaces},
    {u"いくつ", FnCount},
    {u"行数", FnLineCount},
    {u"何行", FnLineCount},
    {u"文字数", FnLength},
    {u"バイト文字数", FnByteLength},
    {u"探せ", FnFind},
    {u"後ろから探せ", FnFindLast},
    {u"書式", FnFormat},
};

}  // namespace



// ⟦テキスト1から「犬」を「猫」に置き換え⟧: the replace dialog over a text box.
void CmdReplace(StatementRecord& record, ExecContext&) {
  QStringList extra{QStringLiteral("から")};
  BindExtraParticles(record, extra);
  const QString object = extra[0];
  const QString search = EvaluateValue(record.Operand);
  const QString replacement = EvaluateValue(record.Target);
  if (Host().OpenReplaceDialog(object, search, replacement)) return;
  ShowError(Message::NoObjectGiven, Icon::Error, object);
}

namespace {
const CommandBinding kCommands[] = {
    {u"置き換え", CmdReplace},
};
}  // namespace

void BindStringFunctions() {
  BindFunctions(kBindings);
  BindCommands(kCommands);
}

}  // namespace vesko
