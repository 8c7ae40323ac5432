// An explicit tagged value with the types the grid's cell values and
// property defaults use. Equality follows the rules of the value model:
// numbers of different types compare by value only where asked
// (EqualsLoose); Equals never crosses type boundaries by itself.
#pragma once
#include <cstdint>
#include <string>
#include "object.h"

namespace brimo {

enum class VarType : uint8_t {
  Empty,
  Null,
  SmallInt,
  Integer,
  Single,
  Double,
  Currency,
  Date,
  Boolean,
  String,
  Byte,
  ObjectRef
};

class Variant {
 public:
  Variant() = default;  // Empty
  static Variant Null();
  static Variant FromSmallInt(int16_t v);
  static Variant FromInteger(int32_t v);
  static Variant FromSingle(float v);
  static Variant FromDouble(double v);
  static Variant FromCurrency(double v);  // kept as a scaled 64-bit integer (4 decimals)
  static Variant FromDate(double v);      // days since 1899-12-30
  static Variant FromBoolean(bool v);
  static Variant FromString(std::string v);
  static Variant FromByte(uint8_t v);
  static Variant FromObject(Object* obj);  // null pointer allowed

  VarType Type() const { return type_; }
  bool IsEmpty() const { return type_ == VarType::Empty; }
  bool IsNull() const { return type_ == VarType::Null; }
  bool IsNumeric() const;  // smallint, integer, single, double, currency, byte

  // Conversions in the manner of the class library: strings are parsed,
  // numbers widen, Boolean true is -1. Empty converts to 0 / "" / false;
  // Null and impossible conversions raise EVariantError.
  int32_t ToInt32() const;
  double ToDouble() const;
  bool ToBoolean() const;
  std::string ToString() const;
  Object* ToObject() const;  // ObjectRef only (or Empty/0 → nullptr)

  // Raw access to the stored payload.
  int64_t RawCurrency() const { return i64_; }
  const std::string& RawString() const { return s_; }

 private:
  VarType type_ = VarType::Empty;
  int64_t i64_ = 0;  // integers, Boolean, Byte, currency (scaled)
  double d_ = 0;     // single, double, date
  std::string s_;
  Object* obj_ = nullptr;
};

// The equality operator of the variant model: numbers compare by value,
// strings byte by byte, a string against a number by converting the string;
// Null equals only Null; Empty equals Empty, 0 and the empty string.
bool VariantOpEqual(const Variant& a, const Variant& b);

const char* VarTypeName(VarType t);

}  // namespace brimo
