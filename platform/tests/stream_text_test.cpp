#include <gtest/gtest.h>
#include "containers.h"
#include "errors.h"
#include "stream.h"
#include "text.h"
#include <cmath>

using namespace brimo;

TEST(Stream, LittleEndianAndReadPastEnd) {
  MemoryStream s;
  s.WriteInt32(-2);
  s.WriteUInt8(7);
  s.WriteInt16(0x1234);
  EXPECT_EQ(s.Bytes(), std::string("\xFE\xFF\xFF\xFF\x07\x34\x12", 7));
  s.SetPosition(0);
  EXPECT_EQ(s.ReadInt32(), -2);
  EXPECT_EQ(s.ReadUInt8(), 7);
  EXPECT_EQ(s.ReadInt16(), 0x1234);
  EXPECT_THROW(s.ReadUInt8(), EReadError);
  MemoryStream t(std::string("\x01\x02", 2));
  EXPECT_THROW(t.ReadInt32(), EReadError);
  MemoryStream u(std::string(10, 'x'));
  EXPECT_THROW(u.ReadBytes(11), EReadError);
  EXPECT_THROW(u.ReadBytes(-1), EReadError);
  EXPECT_NO_THROW(u.CheckCount(5, 2, 100, "count"));
  EXPECT_THROW(u.CheckCount(6, 2, 100, "count"), EReadError);  // 12 bytes needed, 10 remain
  EXPECT_THROW(u.CheckCount(-1, 1, 100, "count"), EReadError);
  EXPECT_THROW(u.CheckCount(5, 1, 4, "count"), EReadError);
}

TEST(Text, NumbersFollowTheLocale) {
  LocaleSettings us = LocaleSettings::US();
  LocaleSettings de = us;
  de.DecimalSeparator = ',';
  de.ThousandSeparator = '.';
  struct Case {
    const char* text;
    const LocaleSettings* loc;
    bool ok;
    double v;
  };
  const Case cases[] = {
      {"1.5", &us, true, 1.5}, {" -2.5e3 ", &us, true, -2500}, {"+7", &us, true, 7},
      {"1,5", &us, false, 0},  {"1,5", &de, true, 1.5},        {"1.5", &de, false, 0},
      {"", &us, false, 0},     {".", &us, false, 0},           {"1e", &us, false, 0},
      {"inf", &us, false, 0},  {"1e999", &us, false, 0},       {".5", &us, true, 0.5},
  };
  for (const Case& c : cases) {
    double v = 0;
    EXPECT_EQ(TryTextToFloat(c.text, v, *c.loc), c.ok) << c.text;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(v, c.v) << c.text;
    }
  }
  EXPECT_EQ(FloatToText(2.0, us), "2");
  EXPECT_EQ(FloatToText(0.1 + 0.2, us), "0.3");
  EXPECT_EQ(FloatToText(1.5, de), "1,5");
  EXPECT_EQ(FloatToText(1e20, us), "1E20");
  EXPECT_EQ(FloatToText(1.5e-7, us), "1.5E-7");
}

TEST(Text, DatesFollowTheLocale) {
  LocaleSettings us = LocaleSettings::US();
  SetNowProvider([] { return EncodeDate(2026, 12, 12); });
  double d;
  ASSERT_TRUE(TryTextToDate("3/5/2024", d, us));
  int y, m, day;
  DecodeDate(d, y, m, day);
  EXPECT_EQ(y * 10000 + m * 100 + day, 20240305);
  ASSERT_TRUE(TryTextToDate("3/5/24", d, us));
  DecodeDate(d, y, m, day);
  EXPECT_EQ(y, 2024);
  ASSERT_TRUE(TryTextToDate("3/5/90", d, us));  // 50-year window
  DecodeDate(d, y, m, day);
  EXPECT_EQ(y, 1990);
  EXPECT_FALSE(TryTextToDate("2/30/2024", d, us));
  ASSERT_TRUE(TryTextToDateTime("3/5/2024 1:30 PM", d, us));
  EXPECT_NEAR(d - std::floor(d), 13.5 / 24, 1e-9);
  EXPECT_EQ(FormatDateTime("dddd, mmmm d, yyyy hh:nn",
                           EncodeDate(2024, 3, 5) + EncodeTime(9, 7, 0, 0), us),
            "Tuesday, March 5, 2024 09:07");
  EXPECT_EQ(DateTimeToText(EncodeDate(1899, 12, 30), us), "12/30/1899");
  SetNowProvider(nullptr);
}

TEST(Containers, StringListCommaTextAndSortedFind) {
  StringList l;
  l.SetCommaText("b, \"a c\",\"x\"\"y\",");
  ASSERT_EQ(l.Count(), 4);
  EXPECT_EQ(l.Get(1), "a c");
  EXPECT_EQ(l.Get(2), "x\"y");
  EXPECT_EQ(l.Get(3), "");
  EXPECT_EQ(l.CommaText(), "b,\"a c\",\"x\"\"y\",\"\"");
  l.SetSorted(true);
  int i;
  EXPECT_TRUE(l.Find("B", i));
  EXPECT_EQ(l.Get(i), "b");
  EXPECT_THROW(l.Get(9), EListError);
  IntList il;
  il.Add(3);
  EXPECT_THROW(il.Get(1), EListError);
}

// Prefix comparisons count characters, not bytes, and fold letter case only
// when asked.
TEST(Text, ComparesPrefixesByCharacter) {
  EXPECT_EQ(TextCharCount("\xC3\x84pfel"), 5);
  EXPECT_EQ(TextCharPrefix("\xC3\x84pfel", 1), "\xC3\x84");
  EXPECT_EQ(TextCharPrefix("ab", 5), "ab");
  constexpr int kDiffers = 2;
  struct Case {
    const char* a;
    const char* b;
    int n;
    TextCaseRule rule;
    int sign;
  } cases[] = {
      {"Apricot", "apr", 3, tcCaseInsensitive, 0},
      {"Apricot", "Apr", 3, tcCaseSensitive, 0},
      {"Apricot", "apr", 3, tcCaseSensitive, kDiffers},  // case order is the locale's
      {"\xC3\x84pfel", "\xC3\xA4p", 2, tcCaseInsensitive, 0},
      {"Banana", "apple", 1, tcCaseInsensitive, 1},
      {"Apple", "apricot", 3, tcCaseInsensitive, -1},
  };
  for (const Case& c : cases) {
    const int r = CompareTextPrefix(c.a, c.b, c.n, c.rule);
    const int sign = r < 0 ? -1 : r > 0 ? 1 : 0;
    if (c.sign == kDiffers)
      EXPECT_NE(sign, 0) << c.a << " " << c.b;
    else
      EXPECT_EQ(sign, c.sign) << c.a << " " << c.b;
  }
}
