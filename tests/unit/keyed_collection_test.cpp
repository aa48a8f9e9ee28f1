// Keyed collections searched in order while small and through their hash once grown, the stamp
// that tells a kept look-up it is stale, and the variable look-up that relies on it.
#include <gtest/gtest.h>

#include "engine/registry.h"
#include "engine/variables.h"

using namespace vesko;

namespace {

std::unique_ptr<xxCmdData> Entry(const QString& name) {
  auto e = std::make_unique<xxCmdData>();
  e->Name = name;
  return e;
}

// Every entry is found by any spelling of its key, before and after the collection outgrows the
// ordered search, and after removals on either side of that point.
TEST(KeyedCollection, FindsEveryEntryWhetherSmallOrGrown) {
  for (int count : {3, 8, 9, 40}) {
    KeyedCollection c;
    for (int i = 0; i < count; ++i) ASSERT_TRUE(c.Add(QStringLiteral("Ｖ%1").arg(i), Entry(QString::number(i))));
    EXPECT_FALSE(c.Add(QStringLiteral("v0"), Entry(QStringLiteral("again")))) << count;
    for (int i = 0; i < count; ++i) {
      const xxCmdData* found = c.Find(QStringLiteral("v%1").arg(i));
      ASSERT_NE(found, nullptr) << count << " " << i;
      EXPECT_EQ(found->Name, QString::number(i));
    }
    EXPECT_TRUE(c.Remove(QStringLiteral("V1")));
    EXPECT_FALSE(c.Remove(QStringLiteral("V1")));
    EXPECT_EQ(c.Find(QStringLiteral("v1")), nullptr);
    EXPECT_TRUE(c.Add(QStringLiteral("v1"), Entry(QStringLiteral("back"))));
    EXPECT_EQ(c.Find(QStringLiteral("Ｖ1"))->Name, QStringLiteral("back"));
    EXPECT_EQ(c.Items().back()->Name, QStringLiteral("back"));
    EXPECT_EQ(c.Size(), static_cast<size_t>(count));
  }
}

TEST(KeyedCollection, StampChangesWithEntriesOnly) {
  KeyedCollection a, b;
  EXPECT_NE(a.Generation(), b.Generation());
  const uint64_t start = a.Generation();
  a.Add(QStringLiteral("x"), Entry(QStringLiteral("x")));
  const uint64_t added = a.Generation();
  EXPECT_NE(added, start);
  a.Find(QStringLiteral("x"));
  a.Add(QStringLiteral("X"), Entry(QStringLiteral("refused")));
  EXPECT_EQ(a.Generation(), added);
  a.Remove(QStringLiteral("x"));
  EXPECT_NE(a.Generation(), added);
  const uint64_t removed = a.Generation();
  a.Clear();
  EXPECT_NE(a.Generation(), removed);
}

// Truncating keeps the first entries with the shape they had, so a position found in another
// collection of that shape still holds; it is refused once a removal has shifted the keys, and
// for a grown collection.
TEST(KeyedCollection, TruncateKeepsTheShapeOfTheFirstKeys) {
  KeyedCollection a, b;
  for (const char* key : {"n", "x", "y"}) a.Add(QString::fromLatin1(key), Entry(QString::fromLatin1(key)));
  b.Add(QStringLiteral("n"), Entry(QStringLiteral("n")));
  const xxCmdData* kept = a.At(0);
  const uint64_t before = a.Generation();
  ASSERT_TRUE(a.TruncateTo(1));
  EXPECT_EQ(a.Size(), 1u);
  EXPECT_EQ(a.At(0), kept);
  EXPECT_EQ(a.Shape(), b.Shape());
  EXPECT_NE(a.Generation(), before);
  EXPECT_EQ(a.Find(QStringLiteral("x")), nullptr);
  EXPECT_TRUE(a.Add(QStringLiteral("x"), Entry(QStringLiteral("again"))));
  EXPECT_FALSE(a.TruncateTo(3));

  a.Remove(QStringLiteral("n"));
  EXPECT_FALSE(a.TruncateTo(1));
  a.Clear();
  a.Add(QStringLiteral("n"), Entry(QStringLiteral("n")));
  EXPECT_TRUE(a.TruncateTo(1));
  EXPECT_EQ(a.Shape(), b.Shape());

  KeyedCollection grown;
  for (int i = 0; i < 9; ++i) grown.Add(QString::number(i), Entry(QString::number(i)));
  EXPECT_FALSE(grown.TruncateTo(1));
  EXPECT_EQ(grown.Size(), 9u);
}

// A kept look-up answers from what it kept only while neither collection changed: a local that
// appears, another locals collection, and a removed global are all seen.
TEST(VariableLookup, FollowsLocalsAndGlobals) {
  GlobalVariables().Clear();
  SetLocalVariables(nullptr);
  VariableLookup lookup;
  const QString key = QStringLiteral("n");
  EXPECT_EQ(FindVariableCached(key, lookup), nullptr);
  SetVariable(key, QStringLiteral("global"));
  ASSERT_NE(FindVariableCached(key, lookup), nullptr);
  EXPECT_EQ(FindVariableCached(key, lookup)->Value, QStringLiteral("global"));

  KeyedCollection first, second;
  SetLocalVariables(&first);
  EXPECT_EQ(FindVariableCached(key, lookup)->Value, QStringLiteral("global"));
  auto local = Entry(key);
  local->Value = QStringLiteral("local");
  first.Add(key, std::move(local));
  EXPECT_EQ(FindVariableCached(key, lookup)->Value, QStringLiteral("local"));
  SetLocalVariables(&second);
  EXPECT_EQ(FindVariableCached(key, lookup)->Value, QStringLiteral("global"));
  GlobalVariables().Remove(key);
  EXPECT_EQ(FindVariableCached(key, lookup), nullptr);
  SetLocalVariables(nullptr);
}

}  // namespace
