#include "TSGrid_model_types.h"
#include "TSCommon.h"

#include <charconv>
#include <cmath>

int32_t TsVariant::AsInt() const {
  switch (kind()) {
    case Byte:
      return std::get<uint8_t>(v_);
    case Integer:
      return std::get<int32_t>(v_);
    case Boolean:
      return std::get<bool>(v_) ? 1 : 0;
    case Double:
      return int32_t(std::llround(std::get<double>(v_)));
    case Empty:
      return 0;
    default:
      throw std::invalid_argument("value is not numeric");
  }
}

double TsVariant::AsDouble() const {
  if (kind() == Double) return std::get<double>(v_);
  return AsInt();
}

bool TsVariant::AsBool() const {
  if (kind() == Boolean) return std::get<bool>(v_);
  return AsInt() != 0;
}

std::string TsVariant::AsString() const {
  switch (kind()) {
    case Empty:
    case Null:
      return "";
    case String:
      return std::get<std::string>(v_);
    case Boolean:
      return std::get<bool>(v_) ? "True" : "False";
    case Double: {
      // 15 significant digits with a point, whatever the C library's locale.
      char b[64];
      const auto [end, ec] =
          std::to_chars(b, b + sizeof b, std::get<double>(v_), std::chars_format::general, 15);
      return ec == std::errc() ? std::string(b, end) : std::string();
    }
    case Object:
      throw std::invalid_argument("an object reference has no text");
    default:
      return std::to_string(AsInt());
  }
}

const void* TsVariant::AsObject() const {
  if (kind() == Object) return std::get<const void*>(v_);
  if (kind() == Empty) return nullptr;
  if (IsNumeric() && AsInt() == 0) return nullptr;
  throw std::invalid_argument("value is not an object reference");
}

namespace gm {

// The model's alignment enums carry the same values as the text routines'.
TtsHorzAlignment AlignmentToHorzAlignment(uint8_t alignment, bool align) {
  return TtsHorzAlignment(brimo::AlignmentToHorzAlignment(alignment, align));
}

uint8_t HorzAlignmentToAlignment(TtsHorzAlignment h) {
  return brimo::HorzAlignmentToAlignment(brimo::TtsHorzAlignment(h));
}

bool VariantsEqual(const TsVariant& a, const TsVariant& b) { return a == b; }

bool VariantsEqualNumeric(const TsVariant& a, const TsVariant& b) {
  if (a == b) return true;
  if (a.IsNumeric() && b.IsNumeric()) return a.AsDouble() == b.AsDouble();
  return false;
}

// The value a cell property has where no element sets it (the ids are the
// reset groups' numbers).
TsVariant DefaultPropValue(int id) {
  switch (id) {
    case rgColor:
      return TsVariant(int32_t(clNotSet));
    case rgFont:
    case rgCombo:
    case rgDateTimeDef:
    case rgObject:
      return TsVariant::MakeObject(nullptr);
    case rgReadOnly:
    case rgAlign:
    case rg3D:
    case rgSelection:
      return TsVariant(false);
    case rgAlignment:
      return TsVariant::MakeByte(taLeftJustify);
    case rgDropDownStyle:
      return TsVariant::MakeByte(ddDropDown);
    case rgTag:
      return TsVariant::MakeByte(0);
    case rgWordWrap:
      return TsVariant::MakeByte(wwDefault);
    case rgCellReadOnly:
      return TsVariant::MakeByte(roDefault);
    case rgPictures:
      return TsVariant::MakeByte(dopDefault);
    case rgButtonType:
      return TsVariant::MakeByte(btDefault);
    case rgHorzAlignment:
      return TsVariant::MakeByte(htaDefault);
    case rgVertAlignment:
      return TsVariant::MakeByte(vtaDefault);
    case rgParentFont:
    case rgParentCombo:
      return TsVariant(true);
    case rgMaskName:
      return TsVariant(std::string());
    case rgControlType:
      return TsVariant::MakeByte(ctDefault);
    case rgSpinOptions:
      return TsVariant::MakeByte(spoAll);
    case rgSpinIncrement:
      return TsVariant::MakeByte(1);
    default:
      return TsVariant();
  }
}

void AssignOwnFont(std::unique_ptr<TsFont>& own, const TsFont* f, std::function<void()> onChange) {
  if (!f) {
    own.reset();
    return;
  }
  if (!own) own = std::make_unique<TsFont>();
  own->OnChange = nullptr;
  own->Assign(*f);
  own->OnChange = std::move(onChange);
}

void AssignOwnFontLocked(std::unique_ptr<TsFont>& own, int& lockCount, const TsFont* f,
                         std::function<void()> onChange) {
  ++lockCount;
  try {
    AssignOwnFont(own, f, std::move(onChange));
  } catch (...) {
    if (lockCount > 0) --lockCount;
    throw;
  }
  if (lockCount > 0) --lockCount;
}

}  // namespace gm
