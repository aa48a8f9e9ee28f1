// Named constant tables and colour texts: the tables as built in, the three lookups, the active
// table while evaluating (also nested), and reading and writing colours.
#include <gtest/gtest.h>

#include "base/colours.h"
#include "base/constant_tables.h"
#include "base/text_routines.h"
#include "engine/evaluate.h"

using namespace vesko;

namespace {
QString S(const char16_t* s) { return QString::fromUtf16(s); }

struct Row {
  int Table;
  const char16_t* Key;
  const char16_t* Value;
};
}  // namespace

TEST(ConstantTables, RowCounts) {
  const std::pair<int, int> counts[] = {{104, 7},  {105, 9},  {106, 76}, {201, 7}, {202, 4},
                                        {203, 7},  {204, 6},  {205, 9},  {206, 56}, {207, 16},
                                        {208, 4},  {209, 17}, {210, 15}, {211, 6}};
  for (const auto& [table, rows] : counts) EXPECT_EQ(TableLines(table).size(), rows) << table;
  // A table that does not exist is empty, and no lookup fails on it.
  EXPECT_TRUE(TableLines(300).isEmpty());
  EXPECT_EQ(TextByKey(300, S(u"黒")), QString());
  EXPECT_EQ(NumberByKey(300, S(u"黒")), -1);
}

TEST(ConstantTables, FirstLastAndAwkwardRows) {
  const Row rows[] = {
      {104, u"ド", u"0"},
      {104, u"シ", u"11"},
      {105, u"合計サイズ", u"TotalSize"},
      {105, u"ドライブ名", u"DriveLetter"},
      {106, u"1", u"知らない命令です。\\n命令が正しいか確認してください。\\n%1"},
      {106, u"21", u"\"、\"か\"，\"の数が足りません。\\n命令の実行に必要な情報がすべて指定されていないようです。\\nヘルプで正しく命令しているか確認してください。"},
      {106, u"204", u"%1が見つかりません。\\nファイル名に「\\」が含まれる場合カッコ（「 」）でファイル名を囲う必要があります。"},
      {106, u"99", u"保護機能が有効です。現在の設定では、以下の命令を実行できません。\\n%1"},
      {201, u"情報", u"64"},
      {201, u"ＯＫとキャンセル", u"1"},
      {201, u"はいといいえとキャンセル", u"3"},
      {202, u"LHA非表示", u"-n1 "},
      {202, u"LHAプログレスバー", u"-jp1 "},
      {203, u"メモ帳", u"notepad.exe"},
      {203, u"ペイント", u"pbrush.exe"},
      {204, u"通常ファイル", u"0"},
      {204, u"アーカイブ", u"32"},
      {205, u"オン", u"1"},
      {205, u"いいえ", u"7"},
      {206, u"黒", u"0"},
      {206, u"さくら", u"13"},  // the later "&hFFD5EA" row is never reached
      {206, u"選択の色", u"22"},
      {206, u"ライム", u"&hd7ff44"},
      {206, u"ミントブルー", u"&h22e4fa "},
      {206, u"若葉", u"&h9ae800"},
      {207, u"標準", u"0"},
      {207, u"２重の四角形", u"4"},
      {207, u"サイズ変更", u"15"},
      {208, u"初期値設定", u"1"},
      {208, u"ヘルプボタン", u"8"},
      {209, u"外字フォント無効", u"1024"},
      {209, u"共通フォントのみ", u"98307"},
      {210, u"複数選択", u"512"},
      {210, u"長いファイル名", u"2097152 "},
      {210, u"読み取り専用無効", u"-32768"},
      {210, u"共有違反エラー無視", u"16384"},
      {211, u"VeskSpeechN", u"VeskSpeech.dll"},
      {211, u"VeskExpansion", u"vskexp32.dll"},
  };
  for (const Row& r : rows) EXPECT_EQ(TextByKey(r.Table, S(r.Key)), S(r.Value)) << r.Table << " " << S(r.Key).toStdString();

  // Stored order of the colours: the two さくら rows stand where the table puts them.
  const QStringList colours = TableLines(206);
  ASSERT_EQ(colours.size(), 56);
  EXPECT_EQ(colours.front(), S(u"黒=0"));
  EXPECT_EQ(colours.indexOf(S(u"さくら=13")), 28);
  EXPECT_EQ(colours.indexOf(S(u"さくら=&hFFD5EA")), 42);
  EXPECT_EQ(colours.back(), S(u"若葉=&h9ae800"));
}

