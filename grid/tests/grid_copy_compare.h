// Compares two grids property by property and cell by cell; answers the
// first difference found, empty when they agree.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "TSGrid_copy.h"
#include "TSGrid_model.h"

inline std::string FontDiff(const TsFont* a, const TsFont* b) {
  if (!a || !b) return (a == nullptr) == (b == nullptr) ? "" : "font presence";
  return *a == *b ? "" : "font content";
}

// Same type and same value (objects by identity).
inline bool SameValue(const brimo::Variant& a, const brimo::Variant& b) {
  if (a.Type() != b.Type()) return false;
  if (a.IsEmpty() || a.IsNull()) return true;
  if (a.Type() == brimo::VarType::ObjectRef) return a.ToObject() == b.ToObject();
  return a.ToString() == b.ToString();
}

inline std::string ColDiff(TtsCol& a, TtsCol& b) {
#define CMP(F) \
  if (!(a.F == b.F)) return #F
  CMP(DisplayCol);
  CMP(Color);
  CMP(ParentFont);
  CMP(LegacyAlignment);
  CMP(HorzAlignment);
  CMP(VertAlignment);
  CMP(WordWrap);
  CMP(LegacyAlign);
  CMP(HeadingText);
  CMP(ControlType);
  CMP(Width);
  CMP(Visible);
  CMP(ReadOnly);
  CMP(Is3D);
  CMP(ButtonType);
  CMP(AllowGrayed);
  CMP(HeadingButton);
  CMP(HeadingHorzAlignment);
  CMP(HeadingVertAlignment);
  CMP(HeadingWordWrap);
  CMP(HeadingParentFont);
  CMP(HeadingColor);
  CMP(SortPicture);
  CMP(MaxLength);
  CMP(FieldName);
  CMP(MaskName);
  CMP(ParentCombo);
  CMP(StretchPicture);
  CMP(ShrinkPicture);
  CMP(CenterPicture);
  CMP(KeepAspectRatio);
  CMP(SpinOptions);
  CMP(SpinIncrement);
  CMP(DateTimeDef);
  CMP(CheckBoxValues);
#undef CMP
  if (a.ParentFont == false) {
    std::string f = FontDiff(a.GetFont(), b.GetFont());
    if (!f.empty()) return f;
  }
  if ((a.OwnCombo == nullptr) != (b.OwnCombo == nullptr)) return "combo";
  return "";
}

inline std::string RowDiff(TtsRow& a, TtsRow& b) {
#define CMP(F) \
  if (!(a.F == b.F)) return #F
  CMP(Color);
  CMP(ParentFont);
  CMP(HorzAlignment);
  CMP(VertAlignment);
  CMP(WordWrap);
  CMP(Height);
  CMP(Visible);
  CMP(ReadOnly);
  CMP(Is3D);
  CMP(MaskName);
  CMP(ButtonType);
  CMP(ParentCombo);
  CMP(StretchPicture);
  CMP(ControlType);
  CMP(SpinOptions);
  CMP(SpinIncrement);
  CMP(DateTimeDef);
#undef CMP
  if ((a.OwnCombo == nullptr) != (b.OwnCombo == nullptr)) return "combo";
  return "";
}

inline std::string CellDiff(TtsCellElement& a, TtsCellElement& b) {
  for (int id = 0; id <= 32; ++id) {
    if (id == 1 || id == 22) continue;  // font and combo: compared by content below
    for (int kind = 0; kind <= (id == 24 ? 4 : 0); ++kind)
      if (!gm::VariantsEqual(a.GetProp(id, kind), b.GetProp(id, kind)))
        return "property id " + std::to_string(id) + "." + std::to_string(kind);
  }
  if (a.KeepFont != b.KeepFont) return "KeepFont";
  if (!a.ParentFont) {
    std::string f = FontDiff(a.OwnFont.get(), b.OwnFont.get());
    if (!f.empty()) return f;
  }
  if ((a.OwnCombo == nullptr) != (b.OwnCombo == nullptr)) return "combo";
  return "";
}

