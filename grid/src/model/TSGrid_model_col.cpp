// The column layer of the grid's layered properties.
#include <algorithm>

#include "TSGrid_model.h"
#include "TSCommon.h"

TtsCol::TtsCol(TtsBaseGrid* grid) : TtsAxisItem(grid) {}

TtsCol::~TtsCol() {
  HeadingText.clear();
  OwnHeadingFont.reset();
  CellButton.reset();
  ReleaseShared();
}

int TtsCol::GetDataCol() const { return Grid->DisplayToDataCol(DisplayCol); }

bool TtsCol::IsCurrent() const { return DisplayCol == Grid->CurCol; }

bool TtsCol::RepaintCol() { return Grid->RequestColRepaint(DisplayCol); }

void TtsCol::RepaintAndRefresh() {
  if (RepaintCol() && IsCurrent()) Grid->RefreshEditor();
}

void TtsCol::InvalidateColumn() { Grid->InvalidateCol(DisplayCol); }

void TtsCol::RepaintHeading() { Grid->InvalidateCell(DisplayCol, 0); }

void TtsCol::RefreshEditorIfCurrent() {
  if (IsCurrent()) Grid->RefreshEditor();
}

bool TtsCol::IsSelected() const { return Grid->ColSelection.IsSelected(DisplayCol); }

void TtsCol::SetSelected(bool on) {
  if (on != IsSelected()) Grid->SelectCols(DisplayCol, DisplayCol, on);
}

int TtsCol::GetMaxTextWidth() {
  int dataCol = GetDataCol();
  int best = 0;
  for (int r = 1; r <= Grid->Rows(); ++r)
    if (Grid->GetRowVisible(r)) best = std::max(best, Grid->GetCellTextWidth(dataCol, r));
  return best;
}

std::string TtsCol::GetXMLFieldName() const {
  std::string s = FieldName.empty() ? GetHeading() : FieldName;
  for (auto& ch : s)
    if (ch == ' ') ch = '_';
  return s;
}

bool TtsCol::IsDefault() const {
  return SharedAttributesDefault() && DisplayCol == GetDataCol() && HeadingColor == clNotSet &&
         !OwnHeadingFont && HeadingParentFont && HeadingText.empty() && !ReadOnly && !AllowGrayed &&
         Visible && LegacyHeadingAlignment == taLeftJustify && !LegacyHeadingAlign &&
         HeadingHorzAlignment == htaDefault && HeadingVertAlignment == vtaDefault &&
         HeadingWordWrap == wwDefault && HeadingButton == cbGrid && SortPicture == spNone &&
         MaxLength == 0 && FieldName.empty() && CheckBoxValues.empty() && FontLockCount == 0 &&
         Width == Grid->DefaultColWidth();
}

// ----- simple setters -----

void TtsCol::SetAllowGrayed(bool v) {
  if (v == AllowGrayed) return;
  AllowGrayed = v;
  InvalidateColumn();
  RefreshEditorIfCurrent();
}

void TtsCol::SetHeadingButton(TtsColHeadingButton v) {
  if (v == HeadingButton) return;
  HeadingButton = v;
  RepaintHeading();
}
void TtsCol::SetHeadingVertAlignment(TtsVertAlignment v) {
  if (v == HeadingVertAlignment) return;
  HeadingVertAlignment = v;
  RepaintHeading();
}
void TtsCol::SetHeadingWordWrap(TtsWordWrap v) {
  if (v == HeadingWordWrap) return;
  HeadingWordWrap = v;
  RepaintHeading();
}
void TtsCol::SetHeadingColor(TColor v) {
  if (v == HeadingColor) return;
  HeadingColor = v;
  RepaintHeading();
}
void TtsCol::SetSortPicture(TtsSortPicture v) {
  if (v == SortPicture) return;
  SortPicture = v;
  RepaintHeading();
}

void TtsCol::SetHeadingHorzAlignment(TtsHorzAlignment v) {
  if (v == HeadingHorzAlignment) return;
  HeadingHorzAlignment = v;
  LegacyHeadingAlignment = gm::HorzAlignmentToAlignment(v);
  LegacyHeadingAlign = v != htaDefault;
  RepaintHeading();
}

void TtsCol::SetHeadingAlignment(uint8_t v) {
  if (v == LegacyHeadingAlignment) return;
  LegacyHeadingAlignment = v;
  HeadingHorzAlignment = gm::AlignmentToHorzAlignment(v, LegacyHeadingAlign);
  RepaintHeading();
}

void TtsCol::SetHeadingAlign(bool v) {
  if (v == LegacyHeadingAlign) return;
  LegacyHeadingAlign = v;
  HeadingHorzAlignment = gm::AlignmentToHorzAlignment(LegacyHeadingAlignment, v);
  RepaintHeading();
}

void TtsCol::SetHeading(const std::string& v) {
  HeadingText = v;
  std::string stripped;
  brimo::StripAccelerator(v, HeadingAccelPos, stripped);
  RepaintHeading();
}

