// The grid's published look: setters and what each change repaints or
// refreshes, scaling of sizes and fonts, and the work bitmaps.
#include <QWidget>
#include <cstdlib>

#include "TSCommon.h"
#include "TSGrid_model.h"
#include "TSScopeExit.h"

const char* const kInvalidCheckBoxValues =
    "Invalid CheckBoxValues. CheckBoxValues have the format 'Checked|Unchecked|Grayed'. "
    "The Grayed value is optional";

namespace {

// value x m / d, rounded half away from zero; d is not 0.
int MulDiv(int value, int m, int d) {
  const long long p = static_cast<long long>(value) * m;
  const long long q = (std::llabs(p) * 2 + std::llabs(d)) / (2 * std::llabs(d));
  return static_cast<int>((p < 0) != (d < 0) ? -q : q);
}

// A setter's common first step: false (and nothing changed) when the value
// is the present one, else the field takes it.
template <class T, class V>
bool StoreIfChanged(T& field, const V& value) {
  if (field == value) return false;
  field = value;
  return true;
}

}  // namespace

// ----- colours, lines and looks -----

void TtsBaseGrid::SetSelectionColor(TColor v) {
  if (!StoreIfChanged(SelectionColor, v)) return;
  UpdateHalftoneBrush(false);
  if (SelectionKind != gsNone) Invalidate();
}

void TtsBaseGrid::SetSelectionFontColor(TColor v) {
  if (StoreIfChanged(SelectionFontColor, v) && SelectionKind != gsNone) Invalidate();
}

void TtsBaseGrid::SetSelectionType(TtsSelectionType v) {
  if (StoreIfChanged(SelectionType, v) && SelectionKind != gsNone) Invalidate();
}

// A framed border reaches beyond the cell, so leaving one repaints the
// wider area it covered.
void TtsBaseGrid::SetFocusBorder(TtsFocusBorder v) {
  const TtsFocusBorder old = FocusBorder;
  if (!StoreIfChanged(FocusBorder, v)) return;
  RefreshFocus(old == fbSingle || old == fbDouble);
}

void TtsBaseGrid::SetFocusBorderColor(TColor v) {
  if (StoreIfChanged(FocusBorderColor, v)) RefreshFocus(false);
}

void TtsBaseGrid::SetFocusColor(TColor v) {
  if (StoreIfChanged(FocusColor, v)) RefreshFocus(false);
}

void TtsBaseGrid::SetFocusFontColor(TColor v) {
  if (StoreIfChanged(FocusFontColor, v)) RefreshFocus(false);
}

void TtsBaseGrid::SetFixedLineColor(TColor v) {
  if (StoreIfChanged(FixedLineColor, v)) Invalidate();
}

void TtsBaseGrid::SetHeadingColor(TColor v) {
  if (StoreIfChanged(HeadingColor, v)) Invalidate();
}

void TtsBaseGrid::SetLineColor(TColor v) {
  if (StoreIfChanged(LineColor, v)) Invalidate();
}

void TtsBaseGrid::SetIs3D(bool v) {
  if (!StoreIfChanged(Is3D, v)) return;
  Invalidate();
  RefreshEditor(true);
}

// The heading row and the row bar are drawn at once, one after the other.
void TtsBaseGrid::SetHeading3D(bool v) {
  if (!StoreIfChanged(Heading3D, v)) return;
  InvalidateRow(0);
  Update();
  InvalidateCol(0);
  Update();
}

void TtsBaseGrid::SetEditColor(TColor v) {
  if (StoreIfChanged(EditColor, v)) RefreshEditor(true);
}

void TtsBaseGrid::SetEditFontColor(TColor v) {
  if (StoreIfChanged(EditFontColor, v)) RefreshEditor(true);
}

void TtsBaseGrid::SetWordWrap(TtsWordWrap v) {
  if (!StoreIfChanged(WordWrap, v)) return;
  Invalidate();
  RefreshEditor(true);
}

void TtsBaseGrid::SetHeadingWordWrap(TtsWordWrap v) {
  if (StoreIfChanged(HeadingWordWrap, v) && GetHeadingOn()) RequestRowRepaint(0);
}

void TtsBaseGrid::SetHorzAlignment(TtsHorzAlignment v) {
  if (StoreIfChanged(HorzAlignment, v)) Invalidate();
}

void TtsBaseGrid::SetVertAlignment(TtsVertAlignment v) {
  if (StoreIfChanged(VertAlignment, v)) Invalidate();
}

