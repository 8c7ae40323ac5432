#include <gtest/gtest.h>
#include "errors.h"
#include "graphics.h"
#include "variant.h"

using namespace brimo;

TEST(Variant, OperatorEqualityTable) {
  Bitmap b1, b2;
  struct Case {
    Variant a, b;
    bool eq;
    const char* what;
  };
  const Case cases[] = {
      {Variant(), Variant(), true, "Empty = Empty"},
      {Variant(), Variant::FromString(""), true, "Empty = empty string"},
      {Variant(), Variant::FromInteger(0), true, "Empty = 0"},
      {Variant::Null(), Variant::Null(), true, "Null = Null"},
      {Variant::Null(), Variant(), false, "Null <> Empty"},
      {Variant::FromInteger(1), Variant::FromDouble(1.0), true, "numbers by value"},
      {Variant::FromByte(7), Variant::FromSmallInt(7), true, "byte = smallint"},
      {Variant::FromCurrency(1.25), Variant::FromDouble(1.25), true, "currency = double"},
      {Variant::FromString("abc"), Variant::FromString("ABC"), false, "strings case-sensitive"},
      {Variant::FromString("2.5"), Variant::FromDouble(2.5), true, "string converted to number"},
      {Variant::FromString("x"), Variant::FromInteger(0), false, "unconvertible string"},
      {Variant::FromBoolean(true), Variant::FromInteger(-1), true, "true is -1"},
      {Variant::FromObject(&b1), Variant::FromObject(&b1), true, "same object"},
      {Variant::FromObject(&b1), Variant::FromObject(&b2), false, "other object"},
  };
  for (const Case& c : cases) EXPECT_EQ(VariantOpEqual(c.a, c.b), c.eq) << c.what;
}

TEST(Variant, ConversionsAndRefusals) {
  EXPECT_EQ(Variant::FromString(" 42 ").ToInt32(), 42);
  EXPECT_EQ(Variant::FromDouble(2.5).ToInt32(), 2);  // rounds half to even
  EXPECT_EQ(Variant::FromDouble(3.5).ToInt32(), 4);
  EXPECT_EQ(Variant::FromInteger(5).ToString(), "5");
  EXPECT_EQ(Variant::FromDouble(0.1).ToString(), "0.1");
  EXPECT_EQ(Variant::FromBoolean(true).ToString(), "True");
  EXPECT_THROW(Variant::Null().ToInt32(), EVariantError);
  EXPECT_THROW(Variant::FromString("1e").ToDouble(), EVariantError);
  EXPECT_THROW(Variant::FromDouble(1e12).ToInt32(), EVariantError);
  EXPECT_THROW(Variant::FromInteger(3).ToObject(), EVariantError);
  EXPECT_EQ(Variant::FromInteger(0).ToObject(), nullptr);
}
