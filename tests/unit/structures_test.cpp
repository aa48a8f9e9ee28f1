// Structures: the bookkeeping keys of 辞書初期化, the bytes a structure packs into, and what
// reading a block back gives.
#include <gtest/gtest.h>
#include <cstring>

#include "base/dictionary.h"
#include "engine/engine_state.h"
#include "engine/vesk.h"
#include "library/structures.h"
#include "platform/prompts.h"
#include "recording_prompts.h"

using namespace vesko;

namespace {
QString S(const char16_t* s) { return QString::fromUtf16(s); }


class Structures : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static Vesk engine;
    SetPrompts(std::make_unique<RecordingPrompts>(reports_));
  }
  static void TearDownTestSuite() { SetPrompts(MakeConsolePrompts()); }
  void SetUp() override {
    State().Status = RunStatus::Running;
    State().StopRequested = false;
    reports_.clear();
  }

  // A prepared structure with its members set.
  static QString Make(const char16_t* members, std::initializer_list<std::pair<const char16_t*, QString>> values) {
    QString dictionary = PrepareStructure(QString(), S(members));
    for (const auto& [key, value] : values) dictionary = DictSet(dictionary, S(key), value);
    return dictionary;
  }

  static inline std::vector<int> reports_;
};

TEST_F(Structures, BookkeepingKeys) {
  const QString d = PrepareStructure(QString(), S(u"x=long,y=integer,$name=16"));
  EXPECT_EQ(DictGet(d, S(u"__Keys")), S(u"x,y,$name"));
  EXPECT_EQ(DictGet(d, S(u"__Size")), S(u"4,2,16"));
  EXPECT_EQ(DictGet(d, S(u"__Type")), S(u",,"));
  EXPECT_EQ(DictGet(d, S(u"__Total")), S(u"22"));
  // Members come first, each with an empty value, then the four keys in order.
  EXPECT_EQ(d, S(u"x=\r\ny=\r\n$name=\r\n__Keys=x,y,$name\r\n__Size=4,2,16\r\n__Type=,,\r\n__Total=22"));

  // Type words, letter case and blanks, a width written as a number, an item without "=".
  const QString t = PrepareStructure(S(u"old=1"), S(u" a = Double ,!b=single,c=7.6bytes,junk,d=DWORD"));
  EXPECT_EQ(DictGet(t, S(u"__Keys")), S(u"a,!b,c,,d"));
  EXPECT_EQ(DictGet(t, S(u"__Size")), S(u"8,4,8,,4"));
  EXPECT_EQ(DictGet(t, S(u"__Type")), S(u"Double,Single,,,"));
  EXPECT_EQ(DictGet(t, S(u"__Total")), S(u"24"));
  EXPECT_EQ(DictGet(t, S(u"old")), S(u"1"));
  EXPECT_EQ(StructTotal(t), 24);
}

TEST_F(Structures, PackedBytes) {
  const QString d = Make(u"x=long,y=integer,$s=6,#b=3,!f=single,%g=double,w=8",
                         {{u"x", S(u"-2")}, {u"y", S(u"258")}, {u"$s", S(u"日本語")}, {u"#b", S(u"9,9,9")},
                          {u"!f", S(u"1.5")}, {u"%g", S(u"-0.25")}, {u"w", S(u"-1")}});
  const auto packed = PackStructure(d);
  ASSERT_TRUE(packed);
  ASSERT_EQ(packed->Size, 35u);
  const auto* p = static_cast<const unsigned char*>(packed->Address());
  const unsigned char integers[] = {0xFE, 0xFF, 0xFF, 0xFF, 0x02, 0x01};
  EXPECT_EQ(std::memcmp(p, integers, 6), 0);
  // At most width - 1 bytes of CP932 text (a character is not split), then zeros.
  const unsigned char text[] = {0x93, 0xFA, 0x96, 0x7B, 0x00, 0x00};
  EXPECT_EQ(std::memcmp(p + 6, text, 6), 0);
  const unsigned char zeros[3] = {};
  EXPECT_EQ(std::memcmp(p + 12, zeros, 3), 0);  // an output buffer goes out empty
  float f;
  double g;
  std::memcpy(&f, p + 15, 4);
  std::memcpy(&g, p + 19, 8);
  EXPECT_EQ(f, 1.5f);
  EXPECT_EQ(g, -0.25);
  // A whole number wider than four bytes is sign-extended.
  for (int i = 27; i < 35; ++i) EXPECT_EQ(p[i], 0xFF) << i;
}