void TtsCol::SetMaxLength(int v) {
  if (v < 0) v = 0;
  if (v == MaxLength) return;
  MaxLength = v;
  Grid->UpdateEditorMaxLength(DisplayCol, v);
}

void TtsCol::SetCheckBoxValues(const std::string& v) {
  if (v == CheckBoxValues) return;
  if (!brimo::ValidTripleText(v)) Grid->RaiseGridError(kInvalidCheckBoxValues);
  CheckBoxValues = v;
  if (GetDataCol() == Grid->CurDataCol) {
    Grid->SetupCheckValues();
    InvalidateColumn();
  }
}

// ----- width and visibility -----

void TtsCol::SetWidth(int v) {
  BaseWidth = v;
  SetWidthNoNotify(v);
}

void TtsCol::SetWidthNoNotify(int v) {
  if (v == Width) return;
  int old = Width;
  Width = v;
  ApplyWidth(old);
  Grid->RefreshEditor();
}

void TtsCol::ApplyWidth(int oldWidth) {
  if (Width == oldWidth) return;
  // likewise the row bar while it is off
  if (Visible && (DisplayCol != 0 || Grid->GetRowBarOn()))
    Grid->ChangeColWidth(DisplayCol, Width);
  else if (Grid->GetColWidth(DisplayCol) != 0)
    Grid->ChangeColWidth(DisplayCol, 0);
  int dataCol = GetDataCol();
  Grid->AfterColResize(dataCol);
  if (dataCol == 0) {
    Grid->RowBarWidthMem = Width;
    if (!Grid->Press.DraggingRowBar) Grid->DesignRowBarWidth = Width;
  }
}

void TtsCol::SetVisible(bool v) {
  TtsBaseGrid::ModelChange change(*Grid);
  if (v == Visible) return;
  // The current cell is to leave this column: a pending cell edit must end.
  if (IsCurrent() && !Grid->CanLeaveCell(0, Grid->CurDataRow, false)) return;
  Visible = v;
  Grid->ItemVisibilityChanged(TtsAxis::Cols, DisplayCol, v, Width);
}

void TtsCol::SetDisplayCol(int v) {
  TtsBaseGrid::ModelChange change(*Grid);
  if (v == DisplayCol || v < 1 || v > Grid->Cols()) return;
  Grid->MoveItemDisplay(TtsAxis::Cols, DisplayCol, v);
}

// ----- fonts -----

void TtsCol::AssignHeadingFont(const TsFont* f) {
  gm::AssignOwnFont(OwnHeadingFont, f, [this] { HeadingFontChanged(); });
}

void TtsCol::SetHeadingFontLocked(const TsFont* f) {
  gm::AssignOwnFontLocked(OwnHeadingFont, FontLockCount, f, [this] { HeadingFontChanged(); });
}

void TtsCol::HeadingFontChanged() {
  if (FontLockCount > 0) return;
  HeadingParentFont = false;
  Grid->RequestCellRepaint(DisplayCol, 0);
}

TsFont* TtsCol::GetHeadingFont() {
  if (HeadingParentFont && Grid->IsWriting()) return nullptr;
  if (!OwnHeadingFont) {
    if (Grid->IsReading() || KeepFont) {
      SetHeadingFontLocked(Grid->HeadingFont.get());
      return OwnHeadingFont.get();
    }
    return nullptr;
  }
  if (HeadingParentFont && !KeepFont && !Grid->IsReading()) {
    SetHeadingFontLocked(nullptr);
    return nullptr;
  }
  return OwnHeadingFont.get();
}

void TtsCol::SetHeadingFont(TsFont* f) {
  if (f && f == OwnHeadingFont.get()) return;
  try {
    AssignHeadingFont(f);
  } catch (...) {
    HeadingParentFont = !OwnHeadingFont;
    throw;
  }
  HeadingParentFont = !OwnHeadingFont;
  Grid->RequestCellRepaint(DisplayCol, 0);
}

void TtsCol::SetHeadingParentFont(bool v) {
  if (v == HeadingParentFont) return;
  HeadingParentFont = v;
  if (v) {
    if (!KeepFont)
      SetHeadingFontLocked(nullptr);
    else if (OwnHeadingFont)
      SetHeadingFontLocked(Grid->HeadingFont.get());
    Grid->RequestCellRepaint(DisplayCol, 0);
  } else {
    SetHeadingFontLocked(Grid->HeadingFont.get());
  }
}

std::vector<int>& TtsCol::KeepFontList() const { return Grid->KeepFontCols; }

void TtsCol::DropFontCopies() {
  DropFontCopy();
  if (HeadingParentFont && OwnHeadingFont) SetHeadingFontLocked(nullptr);
}

void TtsCol::SyncHeadingFont() {
  if (HeadingParentFont && OwnHeadingFont) SetHeadingFontLocked(Grid->HeadingFont.get());
}

// ----- combo and cell button -----