TEST(ConstantTables, KeysMatchExactly) {
  const Row misses[] = {
      {106, u"0", u""},             // no such message
      {106, u"10", u"指定した列がありません。\\n%1列目"},  // not message 101 or 108
      {205, u"ok", u""},            // letter case
      {201, u"OKとキャンセル", u""},  // width
      {206, u"サクラ", u""},          // katakana is another key
      {206, u"標準の", u""},          // a key's beginning
      {209, u"フォント", u""},
      {105, u"TotalSize", u""},     // a value is not a key
      {206, u"", u""},
  };
  for (const Row& r : misses) EXPECT_EQ(TextByKey(r.Table, S(r.Key)), S(r.Value)) << S(r.Key).toStdString();
}

TEST(ConstantTables, NumberByKey) {
  EXPECT_EQ(NumberByKey(204, S(u"ない")), -1);
  EXPECT_EQ(NumberByKey(104, S(u"ド")), 0);
  EXPECT_EQ(NumberByKey(104, S(u"ファ")), 5);
  EXPECT_EQ(NumberByKey(204, S(u"フォルダ")), 6);
  EXPECT_EQ(NumberByKey(210, S(u"長いファイル名")), 2097152);  // its trailing blank ignored
  EXPECT_EQ(NumberByKey(210, S(u"読み取り専用無効")), -32768);
  EXPECT_EQ(NumberByKey(206, S(u"肌")), 0xFFD8B5);             // "&h" reads as a number
  EXPECT_EQ(NumberByKey(105, S(u"種類")), 0);                   // not a number
  EXPECT_EQ(NumberByKey(206, S(u"さくら")), 13);
}

TEST(ConstantTables, WholeNumberOf) {
  const std::pair<const char16_t*, int32_t> reads[] = {
      {u"2.5", 2}, {u"3.5", 4}, {u"-2.5", -2}, {u" 7 ", 7}, {u"&h8000000F", INT32_MIN + 15}, {u"2147483647", INT32_MAX},
  };
  for (const auto& [text, expected] : reads) {
    int32_t n = 0;
    EXPECT_TRUE(WholeNumberOf(S(text), n)) << S(text).toStdString();
    EXPECT_EQ(n, expected) << S(text).toStdString();
  }
  for (const char16_t* text : {u"2147483648", u"-2147483649", u"1e999", u"abc", u""}) {
    int32_t n = 0;
    EXPECT_FALSE(WholeNumberOf(S(text), n)) << S(text).toStdString();
  }
}

// The engine's evaluator with the table lookup installed, as the engine sets it up; a test's
// own function hook stands in for the built-in functions.
class ActiveTable : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = EvalHooks();
    EvalHooks().TableConstant = &ActiveTableConstant;
  }
  void TearDown() override {
    EvalHooks() = saved_;
    ClearActiveTable();
  }

 private:
  EvaluationHooks saved_;
};

TEST_F(ActiveTable, EvaluatesWithTheTablesNames) {
  const Row cases[] = {
      {201, u"はいといいえ＋警告", u"52"},
      {201, u"OKとキャンセル＋情報", u"65"},  // another width still names the key
      {204, u"隠しファイル＋読み取り専用ファイル", u"3"},
      {202, u"LHA非表示＆LHAプログレスバー", u"-n1 -jp1 "},
      {203, u"メモ帳", u"notepad.exe"},
      {206, u"さくら", u"13"},
      {210, u"読み取り専用無効＋上書き確認", u"-32766"},
      {201, u"知らない名前", u"知らない名前"},
      {300, u"警告", u"警告"},  // an unknown table is empty
  };
  for (const Row& c : cases) EXPECT_EQ(EvaluateWithTable(c.Table, S(c.Key)), S(c.Value)) << S(c.Key).toStdString();
  QString value;
  EXPECT_FALSE(ActiveTableConstant(S(u"警告"), value));  // nothing active afterwards
  EXPECT_EQ(EvaluateValue(S(u"警告")), S(u"警告"));
}