TEST_F(Structures, RoundTrip) {
  const QString d = Make(u"x=long,y=integer,$s=8,#b=2,!f=single,%g=double",
                         {{u"x", S(u"-123456")}, {u"y", S(u"77")}, {u"$s", S(u"ab  ")}, {u"#b", S(u"4,5")},
                          {u"!f", S(u"0.1")}, {u"%g", S(u"3.14159265358979")}});
  QString back = d;
  UnpackStructure(back, *PackStructure(d));
  EXPECT_EQ(DictGet(back, S(u"x")), S(u"-123456"));
  EXPECT_EQ(DictGet(back, S(u"y")), S(u"77"));
  EXPECT_EQ(DictGet(back, S(u"$s")), S(u"ab"));      // trailing blanks dropped
  EXPECT_EQ(DictGet(back, S(u"#b")), S(u"0,0"));     // buffers come back as what is in memory
  EXPECT_EQ(DictGet(back, S(u"!f")), S(u"0.1"));     // seven digits
  EXPECT_EQ(DictGet(back, S(u"%g")), S(u"3.14159265358979"));
  EXPECT_EQ(DictGet(back, S(u"__Total")), S(u"28"));
}

TEST_F(Structures, ReadBackAfterTheCallee) {
  const QString d = Make(u"y=integer,$s=6,#b=3,n=long", {{u"n", S(u"1")}});
  const auto packed = PackStructure(d);
  ASSERT_TRUE(packed);
  auto* p = static_cast<unsigned char*>(packed->Address());
  const unsigned char written[] = {0xFF, 0xFF, 'a', 0, 'b', ' ', ' ', 0, 1, 2, 255, 0xFF, 0xFF, 0xFF, 0xFF};
  std::memcpy(p, written, sizeof written);
  QString back = d;
  UnpackStructure(back, *packed);
  EXPECT_EQ(DictGet(back, S(u"y")), S(u"65535"));  // two bytes, zero-extended
  EXPECT_EQ(DictGet(back, S(u"$s")), S(u"a b"));   // a NUL inside reads as a blank
  EXPECT_EQ(DictGet(back, S(u"#b")), S(u"1,2,255"));
  EXPECT_EQ(DictGet(back, S(u"n")), S(u"-1"));
}

TEST_F(Structures, NestedMembersReadFromTheirOwnBlock) {
  const QString inner = Make(u"v=long", {{u"v", S(u"5")}});
  const QString outer = Make(u"id=long,@in=8", {{u"id", S(u"1")}, {u"@in", inner}});
  const auto packed = PackStructure(outer);
  ASSERT_TRUE(packed);
  ASSERT_TRUE(packed->Nested[1]);
  void* address = nullptr;
  std::memcpy(&address, static_cast<unsigned char*>(packed->Address()) + 4, sizeof address);
  EXPECT_EQ(address, packed->Nested[1]->Address());

  // The callee changes the nested value and then the address itself.
  const int32_t fifty = 50;
  std::memcpy(packed->Nested[1]->Address(), &fifty, 4);
  std::memset(static_cast<unsigned char*>(packed->Address()) + 4, 0x5A, 8);
  QString back = outer;
  UnpackStructure(back, *packed);
  EXPECT_EQ(DictGet(DictGet(back, S(u"@in")), S(u"v")), S(u"50"));
  EXPECT_TRUE(reports_.empty());
}

TEST_F(Structures, NotAStructure) {
  EXPECT_FALSE(PackStructure(S(u"a=1")));
  EXPECT_EQ(reports_, std::vector<int>{90});
  QString plain = S(u"a=1");
  PackedStructure empty;
  UnpackStructure(plain, empty);
  EXPECT_EQ(plain, S(u"a=1"));
}

TEST_F(Structures, EditedBookkeepingStaysInsideTheBlock) {
  // A total smaller than the members need: the block grows to hold them.
  QString d = Make(u"a=long,$s=32", {{u"a", S(u"7")}, {u"$s", S(u"text")}});
  d = DictSet(d, S(u"__Total"), S(u"2"));
  const auto packed = PackStructure(d);
  ASSERT_TRUE(packed);
  EXPECT_EQ(packed->Size, 36u);
  // Read back into a dictionary that now asks for more than was packed.
  QString wider = DictSet(DictSet(d, S(u"__Size"), S(u"4,64")), S(u"$s"), S(u"other"));
  UnpackStructure(wider, *packed);
  EXPECT_EQ(DictGet(wider, S(u"a")), S(u"7"));
  EXPECT_EQ(DictGet(wider, S(u"$s")), S(u"other"));  // too wide for the block: left as it was
}

TEST(StructureNumbers, Int32Wrapped) {
  const struct {
    double in;
    int32_t out;
  } cases[] = {{0, 0},          {2.5, 2},   {3.5, 4},           {-1.5, -2},          {2147483647, 2147483647},
               {4294967295.0, -1}, {2147483648.0, INT32_MIN}, {1e300, 0}, {-1e300, 0}, {std::nan(""), 0}};
  for (const auto& c : cases) EXPECT_EQ(ToInt32Wrapped(c.in), c.out) << c.in;
}

}  // namespace
