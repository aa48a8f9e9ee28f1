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

// A name added again to a collection of the shape it was added to before takes the step it took
// then; to a collection of another shape (one that holds the key already, one grown past the
// ordered search) it is added, or refused, as any key is.
TEST(KeyedCollection, KnownAddRepeatsOnlyOnTheSameShape) {
  KeyedCollection::KnownAdd known;
  KeyedCollection first, second, holding, grown, plain;
  for (KeyedCollection* c : {&first, &second, &holding, &plain}) c->Add(QStringLiteral("n"), Entry(QStringLiteral("n")));
  holding.Add(QStringLiteral("x"), Entry(QStringLiteral("x")));
  for (int i = 0; i < 9; ++i) grown.Add(QString::number(i), Entry(QString::number(i)));
  plain.Add(QStringLiteral("x"), Entry(QStringLiteral("plain")));

  ASSERT_TRUE(first.AddFolded(QStringLiteral("x"), Entry(QStringLiteral("first")), known));
  ASSERT_TRUE(second.AddFolded(QStringLiteral("x"), Entry(QStringLiteral("second")), known));
  for (KeyedCollection* c : {&first, &second}) {
    EXPECT_EQ(c->Shape(), plain.Shape());
    EXPECT_EQ(c->IndexOfFolded(QStringLiteral("x")), 1);
    EXPECT_EQ(c->Size(), 2u);
  }
  EXPECT_EQ(second.Find(QStringLiteral("X"))->Name, QStringLiteral("second"));
  EXPECT_FALSE(holding.AddFolded(QStringLiteral("x"), Entry(QStringLiteral("again")), known));
  EXPECT_EQ(holding.Size(), 2u);
  EXPECT_TRUE(grown.AddFolded(QStringLiteral("x"), Entry(QStringLiteral("x")), known));
  EXPECT_FALSE(grown.AddFolded(QStringLiteral("x"), Entry(QStringLiteral("again")), known));
  EXPECT_EQ(grown.Find(QStringLiteral("x"))->Name, QStringLiteral("x"));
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

// One name read under locals of several shapes in turn finds its own entry in each, the two
// shapes it keeps and one that pushes the older out.
TEST(VariableLookup, KeepsTwoShapesApart) {
  GlobalVariables().Clear();
  SetVariable(QStringLiteral("n"), QStringLiteral("global"));
  KeyedCollection parameter, declared, other;
  auto add = [](KeyedCollection& c, const char* key, const char* value) {
    auto e = Entry(QString::fromLatin1(key));
    e->Value = QString::fromLatin1(value);
    c.Add(QString::fromLatin1(key), std::move(e));
  };
  add(parameter, "n", "parameter");
  add(declared, "n", "declared");
  add(declared, "x", "x");
  add(other, "x", "x");
  add(other, "n", "other");
  VariableLookup lookup;
  const QString key = QStringLiteral("n");
  struct Step {
    KeyedCollection* Locals;
    const char* Expected;
  };
  const Step steps[] = {{&parameter, "parameter"}, {&declared, "declared"}, {&parameter, "parameter"},
                        {&other, "other"},         {&declared, "declared"}, {nullptr, "global"},
                        {&other, "other"},         {&parameter, "parameter"}};
  for (const Step& step : steps) {
    SetLocalVariables(step.Locals);
    const xxCmdData* found = FindVariableCached(key, lookup);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Value, QString::fromLatin1(step.Expected));
  }
  SetLocalVariables(nullptr);
}

}  // namespace