void TtsBaseGrid::SetHeadingHorzAlignment(TtsHorzAlignment v) {
  if (!StoreIfChanged(HeadingHorzAlignment, v)) return;
  headingAlignmentCode_ = gm::HorzAlignmentToAlignment(v);
  if (GetHeadingOn()) RequestRowRepaint(0);
}

void TtsBaseGrid::SetHeadingVertAlignment(TtsVertAlignment v) {
  if (StoreIfChanged(HeadingVertAlignment, v) && GetHeadingOn()) RequestRowRepaint(0);
}

void TtsBaseGrid::SetRowBarAlignment(TtsVertAlignment v) {
  if (StoreIfChanged(RowBarAlignment, v)) InvalidateCol(0);
}

// ----- the heading font -----

void TtsBaseGrid::SetHeadingFont(const TsFont* f) {
  if (!f || f == HeadingFont.get()) return;
  HeadingFont->Assign(*f);  // HeadingFontChanged runs
  HeadingParentFont = false;
}

void TtsBaseGrid::SetHeadingParentFont(bool v) {
  if (!StoreIfChanged(HeadingParentFont, v)) return;
  if (v && parentWidget()) TakeParentHeadingFont(TsFont::FromQFont(parentWidget()->font()));
}

// The heading font takes the parent's font and goes on following it.
void TtsBaseGrid::TakeParentHeadingFont(const TsFont& parentFont) {
  bool was = takingParentHeadingFont_;
  takingParentHeadingFont_ = true;
  ScopeExit restore([&] { takingParentHeadingFont_ = was; });
  HeadingFont->Assign(parentFont);
}

void TtsBaseGrid::HeadingFontChanged() {
  for (int dc : KeepFontCols)
    if (TtsCol* c = Col(dc)) c->SyncHeadingFont();
  if (!takingParentHeadingFont_) HeadingParentFont = false;
  if (GetHeadingOn()) RequestRowRepaint(0);
}

// ----- buttons and pictures -----

void TtsBaseGrid::SetHeadingButton(TtsHeadingButton v) {
  if (StoreIfChanged(HeadingButton, v)) InvalidateRow(0);
}

void TtsBaseGrid::SetInactiveButtonState(TtsInactiveButtonState v) {
  if (!StoreIfChanged(InactiveButtonState, v)) return;
  Invalidate();
  RefreshEditor(true);
}

void TtsBaseGrid::SetButtonEdgeWidth(int v) {
  if (!StoreIfChanged(ButtonEdgeWidth, v)) return;
  Invalidate();
  RefreshEditor(true);
}

void TtsBaseGrid::SetReadOnlyButton(bool v) {
  if (!StoreIfChanged(ReadOnlyButton, v)) return;
  Invalidate();
  RefreshEditor(true);
}

namespace {
// The grid's picture option and the current cell's copy of it; the copy is
// left alone while the grid paints (the paint reads it).
template <class T>
void SetPictureOption(TtsBaseGrid& g, T& field, T& currentCopy, T value) {
  if (!StoreIfChanged(field, value) || g.DrawingToCanvas) return;
  currentCopy = value;
  g.Invalidate();
}
}  // namespace

void TtsBaseGrid::SetStretchPicture(bool v) {
  SetPictureOption(*this, StretchPicture, CurrentCell->Stretch, v);
}
void TtsBaseGrid::SetShrinkPicture(bool v) {
  SetPictureOption(*this, ShrinkPicture, CurrentCell->Shrink, v);
}
void TtsBaseGrid::SetCenterPicture(bool v) {
  SetPictureOption(*this, CenterPicture, CurrentCell->Center, v);
}
void TtsBaseGrid::SetKeepAspectRatio(bool v) {
  SetPictureOption(*this, KeepAspectRatio, CurrentCell->KeepAspect, v);
}
void TtsBaseGrid::SetTransparentColor(TColor v) {
  SetPictureOption(*this, TransparentColor, CurrentCell->TransparentColor, v);
}

// ----- check-box values, scaling switch, scroll bars -----

void TtsBaseGrid::SetCheckBoxValues(const std::string& v) {
  if (v == CheckBoxValues) return;
  if (!brimo::ValidTripleText(v)) RaiseGridError(kInvalidCheckBoxValues);
  CheckBoxValues = v;
  SetupCheckValues();
  Invalidate();
}

bool TtsBaseGrid::GetAutoScale() const {
  return IsComboGrid && OwnerGrid ? OwnerGrid->GetAutoScale() : AutoScale;
}

void TtsBaseGrid::SetAutoScale(bool v) {
  if (!IsComboGrid) AutoScale = v;
}

