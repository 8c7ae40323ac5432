// What columns, rows and cell elements share: the attributes with their
// defaults, and (columns and rows) the own-font logic.
#include <algorithm>

#include "TSGrid_defrefs.h"
#include "TSGrid_model.h"

bool TtsCellAttributes::SharedAttributesDefault() const {
  return Color == clNotSet && !OwnFont && ParentFont && LegacyAlignment == taLeftJustify &&
         !LegacyAlign && HorzAlignment == htaDefault && VertAlignment == vtaDefault &&
         WordWrap == wwDefault && !Is3D && MaskName.empty() && !KeepFont &&
         ButtonType == btDefault && DropDownStyleField == ddDropDown && !OwnCombo && ParentCombo &&
         StretchPicture == dopDefault && ShrinkPicture == dopDefault &&
         CenterPicture == dopDefault && KeepAspectRatio == dopDefault && ControlType == ctDefault &&
         SpinOptions == spoAll && SpinIncrement == 1.0 && !DateTimeDef;
}

TtsDropDownStyle TtsCellAttributes::GetDropDownStyle() const {
  return OwnCombo ? OwnCombo->GetDropDownStyle() : DropDownStyleField;
}

void TtsCellAttributes::CopySharedValues(const TtsCellAttributes& o) {
  Color = o.Color;
  LegacyAlignment = o.LegacyAlignment;
  LegacyAlign = o.LegacyAlign;
  HorzAlignment = o.HorzAlignment;
  VertAlignment = o.VertAlignment;
  WordWrap = o.WordWrap;
  Is3D = o.Is3D;
  MaskName = o.MaskName;
  DropDownStyleField = o.DropDownStyleField;
  ControlType = o.ControlType;
  StretchPicture = o.StretchPicture;
  ShrinkPicture = o.ShrinkPicture;
  CenterPicture = o.CenterPicture;
  KeepAspectRatio = o.KeepAspectRatio;
  ParentCombo = o.ParentCombo;
  SpinOptions = o.SpinOptions;
  SpinIncrement = o.SpinIncrement;
}

// ----- setters of the shared attributes -----

// Columns and rows differ in the steps below as the grid has them: after a
// ReadOnly change the current position moves on along the item's own axis
// (rows also heed the single-row list mode); after a ControlType change on
// the current item a column hides the focus again while a row shows it.

void TtsAxisItem::SetReadOnly(bool v) {
  if (v == ReadOnly) return;
  ReadOnly = v;
  InvalidateItem();
  if (Axis() == TtsAxis::Cols) {
    if (IsCurrent() || Grid->CurCol == 0)
      Grid->MoveToEnterableCol(Grid->CurCol, false, Grid->IsSingleRowListMode(),
                               Grid->SkipsReadOnly());
  } else if (IsCurrent() || Grid->CurRow == 0) {
    Grid->MoveToEnterableRow(Grid->CurRow, false, Grid->IsSingleRowListMode(),
                             Grid->SkipsReadOnly());
  }
}

void TtsAxisItem::SetControlType(TtsControlType v) {
  if (v == ControlType) return;
  const bool cur = IsCurrent();
  if (cur) Grid->HideFocus(false);
  ControlType = v;
  InvalidateItem();
  if (cur) {
    Grid->RefreshEditor();
    if (Axis() == TtsAxis::Cols)
      Grid->HideFocus(false);
    else
      Grid->ShowFocus(false);
  }
  if (Axis() == TtsAxis::Cols)
    Grid->ValidateStoredValues(DataIndex(), 0);
  else
    Grid->ValidateStoredValues(0, DataIndex());
}

void TtsAxisItem::SetMaskName(const std::string& v) {
  if (v == MaskName) return;
  MaskName = v;
  const int curData = Axis() == TtsAxis::Cols ? Grid->CurDataCol : Grid->CurDataRow;
  if (DataIndex() == curData) Grid->SetupEditorMask();
}

