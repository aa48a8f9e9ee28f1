// The RTF reader and writer: code-page escapes byte for byte, the control words they share,
// round trips of formats, and bad input that must load as far as it reads and never crash.
#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <random>

#include "dialogs/rtf_reader.h"
#include "dialogs/rtf_writer.h"

namespace vesko {
namespace {

// The document's characters as they are: paragraphs end with U+2029, line breaks are U+2028.
QString PlainOf(const QString& rtf) {
  QTextDocument document;
  ReadRtf(rtf, document);
  return document.toRawText();
}

TEST(Rtf, WritesCodePageCharactersAsBytesAndOthersAsUnicode) {
  QTextDocument document;
  document.setDefaultFont(QFont(QStringLiteral("Sans"), 10));
  document.setPlainText(QStringLiteral("あA{\\}\t☃"));
  EXPECT_EQ(WriteRtf(document),
            QStringLiteral("{\\rtf1\\ansi\\ansicpg932\\deff0\\deflang1041{\\fonttbl{\\f0\\fnil\\fcharset128 Sans;}}\r\n"
                           "\\viewkind4\\uc1\\pard\\plain\\f0\\fs20 \\'82\\'a0A\\{\\\\\\}\\tab \\u9731?\r\n}\r\n"));
}

// Single bytes above ASCII that a reader would take as the first byte of a pair are written as
// \uN; half-width katakana stay bytes.
TEST(Rtf, WrittenCharactersReadBackAlone) {
  QTextDocument document;
  document.setPlainText(QStringLiteral("\u0082\u00A2\uFF71\u3042"));
  const QString rtf = WriteRtf(document);
  EXPECT_TRUE(rtf.contains(QStringLiteral("\\u130?\\u162?\\'b1\\'82\\'a0"))) << rtf.toStdString();
  QTextDocument again;
  ReadRtf(rtf, again);
  EXPECT_EQ(again.toRawText(), document.toRawText());
}

TEST(Rtf, ReadsTextByTheFontsCharacterSet) {
  const struct {
    const char* Rtf;
    const char16_t* Text;
  } cases[] = {
      // Two bytes of the Japanese code page make one character.
      {R"({\rtf1\ansi\ansicpg932{\fonttbl{\f0\fcharset128 Gothic;}}\f0 \'82\'a0\'82\'a2})", u"あい"},
      // A Western font's bytes are of its own code page, whatever the document's.
      {R"({\rtf1\ansi\ansicpg932{\fonttbl{\f0\fcharset128 G;}{\f1\fcharset0 Arial;}}\f1 caf\'e9})", u"café"},
      // Without a font, the document's code page.
      {R"({\rtf1\ansi\ansicpg932 \'83\'41})", u"ア"},
      // \uN and the characters after it that stand in for readers without Unicode.
      {R"({\rtf1\uc1\u12354?\u-3?x})", u"あ\uFFFDx"},
      {R"({\rtf1\uc2\u12354\'82\'a0y})", u"あy"},
      {R"({\rtf1\uc0\u12354 z})", u"あz"},
      {R"({\rtf1 a\par b\line c\tab d})", u"a\u2029b\u2028c\td"},
      {R"({\rtf1 \{\}\\ \~\emdash})", u"{}\\ \u00A0\u2014"},
      // Destinations the box does not show.
      {R"({\rtf1{\*\generator Riched20 10.0;}{\info{\title T}}{\stylesheet{\s0 Normal;}}v{\*\unknown w}})", u"v"},
      {R"({\rtf1 {\field{\*\fldinst HYPERLINK "x"}{\fldrslt link}}})", u"link"},
  };
  for (const auto& c : cases) EXPECT_EQ(PlainOf(QString::fromUtf8(c.Rtf)), QString::fromUtf16(c.Text)) << c.Rtf;
}

TEST(Rtf, BadInputLoadsWhatReadsSoundly) {
  const struct {
    QString Rtf;
    const char16_t* Text;
  } cases[] = {
      {QStringLiteral("{\\rtf1 abc"), u"abc"},                       // never closed
      {QStringLiteral("{\\rtf1 a}}}b"), u"a"},                        // text after the end
      {QStringLiteral("}}{\\rtf1 a}"), u"a"},                         // stray closing braces first
      {QStringLiteral("{\\rtf1 \\fs99999999999999999999 x\\cf77 y\\f-5 z}"), u"xyz"},  // huge and unknown numbers
      {QStringLiteral("{\\rtf1 p\\'8"), u"p"},                        // a cut-off byte escape
      {QStringLiteral("{\\rtf1 q\\'zz\\"), u"q"},
      {QStringLiteral("{\\rtf1 \\bin5 {{{{{r}"), u"r"},               // binary data passed over
      {QStringLiteral("{\\rtf1 \\") + QString(100, u'a') + QStringLiteral(" s}"), u"s"},  // an overlong word
      {QString(100000, u'{') + QStringLiteral("\\rtf1 deep") + QString(100000, u'}'), u"deep"},
  };
  for (const auto& c : cases) EXPECT_EQ(PlainOf(c.Rtf), QString::fromUtf16(c.Text)) << c.Rtf.left(60).toStdString();
}

TEST(Rtf, FormatsRoundTrip) {
  const QString rtf = QStringLiteral(
      "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fcharset128 Sans;}{\\f1\\fcharset128 Serif;}}"
      "{\\colortbl ;\\red255\\green0\\blue0;}"
      "\\pard\\qc\\li300\\f0\\fs20 plain \\b bold\\b0  \\i\\ul it\\i0\\ulnone  \\cf1 red\\cf0  \\f1\\fs32 big\\par"
      "\\pard\\qr\\protect locked\\protect0  \\strike gone}");
  QTextDocument first;
  ReadRtf(rtf, first);
  const QTextBlock centred = first.begin();
  EXPECT_EQ(centred.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  EXPECT_DOUBLE_EQ(centred.blockFormat().leftMargin(), 20);  // 300 twips
  // A paragraph's format set after its \par belongs to the next paragraph.
  EXPECT_EQ(centred.next().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  const auto formatAt = [&](const QString& word) {
    QTextCursor cursor(&first);
    cursor.setPosition(static_cast<int>(first.toPlainText().indexOf(word)) + 1);
    return cursor.charFormat();
  };
  EXPECT_TRUE(formatAt(QStringLiteral("bold")).fontWeight() >= QFont::Bold);
  EXPECT_TRUE(formatAt(QStringLiteral("it")).fontItalic());
  EXPECT_TRUE(formatAt(QStringLiteral("it")).fontUnderline());
  EXPECT_EQ(formatAt(QStringLiteral("red")).foreground().color(), QColor(255, 0, 0));
  EXPECT_EQ(formatAt(QStringLiteral("big")).fontFamilies().toStringList().value(0), QStringLiteral("Serif"));
  EXPECT_DOUBLE_EQ(formatAt(QStringLiteral("big")).fontPointSize(), 16);
  EXPECT_TRUE(formatAt(QStringLiteral("locked")).property(kProtectedProperty).toBool());
  EXPECT_FALSE(formatAt(QStringLiteral("gone")).property(kProtectedProperty).toBool());
  EXPECT_TRUE(formatAt(QStringLiteral("gone")).fontStrikeOut());
  EXPECT_FALSE(formatAt(QStringLiteral("plain")).fontWeight() >= QFont::Bold);

  // What the writer gives reads back to itself.
  const QString written = WriteRtf(first);
  QTextDocument second;
  second.setDefaultFont(first.defaultFont());
  ReadRtf(written, second);
  EXPECT_EQ(second.toPlainText(), first.toPlainText());
  EXPECT_EQ(WriteRtf(second), written);
}

// Random damage to well-formed RTF: the reader never fails, and what the writer makes of the
// result reads back with the same text.
TEST(Rtf, FuzzedInputNeverBreaksTheReaderOrTheWriter) {
  const QString seeds[] = {
      QStringLiteral("{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0\\fcharset128 G;}{\\f1\\fcharset0 A;}}"
                     "{\\colortbl ;\\red1\\green2\\blue3;}\\f0\\'82\\'a0\\f1 x\\'e9\\par\\b\\cf1 y\\u12354?}"),
      QStringLiteral("{\\rtf1{\\*\\generator g;}\\pard\\qc\\li100\\ri-20\\fi5 a\\tab b\\line c\\protect d}"),
  };
  const QString alphabet = QStringLiteral("{}\\'0123456789abcdefu-;? \r\nbparfscl\u3042");
  std::mt19937 random(16);
  for (int round = 0; round < 1500; ++round) {
    QString text = seeds[round % 2];
    const int edits = 1 + static_cast<int>(random() % 8);
    for (int e = 0; e < edits; ++e) {
      const int at = static_cast<int>(random() % (text.size() + 1));
      switch (random() % 3) {
        case 0: text.insert(at, alphabet[static_cast<int>(random() % alphabet.size())]); break;
        case 1: text.remove(at, 1 + static_cast<int>(random() % 4)); break;
        default: text.insert(at, QString(static_cast<int>(random() % 300), u'{')); break;
      }
    }
    QTextDocument document;
    ReadRtf(text, document);
    QTextDocument again;
    ReadRtf(WriteRtf(document), again);
    ASSERT_EQ(again.toRawText(), document.toRawText()) << text.toStdString();
  }
}

}  // namespace
}  // namespace vesko
