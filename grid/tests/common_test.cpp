#include <gtest/gtest.h>
#include "TSCommon.h"
#include "errors.h"
#include "text.h"
#include "work_growth.h"

using namespace brimo;
using namespace brimo::test;

namespace {
struct USLocale : ::testing::Test {
  void SetUp() override {
    SetCurrentLocale(LocaleSettings::US());
    SetNowProvider([] { return EncodeDate(2026, 12, 12) + 0.5; });
  }
  void TearDown() override {
    SetCurrentLocale(LocaleSettings::US());
    SetNowProvider(nullptr);
  }
  static int Ymd(double d) {
    int y, m, dd;
    DecodeDate(d, y, m, dd);
    return y * 10000 + m * 100 + dd;
  }
};
}  // namespace

TEST_F(USLocale, TextRoutines) {
  EXPECT_EQ(XMLEscape("a<b & 'c'"), "a<b &amp; &apos;c&apos;");
  EXPECT_EQ(XMLEscape("\"q\""), "&quot;q&quot;");
  struct Acc {
    const char* caption;
    const char* text;
    int pos;
  };
  const Acc acc[] = {{"&File", "File", 1}, {"Save && E&xit", "Save & Exit", 9},
                     {"none", "none", 0},  {"a&", "a", 0},
                     {"&&&x", "&x", 2},    {"\xC3\xA9&t", "\xC3\xA9t", 3}};
  for (const Acc& a : acc) {
    int pos;
    std::string text;
    StripAccelerator(a.caption, pos, text);
    EXPECT_EQ(text, a.text) << a.caption;
    EXPECT_EQ(pos, a.pos) << a.caption;
  }
  std::string s = "key=value=x", head;
  SplitAt(s, head, "=");
  EXPECT_EQ(head, "key");
  EXPECT_EQ(s, "value=x");
  s = "plain";
  SplitAt(s, head, "=");
  EXPECT_EQ(head, "plain");
  EXPECT_EQ(s, "");
  int a, b;
  std::string name;
  ParseCellKey(MakeCellKey("Grid", 3, -4), a, b, name);
  EXPECT_EQ(name + std::to_string(a) + std::to_string(b), "Grid3-4");
  ParseCellKey("NoKey", a, b, name);
  EXPECT_EQ(a, -1);
  EXPECT_THROW(ParseCellKey(std::string("G\x01x\x01"
                                        "2"),
                            a, b, name),
               EConvertError);
  auto list = SplitSemicolonList(" a ; ;b;;c ");
  ASSERT_EQ(list->Count(), 3);
  EXPECT_EQ(list->Get(1), "b");
}

TEST_F(USLocale, VariantEqualityAndCheckStates) {
  struct Eq {
    Variant a, b;
    bool eq, eqNumeric;
  };
  const Eq eqs[] = {
      {Variant(), Variant(), true, true},
      {Variant(), Variant::FromString(""), false, false},
      {Variant::FromInteger(1), Variant::FromDouble(1.0), false, true},
      {Variant::Null(), Variant::Null(), true, true},
      {Variant::Null(), Variant::FromInteger(0), false, false},
      {Variant::FromString("a"), Variant::FromString("a"), true, true},
      {Variant::FromString("1"), Variant::FromInteger(1), false, false},  // a string is not numeric
      {Variant::FromDate(5), Variant::FromDouble(5), false, false},       // nor is a date
      {Variant::FromByte(2), Variant::FromSmallInt(2), false, true},
  };
  for (const Eq& e : eqs) {
    EXPECT_EQ(VariantsEqual(e.a, e.b), e.eq)
        << VarTypeName(e.a.Type()) << "/" << VarTypeName(e.b.Type());
    EXPECT_EQ(VariantsEqualNumeric(e.a, e.b), e.eqNumeric)
        << VarTypeName(e.a.Type()) << "/" << VarTypeName(e.b.Type());
  }
  std::string x, y, z;
  EXPECT_TRUE(SplitTriple("Yes|No|Maybe", x, y, z));
  EXPECT_EQ(z, "Maybe");
  EXPECT_FALSE(SplitTriple("Yes", x, y, z));
  EXPECT_FALSE(SplitTriple("Yes||x", x, y, z));
  EXPECT_TRUE(SplitTriple("", x, y, z));
  EXPECT_FALSE(SplitTriple("a|b|c|d", x, y, z));
  EXPECT_EQ(z, "c");
  EXPECT_EQ(VariantToCheckState(Variant::FromString("yes"), "Yes|No|?"), 1);
  EXPECT_EQ(VariantToCheckState(Variant::FromString("maybe"), "Yes|No|?"), 2);
  EXPECT_EQ(VariantToCheckState(Variant::FromString("NO"), "Yes|No|?"), 0);
  EXPECT_EQ(VariantToCheckState(Variant::FromInteger(0), "Yes|No|?"), 0);
  // Every integer type is a state; a Boolean is not.
  EXPECT_EQ(VariantToCheckState(Variant::FromByte(1), "Yes|No|?"), 1);
  EXPECT_EQ(VariantToCheckState(Variant::FromSmallInt(0), "Yes|No|?"), 0);
  EXPECT_EQ(VariantToCheckState(Variant::FromSmallInt(1), ""), 1);
  EXPECT_EQ(VariantToCheckState(Variant::FromBoolean(true), ""), 2);
  EXPECT_EQ(VariantToCheckState(Variant::Null(), "Null|No"), 1);
  EXPECT_EQ(VariantToCheckState(Variant::Null(), "Y|Null"), 0);
  EXPECT_EQ(VariantToCheckState(Variant::Null(), "Y|N"), 2);
  Variant v;
  CheckStateToVariant(2, "Y|N|null", v);
  EXPECT_TRUE(v.IsNull());
  CheckStateToVariant(0, "Y|N|null", v);
  EXPECT_EQ(v.ToString(), "N");
  CheckStateToVariant(1, "", v);
  EXPECT_EQ(v.Type(), VarType::Byte);
  for (int state : {0, 1, 2}) {  // a state without values texts reads back as itself
    CheckStateToVariant(state, "", v);
    EXPECT_EQ(VariantToCheckState(v, ""), state) << state;
  }
  EXPECT_EQ(TextToCheckState("x", ""), 2);
  RegisterResourceString(501, "Cancel");
  EXPECT_EQ(VariantToDisplayText(Variant::FromInteger(501)), "Cancel");
  EXPECT_EQ(VariantToDisplayText(Variant::FromSmallInt(501)), "501");
  EXPECT_TRUE(DefaultPropValue(rgColWidth).IsEmpty());
  EXPECT_EQ(DefaultPropValue(rgColor).ToInt32(), 0x1FFFFFFF);
  EXPECT_EQ(DefaultPropValue(rgSpinOptions).Type(), VarType::Byte);
  EXPECT_EQ(DefaultPropValue(rgSpinOptions).ToInt32(), 7);
  EXPECT_TRUE(DefaultPropValue(rgParentFont).ToBoolean());
}