void TtsBaseGrid::SetScrollBars(TtsScrollBars v) {
  if (!StoreIfChanged(ScrollBars, v)) return;
  UpdateScrollBars();
  UpdateScrollPos();
}

void TtsBaseGrid::SetAlwaysShowScrollBar(TtsScrollBars v) {
  if (!StoreIfChanged(AlwaysShowScrollBar, v)) return;
  UpdateScrollBars();
  ResizeDropDown(GetDropDownCols(), GetDropDownRows());
}

// ----- scaling -----

namespace {
// What a column, a row and a cell scale alike: an own font not following
// the parent's (with sfFont) and an own combo's list, which scales as a
// whole grid does (its AutoScale is its owner's).
void ScaleItemParts(TtsCellAttributes& item, int m, int d, uint8_t flags) {
  if ((flags & sfFont) && !item.ParentFont && item.OwnFont)
    item.OwnFont->SetSize(MulDiv(item.OwnFont->Size(), m, d));
  if (item.OwnCombo) item.OwnCombo->ComboGrid()->ChangeScale(m, d);
}
}  // namespace

// The window layer has no scaling of its own, so nothing runs before the
// grid's parts are scaled.
void TtsBaseGrid::ChangeScale(int m, int d) {
  if (m == d || d == 0 || !GetAutoScale()) return;
  if (!HeadingParentFont) HeadingFont->SetSize(MulDiv(HeadingFont->Size(), m, d));
  GridRows->RowObject(0)->SetHeight(MulDiv(GetHeadingHeight(), m, d));
  // The row height of lists made from now on; a list designed keeps its own.
  if (!IsDesignGrid()) BaseRowHeight = MulDiv(BaseRowHeight, m, d);
  Col(0)->SetWidth(MulDiv(GetRowBarWidth(), m, d));
  const uint8_t all = sfWidth | sfHeight | sfFont;
  ScaleCols(m, d, all);
  ScaleRows(m, d, all);
  ScaleCellFonts(m, d, all);
  RefreshEditor();
}

void TtsBaseGrid::ScaleRows(int m, int d, uint8_t flags) {
  if (m == d || d == 0) return;
  const bool heights = flags & sfHeight;
  // The base grid's heights-changed handling runs last, also after a throw.
  ScopeExit finish([&] {
    if (heights) RowHeightsChanged();
  });
  if (heights) {
    HookHold hold(inHeightsChanged_);
    SetDefaultRowHeight(MulDiv(DefaultRowHeight(), m, d));
  }
  for (int dr = 1; dr <= Rows(); ++dr) {
    TtsRow* row = GridRows->RowObject(dr);
    if (!row) continue;
    if (heights) {
      const int h = MulDiv(row->Height, m, d);
      row->SetHeight(h);
      // the new default replaced every shown height; put this row's back
      if (row->Visible) ChangeRowHeight(row->GetDisplayRow(), h);
    }
    ScaleItemParts(*row, m, d, flags);
  }
}

void TtsBaseGrid::ScaleCols(int m, int d, uint8_t flags) {
  if (m == d || d == 0) return;
  ScopeExit finish([&] { ColWidthsChanged(); });
  const bool widths = flags & sfWidth;
  HookHold hold(inWidthsChanged_);
  if (widths) SetDefaultColWidth(MulDiv(DefaultColWidth(), m, d));
  for (int dc = 1; dc <= Cols(); ++dc) {
    TtsCol* col = Col(dc);
    if (!col) continue;
    if (widths) {
      const int w = MulDiv(col->Width, m, d);
      col->SetWidth(w);
      if (col->Visible) ChangeColWidth(col->DisplayCol, w);
    }
    ScaleItemParts(*col, m, d, flags);
  }
}

void TtsBaseGrid::ScaleCellFonts(int m, int d, uint8_t flags) {
  if (d == 0) return;
  for (TtsCellElement* e : CellProps->ToList()) ScaleItemParts(*e, m, d, flags);
}

// ----- work bitmaps -----

brimo::Bitmap& TtsBaseGrid::GetGridBitmap() {
  if (IsComboGrid && OwnerGrid) return OwnerGrid->GetGridBitmap();
  if (!workBitmap_) workBitmap_ = std::make_unique<brimo::Bitmap>();
  return *workBitmap_;
}

const brimo::Bitmap* TtsBaseGrid::GetSelectionBrushBitmap() {
  if (!halftone_) UpdateHalftoneBrush(true);
  return halftone_.get();
}
