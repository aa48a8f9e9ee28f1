// Packed script files: both directions, so that packer and reader cannot drift apart.
#include "package/packed_script.h"

#include <QStringList>
#include <algorithm>

#include "base/codec.h"

namespace vesko {
namespace {

constexpr QChar kLineSeparator(0x1F);
// The thirteen texts and their characters (0x10 upwards). Longer texts come first, so that the
// packer never splits one of them by replacing a shorter one inside it.
constexpr const char16_t* kTexts[] = {u"なら", u"終わり", u"もし", u"手順", u"「", u"」", u"を",
                                      u"は",     u"に",     u"で",   u"と",   u"の", u"　"};
constexpr int kTextCount = sizeof kTexts / sizeof kTexts[0];
QChar TextCharacter(int i) { return QChar(0x10 + i); }

quint8 Scramble(quint8 b) {
  b ^= 0xA5;
  return static_cast<quint8>(b << 3 | b >> 5);
}
quint8 Unscramble(quint8 b) { return static_cast<quint8>(b >> 3 | b << 5) ^ 0xA5; }

// Reverses by code point, so that a character outside the basic plane keeps its two halves in order.
QString ReversedLine(const QString& line) {
  const QList<uint> points = line.toUcs4();
  QString reversed;
  reversed.reserve(line.size());
  for (auto it = points.rbegin(); it != points.rend(); ++it) reversed += QString::fromUcs4(reinterpret_cast<const char32_t*>(&*it), 1);
  return reversed;
}

bool FitsCp932(const QString& text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) { return Cp932Code(c) >= 0; });
}

}  // namespace

QByteArray EncodePackedScript(const QString& script) {
  QString text = script;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QStringList lines = text.split(u'\n');
  for (QString& line : lines) {
    for (int i = 0; i < kTextCount; ++i) line.replace(QString::fromUtf16(kTexts[i]), TextCharacter(i));
    line = ReversedLine(line);
  }
  const QString joined = lines.join(kLineSeparator);
  QByteArray bytes = FitsCp932(joined) ? EncodeCp932(joined) : QByteArray("\xEF\xBB\xBF") + joined.toUtf8();
  bytes.append(QByteArray((4 - bytes.size() % 4) % 4, '\0'));
  std::reverse(bytes.begin(), bytes.end());
  for (qsizetype i = 1; i < bytes.size(); i += 2) bytes[i] = static_cast<char>(Scramble(static_cast<quint8>(bytes[i])));
  return bytes;
}

QString DecodePackedScript(const QByteArray& packed) {
  // Only whole groups of four bytes were written; a shorter tail is no part of the script.
  QByteArray bytes = packed.left(packed.size() - packed.size() % 4);
  for (qsizetype i = 1; i < bytes.size(); i += 2) bytes[i] = static_cast<char>(Unscramble(static_cast<quint8>(bytes[i])));
  std::reverse(bytes.begin(), bytes.end());
  QString text = DecodeScriptText(bytes);
  text.remove(QChar(0));
  QStringList lines = text.split(kLineSeparator);
  for (QString& line : lines) {
    line = ReversedLine(line);
    for (int i = 0; i < kTextCount; ++i) line.replace(TextCharacter(i), QString::fromUtf16(kTexts[i]));
  }
  return lines.join(QStringLiteral("\r\n"));
}

}  // namespace vesko