TEST_F(USLocale, DateTexts) {
  EXPECT_EQ(BuildDateFormat(false), "M/D/YYYY");
  LocaleSettings de = LocaleSettings::US();
  de.ShortDateFormat = "dd.MM.yy";
  de.DateSeparator = '.';
  SetCurrentLocale(de);
  EXPECT_EQ(BuildDateFormat(false), "DD.MM.YY");
  EXPECT_EQ(BuildDateFormat(true), "DD.MM.YYYY");
  EXPECT_EQ(GetDateOrder(), 2);
  EXPECT_EQ(Ymd(TextToDateTime("5.3.2024")), 20240305);
  SetCurrentLocale(LocaleSettings::US());
  EXPECT_EQ(GetDateOrder(), 1);
  EXPECT_EQ(ExpandYearFormat("dd/mm/yy"), "dd/mm/yyyy");
  EXPECT_EQ(ExpandYearFormat("yyyy"), "yyyy");
  EXPECT_EQ(RemoveAmPmDesignator("h:nn AM/PM"), "h:nn");
  EXPECT_EQ(RemoveAmPmDesignator("h:nn"), "h:nn");
  EXPECT_TRUE(HasAmPmStrings());
  EXPECT_EQ(ReplaceMonthName("5 March 2024"), "5 3 2024");
  EXPECT_EQ(ReplaceMonthName("Marching"), "Marching");
  EXPECT_EQ(RemoveDayName("Tuesday 3/5/2024"), " 3/5/2024");
  EXPECT_EQ(ExtractYearText("3/5/2024"), "2024");
  EXPECT_EQ(ExtractYearText("3/5/"), "");
  struct D {
    const char* text;
    int ymd;
  };
  const D dates[] = {
      {"3/5/2024", 20240305}, {"March 5, 2024", 20240305}, {"Tue, Mar 5 2024", 20240305},
      {"3/5/24", 20240305},   {"3/5", 20260305},           {"45356", 20240305}};
  for (const D& d : dates) EXPECT_EQ(Ymd(TextToDateTime(d.text)), d.ymd) << d.text;
  EXPECT_NEAR(TextToDateTime("13:30"), 13.5 / 24, 1e-9);
  EXPECT_THROW(TextToDateTime("not a date"), EConvertError);
  EXPECT_DOUBLE_EQ(VariantToDateTime(Variant::FromString("rubbish")), Now());
  EXPECT_DOUBLE_EQ(VariantToDateTime(Variant::FromDouble(7.25)), 7.25);
  EXPECT_DOUBLE_EQ(VariantToDateTime(Variant::FromInteger(7)), Now());
}

