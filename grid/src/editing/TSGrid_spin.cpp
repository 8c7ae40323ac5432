// Stepping the current cell's value with a spin button: the number at the
// caret of a text cell (an empty cell steps from "0"), kept within the
// cell's mask, or the next picture of the image list for a picture cell.
// OnSpinIncrement may refuse or change each step before it is stored.
#include "TSCommon.h"
#include "TSEditAdapters.h"
#include "TSGLib.h"
#include "TSGrid_model.h"
#include "TSImageList.h"
#include <algorithm>
#include "TSMask.h"

using brimo::Variant;
using brimo::VarType;

namespace {
constexpr int kLeaveSelection = 1;
constexpr bool kByUser = true, kAsChange = true, kRepaint = true;
// The mask checks of a spin step: in typing mode, with flag 0, the text as
// it stands or with the mask's completion appended.
constexpr bool kWithCompletion = true, kAsItStands = false;

std::string TextOf(const Variant& v) {
  return v.IsEmpty() || v.IsNull() || v.Type() == VarType::ObjectRef ? std::string() : v.ToString();
}

bool SameValue(const Variant& a, const Variant& b) {
  return a.Type() == b.Type() && brimo::VariantOpEqual(a, b);
}

// Whether the mask accepts the text; accepted gets the text it accepted
// (with the completion when asked for).
bool MaskAccepts(brimo::TtsMaskDef& mask, const std::string& text, bool withCompletion,
                 std::string& accepted) {
  std::string completion;
  if (!mask.ValidateText(text, completion, false, brimo::mmTyping)) return false;
  if (!withCompletion && !completion.empty()) return false;
  accepted = text + completion;
  return true;
}
}  // namespace

void TtsBaseGrid::SpinCellValue(int dataCol, int dataRow, bool up) {
  TtsControlType t = EffectiveControlType(dataCol, dataRow);
  if (!(EffectiveSpinOptions(dataCol, dataRow) & (1 << spoAutoIncrement))) return;
  if (t == ctNone || t == ctCheck) return;
  if (t == ctDefault) t = ctText;
  if (!CurrentCell->EditMode) {
    if (!EnterEditMode(kLeaveSelection, !kRepaint)) return;
    CurrentCell->SetSelLength(0);
    if (!CellEditPending) ResetCurrentCellValue();
  }
  Variant current = CurrentCell->GetValue();
  Variant value;
  int pos = 1, len = 0;
  if (t == ctText)
    StepTextValue(dataCol, dataRow, up, value, pos, len);
  else if (t == ctPicture)
    StepPictureValue(up, value, pos, len);
  if (value.IsEmpty() || SameValue(value, current)) return;
  if (!SpinIncrement(dataCol, dataRow, up ? shUpRight : shDownLeft, value, pos, len)) return;
  if (SameValue(value, current) || !TryStartEdit(kRepaint)) return;
  const std::string proposed = TextOf(value);
  Variant used = StoreCellValue(t, CoerceCellValue(t, value), kByUser, kAsChange);
  if (t != ctText) return;
  // the caret after the stepped number, moved by what storing changed
  const std::string stored = TextOf(used);
  int caret = pos + len - 1 + int(stored.size()) - int(proposed.size());
  caret = std::clamp(caret, 0, int(stored.size()));
  CurrentCell->SetSelStart(caret);
  CurrentCell->SetSelLength(0);
  if (TtsCustomGridControl* adapter = ActiveControl()) {
    adapter->SetSelStart(brimo::CharsOfBytes(stored.c_str(), int(stored.size()), caret));
    adapter->SetSelLength(0);
  }
}

bool TtsBaseGrid::SpinIncrement(int dataCol, int dataRow, TtsSpinHalf button, Variant& value,
                                int& pos, int& len) {
  bool accept = true;
  DoSpinIncrement(dataCol, dataRow, button, value, pos, len, accept);
  return accept;
}

void TtsBaseGrid::DoSpinIncrement(int dataCol, int dataRow, TtsSpinHalf button, Variant& value,
                                  int& pos, int& len, bool& accept) {
  if (OnSpinIncrement) OnSpinIncrement(dataCol, dataRow, button, value, pos, len, accept);
}

void TtsBaseGrid::StepTextValue(int dataCol, int dataRow, bool up, Variant& value, int& pos,
                                int& len) {
  const std::string current = TextOf(CurrentCell->GetValue());
  const std::string text = current.empty() ? std::string(1, '0') : current;
  double step = EffectiveSpinIncrement(dataCol, dataRow);
  std::string result;
  brimo::IncrementNumberInText(text, CurrentCell->GetSelStart(), pos, result, len,
                               up ? step : -step);
  value = Variant::FromString(result);
  if (result != current) FitSpinValueToMask(dataCol, dataRow, text, value, pos, len);
}

void TtsBaseGrid::StepPictureValue(bool up, Variant& value, int& pos, int& len) {
  brimo::TtsImageListComponent* list = ImageList();
  Variant current = CurrentCell->GetValue();
  if (!list || current.Type() != VarType::String) return;
  const std::string prefix = list->Name().empty() ? std::string() : list->Name() + ".";
  std::string name = current.ToString();
  if (!prefix.empty() && name.compare(0, prefix.size(), prefix) == 0) name.erase(0, prefix.size());
  Variant key;
  bool found = up ? list->GetNextKey(Variant::FromString(name), key)
                  : list->GetPriorKey(Variant::FromString(name), key);
  brimo::TtsImageEntry* entry = found ? list->GetImage(key) : nullptr;
  if (!entry) return;
  value = Variant::FromString(prefix + entry->DisplayName());
  pos = 1;
  if (!SameValue(value, current)) len = int(value.ToString().size());
}

void TtsBaseGrid::FitSpinValueToMask(int dataCol, int dataRow, const std::string& oldText,
                                     Variant& value, int& pos, int& len) {
  std::string maskName;
  EffectiveMaskName(dataCol, dataRow, maskName);
  brimo::TtsMaskDef* mask = MaskLink ? MaskLink->FindMask(maskName) : nullptr;
  if (!mask || !(mask->Options & brimo::moFillLiterals)) return;
  const std::string newText = TextOf(value);
  if (pos < 1 || pos - 1 + len > int(newText.size())) return;
  // the stepped number keeps the decimals the old text had there
  const int oldLen = len - (int(newText.size()) - int(oldText.size()));
  if (oldLen < 0 || pos - 1 + oldLen > int(oldText.size())) return;
  const std::string oldNumber = oldText.substr(size_t(pos - 1), size_t(oldLen));
  const std::string number =
      brimo::MatchDecimalPlaces(oldNumber, newText.substr(size_t(pos - 1), size_t(len)));
  const std::string head = newText.substr(0, size_t(pos - 1)) + number;
  const std::string spliced = head + oldText.substr(size_t(pos - 1 + oldLen));
  std::string fitted, accepted;
  if (MaskAccepts(*mask, head, kAsItStands, accepted)) {
    fitted = spliced;
    len = int(number.size());
  }
  if (!MaskAccepts(*mask, newText, kWithCompletion, accepted)) {
    fitted.clear();
    if (MaskAccepts(*mask, spliced, kWithCompletion, accepted)) fitted = accepted;
  }
  if (fitted.empty()) {
    if (MaskAccepts(*mask, newText, kAsItStands, accepted))
      fitted = newText;
    else if (MaskAccepts(*mask, spliced, kAsItStands, accepted))
      fitted = spliced;
  }
  value = fitted.empty() ? Variant() : Variant::FromString(fitted);
}
