// The two encodings a packaged program carries scripts in, read back exactly: packed script
// files (.vsx) and the main script's reversed hexadecimal digits.
#include <gtest/gtest.h>
#include <QByteArray>
#include <QString>

#include "base/codec.h"
#include "package/attachment.h"
#include "package/packed_script.h"

using namespace vesko;

TEST(PackedScript, ReadsBackWhatWasPacked) {
  const QString cases[] = {
      QString(),
      QStringLiteral("\r\n\r\n"),
      QStringLiteral("「a」を表示"),  // no line break at the end, length not a multiple of four
      QStringLiteral("もし　Aが　1　なら　「は」を表示\r\n手順は　Bを倍\r\n  「のにでと」\r\n終わり\r\n"),
      QStringLiteral("ｶﾀｶﾅと表と能\r\n"),  // half-width katakana; 0x5C as a second byte
      QStringLiteral("「🙂」を表示\r\n"),   // beyond CP932 and beyond the basic plane
  };
  for (const QString& script : cases) EXPECT_EQ(DecodePackedScript(EncodePackedScript(script)), script) << script.toStdString();
}

TEST(PackedScript, HidesTheText) {
  const QByteArray packed = EncodePackedScript(QStringLiteral("「秘密」を表示\r\n"));
  EXPECT_EQ(packed.size() % 4, 0);
  EXPECT_EQ(packed.indexOf(EncodeCp932(QStringLiteral("秘密"))), -1);
}

TEST(AttachedScript, DigitsReadByTheLeadByte) {
  const QByteArray script = EncodeCp932(QStringLiteral("ｱ表ﾟ\r\nA"));
  const QByteArray digits = EncodeAttachedScript(script);
  EXPECT_EQ(DecodeAttachedScript(digits), std::optional(script));
  // Lower-case, foreign or missing digits are no script.
  for (const QByteArray& bad : {QByteArray("4g"), QByteArray("1"), QByteArray("a4"), QByteArray("4 ")})
    EXPECT_EQ(DecodeAttachedScript(bad), std::nullopt) << bad.toStdString();
}