TEST_F(USLocale, NumberStepping) {
  struct Strip {
    const char* in;
    const char* out;
    bool removed;
  };
  const Strip strips[] = {
      {"1,234.5", "1234.5", true}, {"1,23", "1,23", false}, {"12,345,678", "12345678", true},
      {",123", ",123", false},     {"123", "123", false},   {"1234,567", "1234567", true}};
  for (const Strip& c : strips) {
    std::string s = c.in;
    EXPECT_EQ(StripThousandSeparators(s), c.removed) << c.in;
    EXPECT_EQ(s, c.out) << c.in;
  }
  EXPECT_EQ(InsertThousandSeparators("1234567.5"), "1,234,567.5");
  EXPECT_EQ(InsertThousandSeparators("-1234"), "-1234");
  EXPECT_EQ(InsertThousandSeparators("123"), "123");
  struct Inc {
    const char* text;
    int pos;
    double delta;
    const char* result;
  };
  const Inc incs[] = {{"Qty 1,999 pcs", 6, 1, "Qty 2,000 pcs"},
                      {"x 1.50", 3, 0.5, "x 2.00"},
                      {"5-3", 2, 1, "5-4"},
                      {"x-3", 2, 1, "x-2"},
                      {"abc", 1, 1, "abc"},
                      {"9", 1, 1, "10"}};
  for (const Inc& c : incs) {
    int start = 0, len = 0;
    std::string r;
    IncrementNumberInText(c.text, c.pos, start, r, len, c.delta);
    EXPECT_EQ(r, c.result) << c.text;
  }
  EXPECT_EQ(MatchDecimalPlaces("007", "8"), "008");
  EXPECT_EQ(MatchDecimalPlaces("1.50", "2"), "2.00");
  EXPECT_EQ(MatchDecimalPlaces("1,000", "2"), "0,002");
  EXPECT_EQ(PadDecimals("1.5", "3"), "3.0");
  EXPECT_TRUE(IsNumberText("1,234.5 "));
  EXPECT_TRUE(IsNumberText(" 12.5"));
  EXPECT_FALSE(IsNumberText("1.2.3"));
  EXPECT_EQ(AddToNumberText("", 2.5), "2.5");
  EXPECT_EQ(AddToNumberText("abc", 1), "abc");
  EXPECT_EQ(SkipDigits("ab12c", 3, 1), 5);
  EXPECT_EQ(SkipDigits("ab12c", 4, -1), 2);
  EXPECT_EQ(SkipNonDigits("\xC3\xA9x5", 1), 4);
}

TEST_F(USLocale, ScanningAndSmallRoutines) {
  const char* t = "a\xC3\xA9|b|";
  EXPECT_EQ(StrScanChar(t, '|', 6), t + 3);
  EXPECT_EQ(StrRScanChar(t, '|', 6), t + 5);
  EXPECT_EQ(StrScanBytes(t, 'b', 3), nullptr);
  EXPECT_EQ(StrRScanBytes(t, 'a', 6), t);
  EXPECT_TRUE(PointInRect(Point{10, 10}, Rect{0, 0, 10, 10}));  // edges inclusive
  EXPECT_FALSE(PointInRect(Point{11, 10}, Rect{0, 0, 10, 10}));
  int32_t a = 1, b = 2;
  SwapInts(a, b);
  EXPECT_EQ(a * 10 + b, 21);
  EXPECT_EQ(AlignmentToHorzAlignment(taCenter, true), htaCenter);
  EXPECT_EQ(AlignmentToHorzAlignment(taCenter, false), htaDefault);
  EXPECT_EQ(HorzAlignmentToAlignment(htaDefault), taLeftJustify);
  EXPECT_EQ(ReadAlignmentIdent("taRightJustify"), taRightJustify);
  EXPECT_EQ(ReadAlignmentIdent("whatever"), taLeftJustify);
  Bitmap bmp;
  EXPECT_EQ(VariantToBitmap(BitmapToVariant(&bmp)), &bmp);
  EXPECT_EQ(VariantToObject(ObjectToVariant(nullptr)), nullptr);
  EXPECT_FALSE(IsNumericVariant(Variant::FromDate(1)));
  EXPECT_TRUE(IsNumericVariant(Variant::FromCurrency(1)));
}

// Reading a date and time is linear in the text, however many blanks it
// holds: sixteen times the text takes about sixteen times the processor
// time, as a plain pass over its bytes does (a reader that tries the date
// before every run of blanks measured a growth of 9 against the pass).
// Neither text is a date; the answer is the same refusal.
TEST(DateTimeText, ReadingTakesTimeLinearInTheText) {
  auto text = [](size_t bytes) {
    std::string s = "1/2/2020 ";
    while (s.size() < bytes) s += "12:30 word ";
    return s;
  };
  const std::string small = text(kWorkBytes[wsSmall]), large = text(kWorkBytes[wsLarge]);
  int refused = 0;
  const WorkTimes t = MeasureWorkGrowth(
      [&](WorkSize size) {
        try {
          TextToDateTime(size == wsSmall ? small : large);
        } catch (const EConvertError&) {
          ++refused;
        }
      },
      {small.size(), large.size()});
  EXPECT_GT(refused, 0);
  RecordProperty("GrowthPercent", t.GrowthPercent());
  EXPECT_LT(t.Growth(), kGrowthBound) << t.Text();
}
