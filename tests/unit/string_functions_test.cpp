// What the string-function scripts cannot reach: the width and kana conversions over every
// character of the code page, and "ふりがな" when the dictionary is missing.
#include <gtest/gtest.h>

#include "base/codec.h"
#include "base/kana_width.h"
#include "engine/engine_state.h"
#include "engine/functions.h"
#include "engine/vesk.h"
#include "library/readings.h"
#include "platform/prompts.h"
#include "recording_prompts.h"

using namespace vesko;

namespace {
QString S(const char16_t* s) { return QString::fromUtf16(s); }

bool InCodePage(const QString& text) {
  for (QChar c : text)
    if (Cp932Code(c) < 0) return false;
  return true;
}

}  // namespace

// Every conversion of every code-page character stays inside the code page, so a converted text
// can be saved and counted in bytes like the original.
TEST(StringFunctions, ConversionsStayInTheCodePage) {
  using Conversion = QString (*)(const QString&);
  const Conversion conversions[] = {ToFullWidth, ToHalfWidth, ToHiragana, ToKatakana};
  for (char32_t u = 0; u < 0x10000; ++u) {
    if (u >= 0xD800 && u <= 0xDFFF) continue;
    const QString c(QChar(static_cast<char16_t>(u)));
    if (Cp932Code(c[0]) < 0) continue;
    for (Conversion convert : conversions) EXPECT_TRUE(InCodePage(convert(c))) << std::hex << static_cast<int>(u);
  }
}

// Half-width katakana, alone and with voicing marks, come back unchanged from full width.
TEST(StringFunctions, HalfWidthKanaRoundTrip) {
  for (char16_t u = 0xFF61; u <= 0xFF9F; ++u) {
    const QString half(QChar{u});
    EXPECT_EQ(ToHalfWidth(ToFullWidth(half)), half) << std::hex << static_cast<int>(u);
  }
  const QString voiced = S(u"ｶﾞｷﾞｸﾞｹﾞｺﾞｻﾞｼﾞｽﾞｾﾞｿﾞﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟｳﾞ");
  EXPECT_EQ(ToFullWidth(voiced), S(u"ガギグゲゴザジズゼゾダヂヅデドバビブベボパピプペポヴ"));
  EXPECT_EQ(ToHalfWidth(ToFullWidth(voiced)), voiced);
  // A mark after a kana that takes none stays a mark of its own.
  EXPECT_EQ(ToFullWidth(S(u"ｱﾞﾏﾟ")), S(u"ア゛マ゜"));
}

// Without its dictionary "ふりがな" reports message 27 and hands the text back; with the
// dictionary in place again it reads.
TEST(StringFunctions, ReadingWithoutDictionary) {
  static Vesk engine;
  std::vector<int> reports;
  SetPrompts(std::make_unique<RecordingPrompts>(reports));
  State().Status = RunStatus::Running;

  SetReadingDictionary(QStringLiteral("/nonexistent/vesko-dictionary"));
  QString value;
  EXPECT_TRUE(CallFunction(S(u"ふりがな"), S(u"「漢字」"), value));
  EXPECT_EQ(value, S(u""));  // reported, and the call yields nothing
  EXPECT_EQ(reports, std::vector<int>{27});

  SetReadingDictionary(QString());
  reports.clear();
  EXPECT_TRUE(CallFunction(S(u"ふりがな"), S(u"「漢字」"), value));
  EXPECT_EQ(value, S(u"かんじ"));
  EXPECT_TRUE(reports.empty());

  SetPrompts(MakeConsolePrompts());
}