void TtsCol::EnsureCombo() {
  if (!OwnCombo) OwnCombo = Grid->CreateCombo();
  ParentCombo = false;
  OwnCombo->SetDropDownStyle(DropDownStyleField);
  Grid->SetComboColWidth(OwnCombo->ComboGrid(), Width);
  if (IsCurrent()) Grid->RefreshCombo(false);
}

void TtsCol::FreeCombo() {
  if (!OwnCombo) return;
  RefreshEditorIfCurrent();
  Grid->RefreshComboOf(OwnCombo.get(), true);
  OwnCombo.reset();
}

void TtsCol::AssignCellButton(const TtsNormalButton* b) {
  if (b) {
    CellButton = b->Clone(Grid);
  } else {
    if (!CellButton) return;
    CellButton.reset();
    if (Grid->Destroying()) return;
  }
  RepaintCol();
  RefreshEditorIfCurrent();
}

// ----- resets and copies -----

void TtsCol::ResetProperties(TtsResetGroups g) {
  TtsBaseGrid::ModelStep step(*Grid);
  if (g.Has(rgColor)) {
    SetColor(clNotSet);
    SetHeadingColor(clNotSet);
  }
  if (g.Has(rgFont)) SetFont(nullptr);
  if (g.Has(rg3D)) SetIs3D(false);
  if (g.Has(rgVisible)) SetVisible(true);
  if (g.Has(rgColWidth)) SetWidthNoNotify(BaseWidth);
  if (g.Has(rgDisplayPos)) SetDisplayCol(GetDataCol());
  if (g.Has(rgAlign)) SetAlign(false);
  if (g.Has(rgAlignment)) SetAlignment(taLeftJustify);
  if (g.Has(rgHorzAlignment)) SetHorzAlignment(htaDefault);
  if (g.Has(rgVertAlignment)) SetVertAlignment(vtaDefault);
  if (g.Has(rgSortPicture)) SetSortPicture(spNone);
  if (g.Has(rgHeadingButton)) SetHeadingButton(cbGrid);
  if (g.Has(rgMaxLength)) SetMaxLength(0);
  if (g.Has(rgReadOnly)) SetReadOnly(false);
  if (g.Has(rgWordWrap)) SetWordWrap(wwDefault);
  if (g.Has(rgMaskName)) SetMaskName("");
  if (g.Has(rgButtonType)) SetButtonType(btDefault);
  if (g.Has(rgCombo)) AssignCombo(nullptr);
  if (g.Has(rgParentCombo)) SetParentCombo(true);
  if (g.Has(rgPictures)) {
    SetStretchPicture(dopDefault);
    SetShrinkPicture(dopDefault);
    SetCenterPicture(dopDefault);
    SetKeepAspectRatio(dopDefault);
  }
  if (g.Has(rgSpinOptions)) SpinOptions = spoAll;
  if (g.Has(rgSpinIncrement)) SpinIncrement = 1.0;
  if (g.Has(rgDateTimeDef)) SetDateTimeDef(nullptr);
  if (g.Has(rgSelection)) SetSelected(false);
  if (g.Has(rgTag)) TagValue = 0;
  if (g.Has(rgObject)) ObjectRef = nullptr;
}

void TtsCol::AssignCol(TtsCol& o) {
  CopySharedValues(o);
  HeadingText = o.HeadingText;
  Width = o.Width;
  BaseWidth = o.Width;
  Visible = o.Visible;
  ReadOnly = o.ReadOnly;
  HeadingButton = o.HeadingButton;
  SortPicture = o.SortPicture;
  AllowGrayed = o.AllowGrayed;
  LegacyHeadingAlignment = o.LegacyHeadingAlignment;
  LegacyHeadingAlign = o.LegacyHeadingAlign;
  HeadingHorzAlignment = o.HeadingHorzAlignment;
  HeadingVertAlignment = o.HeadingVertAlignment;
  HeadingWordWrap = o.HeadingWordWrap;
  HeadingColor = o.HeadingColor;
  MaxLength = o.MaxLength;
  HeadingAccelPos = o.HeadingAccelPos;
  FieldName = o.FieldName;
  CheckBoxValues = o.CheckBoxValues;
  SetButtonType(o.ButtonType);
  SetDateTimeDef(o.DateTimeDef);
  AssignCombo(o.OwnCombo.get());
  AssignCellButton(o.CellButton.get());
  AssignFontFrom(o);
  HeadingParentFont = o.HeadingParentFont;
  if (HeadingParentFont)
    SyncHeadingFont();
  else
    SetHeadingFontLocked(o.GetHeadingFont());
}

void TtsCol::CopyFrom(TtsCol& o) {
  TtsBaseGrid::ModelStep step(*Grid);
  Grid = o.Grid;
  DisplayCol = o.DisplayCol;
  AssignCol(o);
}

void TtsCol::Assign(TtsCol& o) {
  TtsBaseGrid::ModelStep step(*Grid);
  int w = Width;
  AssignCol(o);
  ApplyWidth(w);
  RepaintAndRefresh();
}
