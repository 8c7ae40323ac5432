// The row layer of the grid's layered properties (sparse row objects).
#include <algorithm>

#include "TSGrid_model.h"

TtsRow::TtsRow(TtsBaseGrid* grid) : TtsAxisItem(grid) {
  Height = BaseHeight = grid->DefaultRowHeight();
}

TtsRow::~TtsRow() { ReleaseShared(); }

int TtsRow::GetDisplayRow() const { return Grid->GridRows->MapIndex(DataRow); }

void TtsRow::SetDisplayRow(int v) { Grid->SetDataToDisplayRow(DataRow, v); }

bool TtsRow::IsCurrent() const { return GetDisplayRow() == Grid->CurRow; }

bool TtsRow::RepaintRow() { return Grid->RequestRowRepaint(GetDisplayRow()); }

void TtsRow::RepaintAndRefresh() {
  if (RepaintRow() && IsCurrent()) Grid->RefreshEditor();
}

void TtsRow::InvalidateRowNow() { Grid->InvalidateRow(GetDisplayRow()); }

bool TtsRow::IsDefault() const {
  return SharedAttributesDefault() && Visible && !ReadOnly && Height == Grid->DefaultRowHeight() &&
         BaseHeight == Height;
}

void TtsRow::SetHeight(int v) {
  BaseHeight = v;
  SetHeightNoNotify(v);
}

void TtsRow::SetHeightNoNotify(int v) {
  if (v == Height) return;
  int old = Height;
  Height = v;
  ApplyHeight(old);
  Grid->RefreshEditor();
}

void TtsRow::ApplyHeight(int oldHeight) {
  if (Height == oldHeight) return;
  int d = GetDisplayRow();
  // the heading row keeps no height while the heading is off; its height
  // is remembered for when it comes back
  if (Visible && (DataRow != 0 || Grid->GetHeadingOn()))
    Grid->ChangeRowHeight(d, Height);
  else if (Grid->brimo::TCustomGrid_ts::GetRowHeight(d) != 0)
    Grid->ChangeRowHeight(d, 0);
  Grid->AfterRowResize(DataRow);
  if (DataRow == 0) {
    Grid->HeadingHeightMem = Height;
    if (!Grid->Press.DraggingHeading) Grid->DesignHeadingHeight = Height;
  }
}

void TtsRow::SetVisible(bool v) {
  if (v == Visible) return;
  const int d = GetDisplayRow();
  if (Grid->IsInsertRow(d)) return;
  // The current cell is to leave this row: a pending row edit must end.
  if (IsCurrent() && !Grid->CanLeaveCell(Grid->CurDataCol, 0, false)) return;
  Visible = v;
  Grid->ItemVisibilityChanged(TtsAxis::Rows, d, v, Height);
}

std::vector<int>& TtsRow::KeepFontList() const { return Grid->KeepFontRows; }

// ----- combo -----

void TtsRow::EnsureCombo() {
  if (!OwnCombo) OwnCombo = Grid->CreateCombo();
  ParentCombo = false;
  OwnCombo->SetDropDownStyle(DropDownStyleField);
  if (IsCurrent()) {
    Grid->RefreshEditor();
    Grid->RefreshCombo(false);
  }
}

void TtsRow::FreeCombo() {
  if (!OwnCombo) return;
  if (IsCurrent()) {
    Grid->RefreshEditor();
    Grid->RefreshComboOf(OwnCombo.get(), true);
  } else {
    Grid->ComboOwnerRemoved(OwnCombo.get());
  }
  OwnCombo.reset();
}

// ----- resets and copies -----

void TtsRow::ResetProperties(TtsResetGroups g) {
  TtsBaseGrid::ModelStep step(*Grid);
  if (g.Has(rgColor)) SetColor(clNotSet);
  if (g.Has(rgFont)) SetFont(nullptr);
  if (g.Has(rg3D)) SetIs3D(false);
  if (g.Has(rgVisible)) SetVisible(true);
  if (g.Has(rgRowChanged) && DataRow >= 1 && DataRow <= Grid->Rows())
    Grid->SetRowChanged(DataRow, false);
  if (g.Has(rgRowHeight)) SetHeightNoNotify(BaseHeight);
  if (g.Has(rgDisplayPos)) SetDisplayRow(DataRow);
  if (g.Has(rgAlign)) SetAlign(false);
  if (g.Has(rgAlignment)) SetAlignment(taLeftJustify);
  if (g.Has(rgHorzAlignment)) SetHorzAlignment(htaDefault);
  if (g.Has(rgVertAlignment)) SetVertAlignment(vtaDefault);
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
  if (g.Has(rgDropDownStyle)) SetDropDownStyle(ddDropDown);
}

void TtsRow::AssignRow(TtsRow& o) {
  CopySharedValues(o);
  Height = o.Height;
  BaseHeight = o.Height;
  Visible = o.Visible;
  ReadOnly = o.ReadOnly;
  SetButtonType(o.ButtonType);
  SetDateTimeDef(o.DateTimeDef);
  AssignCombo(o.OwnCombo.get());
  AssignFontFrom(o);
}

void TtsRow::CopyFrom(TtsRow& o) {
  TtsBaseGrid::ModelStep step(*Grid);
  Grid = o.Grid;
  AssignRow(o);
}

void TtsRow::Assign(TtsRow& o) {
  TtsBaseGrid::ModelStep step(*Grid);
  int h = Height;
  SetDisplayRow(o.GetDisplayRow());
  AssignRow(o);
  ApplyHeight(h);
  RepaintAndRefresh();
}
