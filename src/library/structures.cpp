// Dictionary commands and structures: 辞書保存, 辞書初期化, and laying a structure out in memory
// for a library call and reading it back. Every member is written and read within its own width
// and the block is at least as large as the members need, so a dictionary whose bookkeeping keys
// were edited by hand cannot make the packer write outside its block.
#include "library/structures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/codec.h"
#include "base/dictionary.h"
#include "base/number_text.h"
#include "base/text_routines.h"
#include "engine/errors.h"
#include "engine/evaluate.h"
#include "engine/particles.h"
#include "engine/registry.h"
#include "engine/variables.h"

namespace vesko {
namespace {

// These are the bookkeeping keys that PrepareStructure writes: the member keys, their widths and
// type words as comma-joined lists in member order, and the summed width.
const QString kKeys = QStringLiteral("__Keys");
const QString kSize = QStringLiteral("__Size");
const QString kType = QStringLiteral("__Type");
const QString kTotal = QStringLiteral("__Total");

// Bounds that no real structure reaches; beyond them a dictionary is not packed at all.
constexpr size_t kMaxBlock = size_t{64} << 20;
// This is the depth of "@" members packed inside one another; a deeper one makes Pack report the
// dictionary and give nothing.
constexpr int kMaxNesting = 32;

// The first character of the key selects how the member is encoded, and the width is its byte
// count in the block.
struct Member {
  QString Key;
  size_t Width = 0;
};

// The width is rounded to the nearest whole number, so "2.6" gives 3. Zero, negative or
// non-numeric text gives 0, and widths are capped at kMaxBlock so later sums cannot overflow.
size_t WidthOf(const QString& text) {
  const double width = std::nearbyint(ToNumber(text));
  if (!(width > 0)) return 0;
  return width >= static_cast<double>(kMaxBlock) ? kMaxBlock : static_cast<size_t>(width);
}

// Keys and widths pair up by position; a key without a width gets width 0, and an empty key list
// still yields one member with an empty key.
std::vector<Member> MembersOf(const QString& dictionary) {
  const QStringList keys = DictGet(dictionary, kKeys).split(u',');
  const QStringList sizes = DictGet(dictionary, kSize).split(u',');
  std::vector<Member> members;
  members.reserve(static_cast<size_t>(keys.size()));
  for (qsizetype i = 0; i < keys.size(); ++i) members.push_back({keys[i], WidthOf(sizes.value(i))});
  return members;
}

// At most eight bytes are written; the bytes of a wider member beyond the eighth keep their zero
// fill.
void WriteLittleEndian(unsigned char* at, uint64_t value, size_t count) {
  for (size_t i = 0; i < count && i < 8; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

uint64_t ReadLittleEndian(const unsigned char* at, size_t count) {
  uint64_t value = 0;
  for (size_t i = 0; i < count && i < 8; ++i) value |= static_cast<uint64_t>(at[i]) << (8 * i);
  return value;
}

// Values beyond the largest float become infinities here rather than going through an out-of-range
// conversion.
float ToSingle(double value) {
  constexpr double kLargest = 3.4028234663852886e38;
  if (value > kLargest) return HUGE_VALF;
  if (value < -kLargest) return -HUGE_VALF;
  return static_cast<float>(value);
}

// Seven significant digits, so 0.1f reads back as "0.1"; a negative zero is shown as "0".
QString FormatSingle(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7G", static_cast<double>(value));
  const QString formatted = QString::fromLatin1(text);
  return formatted == u"-0" ? QStringLiteral("0") : formatted;
}

// How many of the first `limit` bytes hold whole CP932 characters: a cut never leaves a lead byte
// without its trail byte.
size_t WholeCharacters(const QByteArray& bytes, size_t limit) {
  // Lead bytes 0x81–0x9F and 0xE0–0xFC take two bytes. With limit 3 and two double-byte
  // characters, end stops at 2, and the min covers a lone lead byte at the end.
  size_t end = 0;
  while (end < static_cast<size_t>(bytes.size())) {
    const auto lead = static_cast<unsigned char>(bytes[static_cast<qsizetype>(end)]);
    const size_t length = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC) ? 2 : 1;
    if (end + length > limit) break;
    end += length;
  }
  return std::min(end, static_cast<size_t>(bytes.size()));
}

std::unique_ptr<PackedStructure> Pack(const QString& dictionary, int nesting);

void PackMember(const Member& member, const QString& value, unsigned char* at,
                std::unique_ptr<PackedStructure>& nested, int nesting) {
  const size_t w = member.Width;
  const QChar kind = member.Key.isEmpty() ? QChar() : member.Key.front();
  // The value is itself packed as a dictionary one level deeper. The nested block is kept in the
  // outer structure's Nested slot, so its address stays valid while the outer one lives; if
  // packing fails, the member stays zero.
  if (kind == u'@') {
    nested = Pack(value, nesting + 1);
    // An address takes eight bytes here; a narrower member keeps only its low bytes.
    if (nested) WriteLittleEndian(at, reinterpret_cast<uintptr_t>(nested->Address()), w);
  } else if (kind == u'$') {
    // Only w-1 bytes are copied, so a zero byte always ends the text: with w 4, "abcdef" is stored
    // as "abc" and a zero byte.
    if (w == 0) return;
    const QByteArray bytes = EncodeCp932(value);
    std::memcpy(at, bytes.constData(), WholeCharacters(bytes, w - 1));
  } else if (kind == u'#') {
    // An output buffer: the block is zero-filled already.
  } else if (kind == u'!') {
    // A member narrower than four bytes stays zero.
    if (w < sizeof(float)) return;
    const float single = ToSingle(LeadingNumber(value));
    std::memcpy(at, &single, sizeof single);
  } else if (kind == u'%') {
    if (w < sizeof(double)) return;
    const double number = LeadingNumber(value);
    std::memcpy(at, &number, sizeof number);
  } else {
    // Sign-extended, so that a member wider than four bytes still reads back as the same number.
    const int64_t number = ToInt32Wrapped(LeadingNumber(value));
    WriteLittleEndian(at, static_cast<uint64_t>(number), w);
  }
}

QString UnpackMember(const Member& member, const QString& value, const unsigned char* at,
                     const PackedStructure* nested) {
  const size_t w = member.Width;
  const QChar kind = member.Key.isEmpty() ? QChar() : member.Key.front();
  if (kind == u'@') {
    // Read from the block packed for this member, never from the address now in memory.
    QString inner = value;
    // Without a nested block, the member's current value comes back unchanged.
    if (nested) UnpackStructure(inner, *nested);
    return inner;
  }
  if (kind == u'$') {
    QByteArray bytes(reinterpret_cast<const char*>(at), static_cast<qsizetype>(w));
    // Zero bytes turn into blanks and the trailing blanks are then cut, so "ab" followed by two
    // zero bytes reads as "ab"; trailing blanks of the stored text vanish as well.
    bytes.replace('\0', ' ');
    QString text = DecodeCp932(bytes);
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u' ') --end;
    text.truncate(end);
    return text;
  }
  if (kind == u'#') {
    QStringList items;
    items.reserve(static_cast<qsizetype>(w));
    // Each byte is given in decimal, for example "0,255,3".
    for (size_t i = 0; i < w; ++i) items << QString::number(at[i]);
    return items.join(u',');
  }
  if (kind == u'!') {
    float single = 0;
    // A member too narrow for its type reads as zero.
    if (w >= sizeof single) std::memcpy(&single, at, sizeof single);
    return FormatSingle(single);
  }
  if (kind == u'%') {
    double number = 0;
    if (w >= sizeof number) std::memcpy(&number, at, sizeof number);
    return FormatNumber(number);
  }
  // At most the four low bytes are read as a signed 32-bit number, so a two-byte member holding FF
  // FF reads as 65535, not -1.
  const auto low = static_cast<uint32_t>(ReadLittleEndian(at, std::min<size_t>(w, 4)));
  return QString::number(static_cast<int32_t>(low));
}

std::unique_ptr<PackedStructure> Pack(const QString& dictionary, int nesting) {
  const int64_t total = StructTotal(dictionary);
  const std::vector<Member> members = MembersOf(dictionary);
  size_t layout = 0;
  // The running sum stops at kMaxBlock+1, so it cannot overflow and any excess still fails the
  // check below.
  for (const Member& m : members) layout = std::min(layout + m.Width, kMaxBlock + 1);
  if (total <= 0 || static_cast<uint64_t>(total) > kMaxBlock || layout > kMaxBlock || nesting > kMaxNesting) {
    ShowErrorText(QStringLiteral("この辞書は、構造体として利用できません。\\n「辞書初期化」命令を使って辞書を初期化してください。"),
                  Message::OwnText, Icon::Information);
    return nullptr;
  }
  auto packed = std::make_unique<PackedStructure>();
  // The block takes the larger of __Total and the summed widths, so every member fits even when
  // __Total is too small. make_unique value-initializes the array, so the block starts
  // zero-filled.
  packed->Size = std::max(static_cast<size_t>(total), layout);
  packed->Block = std::make_unique<unsigned char[]>(packed->Size);
  // There is one slot per member, by index, which UnpackStructure reads back.
  packed->Nested.resize(members.size());
  size_t position = 0;
  for (size_t i = 0; i < members.size(); ++i) {
    const Member& m = members[i];
    PackMember(m, DictGet(dictionary, m.Key), packed->Block.get() + position, packed->Nested[i], nesting);
    position += m.Width;
  }
  return packed;
}

// The dictionary held by the variable `name`; a variable that does not exist is created empty.
QString DictionaryVariable(const QString& name) {
  const QString value = EvaluateValue(name);
  // A value equal to the name itself is taken to mean that no such variable exists.
  if (value != name) return value;
  SetVariable(name, QString());
  return QString();
}

}  // namespace

// The value is rounded and wrapped modulo 2^32, so 4294967295 gives -1 and 2147483648 gives
// -2147483648; NaN and values beyond about ±9.2e18 give 0.
int32_t ToInt32Wrapped(double value) {
  const double whole = std::nearbyint(value);
  if (!(whole > -9.2e18 && whole < 9.2e18)) return 0;
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(whole)));
}

