// Typing into a combo cell: type-ahead search of the combo's list and
// auto-fill of the typed text from it.
//
// Type-ahead (a ddDropDownList cell, or a ddDropDown cell whose grid class
// allows it) moves the list to the row the typed keys name and takes that
// row's value into the cell. A sorted value column is searched by halving
// and keys typed within kComboSearchTimeout ms of each other add up to one
// search text; an unsorted list is searched row by row and typing a first
// character again steps to the next row starting with it, wrapping at the
// end. Auto-fill (a ddDropDown cell with AutoFill) completes the typed text
// with the rest of the first list value that starts with it and selects
// the completed tail, so typing on replaces it.
//
// Texts are compared by character (UTF-8), with the platform's locale-aware
// comparison in the combo's CompareType, or by the grid's compare events
// for ctOwn. A sorted list must be sorted in the order of that comparison.
// All list texts are those of the combo's ValueCol.
#include <algorithm>

#include "TSCombo.h"
#include "TSEditAdapters.h"
#include "TSGrid_model.h"
#include "TSScopeExit.h"
#include "text.h"

namespace {
constexpr uint32_t kComboSearchTimeout = 2000;  // ms of silence that end a type-ahead search
constexpr bool kRepaint = true;
constexpr bool kSelectText = true;
constexpr bool kNotOnExit = false;
constexpr bool kOnExit = true;

int CharCount(const std::string& s) { return brimo::TextCharCount(s); }
std::string FirstChars(const std::string& s, int n) {
  return std::string(brimo::TextCharPrefix(s, n));
}
std::string TextOf(const brimo::Variant& v) {
  return v.IsEmpty() || v.IsNull() || v.Type() == brimo::VarType::ObjectRef ? std::string()
                                                                            : v.ToString();
}
bool IsTextControl(TtsControlType t) { return t == ctText || t == ctDefault; }
}  // namespace

// ----- typed characters -----

void TtsBaseGrid::EditorChar(char& key) {
  // the editor reports a character byte by byte; a multi-byte character
  // is searched for once it is whole
  const auto b = static_cast<unsigned char>(key);
  if (brimo::IsMbTrailByte(b) && !EditCharPending.empty()) {
    EditCharPending += key;
    if (int(EditCharPending.size()) <
        brimo::MbSequenceLength(static_cast<unsigned char>(EditCharPending[0])))
      return;
    std::string whole = std::move(EditCharPending);
    EditCharPending.clear();
    HandleEditKey(whole);
    return;
  }
  EditCharPending.clear();
  if (b <= 31) return;
  if (brimo::IsMbLeadByte(b)) {
    EditCharPending = std::string(1, key);
    return;
  }
  if (b < 0x80) HandleEditKey(std::string(1, key));
}

void TtsBaseGrid::HandleEditKey(const std::string& ch) {
  const int c = CurDataCol, r = CurDataRow;
  TtsDropDownStyle style = ddDropDown;
  if (EffectiveButtonType(c, r, style) != btCombo || IsCellReadOnly(c, r)) return;
  PrepareCombo(c, r);
  // a cell the user may type into is completed by auto-fill instead
  if (style == ddDropDown && !ComboKeySearchAllowed(c)) return;
  ApplyComboValue(ComboKeySearch(ch));
  Invalidate();
  if (IsComboDroppedDown()) GetCombo()->ComboGrid()->Invalidate();
}

bool TtsBaseGrid::ComboKeySearchAllowed(int) { return false; }

brimo::Variant TtsBaseGrid::ComboKeySearch(const std::string& ch) {
  TtsCombo* combo = GetCombo();
  if (combo->GetAutoSearch() == asNone) return {};
  const bool sorted = combo->GetValueColSorted();
  const int row = sorted ? ComboIncrementalSearch(ch) : ComboFirstCharSearch(ch);
  if (row == 0) return {};
  ScrollComboToRow(row);
  brimo::Variant value = ComboRowValue(combo->ComboGrid()->GetCurrentDataRow());
  if (!value.IsEmpty()) return value;
  const std::string text = ComboListText(row);
  if (text.empty()) return {};
  if (!sorted && !ComboTextMatches(FirstChars(text, 1), ch)) return {};
  return brimo::Variant::FromString(text);
}

