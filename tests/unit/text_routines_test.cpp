// Text routines that scripts reach only indirectly.
#include <gtest/gtest.h>

#include "library/codec.h"
#include "library/number_text.h"
#include "library/text_routines.h"

using namespace vesko;

TEST(TextRoutines, BracketTest) {
  const QString text = QStringLiteral("「a,b」,c");
  EXPECT_TRUE(IsInsideBrackets(text, 3, kOpenAll, kCloseAll));
  EXPECT_FALSE(IsInsideBrackets(text, 6, kOpenAll, kCloseAll));
  // An unbalanced kind is ignored.
  EXPECT_FALSE(IsInsideBrackets(QStringLiteral("「a,b"), 3, kOpenAll, kCloseAll));
  EXPECT_FALSE(IsInsideBrackets(text, 0, kOpenAll, kCloseAll));
}