QString PrepareStructure(const QString& dictionaryIn, const QString& memberList) {
  QString dictionary = dictionaryIn;
  QStringList keys, sizes, types;
  double total = 0;
  for (const QString& spec : SplitNumberList(memberList)) {
    const qsizetype equals = spec.indexOf(u'=');
    // A spec without "=" still adds empty entries to all three lists, keeping positions aligned;
    // its width reads as 0.
    if (equals < 0) {
      keys << QString();
      sizes << QString();
      types << QString();
      continue;
    }
    const QString key = TrimBlanks(spec.left(equals));
    const QString type = TrimBlanks(spec.mid(equals + 1)).toLower();
    double width;
    QString typeWord;
    if (type == u"long" || type == u"string" || type == u"dword" || type == u"lparam") {
      width = 4;
    } else if (type == u"integer" || type == u"int") {
      width = 2;
    } else if (type == u"double") {
      width = 8;
      typeWord = QStringLiteral("Double");
    } else if (type == u"float" || type == u"single") {
      width = 4;
      typeWord = QStringLiteral("Single");
    } else {
      // An unknown type is taken as a byte count, so "buf=16" gives 16.
      width = std::nearbyint(LeadingNumber(spec.mid(equals + 1)));
    }
    dictionary = DictSet(dictionary, key, QString());
    keys << key;
    sizes << FormatNumber(width);
    // Only Double and Single get a type word; the packer here picks an encoding by the key's first
    // character, not by __Type.
    types << typeWord;
    total += width;
  }
  dictionary = DictSet(dictionary, kKeys, keys.join(u','));
  dictionary = DictSet(dictionary, kSize, sizes.join(u','));
  dictionary = DictSet(dictionary, kType, types.join(u','));
  return DictSet(dictionary, kTotal, FormatNumber(total));
}