void TtsAxisItem::SetDateTimeDef(TtsDateTimeDefComponent* v) {
  ForgetWaitingDefRef(*Grid, Axis() == TtsAxis::Cols ? drColDateTimeDef : drRowDateTimeDef,
                      Axis() == TtsAxis::Cols ? DataIndex() : 0,
                      Axis() == TtsAxis::Rows ? DataIndex() : 0);
  if (v == DateTimeDef) return;
  if (IsCurrent())
    Grid->ResetDateTimeDropDown();
  else
    Grid->DateTimeDefChanged(DateTimeDef);
  Grid->ReleaseDateTimeDef(DateTimeDef);
  DateTimeDef = v;
  Grid->UseDateTimeDef(v);
}

void TtsAxisItem::SetColor(TColor v) {
  if (v == Color) return;
  Color = v;
  RepaintAndRefresh();
}

void TtsAxisItem::SetWordWrap(TtsWordWrap v) {
  if (v == WordWrap) return;
  WordWrap = v;
  RepaintAndRefresh();
}

void TtsAxisItem::SetVertAlignment(TtsVertAlignment v) {
  if (v == VertAlignment) return;
  VertAlignment = v;
  RepaintAndRefresh();
}

void TtsAxisItem::SetHorzAlignment(TtsHorzAlignment v) {
  if (v == HorzAlignment) return;
  HorzAlignment = v;
  LegacyAlignment = gm::HorzAlignmentToAlignment(v);
  LegacyAlign = v != htaDefault;
  RepaintAndRefresh();
}

void TtsAxisItem::SetAlignment(uint8_t v) {
  if (v == LegacyAlignment) return;
  LegacyAlignment = v;
  HorzAlignment = gm::AlignmentToHorzAlignment(v, LegacyAlign);
  RepaintAndRefresh();
}

void TtsAxisItem::SetAlign(bool v) {
  if (v == LegacyAlign) return;
  LegacyAlign = v;
  HorzAlignment = gm::AlignmentToHorzAlignment(LegacyAlignment, v);
  RepaintAndRefresh();
}

void TtsAxisItem::SetStretchPicture(TtsDrawOption v) {
  if (v == StretchPicture) return;
  StretchPicture = v;
  RepaintItem();
}

void TtsAxisItem::SetShrinkPicture(TtsDrawOption v) {
  if (v == ShrinkPicture) return;
  ShrinkPicture = v;
  RepaintItem();
}

void TtsAxisItem::SetCenterPicture(TtsDrawOption v) {
  if (v == CenterPicture) return;
  CenterPicture = v;
  RepaintItem();
}

void TtsAxisItem::SetKeepAspectRatio(TtsDrawOption v) {
  if (v == KeepAspectRatio) return;
  KeepAspectRatio = v;
  RepaintItem();
}

void TtsAxisItem::SetIs3D(bool v) {
  if (v == Is3D) return;
  Is3D = v;
  InvalidateItem();
  if (IsCurrent()) Grid->RefreshEditor();
}

void TtsAxisItem::SetButtonType(TtsButtonType v) {
  if (Grid->IsComboGrid || v == ButtonType) return;
  ButtonType = v;
  if (v == btCombo) Grid->CreateComboObject();
  InvalidateItem();
  if (IsCurrent()) {
    Grid->RefreshEditor();
    if (v == btDateTimeDropDown || v == btDateTimePopup) Grid->ResetDateTimeDropDown();
  }
}

void TtsAxisItem::SetDropDownStyle(TtsDropDownStyle v) {
  if (v == GetDropDownStyle()) return;
  DropDownStyleField = v;
  if (OwnCombo) OwnCombo->SetDropDownStyle(v);
  if (IsCurrent()) Grid->RefreshEditor();
}