TEST_F(ActiveTable, NestedEvaluationRestoresTheOuterTable) {
  EvalHooks().CallFunction = [](const QString& name, const QString&, QString& value) {
    if (name == S(u"内側")) {
      // Inside, only table 204 is active: 警告 names nothing and counts 0.
      value = EvaluateWithTable(204, S(u"隠しファイル＋警告"));
      return true;
    }
    if (name == S(u"色検査")) {
      // A colour text sees no table: 禁止 of table 201 would be 16, a system colour.
      value = QString::number(ParseColour(S(u"禁止")));
      return true;
    }
    return false;
  };
  // 警告 comes after the inner call, so it is read with the restored table 201.
  EXPECT_EQ(EvaluateWithTable(201, S(u"内側＋警告")), S(u"50"));
  EXPECT_EQ(EvaluateWithTable(201, S(u"色検査＋警告")), S(u"48"));
  QString value;
  EXPECT_FALSE(ActiveTableConstant(S(u"警告"), value));
}

TEST_F(ActiveTable, ParseColour) {
  const std::pair<const char16_t*, Colour> colours[] = {
      {u"さくら色", RgbColour(255, 0, 255)},  // the first さくら row, palette 13
      {u"ミントブルー", RgbColour(0x22, 0xE4, 0xFA)},  // value with a trailing blank
      {u"ライム", RgbColour(0xD7, 0xFF, 0x44)},
      {u"オレンジ", RgbColour(255, 128, 0)},
      {u"赤", RgbColour(255, 0, 0)},
      {u"あかいろ", RgbColour(255, 0, 0)},
      {u"紺", RgbColour(0, 0, 128)},
      {u"選択の色", SystemColour(13)},
      {u"255", 0},  // plain numbers above 22 are not colours
      {u"23", 0},
      {u"-1", 0},
      {u"#255", RgbColour(255, 0, 0)},
      {u"#16711680", RgbColour(0, 0, 255)},
      {u"&h0000FF", RgbColour(0, 0, 255)},
      {u"&Hff8000", RgbColour(255, 128, 0)},
      {u"&h8000000F", SystemColour(15)},
      {u"&hFF80", 0},     // a missing part
      {u"&hGG0000", 0},   // a part that does not read
      {u"16", SystemColour(15)},
      {u"17", SystemColour(8)},
      {u"18", SystemColour(1)},
      {u"19", SystemColour(24)},
      {u"20", SystemColour(2)},
      {u"21", SystemColour(3)},
      {u"22", SystemColour(13)},
      {u"7.5", PaletteColour(8)},  // rounded half to even
      {u"6.5", PaletteColour(6)},
      {u"なにか", 0},
      {u"", 0},
  };
  for (const auto& [text, expected] : colours)
    EXPECT_EQ(ParseColour(S(text)), expected) << S(text).toStdString();
}

TEST_F(ActiveTable, ColorToHexReadsBack) {
  EXPECT_EQ(ColorToHex(RgbColour(255, 0, 0)), S(u"&hFF0000"));
  EXPECT_EQ(ColorToHex(RgbColour(255, 128, 0)), S(u"&hFF8000"));
  EXPECT_EQ(ColorToHex(RgbColour(1, 2, 3)), S(u"&h010203"));
  EXPECT_EQ(ColorToHex(0), S(u"&h000000"));
  EXPECT_EQ(ColorToHex(SystemColour(15)), S(u"&h8000000F"));

  // Every colour a name or number selects comes back from its text.
  for (const QString& line : TableLines(206)) {
    const Colour c = ParseColour(line.section(u'=', 0, 0));
    EXPECT_EQ(ParseColour(ColorToHex(c)), c) << line.toStdString();
  }
  for (int n = 0; n <= 22; ++n) {
    const Colour c = ParseColour(QString::number(n));
    EXPECT_EQ(ParseColour(ColorToHex(c)), c) << n;
  }
  EXPECT_EQ(ParseColour(ColorToHex(RgbColour(0x12, 0xAB, 0xEF))), RgbColour(0x12, 0xAB, 0xEF));
}

TEST(Colours, SystemColoursResolveForDrawing) {
  EXPECT_EQ(RgbOf(SystemColour(15)), SystemColourRgb(15));
  EXPECT_EQ(RgbOf(SystemColour(24)), RgbColour(255, 255, 225));
  EXPECT_EQ(RgbOf(RgbColour(1, 2, 3) | 0x7F000000), RgbColour(1, 2, 3));
  EXPECT_EQ(SystemColourRgb(99), 0);
}
