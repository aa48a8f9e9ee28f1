// Text routines, numbers and the CP932 codec, as tables of inputs and results.
#include <gtest/gtest.h>

#include "base/codec.h"
#include "base/number_text.h"
#include "base/text_routines.h"

using namespace vesko;

namespace {
// Builds a QString from a UTF-16 literal, so the Japanese test texts can stay readable.
QString S(const char16_t* s) { return QString::fromUtf16(s); }
}  // namespace

TEST(TextRoutines, BracketTest) {
  const QString text = S(u"「a,b」,c");
  // A position counts the characters before it: left(3) is "「a,", with one opener and no closer,
  // so it is inside; left(6) holds both quotes, so it is outside.
  EXPECT_TRUE(IsInsideBrackets(text, 3, kOpenAll, kCloseAll));
  EXPECT_FALSE(IsInsideBrackets(text, 6, kOpenAll, kCloseAll));
  // An unbalanced kind is ignored; position 0 is never inside.
  EXPECT_FALSE(IsInsideBrackets(S(u"「a,b"), 3, kOpenAll, kCloseAll));
  EXPECT_FALSE(IsInsideBrackets(text, 0, kOpenAll, kCloseAll));
  // Only counts matter: a closing bracket before its opener still counts against it.
  EXPECT_TRUE(IsInsideBrackets(S(u"」a「"), 2, kOpenAll, kCloseAll));
  // Position 3 takes the whole text, one opener against one closer, so the counts agree and the
  // position is outside.
  EXPECT_FALSE(IsInsideBrackets(S(u"」a「"), 3, kOpenAll, kCloseAll));
}

namespace {

// The counting rule, position by position, as the reference for long texts (which are mapped
// in one pass and kept).
bool InsideByRule(const QString& text, int position, const QString& opens, const QString& closes) {
  // Each bracket kind is the opener and closer at the same index of the two strings.
  for (int k = 0; k < opens.size(); ++k) {
    const qsizetype total = text.count(opens[k]);
    // A kind that is absent, or whose totals differ over the whole text, never makes a position
    // inside.
    if (total == 0 || total != text.count(closes[k])) continue;
    const QString upto = text.left(position);
    // The position is inside if any one balanced kind has unequal counts in the text before it.
    if (upto.count(opens[k]) != upto.count(closes[k])) return true;
  }
  return false;
}

}  // namespace

TEST(TextRoutines, LongTextsFollowTheCountingRule) {
  const QString alphabet = S(u"（）()［］「」a,");
  // A fixed seed makes every round, and any failing position, reproducible.
  uint32_t seed = 12345;
  for (int round = 0; round < 40; ++round) {
    QString text;
    for (int i = 0; i < 300 + round * 7; ++i) {
      // This is a linear congruential step; uint32_t arithmetic wraps modulo 2^32.
      seed = seed * 1103515245 + 12345;
      // Only the upper bits are used, because the low bits of such a generator repeat with short
      // periods.
      text += alphabet[static_cast<qsizetype>((seed >> 16) % alphabet.size())];
    }
    // Some rounds balance every kind, so that each of them counts.
    if (round % 2) text += S(u"」」」」）））））)))))］］］］");
    for (const QString& opens : {kOpenAll, kOpenParenQuote}) {
      const QString& closes = opens == kOpenAll ? kCloseAll : kCloseParenQuote;
      // Positions run one past the end, so that a position beyond the text is checked against the
      // whole-text counts.
      for (int p = 0; p <= text.size() + 1; ++p)
        ASSERT_EQ(IsInsideBrackets(text, p, opens, closes), InsideByRule(text, p, opens, closes))
            << "round " << round << " position " << p;
    }
  }
}

TEST(TextRoutines, KeptBracketMapFollowsAChangedText) {
  QString text = S(u"「") + QString(300, u'a') + S(u"」,b");
  // Results are one-based: the comma at index 302 is reported as 303, and the comma inside the
  // quotes is skipped.
  EXPECT_EQ(FindNextOutside(text, S(u","), 0), 303);
  EXPECT_TRUE(IsInsideBrackets(text, 100, kOpenParenQuote, kCloseParenQuote));
  text[0] = u'a';  // the quotes no longer pair up
  text[301] = u'a';
  // With both quotes gone no kind is present, so the answer follows the edited text rather than
  // the earlier map.
  EXPECT_FALSE(IsInsideBrackets(text, 100, kOpenParenQuote, kCloseParenQuote));
  text[10] = u',';
  // The comma put at index 10 is now outside any bracket and is found first, at 11.
  EXPECT_EQ(FindNextOutside(text, S(u","), 0), 11);
}

