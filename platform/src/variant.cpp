#include "variant.h"
#include "errors.h"
#include "text.h"
#include <cmath>
#include <limits>

namespace brimo {

Variant Variant::Null() {
  Variant v;
  v.type_ = VarType::Null;
  return v;
}
Variant Variant::FromSmallInt(int16_t x) {
  Variant v;
  v.type_ = VarType::SmallInt;
  v.i64_ = x;
  return v;
}
Variant Variant::FromInteger(int32_t x) {
  Variant v;
  v.type_ = VarType::Integer;
  v.i64_ = x;
  return v;
}
Variant Variant::FromSingle(float x) {
  Variant v;
  v.type_ = VarType::Single;
  v.d_ = x;
  return v;
}
Variant Variant::FromDouble(double x) {
  Variant v;
  v.type_ = VarType::Double;
  v.d_ = x;
  return v;
}
Variant Variant::FromCurrency(double x) {
  Variant v;
  v.type_ = VarType::Currency;
  v.i64_ = static_cast<int64_t>(std::llround(x * 10000.0));
  return v;
}
Variant Variant::FromDate(double x) {
  Variant v;
  v.type_ = VarType::Date;
  v.d_ = x;
  return v;
}
Variant Variant::FromBoolean(bool x) {
  Variant v;
  v.type_ = VarType::Boolean;
  v.i64_ = x ? -1 : 0;
  return v;
}
Variant Variant::FromString(std::string x) {
  Variant v;
  v.type_ = VarType::String;
  v.s_ = std::move(x);
  return v;
}
Variant Variant::FromByte(uint8_t x) {
  Variant v;
  v.type_ = VarType::Byte;
  v.i64_ = x;
  return v;
}
Variant Variant::FromObject(Object* o) {
  Variant v;
  v.type_ = VarType::ObjectRef;
  v.obj_ = o;
  return v;
}

bool Variant::IsNumeric() const {
  switch (type_) {
    case VarType::SmallInt:
    case VarType::Integer:
    case VarType::Single:
    case VarType::Double:
    case VarType::Currency:
    case VarType::Byte:
      return true;
    default:
      return false;
  }
}

double Variant::ToDouble() const {
  switch (type_) {
    case VarType::Empty:
      return 0;
    case VarType::SmallInt:
    case VarType::Integer:
    case VarType::Boolean:
    case VarType::Byte:
      return static_cast<double>(i64_);
    case VarType::Single:
    case VarType::Double:
    case VarType::Date:
      return d_;
    case VarType::Currency:
      return static_cast<double>(i64_) / 10000.0;
    case VarType::String: {
      double r;
      if (!TryTextToFloat(s_, r, CurrentLocale()))
        throw EVariantError("Could not convert variant of type (String) into type (Double)");
      return r;
    }
    default:
      throw EVariantError(std::string("Could not convert variant of type (") + VarTypeName(type_) +
                          ") into type (Double)");
  }
}

int32_t Variant::ToInt32() const {
  switch (type_) {
    case VarType::Empty:
      return 0;
    case VarType::SmallInt:
    case VarType::Integer:
    case VarType::Boolean:
    case VarType::Byte:
      return static_cast<int32_t>(i64_);
    default:
      break;
  }
  if (type_ == VarType::String) {
    int64_t n;
    if (TryTextToInt64(s_, n) && n >= INT32_MIN && n <= INT32_MAX) return static_cast<int32_t>(n);
  }
  if (type_ == VarType::Null || type_ == VarType::ObjectRef)
    throw EVariantError(std::string("Could not convert variant of type (") + VarTypeName(type_) +
                        ") into type (Integer)");
  double d = ToDouble();
  double r = std::nearbyint(d);  // banker's rounding, as the variant model rounds
  if (!(r >= INT32_MIN && r <= INT32_MAX))
    throw EVariantError("Overflow while converting variant of type (Double) into type (Integer)");
  return static_cast<int32_t>(r);
}

bool Variant::ToBoolean() const {
  if (type_ == VarType::String) {
    std::string u = UpperCaseAscii(s_);
    if (u == "TRUE") return true;
    if (u == "FALSE") return false;
  }
  return ToDouble() != 0;
}

std::string Variant::ToString() const {
  switch (type_) {
    case VarType::Empty:
      return "";
    case VarType::String:
      return s_;
    case VarType::SmallInt:
    case VarType::Integer:
    case VarType::Byte:
      return std::to_string(i64_);
    case VarType::Boolean:
      return i64_ ? "True" : "False";
    case VarType::Single:
      return FloatToText(d_, CurrentLocale(), 7);
    case VarType::Double:
      return FloatToText(d_, CurrentLocale(), 15);
    case VarType::Currency:
      return FloatToText(static_cast<double>(i64_) / 10000.0, CurrentLocale(), 19);
    case VarType::Date:
      return DateTimeToText(d_, CurrentLocale());
    default:
      throw EVariantError(std::string("Could not convert variant of type (") + VarTypeName(type_) +
                          ") into type (String)");
  }
}

Object* Variant::ToObject() const {
  if (type_ == VarType::ObjectRef) return obj_;
  if (type_ == VarType::Empty) return nullptr;
  if ((type_ == VarType::Integer || type_ == VarType::SmallInt || type_ == VarType::Byte) &&
      i64_ == 0)
    return nullptr;
  throw EVariantError(std::string("Could not convert variant of type (") + VarTypeName(type_) +
                      ") into an object reference");
}

static bool IsNumberLike(const Variant& v) {
  return v.IsNumeric() || v.Type() == VarType::Date || v.Type() == VarType::Boolean;
}

bool VariantOpEqual(const Variant& a, const Variant& b) {
  VarType ta = a.Type(), tb = b.Type();
  if (ta == VarType::Null || tb == VarType::Null) return ta == tb;
  if (ta == VarType::ObjectRef || tb == VarType::ObjectRef) {
    if (ta == tb) return a.ToObject() == b.ToObject();
    return false;
  }
  if (ta == VarType::Empty && tb == VarType::Empty) return true;
  if (ta == VarType::String && tb == VarType::String) return a.RawString() == b.RawString();
  if (ta == VarType::Empty)
    return tb == VarType::String ? b.RawString().empty() : b.ToDouble() == 0;
  if (tb == VarType::Empty)
    return ta == VarType::String ? a.RawString().empty() : a.ToDouble() == 0;
  if (IsNumberLike(a) && IsNumberLike(b)) {
    if (ta == VarType::Currency && tb == VarType::Currency)
      return a.RawCurrency() == b.RawCurrency();
    return a.ToDouble() == b.ToDouble();
  }
  // one string, one number: the string is converted to a number
  double x, y;
  const Variant& s = ta == VarType::String ? a : b;
  const Variant& n = ta == VarType::String ? b : a;
  if (!TryTextToFloat(s.RawString(), x, CurrentLocale())) return false;
  y = n.ToDouble();
  return x == y;
}

const char* VarTypeName(VarType t) {
  switch (t) {
    case VarType::Empty:
      return "Empty";
    case VarType::Null:
      return "Null";
    case VarType::SmallInt:
      return "SmallInt";
    case VarType::Integer:
      return "Integer";
    case VarType::Single:
      return "Single";
    case VarType::Double:
      return "Double";
    case VarType::Currency:
      return "Currency";
    case VarType::Date:
      return "Date";
    case VarType::Boolean:
      return "Boolean";
    case VarType::String:
      return "String";
    case VarType::Byte:
      return "Byte";
    case VarType::ObjectRef:
      return "Object";
  }
  return "Unknown";
}

}  // namespace brimo