int TtsBaseGrid::ComboIncrementalSearch(const std::string& ch) {
  ExpireComboSearchText();
  ScopeExit stamp([this] { ComboSearchTime = TickCount(); });
  int row = 0;
  if (ComboSearchText.empty()) {
    if (!FindComboValue(ch, kComboWholeText, row)) return 0;
    ComboSearchText = ch;
    return row;
  }
  const std::string wanted = ComboSearchText + ch;
  const int wantedLength = CharCount(wanted);
  if (FindComboValue(wanted, kComboWholeText, row)) {
    const std::string found = ComboListText(row);
    if (CharCount(found) >= wantedLength &&
        ComboTextMatches(FirstChars(found, wantedLength), wanted)) {
      ComboSearchText = wanted;
      return row;
    }
  }
  // the one letter typed again steps on to the next row starting with it
  if (CharCount(ComboSearchText) == 1 && ComboTextMatches(ComboSearchText, ch)) {
    row = ComboFirstCharSearch(ch);
    if (row > 0 && ComboTextMatches(FirstChars(ComboListText(row), 1), ch)) {
      ComboSearchText = ch;
      return row;
    }
  }
  return 0;
}

// The same letter again steps on from the list's current row, whether the
// cell's text is that row's or only starts like another row's.
int TtsBaseGrid::ComboFirstCharSearch(const std::string& ch) {
  const std::string cellText = CurrentComboCellText();
  int row = 0;
  if (!cellText.empty() && ComboTextMatches(FirstChars(cellText, 1), ch)) {
    const int current = GetCombo()->ComboGrid()->GetCurrentDataRow();
    if (ComboTextMatches(cellText, ComboListText(current))) return AutoFillComboText(ch);
    FindComboValue(cellText, kComboLeadingText, row);
    if (ComboTextMatches(FirstChars(ComboListText(row), 1), ch)) return AutoFillComboText(ch);
  }
  FindComboValue(ch, kComboLeadingText, row);
  return row;
}

// The next row after the list's current one that starts with the character.
int TtsBaseGrid::AutoFillComboText(const std::string& ch) {
  TtsComboGrid* list = GetCombo()->ComboGrid();
  const int from = list->GetCurrentDataRow();
  const int rows = list->Rows();
  auto startsWith = [&](int r) { return ComboTextMatches(FirstChars(ComboListText(r), 1), ch); };
  int row = 0;
  if (GetCombo()->GetValueColSorted()) {
    if (from < rows && from >= 1 && startsWith(from + 1)) return from + 1;
    FindComboValue(ch, kComboLeadingText, row);
    return row;
  }
  // unsorted: the next row starting with the character, wrapping to row 1
  for (int r = from + 1; r <= rows; ++r)
    if (startsWith(r)) return r;
  for (int r = 1; r < from; ++r)
    if (startsWith(r)) return r;
  return from;
}

// ----- finding a text in the list -----

bool TtsBaseGrid::FindComboValue(const std::string& text, bool wholeText, int& row) {
  TtsComboGrid* list = GetCombo()->ComboGrid();
  if (text.empty()) {
    row = list->Rows() > 0 ? 1 : 0;
    return false;
  }
  row = list->GetCurrentDataRow();
  if (GetCombo()->GetValueColSorted()) return FindComboValueSorted(text, wholeText, row);
  return FindComboValueLinear(text, row);
}

bool TtsBaseGrid::FindComboValueSorted(const std::string& text, bool wholeText, int& row) {
  const int rows = GetCombo()->ComboGrid()->Rows();
  if (text.empty() || rows < 1) return false;
  const int textLength = CharCount(text);
  int needed = wholeText ? textLength : 1;
  int low = 1, high = rows;
  bool found = false;
  while (low <= high) {
    const int mid = (low + high) / 2;
    const std::string s = ComboListText(mid);
    const int sLength = CharCount(s);
    const int n = std::min(sLength, textLength);
    const int c = CompareComboText(s, text, n);
    if (c > 0) {
      high = mid - 1;
    } else if (c < 0 || n < needed) {
      low = mid + 1;
    } else {
      // a match; an earlier row may match as well
      row = mid;
      found = true;
      needed = n;
      if (textLength < sLength)
        high = mid - 1;
      else if (sLength < textLength)
        low = mid + 1;
      else
        break;
    }
  }
  if (!found) row = std::clamp(low - 1, 1, rows);  // where the text would go
  return found;
}