TEST(TextRoutines, Scanning) {
  // The comma inside the parentheses is skipped, and the one at index 5 is reported as 6.
  EXPECT_EQ(FindNextOutside(S(u"（a,b）,c"), S(u","), 0), 6);
  EXPECT_EQ(FindNextOutside(S(u"a,b,c"), S(u","), 2), 4);
  // A start of -1 searches from the end, and the comma inside the brackets is skipped.
  EXPECT_EQ(FindLastOutside(S(u"a,b［,］"), S(u","), -1), 2);
  EXPECT_EQ(FindLastOutside(S(u"a,b,c"), S(u","), 3), 2);
  // Positions at and past the end, with searches of one and two characters.
  for (int position : {-1, 5, 6, 9}) EXPECT_EQ(FindLastOutside(S(u"abcab"), S(u"ab"), position), 4);
  EXPECT_EQ(FindLastOutside(S(u"abcab"), S(u"b"), 9), 5);
  // The result 0 is the one misses give, as NthPosition shows below.
  EXPECT_EQ(FindLastOutside(S(u"abcab"), S(u"ab"), 0), 0);
  EXPECT_EQ(NextSeparator(S(u"a、b"), 0, true), 2);
  EXPECT_EQ(NextSeparator(S(u"a、b"), 0, false), 0);
  EXPECT_EQ(NextSeparator(S(u",a"), 1, false), 0);  // never at the starting position itself
  // Matches may overlap: "aa" starts at 1, 2 and 3.
  EXPECT_EQ(CountOf(S(u"aaaa"), S(u"aa")), 3);
  EXPECT_EQ(NthPosition(S(u"abab"), S(u"b"), 2), 4);
  EXPECT_EQ(NthPosition(S(u"abab"), S(u"b"), 3), 0);
  // An occurrence number of 0 finds nothing.
  EXPECT_EQ(NthPosition(S(u"abab"), S(u"b"), 0), 0);
  EXPECT_EQ(DropRight(S(u"abcd"), 2), S(u"ab"));
  // Dropping more characters than the text holds leaves it empty.
  EXPECT_EQ(DropRight(S(u"ab"), 5), S(u""));
  EXPECT_EQ(StripPair(S(u"（x）"), u'（', u'）'), S(u"x"));
  // The pair is stripped only when both ends are present.
  EXPECT_EQ(StripPair(S(u"（x"), u'（', u'）'), S(u"（x"));
}

TEST(TextRoutines, Between) {
  EXPECT_EQ(SliceBetween(S(u"a<>b"), 0, S(u"<"), S(u">"), false), S(u""));
  EXPECT_EQ(SliceBetween(S(u"a<xy>b"), 1, S(u"<"), S(u">"), false), S(u"xy"));
  EXPECT_EQ(SliceBetween(S(u"a<xy"), 1, S(u"<"), S(u">"), false), S(u""));
  // With no opener the whole text comes back, but an unclosed opener gives an empty result.
  EXPECT_EQ(SliceBetween(S(u"axy"), 1, S(u"<"), S(u">"), false), S(u"axy"));
  // The pair inside the corner quotes is passed over.
  EXPECT_EQ(TextBetween(S(u"「<a>」<b>"), S(u"<"), S(u">"), 0), S(u"b"));
  EXPECT_EQ(TextBetween(S(u"abc"), S(u"<"), S(u">"), 0), S(u"abc"));
}

TEST(TextRoutines, Lists) {
  EXPECT_EQ(EscapeListItem(S(u"a、b,c，d\r\ne")), S(u"a{//}b{**}c{*/}d{*n}e"));
  EXPECT_EQ(UnescapeListItem(S(u"a{//}b{**}c{*/}d{*n}e")), S(u"a、b,c，d\r\ne"));
  EXPECT_EQ(SplitToList(S(u"abc")), QStringList{S(u"abc")});
  // A comma inside the quotes stays in its item, escaped as {**}.
  EXPECT_EQ(SplitToList(S(u"a、「b,c」,d")), (QStringList{S(u"a"), S(u"「b{**}c」"), S(u"d")}));
  // Only the first search takes "、" as a separator.
  EXPECT_EQ(SplitToList(S(u"a、b、c")), (QStringList{S(u"a"), S(u"b{//}c")}));
  // A count too large for an int gives 2147483647.
  EXPECT_EQ(IndexByName(S(u"1e20"), {}), 2147483647);
  EXPECT_EQ(NameByIndex(S(u"1"), {S(u"x"), S(u"y")}), S(u"y"));
  // An index past the list gives the text itself.
  EXPECT_EQ(NameByIndex(S(u"2"), {S(u"x"), S(u"y")}), S(u"2"));
  EXPECT_EQ(SplitOutside(S(u"aの（bのc）のd"), S(u"の")), (QStringList{S(u"a"), S(u"（bのc）"), S(u"d")}));
  EXPECT_EQ(JoinList({S(u"1.5"), S(u"x,y")}, S(u",")), S(u"1.5,x{**}y"));
  EXPECT_EQ(JoinList({S(u"1,000"), S(u"2")}, S(u",")), S(u"1{**}000,2"));  // a number holding a separator
  // Both kinds of comma and "、" split the list, and each item is unescaped.
  EXPECT_EQ(SplitNumberList(S(u"1、x{**}y，3")), (QStringList{S(u"1"), S(u"x,y"), S(u"3")}));
}

