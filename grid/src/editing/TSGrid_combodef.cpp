// The grid's side of combo definitions: making definitions and lists, the
// shared combo object and its host window, the defaults of new lists and
// definitions, and keeping the shared object in step when definitions
// change.
#include "TSCombo.h"
#include "TSCommon.h"

namespace {
// UpdateComboSize: also when the size is unchanged.
constexpr bool kForceSize = true;
}  // namespace

// The texts a grid class without combos raises (corrected wording of the
// original texts "has not been not implemented").
const char* const kNoCreateCombo =
    "Cannot create combo box. Method CreateCombo has not been implemented in derived class";
const char* const kNoCreateComboGrid =
    "Cannot create combo box. Method CreateComboGrid has not been implemented in derived class";

std::unique_ptr<TtsCombo> TtsBaseGrid::CreateCombo() { RaiseGridError(kNoCreateCombo); }

std::unique_ptr<TtsComboGrid> TtsBaseGrid::CreateComboGrid() { RaiseGridError(kNoCreateComboGrid); }

std::unique_ptr<TtsCombo> TtsCustomGrid::CreateCombo() { return std::make_unique<TtsCombo>(this); }

std::unique_ptr<TtsComboGrid> TtsCustomGrid::CreateComboGrid() {
  return std::make_unique<TtsComboGrid>(this);
}

// ----- the shared combo and its host -----

TtsCombo* TtsBaseGrid::GetCombo() {
  CreateComboObject();
  return Combo.get();
}

void TtsBaseGrid::CreateComboObject() {
  if (Combo) return;
  Combo = CreateCombo();
  TtsComboGrid& list = *Combo->ComboGrid();
  InitComboGrid(list);
  list.show();  // its host stays hidden until a drop-down
}

brimo::DropDownHost& TtsBaseGrid::GetComboDropDownForm() {
  if (!ComboDropDownForm) {
    ComboDropDownForm = std::make_unique<brimo::DropDownHost>(this);
    InitDropDownForm(*ComboDropDownForm);
  }
  return *ComboDropDownForm;
}

void TtsBaseGrid::InitDropDownForm(brimo::DropDownHost& form) {
  form.hide();
  form.setEnabled(false);
  form.move(x(), form.y());
  form.setFont(Font.ToQFont());
}

// ----- defaults of new lists and definitions -----

void TtsBaseGrid::InitComboGrid(TtsComboGrid& list) {
  PaintHold paint(list);
  const bool design = IsDesignGrid();
  list.Color = Color;
  list.SetCols(design ? 2 : 1);
  list.Cursor = Cursor;
  list.SetDefaultButtonHeight(DefaultButtonHeight);
  list.SetDefaultButtonWidth(DefaultButtonWidth);
  list.SetEditColor(EditColor);
  list.SetEditFontColor(EditFontColor);
  list.SetSelectionColor(SelectionColor);
  list.SetSelectionFontColor(SelectionFontColor);
  list.SetSelectionType(SelectionType);
  list.SetDefaultRowHeight(BaseRowHeight);
  list.Font.Assign(Font);
  list.SetRowChangedIndicator(riAutoReset);
  // A list's own setters keep its modes fixed at run time.
  if (design) {
    list.SetRowSelectMode(rsMulti);
    list.ColSelectMode = csMulti;
    list.SetGridMode(gmEdit);
    list.RowMoving = true;
    list.ColMoving = true;
    list.SetAlwaysShowEditor(false);
    list.SetAlwaysShowFocus(true);
    list.SetFocusBorder(fbDouble);
    list.ResizeCols = rcSingle;
    list.ResizeRows = rrAll;
  } else {
    list.RowSelectMode = rsSingle;
    list.ColSelectMode = csNone;
    list.GridMode = gmListBox;
    list.RowMoving = false;
    list.ColMoving = false;
    list.SetAlwaysShowEditor(true);
    list.SetAlwaysShowFocus(false);
    list.SetFocusBorder(fbDot);
    list.ResizeCols = rcNone;
    list.ResizeRows = rrNone;
  }
  // The heading's and row bar's sizes are set while they are still shown.
  list.GridRows->RowObject(0)->SetHeight(15);
  list.Col(0)->SetWidth(14);
  list.SetHeadingOn(false);
  list.SetRowBarOn(false);
  list.SetScrollBars(ssVertical);
  list.SetThumbTracking(true);
}

