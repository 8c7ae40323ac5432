// The combo definition and its list grid: creation, copying, resetting and
// the list's settings.
#include "TSCombo.h"

#include "TSScopeExit.h"

namespace {

// Holds a grid's drop-down sizing lock for a scope.
class DropDownSizingHold {
 public:
  explicit DropDownSizingHold(TtsBaseGrid& g) : g_(g) { g_.ChangeDropDownSizingLock(false); }
  ~DropDownSizingHold() { g_.ChangeDropDownSizingLock(true); }
  DropDownSizingHold(const DropDownSizingHold&) = delete;
  DropDownSizingHold& operator=(const DropDownSizingHold&) = delete;

 private:
  TtsBaseGrid& g_;
};

// Passes a value to a list setter only when it differs from the list's.
template <typename T, typename Get, typename Set>
void PassChanged(TtsComboGrid& list, T v, Get get, Set set) {
  if ((list.*get)() != v) (list.*set)(v);
}

}  // namespace

// ----- TtsCombo -----

TtsCombo::TtsCombo(TtsBaseGrid* grid) : grid_(grid), list_(grid->CreateComboGrid()) {
  list_->setParent(&grid_->GetComboDropDownForm());
  list_->SetOwnerCombo(this);
  list_->hide();
  if (!grid_->IsReading()) {
    grid_->InitComboGrid(*list_);
    grid_->InitCombo(this);
  }
}

TtsCombo::~TtsCombo() = default;

void TtsCombo::Assign(const TtsCombo& source) {
  if (&source == this) return;
  list_->Assign(*source.list_);
}

void TtsCombo::Reset() {
  TtsComboGrid& list = *list_;
  {
    TtsBaseGrid::PaintHold paint(list);
    DropDownSizingHold sizing(list);
    grid_->RefreshComboOf(this, false);
    list.ResetAllProps();
  }
  if (grid_->IsComboDroppedDown())
    list.ResizeDropDown(list.DropDownCols, list.DropDownRows);
}

int TtsCombo::GetDropDownRows() const { return list_->GetDropDownRows(); }
int TtsCombo::GetDropDownCols() const { return list_->GetDropDownCols(); }
int TtsCombo::GetValueCol() const { return list_->GetValueCol(); }
int TtsCombo::GetComboDisplayCol() const { return list_->ComboDisplayCol; }
bool TtsCombo::GetValueColSorted() const { return list_->GetValueColSorted(); }
TtsComboCompareType TtsCombo::GetCompareType() const { return list_->GetCompareType(); }
TtsComboAutoSearchType TtsCombo::GetAutoSearch() const { return list_->GetAutoSearch(); }
bool TtsCombo::GetAutoFill() const { return list_->GetAutoFill(); }
TtsConvertCase TtsCombo::GetAutoFillConvertCase() const { return list_->AutoFillConvertCase; }
bool TtsCombo::GetComboFlag() const { return list_->GetComboFlag(); }
TtsDropDownStyle TtsCombo::GetDropDownStyle() const { return list_->GetDropDownStyle(); }

void TtsCombo::SetDropDownRows(int v) {
  PassChanged(*list_, v, &TtsComboGrid::GetDropDownRows, &TtsComboGrid::SetDropDownRows);
}
void TtsCombo::SetDropDownCols(int v) {
  PassChanged(*list_, v, &TtsComboGrid::GetDropDownCols, &TtsComboGrid::SetDropDownCols);
}
void TtsCombo::SetValueCol(int v) {
  PassChanged(*list_, v, &TtsComboGrid::GetValueCol, &TtsComboGrid::SetValueCol);
}
void TtsCombo::SetComboDisplayCol(int v) { list_->ComboDisplayCol = v; }
void TtsCombo::SetValueColSorted(bool v) {
  PassChanged(*list_, v, &TtsComboGrid::GetValueColSorted, &TtsComboGrid::SetValueColSorted);
}
void TtsCombo::SetCompareType(TtsComboCompareType v) {
  PassChanged(*list_, v, &TtsComboGrid::GetCompareType, &TtsComboGrid::SetCompareType);
}
void TtsCombo::SetAutoSearch(TtsComboAutoSearchType v) {
  PassChanged(*list_, v, &TtsComboGrid::GetAutoSearch, &TtsComboGrid::SetAutoSearch);
}
void TtsCombo::SetAutoFill(bool v) {
  PassChanged(*list_, v, &TtsComboGrid::GetAutoFill, &TtsComboGrid::SetAutoFill);
}
void TtsCombo::SetAutoFillConvertCase(TtsConvertCase v) { list_->AutoFillConvertCase = v; }
void TtsCombo::SetComboFlag(bool v) {
  PassChanged(*list_, v, &TtsComboGrid::GetComboFlag, &TtsComboGrid::SetComboFlag);
}
void TtsCombo::SetDropDownStyle(TtsDropDownStyle v) {
  PassChanged(*list_, v, &TtsComboGrid::GetDropDownStyle, &TtsComboGrid::SetDropDownStyle);
}

// ----- TtsComboGrid -----

TtsComboGrid::TtsComboGrid(TtsBaseGrid* owner) : TtsCustomGrid(owner) {
  IsComboGrid = true;
  OwnerGrid = owner;
  Construct();
}

void TtsComboGrid::SetDropDownRows(int v) {
  if (v == DropDownRows) return;
  DropDownRows = v;
  ResizeDropDown(DropDownCols, DropDownRows);
}

void TtsComboGrid::SetDropDownCols(int v) {
  if (v == DropDownCols) return;
  DropDownCols = v;
  ResizeDropDown(DropDownCols, DropDownRows);
}

void TtsComboGrid::SetAutoFill(bool v) {
  AutoFill = v;
  if (v && AutoSearch == asNone && !IsReading()) AutoSearch = asTop;
}

void TtsComboGrid::SetDropDownStyle(TtsDropDownStyle v) {
  if (v == DropDownStyle) return;
  DropDownStyle = v;
  if (OwnerGrid) OwnerGrid->RefreshEditor(true);
}