inline std::string CompareGrids(TtsBaseGrid& a, TtsBaseGrid& b) {
  for (const std::string& n : GridPropertyNames())
    if (!SameGridProperty(a, b, n)) return "grid property " + n;
  if (a.ColCount() != b.ColCount() || a.RowCount() != b.RowCount()) return "base counts";
  for (int d = 1; d < a.ColCount(); ++d) {
    std::string s = ColDiff(*a.Col(d), *b.Col(d));
    if (!s.empty()) return "column " + std::to_string(d) + " " + s;
  }
  for (int p = 0; p < a.ColCount(); ++p) {
    if (a.DisplayToDataCol(p) != b.DisplayToDataCol(p)) return "column map at " + std::to_string(p);
    if (a.GetColWidth(p) != b.GetColWidth(p)) return "base width at " + std::to_string(p);
  }
  for (int d = 1; d < a.RowCount(); ++d) {
    TtsRow* ra = a.GridRows->RowObject(d);
    TtsRow* rb = b.GridRows->RowObject(d);
    if ((ra == nullptr) != (rb == nullptr)) return "row object presence " + std::to_string(d);
    if (ra) {
      std::string s = RowDiff(*ra, *rb);
      if (!s.empty()) return "row " + std::to_string(d) + " " + s;
    }
    if (a.DataToDisplayRow(d) != b.DataToDisplayRow(d))
      return "row display at " + std::to_string(d);
    if (a.RowChangedBits[d] != b.RowChangedBits[d]) return "row changed " + std::to_string(d);
  }
  for (int p = 0; p < a.RowCount(); ++p) {
    if (a.DisplayToDataRow(p) != b.DisplayToDataRow(p)) return "row map at " + std::to_string(p);
    if (a.brimo::TCustomGrid_ts::GetRowHeight(p) != b.brimo::TCustomGrid_ts::GetRowHeight(p))
      return "base height at " + std::to_string(p);
  }
  auto ea = a.CellProps->ToList(), eb = b.CellProps->ToList();
  if (ea.size() != eb.size()) return "cell element count";
  for (size_t i = 0; i < ea.size(); ++i) {
    if (ea[i]->DataCol != eb[i]->DataCol || ea[i]->DataRow != eb[i]->DataRow)
      return "cell element keys";
    std::string s = CellDiff(*ea[i], *eb[i]);
    if (!s.empty())
      return "cell " + std::to_string(ea[i]->DataCol) + "," + std::to_string(ea[i]->DataRow) + " " +
             s;
  }
  auto pairs = [](const std::vector<int>& v) {
    std::vector<std::pair<int, int>> p;
    for (size_t i = 0; i + 1 < v.size(); i += 2) p.emplace_back(v[i], v[i + 1]);
    std::sort(p.begin(), p.end());
    return p;
  };
  if (pairs(a.KeepFontCells) != pairs(b.KeepFontCells)) return "keep-font cells";
  auto sorted = [](std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
  };
  if (sorted(a.KeepFontCols) != sorted(b.KeepFontCols)) return "keep-font columns";
  if (sorted(a.KeepFontRows) != sorted(b.KeepFontRows)) return "keep-font rows";
  if ((a.Store == nullptr) != (b.Store == nullptr)) return "store presence";
  for (int r = 1; r <= a.Rows(); ++r)
    for (int c = 1; c <= a.Cols(); ++c) {
      brimo::Variant va, vb;
      a.ReadStoredCell(c, r, va, ctText);
      b.ReadStoredCell(c, r, vb, ctText);
      if (!SameValue(va, vb)) return "stored value " + std::to_string(c) + "," + std::to_string(r);
      if (a.Store && a.Store->GetCellKind(c, r) != b.Store->GetCellKind(c, r))
        return "stored kind " + std::to_string(c) + "," + std::to_string(r);
    }
  if (a.ImageListIds != b.ImageListIds) return "image-list ids";
  for (int p = 0; p < a.ColCount(); ++p)
    if (a.ColSelection.IsSelected(p) != b.ColSelection.IsSelected(p)) return "column selection";
  for (int p = 0; p < a.RowCount(); ++p)
    if (a.RowSelection.IsSelected(p) != b.RowSelection.IsSelected(p)) return "row selection";
  if (a.RangeLeft != b.RangeLeft || a.RangeTop != b.RangeTop || a.RangeRight != b.RangeRight ||
      a.RangeBottom != b.RangeBottom || a.RangeAnchorCol() != b.RangeAnchorCol() ||
      a.RangeAnchorRow() != b.RangeAnchorRow())
    return "range selection";
  if (a.SelectionKind != b.SelectionKind) return "selection kind";
  for (int p = 1; p < a.ColCount(); ++p)
    if (a.VisibleCols.IsVisible(p) != b.VisibleCols.IsVisible(p)) return "visible columns";
  for (int p = 1; p <= a.Rows(); ++p)
    if (a.VisibleRows.IsVisible(p) != b.VisibleRows.IsVisible(p)) return "visible rows";
  return "";
}