bool TtsBaseGrid::FindComboValueLinear(const std::string& text, int& row) {
  const int rows = GetCombo()->ComboGrid()->Rows();
  const int textLength = CharCount(text);
  int best = 0;
  bool found = false;
  for (int r = 1; r <= rows; ++r) {
    const std::string s = ComboListText(r);
    const int n = std::min(CharCount(s), textLength);
    if (n > best && CompareComboText(s, text, n) == 0) {
      row = r;
      best = n;
      found = true;
      if (n == textLength) break;
    }
  }
  return found;
}

bool TtsBaseGrid::ComboTextMatches(const std::string& a, const std::string& b) {
  const int n = CharCount(a);
  return n == CharCount(b) && CompareComboText(a, b, n) == 0;
}

// ----- compares -----

int TtsBaseGrid::CompareComboText(const std::string& comboString, const std::string& cellString,
                                  int n) {
  switch (GetCombo()->GetCompareType()) {
    case ctCaseSensitive:
      return CompareComboCase(comboString, cellString, n);
    case ctOwn:
      return CompareComboOwn(comboString, cellString, n);
    case ctCaseInsensitive:
    default:
      return CompareComboNoCase(comboString, cellString, n);
  }
}

namespace {
// No characters to compare: equal when both are empty, else the empty one first.
int CompareNothing(const std::string& a, const std::string& b) {
  if (a.empty() && b.empty()) return 0;
  return a.empty() ? -1 : 1;
}
}  // namespace

int TtsBaseGrid::CompareComboCase(const std::string& a, const std::string& b, int n) {
  if (n == 0) return CompareNothing(a, b);
  return brimo::CompareTextPrefix(a, b, n, brimo::tcCaseSensitive);
}

int TtsBaseGrid::CompareComboNoCase(const std::string& a, const std::string& b, int n) {
  if (n == 0) return CompareNothing(a, b);
  return brimo::CompareTextPrefix(a, b, n, brimo::tcCaseInsensitive);
}

int TtsBaseGrid::CompareComboOwn(const std::string& comboString, const std::string& cellString,
                                 int n) {
  int result = 0;
  DoComboCompareValue(comboString, cellString, result);
  DoComboLCompareValue(comboString, cellString, n, result);
  return result;
}

void TtsBaseGrid::DoComboCompareValue(const std::string& comboString, const std::string& cellString,
                                      int& compareRes) {
  if (OnComboCompareValue) OnComboCompareValue(comboString, cellString, compareRes);
}

void TtsBaseGrid::DoComboLCompareValue(const std::string& comboString,
                                       const std::string& cellString, int len, int& compareRes) {
  if (OnComboLCompareValue) OnComboLCompareValue(comboString, cellString, len, compareRes);
}

// ----- moving the list -----

void TtsBaseGrid::ScrollComboToRow(int row) {
  TtsCombo* combo = GetCombo();
  TtsComboGrid* list = combo->ComboGrid();
  if (row < 1 || row > list->Rows() || row == list->GetCurrentDataRow()) return;
  PaintHold hold(*list);
  list->SetCurrentDataRow(row);
  const int display = list->DataToDisplayRow(row);
  const int shown = combo->GetDropDownRows();
  int top = list->TopRow();
  switch (combo->GetAutoSearch()) {
    case asTop:
      top = display;
      break;
    case asBottom:
      top = display - shown + 1;
      break;
    case asCenter:
      top = display - (shown - 1) / 2;
      break;
    case asNone:
      break;
  }
  // within the scroll range once the list has a window to measure it by
  const int maxTop = list->GetMaxTopRow();
  if (maxTop >= list->FixedDisplayRows()) top = std::min(top, maxTop);
  top = std::max(top, list->FixedDisplayRows());
  list->SetTopRow(top);
}

void TtsBaseGrid::ComboSearchCellText() {
  if (GetCombo()->GetAutoSearch() == asNone) return;
  int row = 0;
  FindComboValue(CurrentComboCellText(), kComboLeadingText, row);
  ScrollComboToRow(row);  // not found: a sorted list shows where the text would go
}

bool TtsBaseGrid::ClearComboSearchText() {
  if (ComboSearchText.empty()) return false;
  ComboSearchText.clear();
  ComboSearchTime = 0;
  return true;
}

void TtsBaseGrid::ExpireComboSearchText() {
  if (TickCount() - ComboSearchTime >= kComboSearchTimeout) ClearComboSearchText();
}

// ----- values -----