TEST(TextRoutines, Paths) {
  EXPECT_EQ(FolderOf(S(u"C:\\a\\b.txt")), S(u"C:\\a\\"));
  EXPECT_EQ(FolderOf(S(u"/tmp/x/b.txt")), S(u"/tmp/x/"));
  EXPECT_EQ(FolderOf(S(u"b.txt")), S(u""));
  EXPECT_EQ(WithBackslash(S(u"C:\\a")), S(u"C:\\a\\"));
  EXPECT_EQ(WithBackslash(S(u"C:\\a\\")), S(u"C:\\a\\"));
  EXPECT_EQ(FileNameOf(S(u"C:\\a/b\\c.TXT")), S(u"c.TXT"));
  EXPECT_EQ(FileNameOf(S(u"")), S(u""));
  // The extension comes back lowercased and without its dot.
  EXPECT_EQ(ExtensionOf(S(u"c.TXT")), S(u"txt"));
  EXPECT_EQ(ExtensionOf(S(u"noext")), S(u""));
  EXPECT_EQ(CutAtNul(QString(S(u"ab")) + QChar(0) + S(u"cd")), S(u"ab"));
}

TEST(Numbers, NumericTexts) {
  struct Case {
    const char16_t* text;
    bool numeric;
    double value;
  } cases[] = {
      {u"12", true, 12},         {u" -1.5 ", true, -1.5},    {u"1,000", true, 1000},
      {u"1,000,000.5", true, 1000000.5},                     {u"1,00", false, 0},
      {u"1e3", true, 1000},      {u"2D2", true, 200},        {u"(5)", true, -5},
      {u"&H1F", true, 31},       {u"&O17", true, 15},        {u".5", true, 0.5},
      {u"5.", true, 5},          {u"", false, 0},            {u"abc", false, 0},
      {u"1e", false, 0},         {u"１２", true, 12},         {u"+", false, 0},
      {u"－３．５", true, -3.5},  {u"１，０００", true, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
    EXPECT_EQ(IsNumeric(QString::fromUtf16(c.text)), c.numeric);
    // The value is checked only for texts that are numeric.
    if (c.numeric) EXPECT_DOUBLE_EQ(NumericValue(QString::fromUtf16(c.text)), c.value);
  }
  // ToNumber reads the leading number, ignores the rest and gives 0 when there is none.
  EXPECT_DOUBLE_EQ(ToNumber(S(u"１２円")), 12);
  EXPECT_DOUBLE_EQ(ToNumber(S(u"  -3.5kg")), -3.5);
  EXPECT_DOUBLE_EQ(ToNumber(S(u"abc")), 0);
}

TEST(Numbers, Format) {
  EXPECT_EQ(FormatNumber(5), S(u"5"));
  EXPECT_EQ(FormatNumber(-0.0), S(u"0"));
  // Fifteen significant digits are kept: 1/3 gives fifteen threes, 0.1+0.2 rounds to 0.3, and 1e15
  // needs a sixteenth digit, so it switches to exponent form.
  EXPECT_EQ(FormatNumber(1.0 / 3), S(u"0.333333333333333"));
  EXPECT_EQ(FormatNumber(1e15), S(u"1E+15"));
  EXPECT_EQ(FormatNumber(123456789012345.0), S(u"123456789012345"));
  EXPECT_EQ(FormatNumber(0.1 + 0.2), S(u"0.3"));
}

TEST(Codec, Cp932) {
  EXPECT_EQ(Cp932Code(u'あ'), 0x82A0);
  EXPECT_EQ(Cp932Code(u'\\'), 0x5C);  // a backslash, not the yen sign
  EXPECT_EQ(Cp932Code(u'ｱ'), 0xB1);
  // The ASCII "a" and the half-width kana take one byte each, and あ takes two, so the total is 4.
  EXPECT_EQ(Cp932ByteLength(S(u"aあｱ")), 4);
  EXPECT_EQ(DecodeCp932(EncodeCp932(S(u"表示～①"))), S(u"表示～①"));
  EXPECT_TRUE(AllInRange(S(u"ひらがな"), CharRange::Hiragana));
  EXPECT_FALSE(AllInRange(S(u"ひらカナ"), CharRange::Hiragana));
  EXPECT_TRUE(AllInRange(S(u"カタカナ"), CharRange::Katakana));
  // An empty text counts as in range.
  EXPECT_TRUE(AllInRange(S(u""), CharRange::Katakana));
  // Script files: UTF-8 when they read as UTF-8 with a non-ASCII character, CP932 otherwise.
  EXPECT_EQ(DecodeScriptText(S(u"表示").toUtf8()), S(u"表示"));
  EXPECT_EQ(DecodeScriptText(EncodeCp932(S(u"表示"))), S(u"表示"));
  // A leading UTF-8 byte-order mark is dropped from the decoded text.
  EXPECT_EQ(DecodeScriptText(QByteArray("\xEF\xBB\xBF") + QByteArray("abc")), S(u"abc"));
}