void TtsAxisItem::AssignCombo(const TtsCombo* src) {
  if (Grid->IsComboGrid || (src && src == OwnCombo.get())) return;
  if (!src) {
    FreeCombo();
    return;
  }
  EnsureCombo();
  OwnCombo->Assign(*src);
  if (IsCurrent())
    Grid->RefreshComboOf(OwnCombo.get(), false);
  else
    Grid->ComboOwnerRemoved(OwnCombo.get());
  ComboAssigned();
}

void TtsAxisItem::ComboAssigned() {
  if (!Grid->IsDesignGrid() || !IsCurrent() || !OwnCombo ||
      OwnCombo->GetDropDownStyle() != ddDropDownList)
    return;
  Grid->Rec("CurrentCell.RefreshEditor");
  if (Grid->CurrentCell) Grid->CurrentCell->RefreshEditor();
  Grid->RefreshEditor();
}

void TtsAxisItem::ReleaseShared() {
  OwnFont.reset();
  OwnCombo.reset();
  if (!Grid) return;
  Grid->ReleaseDateTimeDef(DateTimeDef);
  DateTimeDef = nullptr;
  Grid->RefreshCombo(true);
  Grid->ResetDateTimeDropDown();
}

void TtsAxisItem::SetParentCombo(bool v) {
  if (v == ParentCombo) return;
  ParentCombo = v;
  if (v) AssignCombo(nullptr);
}

// ----- own font of a column or row -----

void TtsAxisItem::AssignFont(const TsFont* f) {
  gm::AssignOwnFont(OwnFont, f, [this] { FontChanged(); });
}

void TtsAxisItem::SetFontLocked(const TsFont* f) {
  gm::AssignOwnFontLocked(OwnFont, FontLockCount, f, [this] { FontChanged(); });
}

void TtsAxisItem::AssignFontFrom(TtsAxisItem& o) {
  ParentFont = o.ParentFont;
  if (ParentFont)
    SyncFont();
  else
    SetFontLocked(o.GetFont());
}

void TtsAxisItem::FontChanged() {
  if (FontLockCount > 0) return;
  ParentFont = false;
  RepaintAndRefresh();
  Grid->NotifyCellPropsChanged();
}

TsFont* TtsAxisItem::GetFont() {
  if (ParentFont && Grid->IsWriting()) return nullptr;
  if (!OwnFont) {
    if (Grid->IsReading() || KeepFont) {
      SetFontLocked(&Grid->Font);
      return OwnFont.get();
    }
    return nullptr;
  }
  if (ParentFont && !KeepFont && !Grid->IsReading()) {
    SetFontLocked(nullptr);
    return nullptr;
  }
  return OwnFont.get();
}

void TtsAxisItem::SetFont(TsFont* f) {
  if (f && f == OwnFont.get()) return;
  try {
    AssignFont(f);
  } catch (...) {
    ParentFont = !OwnFont;
    throw;
  }
  ParentFont = !OwnFont;
  RepaintAndRefresh();
}

void TtsAxisItem::SetParentFont(bool v) {
  if (v == ParentFont) return;
  ParentFont = v;
  if (v) {
    if (!KeepFont)
      SetFontLocked(nullptr);
    else if (OwnFont)
      SetFontLocked(&Grid->Font);
    RepaintAndRefresh();
  } else {
    SetFontLocked(&Grid->Font);
  }
}

void TtsAxisItem::SetKeepFont(bool v) {
  if (v == KeepFont) return;
  KeepFont = v;
  std::vector<int>& list = KeepFontList();
  const int index = DataIndex();
  if (v) {
    list.push_back(index);
  } else {
    auto it = std::find(list.begin(), list.end(), index);
    if (it != list.end()) list.erase(it);
    DropFontCopies();
  }
}

void TtsAxisItem::DropFontCopy() {
  if (ParentFont && OwnFont) SetFontLocked(nullptr);
}

void TtsAxisItem::SyncFont() {
  if (ParentFont && OwnFont) SetFontLocked(&Grid->Font);
}