std::string TtsBaseGrid::ComboListText(int row) {
  TtsCombo* combo = GetCombo();
  TtsComboGrid* list = combo->ComboGrid();
  const int col = combo->GetValueCol();
  if (row < 1 || row > list->Rows() || col < 1 || col > list->Cols()) return {};
  return TextOf(list->CellValue(col, row));
}

brimo::Variant TtsBaseGrid::ComboRowValue(int comboRow) {
  brimo::Variant value;
  DoComboGetValue(CurDataCol, CurDataRow, comboRow, value);
  return value;
}

void TtsBaseGrid::DoComboGetValue(int gridDataCol, int gridDataRow, int comboDataRow,
                                  brimo::Variant& value) {
  if (OnComboGetValue) OnComboGetValue(GetCombo(), gridDataCol, gridDataRow, comboDataRow, value);
}

std::string TtsBaseGrid::CurrentComboCellText() {
  CurrentCell->LoadValue();
  return CurrentCell->Editor.Text;
}

// ----- auto-fill -----

bool TtsBaseGrid::ComboAutoFill(bool onExit) {
  PrepareCombo(CurDataCol, CurDataRow);
  TtsCombo* combo = GetCombo();
  if (!combo->GetAutoFill()) return false;
  if (onExit && combo->GetAutoFillConvertCase() != afcOnExit) return false;
  if (combo->GetAutoSearch() == asNone || !IsTextControl(CurrentControlType())) return false;
  const std::string text = CurrentComboCellText();
  if (text.empty()) return false;
  int row = 0;
  if (!FindComboValue(text, kComboWholeText, row)) return false;
  ScrollComboToRow(row);
  brimo::Variant value = ComboRowValue(combo->ComboGrid()->GetCurrentDataRow());
  if (value.IsEmpty()) {
    const std::string listText = ComboListText(row);
    if (!listText.empty()) value = brimo::Variant::FromString(listText);
  }
  ApplyComboAutoFill(value, combo->GetAutoFillConvertCase(), onExit);
  return true;
}

void TtsBaseGrid::ApplyComboAutoFill(const brimo::Variant& value, TtsConvertCase convertCase,
                                     bool onExit) {
  const std::string full = TextOf(value);
  if (full.empty()) return;
  const std::string typed = CurrentComboCellText();
  const int typedLength = CharCount(typed), fullLength = CharCount(full);
  if (!ComboTextMatches(FirstChars(full, typedLength), typed)) return;
  bool complete = false;
  if (fullLength > typedLength)
    complete = !onExit;
  else if (full != typed)  // the same letters in another case
    complete = onExit || convertCase == afcOnEdit;
  if (!complete) return;
  const int caret = CurrentCell->Editor.SelStart;
  const bool listCase = onExit || convertCase == afcOnEdit;
  const std::string text =
      listCase ? full : typed + full.substr(FirstChars(full, typedLength).size());
  SetEditValue(brimo::Variant::FromString(text), kSelectText, kRepaint);
  const int tail = fullLength != typedLength ? int(text.size()) - caret : 0;
  SetComboEditSelection(caret, tail);
}

void TtsBaseGrid::SetComboEditSelection(int start, int length) {
  CurrentCell->Editor.SelStart = start;
  CurrentCell->Editor.SelLength = length;
  CurrentCell->EditorChange();
  if (EditControl && EditControl->GetVisible()) {
    EditControl->Edit().SetSelStart(start);
    EditControl->Edit().SetSelLength(length);
  }
}

void TtsBaseGrid::ComboAutoFillOnExit() {
  if (!IsTextControl(CurrentControlType())) return;
  TtsDropDownStyle style = ddDropDown;
  if (EffectiveButtonType(CurDataCol, CurDataRow, style) != btCombo || style != ddDropDown) return;
  ComboAutoFill(kOnExit);
}

// After a change in a combo cell's editor: text the user typed is completed
// from the list when it can be; otherwise an open list follows the text.
void TtsBaseGrid::ComboFollowEdit(bool typed) {
  TtsDropDownStyle style = ddDropDown;
  if (typed && EffectiveButtonType(CurDataCol, CurDataRow, style) == btCombo &&
      style == ddDropDown) {
    if (!ComboAutoFill(kNotOnExit)) ComboSearchCellText();
    return;
  }
  if (IsComboDroppedDown()) ComboSearchCellText();
}