int64_t StructTotal(const QString& dictionary) {
  // The total is rounded; zero, negative or non-numeric text gives 0, and huge totals are capped
  // at INT64_MAX.
  const double total = std::nearbyint(ToNumber(DictGet(dictionary, kTotal)));
  if (!(total > 0)) return 0;
  return total >= 9.2e18 ? INT64_MAX : static_cast<int64_t>(total);
}

std::unique_ptr<PackedStructure> PackStructure(const QString& dictionary) { return Pack(dictionary, 0); }

void UnpackStructure(QString& dictionary, const PackedStructure& packed) {
  if (StructTotal(dictionary) == 0) return;
  const std::vector<Member> members = MembersOf(dictionary);
  size_t position = 0;
  for (size_t i = 0; i < members.size(); ++i) {
    const Member& m = members[i];
    // A dictionary changed since it was packed may ask for more than the block holds.
    if (m.Width > packed.Size - std::min(position, packed.Size)) break;
    // A dictionary that has gained members since it was packed has no nested slot for them.
    const PackedStructure* nested = i < packed.Nested.size() ? packed.Nested[i].get() : nullptr;
    const QString value = UnpackMember(m, DictGet(dictionary, m.Key), packed.Block.get() + position, nested);
    dictionary = DictSet(dictionary, m.Key, value);
    position += m.Width;
  }
}

void CmdDictSave(StatementRecord& record, ExecContext&) {
  const QString& target = record.Target;
  QString name, keyText = target;
  const qsizetype of = target.indexOf(u'の');
  // The target is split at the first "の" outside brackets: "辞書の鍵" gives the variable "辞書" and the
  // key text "鍵"; without such a split the name stays empty and the whole target is the key.
  const bool split = of >= 0 && !IsInsideBrackets(target, static_cast<int>(of) + 1, kOpenAll, kCloseAll);
  if (split) {
    name = target.left(of);
    keyText = target.mid(of + 1);
  }
  if (keyText.isEmpty() && !split) {
    ShowError(Message::MissingCommandArguments, Icon::Warning);
    return;
  }
  const QString dictionary = DictionaryVariable(name);
  const QString key = EvaluateValue(keyText);
  const QString value = EvaluateValue(record.Operand);
  SetVariable(name, DictSet(dictionary, key, value));
}

void CmdDictInit(StatementRecord& record, ExecContext&) {
  // The text bound to "で" is the member list, such as "x=long,name=string".
  const QStringList& extra = BoundExtras(record, {u"で"});
  const QString members = EvaluateValue(extra[0]);
  const QString& name = record.Operand;
  const QString dictionary = DictionaryVariable(name);
  SetVariable(name, PrepareStructure(dictionary, members));
}

namespace {
const CommandBinding kCommands[] = {
    {u"辞書保存", CmdDictSave},
    {u"辞書初期化", CmdDictInit},
};
}  // namespace

// Both commands are registered from one table, kCommands.
void BindStructures() {
  BindCommands(kCommands);
}

}  // namespace vesko
