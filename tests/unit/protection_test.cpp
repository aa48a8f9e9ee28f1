// The protection setting's check digit: a written setting passes, a changed one does not.
#include <gtest/gtest.h>

#include "engine/protection.h"

using namespace vesko;

TEST(Protection, CheckDigit) {
  const QString setting = ProtectionSettingFor({1, 3}, 7);
  ASSERT_EQ(setting.size(), 4);
  EXPECT_EQ(setting.mid(1), QStringLiteral("137"));
  EXPECT_EQ(setting[0].unicode() - u'0', ProtectionCheckDigit(setting));

  QString changed = setting;
  changed[1] = u'2';  // another flag
  EXPECT_NE(changed[0].unicode() - u'0', ProtectionCheckDigit(changed));
  QString swapped = setting;
  std::swap(swapped[1], swapped[2]);  // the same digits in another order
  EXPECT_NE(swapped[0].unicode() - u'0', ProtectionCheckDigit(swapped));
}