void TtsBaseGrid::InitCombo(TtsCombo* combo) {
  if (!combo) return;
  const bool design = IsDesignGrid();
  TtsComboGrid& list = *combo->ComboGrid();
  list.SetRows(design ? 4 : 0);
  combo->SetDropDownRows(4);
  list.SetCols(design ? 2 : 1);
  combo->SetDropDownCols(design ? 2 : 1);
  combo->SetValueCol(1);
  combo->SetComboDisplayCol(1);
  combo->SetCompareType(ctCaseInsensitive);
  list.SetStoreData(false);
}

// ----- keeping the shared combo in step -----

void TtsBaseGrid::ResetCombo() {
  if (Destroying() || IsComboGrid) return;
  if (Combo) Combo->Reset();
  ComboPreparedMark = false;
  ForgetBoundCombo();
}

void TtsBaseGrid::RefreshCombo(bool resetList) {
  if (Destroying() || IsComboGrid) return;
  if (ComboPreparedMark) {
    ComboPreparedMark = false;
    if (resetList && BoundCombo && Combo) Combo->Reset();
  }
  ForgetBoundCombo();
}

void TtsBaseGrid::RefreshComboOf(TtsCombo* c, bool resetList) {
  if (Destroying() || IsComboGrid || !c) return;
  if (c == BoundCombo) RefreshCombo(resetList);
}

void TtsBaseGrid::ComboOwnerRemoved(TtsCombo* c) {
  if (Destroying() || IsComboGrid || !c) return;
  if (c == BoundCombo) ForgetBoundCombo();
}

// A data cell's own definition: columns 1 to Cols, rows 1 to the last base
// row (the insert row included); the heading row holds no data cells, so it
// takes no definition of its own.
void TtsBaseGrid::CreateCellCombo(int c, int r) {
  if (!CheckIndex(TtsAxis::Cols, c, 1, Cols()) || !CheckIndex(TtsAxis::Rows, r, 1, RowCount() - 1))
    return;
  TtsCellElement* e = FindCellElement(c, r, false);
  if (!e) e = AddCellElement(c, r);
  e->EnsureCombo();
  if (c == CurDataCol && r == CurDataRow) RefreshCombo(false);
}

TtsCol* TtsBaseGrid::ColOfCombo(const TtsCombo* c) const {
  if (!c) return nullptr;
  for (int i = 1; i <= Cols(); ++i) {
    TtsCol* col = Col(i);
    if (col && col->OwnCombo.get() == c) return col;
  }
  return nullptr;
}

void TtsBaseGrid::SetComboColWidth(TtsBaseGrid* listGrid, int width) {
  if (listGrid && listGrid->IsComboGrid) listGrid->SetDefaultColWidth(width + 10);
}

// A list shown in design mode takes its new size at once; otherwise the
// owner copies the changed list again at its next preparation. Only the
// bound definition's list and the combo object's own list (its copy) can
// leave that copy stale: any other list changing (every new definition's
// list is set up with its heading and row bar off) leaves the owner bound.
void TtsBaseGrid::ResizeDropDown(int cols, int rows) {
  if (!IsComboGrid || !IsDropDownSizingFree() || !OwnerGrid) return;
  if (IsDesignGrid() && isVisible() && parentWidget() && parentWidget()->isVisible()) {
    PaintHold paint(*this);
    UpdateComboSize(cols, rows, !kForceSize);
    return;
  }
  const TtsCombo* mine = GetOwnerCombo();
  if (mine && (mine == OwnerGrid->BoundCombo || mine == OwnerGrid->Combo.get()))
    OwnerGrid->ForgetBoundCombo();
}
