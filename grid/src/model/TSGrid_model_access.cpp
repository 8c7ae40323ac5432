// Indexed property access by data index: columns by number or field name,
// row properties on sparse row objects, cell properties on sparse elements,
// display positions, ids and row state.
#include <algorithm>

#include "TSCommon.h"
#include "TSGrid_defrefs.h"
#include "TSGrid_axis.h"

// ----- columns -----

TtsCol* TtsBaseGrid::GetCol(const brimo::Variant& key) {
  if (key.Type() == brimo::VarType::String) {
    TtsCol* c = GridCols->FindByFieldName(key.ToString());
    if (!c) RaiseGridError("Unknown field name '" + key.ToString() + "'");
    return c;
  }
  int i = key.ToInt32();
  if (!CheckIndex(TtsAxis::Cols, i, 1, ColCount() - 1)) return nullptr;
  return Col(i);
}

// ----- showing and hiding -----

// After a column or row at display position p was shown (with its size) or
// hidden: the visible list, the base size, the view origin, the current cell
// and the selections follow. Rows move the current cell on inside the paint
// hold and keep a current row selected in single-row list mode; columns move
// it before, and bring the range selection along also for the row bar column.
void TtsBaseGrid::ItemVisibilityChanged(TtsAxis axis, int p, bool shown, int size) {
  TakeMoveBandOff();
  AxisParts ax(*this, axis);
  auto moveOn = [&](int from) { ax.MoveToEnterable(from); };
  auto changeSize = [&](int v) { ax.cols ? ChangeColWidth(p, v) : ChangeRowHeight(p, v); };
  if (p > 0) {
    if (shown)
      ax.visible.Add(p);
    else
      ax.visible.Remove(p);
  }
  if (shown) {
    changeSize(size);
    RefreshTopLeft(tlrInPaintLock);
    if (ax.Cur() == 0) moveOn(0);
  } else {
    changeSize(0);
    if (p > 0) {
      if (ax.sel.IsSelected(p)) ax.Deselect(p, p);
      if (ax.cols && p == ax.Cur()) moveOn(p);
      {
        PaintHold hold(*this);
        if (!ax.cols && p == ax.Cur()) moveOn(p);
        if (p >= ax.FirstScrollable()) RefreshTopLeft(tlrDirect);
      }
    }
    if (ax.cols)
      UpdateRangeSelectionCols(p);
    else if (p > 0)
      UpdateRangeSelectionRows(p);
  }
  UpdateScrollBars();
  RefreshEditor();
  if (!ax.cols) SelectCurrentRowIfNone(false);
  FlushSelectChanged(false);
  NotifyGridStatus();
}

// ----- display and data positions -----

int TtsBaseGrid::DataToDisplayCol(int d) const {
  return (d >= 0 && d < ColCount() && Col(d)) ? Col(d)->DisplayCol : 0;
}

void TtsBaseGrid::SetDataToDisplayCol(int d, int display) {
  ModelChange change(*this);
  if (d >= 1 && d < ColCount()) Col(d)->SetDisplayCol(display);
}

int TtsBaseGrid::DisplayColAt(int d) const {
  return (d >= 1 && d < ColCount()) ? Col(d)->DisplayCol : -1;
}

int TtsBaseGrid::DisplayToDataCol(int p) const {
  return (p >= 0 && p < int(DisplayToDataColMap.size()) && p < ColCount()) ? DisplayToDataColMap[p]
                                                                           : -1;
}

void TtsBaseGrid::SetDisplayToDataCol(int p, int d) {
  if (p >= 1 && p < ColCount() && DisplayToDataColMap[p] != d) DisplayToDataColMap[p] = d;
}

int TtsBaseGrid::DataColAt(int p) const {
  return (p >= 1 && p < ColCount()) ? DisplayToDataColMap[p] : -1;
}

int TtsBaseGrid::DataToDisplayRow(int d) const {
  return (d >= 0 && d < RowCount()) ? GridRows->MapIndex(d) : 0;
}

int TtsBaseGrid::DisplayRowAt(int d) const {
  return (d >= 1 && d < RowCount()) ? GridRows->MapIndex(d) : -1;
}

int TtsBaseGrid::DisplayToDataRow(int p) const {
  return (p >= 0 && p < int(DisplayToDataRowMap.size()) && p < RowCount()) ? DisplayToDataRowMap[p]
                                                                           : -1;
}

void TtsBaseGrid::SetDisplayToDataRow(int p, int d) {
  if (p >= 1 && p < RowCount() && DisplayToDataRowMap[p] != d) DisplayToDataRowMap[p] = d;
}

int TtsBaseGrid::DataRowAt(int p) const {
  return (p >= 1 && p < RowCount()) ? DisplayToDataRowMap[p] : -1;
}

// Moves the item at display position a to b; the items between shift one
// position towards a.
void TtsBaseGrid::MoveDisplay(TtsAxis axis, int a, int b) {
  if (a == b) return;
  TakeMoveBandOff();
  AxisParts ax(*this, axis);
  if (!ax.cols) GridRows->CreateIndexMap();
  const int x = ax.map[a];
  const int step = b < a ? -1 : 1;
  for (int i = a + step; i != b + step; i += step) {
    const int d = ax.map[i];
    ax.SetDisplayOf(d, i - step);
    ax.map[i - step] = d;
  }
  ax.SetDisplayOf(x, b);
  ax.map[b] = x;
}

// The sizes shift as one step: a hidden item's zero size must not be
// re-imposed at a position while the shift is half done.
void TtsBaseGrid::MoveSizes(TtsAxis axis, int a, int b) {
  if (a == b) return;
  AxisParts ax(*this, axis);
  PaintHold paint(*this);
  {
    HookHold hold(ax.inSizesChanged);
    const int moving = ax.Size(a);
    const int step = a < b ? 1 : -1;
    for (int i = a; i != b; i += step) ax.SetSize(i, ax.Size(i + step));
    ax.SetSize(b, moving);
  }
  ax.SizesChanged();
}

void TtsBaseGrid::SetDataToDisplayRow(int r, int d) {
  ModelChange change(*this);
  if (r < 1 || r > Rows() || d < 1 || d > Rows()) return;
  const int p = GridRows->MapIndex(r);
  if (p != d) MoveItemDisplay(TtsAxis::Rows, p, d);
}

void TtsBaseGrid::MoveItemDisplay(TtsAxis axis, int from, int to) {
  AxisParts ax(*this, axis);
  ax.MoveDisplay(from, to);
  ax.visible.MoveItem(from, to);
  ax.MoveSizes(from, to);
  ax.sel.MoveItem(from, to);
  ClipSelectionRange(axis, from, to);
  ax.DoMoved(to, 1, false);
  // Every item from one end to the other takes another position: redraw
  // when any of them shows.
  if (ax.AnyInView(from, to)) Invalidate();
  UpdateScrollBars();
  RefreshTopLeft(tlrInPaintLock);
  RefreshEditor();
}

// ----- ids -----

// With the index checks off, a row outside answers -1, the id of no row.
int TtsBaseGrid::GetRowId(int r) const {
  if (!CheckIndex(TtsAxis::Rows, r, 1, RowCount() - 1)) return -1;
  return GridRows->GetRowId(r);
}

int TtsBaseGrid::DataRowOfId(int id) const {
  int lo = 0, hi = Rows() + 1;
  while (hi - lo > 1) {
    int mid = (lo + hi) / 2;
    if (GridRows->GetRowId(mid) < id)
      lo = mid;
    else
      hi = mid;
  }
  return (hi <= Rows() && GridRows->GetRowId(hi) == id) ? hi : -1;
}

int TtsBaseGrid::DataColOfId(int id) const {
  for (int c = 1; c <= Cols(); ++c)
    if (Col(c)->Id == id) return c;
  return -1;
}

// ----- row properties -----

TtsRow* TtsBaseGrid::RowForRead(int r, int low, int high) const {
  CheckIndex(TtsAxis::Rows, r, low, high);
  return GridRows->RowObject(r);
}

void TtsBaseGrid::RowSetPrep(int r, bool isDefault, const std::function<void(TtsRow*)>& fn) {
  ModelChange change(*this);
  if (!CheckIndex(TtsAxis::Rows, r, 1, RowCount() - 1)) return;
  if (isDefault && !GridRows->RowObject(r)) return;
  TtsRow* row = GridRows->EnsureRow(r);
  fn(row);
  GridRows->DisposeIfDefault(r);
}

TColor TtsBaseGrid::GetRowColor(int r) const {
  auto* o = RowForRead(r, 1, RowCount() - 1);
  return o ? o->Color : clNotSet;
}
void TtsBaseGrid::SetRowColor(int r, TColor v) {
  RowSetPrep(r, v == clNotSet, [&](TtsRow* o) { o->SetColor(v); });
}
TsFont* TtsBaseGrid::GetRowFont(int r) {
  auto* o = RowForRead(r, 1, RowCount() - 1);
  return o ? o->GetFont() : nullptr;
}
void TtsBaseGrid::SetRowFont(int r, TsFont* f) {
  RowSetPrep(r, f == nullptr, [&](TtsRow* o) { o->SetFont(f); });
}
bool TtsBaseGrid::GetRowParentFont(int r) const {
  auto* o = RowForRead(r, 1, RowCount() - 1);
  return o ? o->ParentFont : true;
}
void TtsBaseGrid::SetRowParentFont(int r, bool v) {
  RowSetPrep(r, v, [&](TtsRow* o) { o->SetParentFont(v); });
}
bool TtsBaseGrid::GetRowKeepFont(int r) const {
  auto* o = RowForRead(r, 1, RowCount() - 1);
  return o ? o->KeepFont : false;
}
void TtsBaseGrid::SetRowKeepFont(int r, bool v) {
  RowSetPrep(r, !v, [&](TtsRow* o) { o->SetKeepFont(v); });
}
int TtsBaseGrid::GetRowHeightOf(int r) const {
  auto* o = RowForRead(r, 1, RowCount() - 1);
  return o ? o->Height : DefaultRowHeight();
}
void TtsBaseGrid::SetRowHeightOf(int r, int v) {
  RowSetPrep(r, v == DefaultRowHeight(), [&](TtsRow* o) { o->SetHeight(v); });
}

bool TtsBaseGrid::GetRowVisible(int r) const {
  auto* o = RowForRead(r, 1, Rows());
  return o ? o->Visible : true;
}

void TtsBaseGrid::SetRowVisible(int r, bool v) {
  ModelChange change(*this);
  if (!CheckIndex(TtsAxis::Rows, r, 1, Rows())) return;
  if (v && !GridRows->RowObject(r)) return;
  TtsRow* row = GridRows->EnsureRow(r);
  row->SetVisible(v);
  GridRows->DisposeIfDefault(r);
}

bool TtsBaseGrid::IsRowVisible(int r) const {
  if (r < 0 || r >= RowCount()) return false;
  if (r == 0) return GetHeadingOn();
  auto* o = GridRows->RowObject(r);
  return o ? o->Visible : true;
}

uint8_t TtsBaseGrid::GetRowAlignment(int r) const {
  auto* o = RowForRead(r, 1, RowCount() - 1);
  return o ? o->LegacyAlignment : 0;
}
void TtsBaseGrid::SetRowAlignment(int r, uint8_t v) {
  RowSetPrep(r, v == 0, [&](TtsRow* o) { o->SetAlignment(v); });
}
bool TtsBaseGrid::GetRowAlign(int r) const {
  auto* o = RowForRead(r, 1, RowCount() - 1);
  return o ? o->LegacyAlign : false;
}
void TtsBaseGrid::SetRowAlign(int r, bool v) {
  RowSetPrep(r, !v, [&](TtsRow* o) { o->SetAlign(v); });
}
TtsHorzAlignment TtsBaseGrid::GetRowHorzAlignment(int r) const {
  auto* o = RowForRead(r, 1, RowCount() - 1);
  return o ? o->HorzAlignment : htaDefault;
}
void TtsBaseGrid::SetRowHorzAlignment(int r, TtsHorzAlignment v) {
  RowSetPrep(r, v == htaDefault, [&](TtsRow* o) { o->SetHorzAlignment(v); });
}
TtsVertAlignment TtsBaseGrid::GetRowVertAlignment(int r) const {
  auto* o = RowForRead(r, 1, RowCount() - 1);
  return o ? o->VertAlignment : vtaDefault;
}
void TtsBaseGrid::SetRowVertAlignment(int r, TtsVertAlignment v) {
  RowSetPrep(r, v == vtaDefault, [&](TtsRow* o) { o->SetVertAlignment(v); });
}
TtsButtonType TtsBaseGrid::GetRowButtonType(int r) const {
  auto* o = RowForRead(r, 1, RowCount() - 1);
  return o ? o->ButtonType : btDefault;
}
TtsWordWrap TtsBaseGrid::GetRowWordWrap(int r) const {
  auto* o = RowForRead(r, 1, RowCount() - 1);
  return o ? o->WordWrap : wwDefault;
}

bool TtsBaseGrid::GetRowReadOnly(int r) const {
  if (r < 1 || r >= RowCount()) return false;
  auto* o = GridRows->RowObject(r);
  return o ? o->ReadOnly : false;
}

bool TtsBaseGrid::GetRowIs3D(int r) const {
  auto* o = RowForRead(r, 1, RowCount() - 1);
  return o ? o->Is3D : false;
}
void TtsBaseGrid::SetRowIs3D(int r, bool v) {
  RowSetPrep(r, !v, [&](TtsRow* o) { o->SetIs3D(v); });
}
std::string TtsBaseGrid::GetRowMaskName(int r) const {
  auto* o = RowForRead(r, 1, RowCount() - 1);
  return o ? o->MaskName : std::string();
}
TtsCombo* TtsBaseGrid::GetRowCombo(int r) const {
  auto* o = RowForRead(r, 1, RowCount() - 1);
  return o ? o->OwnCombo.get() : nullptr;
}
bool TtsBaseGrid::GetRowParentCombo(int r) const {
  auto* o = RowForRead(r, 1, RowCount() - 1);
  return o ? o->ParentCombo : true;
}
TtsDrawOption TtsBaseGrid::GetRowStretchPicture(int r) const {
  auto* o = RowForRead(r, 1, RowCount() - 1);
  return o ? o->StretchPicture : dopDefault;
}
TtsDrawOption TtsBaseGrid::GetRowShrinkPicture(int r) const {
  auto* o = RowForRead(r, 1, RowCount() - 1);
  return o ? o->ShrinkPicture : dopDefault;
}
TtsDrawOption TtsBaseGrid::GetRowCenterPicture(int r) const {
  auto* o = RowForRead(r, 1, RowCount() - 1);
  return o ? o->CenterPicture : dopDefault;
}
TtsDrawOption TtsBaseGrid::GetRowKeepAspectRatio(int r) const {
  auto* o = RowForRead(r, 1, RowCount() - 1);
  return o ? o->KeepAspectRatio : dopDefault;
}
TtsControlType TtsBaseGrid::GetRowControlType(int r) const {
  auto* o = RowForRead(r, 1, RowCount() - 1);
  return o ? o->ControlType : ctDefault;
}
TtsSpinOptions TtsBaseGrid::GetRowSpinOptions(int r) const {
  auto* o = RowForRead(r, 1, RowCount() - 1);
  return o ? o->SpinOptions : spoAll;
}
double TtsBaseGrid::GetRowSpinIncrement(int r) const {
  auto* o = RowForRead(r, 1, RowCount() - 1);
  return o ? o->SpinIncrement : 1.0;
}
TtsDateTimeDefComponent* TtsBaseGrid::GetRowDateTimeDef(int r) const {
  auto* o = RowForRead(r, 1, RowCount() - 1);
  return o ? o->DateTimeDef : nullptr;
}
void TtsBaseGrid::SetRowDateTimeDef(int r, TtsDateTimeDefComponent* d) {
  ForgetWaitingDefRef(*this, drRowDateTimeDef, 0, r);
  RowSetPrep(r, d == nullptr, [&](TtsRow* o) { o->SetDateTimeDef(d); });
}
TtsDropDownStyle TtsBaseGrid::GetRowDropDownStyle(int r) const {
  auto* o = RowForRead(r, 1, RowCount() - 1);
  return o ? o->GetDropDownStyle() : ddDropDown;
}

// ----- row state -----

void TtsBaseGrid::SetRowChanged(int r, bool v) {
  ModelChange change(*this);
  if (!CheckIndex(TtsAxis::Rows, r, 1, Rows())) return;
  if (r >= int(RowChangedBits.size()) || RowChangedBits[r] == v) return;
  RowChangedBits[r] = v;
  if (!v && GridRows->MapIndex(r) == CurRow) {
    RowEditPending = false;
    InvalidateCell(0, CurRow);
  }
}

bool TtsBaseGrid::GetRowChanged(int r) const {
  if (r < 1 || r >= RowCount() || r >= int(RowChangedBits.size())) return false;
  return RowChangedBits[r];
}

void TtsBaseGrid::SetRowSelected(int r, bool v) {
  ModelChange change(*this);
  if (!CheckIndex(TtsAxis::Rows, r, 1, Rows())) return;
  int d = GridRows->MapIndex(r);
  if (RowSelection.IsSelected(d) != v) SelectRows(d, d, v);
}

bool TtsBaseGrid::GetRowSelected(int r) const {
  CheckIndex(TtsAxis::Rows, r, 1, Rows());
  return RowSelection.IsSelected(GridRows->MapIndex(r));
}

bool TtsBaseGrid::IsRowSelected(int r) const {
  if (r < 1 || r >= RowCount()) return false;
  return RowSelection.IsSelected(GridRows->MapIndex(r));
}

// ----- cell properties -----

bool TtsBaseGrid::CheckCellIndex(int c, int r) const {
  return CheckIndex(TtsAxis::Cols, c, 1, Cols()) && CheckIndex(TtsAxis::Rows, r, 1, RowCount() - 1);
}

// A checked lookup checks the cell before the cache answers: the cache may
// hold a cell outside the grid that an unchecked getter asked about.
TtsCellElement* TtsBaseGrid::FindCellElement(int c, int r, bool checked) {
  if (checked && !CheckCellIndex(c, r)) return nullptr;
  if (!CacheInvalid && CachedCol == c && CachedRow == r) return CachedElement;
  if (CellProps->Empty()) return nullptr;
  if (checked) {
    bool colHas = c >= 0 && c < int(ColCellIndex.size()) && ColCellIndex[c];
    bool rowHas = r >= 0 && r < int(RowCellIndex.size()) && RowCellIndex[r];
    if (!colHas && !rowHas) return nullptr;
  }
  TtsCellElement* e = CellProps->Find(c, r);
  CachedCol = c;
  CachedRow = r;
  CachedElement = e;
  CacheInvalid = false;
  return e;
}

TtsCellElement* TtsBaseGrid::AddCellElement(int c, int r) {
  TtsCellElement* e = CellProps->CreateElement(c, r);
  CellProps->AddElement(e);  // owns it from here, also when it fails
  return e;
}

template <class T>
T TtsBaseGrid::CellGet(int c, int r, int id, int kind, T dflt) {
  TtsCellElement* e = FindCellElement(c, r, false);
  if (!e) return dflt;
  return static_cast<T>(e->GetProp(id, kind).AsInt());
}

// With the index checks off, a cell outside the grid is left alone, as the
// row setters leave a row outside: no element is made for a cell the grid
// does not have.
bool TtsBaseGrid::CellSet(int c, int r, int id, int kind, const TsVariant& v, bool refresh) {
  ModelChange change(*this);
  if (!CheckCellIndex(c, r)) return false;
  TtsCellElement* e = FindCellElement(c, r, true);
  CellProps->SetElementProp(c, r, refresh, kind, id, v, e);
  return true;
}

TColor TtsBaseGrid::GetCellColor(int c, int r) {
  return CellGet<TColor>(c, r, rgColor, 0, clNotSet);
}
void TtsBaseGrid::SetCellColor(int c, int r, TColor v) {
  CellSet(c, r, rgColor, 0, TsVariant(int32_t(v)));
}

TsFont* TtsBaseGrid::GetCellFont(int c, int r) {
  TtsCellElement* e = FindCellElement(c, r, false);
  bool followsParent = true;
  if (e) {
    if (!e->OwnFont && e->KeepFont)
      e->SetFontLocked(&Font);
    else if (e->OwnFont && e->ParentFont && !e->KeepFont && !IsReading())
      e->SetFontLocked(nullptr);
    followsParent = e->ParentFont;
  }
  if (followsParent && IsWriting()) return nullptr;
  if (e && e->OwnFont) return e->OwnFont.get();
  if (IsReading()) {
    SetCellFont(c, r, &Font);
    e = FindCellElement(c, r, false);
    return e ? e->OwnFont.get() : nullptr;
  }
  return nullptr;
}

void TtsBaseGrid::SetCellFont(int c, int r, const TsFont* f) {
  CellSet(c, r, rgFont, 0, TsVariant::MakeObject(f));
}

bool TtsBaseGrid::GetCellParentFont(int c, int r) {
  TtsCellElement* e = FindCellElement(c, r, false);
  return e ? e->ParentFont : true;
}

void TtsBaseGrid::SetCellParentFont(int c, int r, bool v) {
  ModelChange change(*this);
  if (!CheckCellIndex(c, r)) return;
  TtsCellElement* e = FindCellElement(c, r, true);
  bool cur = e ? e->ParentFont : true;
  if (v == cur) return;
  if (!v) {
    // The cell keeps a copy of the font it shows now.
    TsFont shown;
    if (TsFont* eff = EffectiveCellFont(c, r)) shown.Assign(*eff);
    if (e) {
      CellProps->SetElementProp(c, r, true, 0, rgParentFont, TsVariant(false), e);
      if (e) e->SetFontLocked(&shown);
    } else {
      SetCellFont(c, r, &shown);
    }
    return;
  }
  CellProps->SetElementProp(c, r, true, 0, rgParentFont, TsVariant(true), e);
  if (e) {
    if (!e->KeepFont) {
      e->SetFontLocked(nullptr);
      CellProps->RemoveIfDefault(e);
    } else if (e->OwnFont) {
      e->SetFontLocked(&Font);
    }
  }
}

bool TtsBaseGrid::GetCellKeepFont(int c, int r) {
  TtsCellElement* e = FindCellElement(c, r, false);
  return e ? e->KeepFont : false;
}

void TtsBaseGrid::SetCellKeepFont(int c, int r, bool v) {
  ModelChange change(*this);
  if (!CheckCellIndex(c, r)) return;
  TtsCellElement* e = FindCellElement(c, r, true);
  CellProps->SetKeepFont(c, r, v, e);
}

uint8_t TtsBaseGrid::GetCellAlignment(int c, int r) {
  return CellGet<uint8_t>(c, r, rgAlignment, 0, 0);
}
void TtsBaseGrid::SetCellAlignment(int c, int r, uint8_t v) {
  CellSet(c, r, rgAlignment, 0, TsVariant::MakeByte(v));
}
bool TtsBaseGrid::GetCellAlign(int c, int r) {
  TtsCellElement* e = FindCellElement(c, r, false);
  return e ? e->LegacyAlign : false;
}
void TtsBaseGrid::SetCellAlign(int c, int r, bool v) { CellSet(c, r, rgAlign, 0, TsVariant(v)); }
TtsHorzAlignment TtsBaseGrid::GetCellHorzAlignment(int c, int r) {
  return CellGet<TtsHorzAlignment>(c, r, rgHorzAlignment, 0, htaDefault);
}
void TtsBaseGrid::SetCellHorzAlignment(int c, int r, TtsHorzAlignment v) {
  CellSet(c, r, rgHorzAlignment, 0, TsVariant::MakeByte(v));
}
TtsVertAlignment TtsBaseGrid::GetCellVertAlignment(int c, int r) {
  return CellGet<TtsVertAlignment>(c, r, rgVertAlignment, 0, vtaDefault);
}
void TtsBaseGrid::SetCellVertAlignment(int c, int r, TtsVertAlignment v) {
  CellSet(c, r, rgVertAlignment, 0, TsVariant::MakeByte(v));
}
bool TtsBaseGrid::GetCellIs3D(int c, int r) {
  TtsCellElement* e = FindCellElement(c, r, false);
  return e ? e->Is3D : false;
}
void TtsBaseGrid::SetCellIs3D(int c, int r, bool v) { CellSet(c, r, rg3D, 0, TsVariant(v)); }

TtsReadOnly TtsBaseGrid::GetCellReadOnly(int c, int r) const {
  TtsCellElement* e = CellProps->Find(c, r);
  return e ? e->ReadOnly : roDefault;
}

TtsReadOnly TtsBaseGrid::GetCellReadOnlyCached(int c, int r) {
  return CellGet<TtsReadOnly>(c, r, rgCellReadOnly, 0, roDefault);
}
void TtsBaseGrid::SetCellReadOnly(int c, int r, TtsReadOnly v) {
  CellSet(c, r, rgCellReadOnly, 0, TsVariant::MakeByte(v));
}
TtsWordWrap TtsBaseGrid::GetCellWordWrap(int c, int r) {
  return CellGet<TtsWordWrap>(c, r, rgWordWrap, 0, wwDefault);
}
void TtsBaseGrid::SetCellWordWrap(int c, int r, TtsWordWrap v) {
  CellSet(c, r, rgWordWrap, 0, TsVariant::MakeByte(v));
}
TtsButtonType TtsBaseGrid::GetCellButtonType(int c, int r) {
  return CellGet<TtsButtonType>(c, r, rgButtonType, 0, btDefault);
}

void TtsBaseGrid::SetCellButtonType(int c, int r, TtsButtonType v) {
  if (IsComboGrid) return;
  CellSet(c, r, rgButtonType, 0, TsVariant::MakeByte(v));
  if (v == btCombo) CreateComboObject();
}

TtsDropDownStyle TtsBaseGrid::GetCellDropDownStyle(int c, int r) {
  return CellGet<TtsDropDownStyle>(c, r, rgDropDownStyle, 0, ddDropDown);
}
void TtsBaseGrid::SetCellDropDownStyle(int c, int r, TtsDropDownStyle v) {
  CellSet(c, r, rgDropDownStyle, 0, TsVariant::MakeByte(v));
}
TtsControlType TtsBaseGrid::GetCellControlType(int c, int r) {
  return CellGet<TtsControlType>(c, r, rgControlType, 0, ctDefault);
}

void TtsBaseGrid::SetCellControlType(int c, int r, TtsControlType v) {
  if (v == GetCellControlType(c, r)) return;
  if (CellSet(c, r, rgControlType, 0, TsVariant::MakeByte(v))) ValidateStoredValues(c, r);
}

TtsSpinOptions TtsBaseGrid::GetCellSpinOptions(int c, int r) {
  return CellGet<TtsSpinOptions>(c, r, rgSpinOptions, 0, spoAll);
}
void TtsBaseGrid::SetCellSpinOptions(int c, int r, TtsSpinOptions v) {
  CellSet(c, r, rgSpinOptions, 0, TsVariant::MakeByte(v));
}

double TtsBaseGrid::GetCellSpinIncrement(int c, int r) {
  TtsCellElement* e = FindCellElement(c, r, false);
  return e ? e->SpinIncrement : 1.0;
}

void TtsBaseGrid::SetCellSpinIncrement(int c, int r, double v) {
  CellSet(c, r, rgSpinIncrement, 0, TsVariant(v));
}

std::string TtsBaseGrid::GetCellMaskName(int c, int r) {
  TtsCellElement* e = FindCellElement(c, r, false);
  return e ? e->MaskName : std::string();
}

void TtsBaseGrid::SetCellMaskName(int c, int r, const std::string& v) {
  CellSet(c, r, rgMaskName, 0, TsVariant(v), false);
}

TtsCombo* TtsBaseGrid::GetCellCombo(int c, int r) {
  TtsCellElement* e = FindCellElement(c, r, false);
  return e ? e->OwnCombo.get() : nullptr;
}

void TtsBaseGrid::SetCellCombo(int c, int r, const TtsCombo* v) {
  if (IsComboGrid) return;
  bool design = IsDesignGrid();
  CellSet(c, r, rgCombo, 0, TsVariant::MakeObject(v), design);
  if (design && v && v->GetDropDownStyle() == ddDropDownList) {
    Rec("CurrentCell.RefreshEditor");
    if (CurrentCell) CurrentCell->RefreshEditor();
    RefreshEditor();
  }
}

bool TtsBaseGrid::GetCellParentCombo(int c, int r) {
  TtsCellElement* e = FindCellElement(c, r, false);
  return e ? e->ParentCombo : true;
}

void TtsBaseGrid::SetCellParentCombo(int c, int r, bool v) {
  CellSet(c, r, rgParentCombo, 0, TsVariant(v), false);
}

TtsDrawOption TtsBaseGrid::GetCellPicture(int c, int r, TtsPictureKind kind) {
  return CellGet<TtsDrawOption>(c, r, rgPictures, kind, dopDefault);
}
void TtsBaseGrid::SetCellPicture(int c, int r, TtsPictureKind kind, TtsDrawOption v) {
  CellSet(c, r, rgPictures, kind, TsVariant::MakeByte(v));
}

TtsDateTimeDefComponent* TtsBaseGrid::GetCellDateTimeDef(int c, int r) {
  TtsCellElement* e = FindCellElement(c, r, false);
  return e ? e->DateTimeDef : nullptr;
}

void TtsBaseGrid::SetCellDateTimeDef(int c, int r, TtsDateTimeDefComponent* v) {
  ForgetWaitingDefRef(*this, drCellDateTimeDef, c, r);
  CellSet(c, r, rgDateTimeDef, 0, TsVariant::MakeObject(v), false);
}
int32_t TtsBaseGrid::GetCellTag(int c, int r) { return CellGet<int32_t>(c, r, rgTag, 0, 0); }
void TtsBaseGrid::SetCellTag(int c, int r, int32_t v) { CellSet(c, r, rgTag, 0, TsVariant(v)); }

const void* TtsBaseGrid::GetCellObject(int c, int r) {
  TtsCellElement* e = FindCellElement(c, r, false);
  return e ? e->ObjectRef : nullptr;
}

void TtsBaseGrid::SetCellObject(int c, int r, const void* v) {
  CellSet(c, r, rgObject, 0, TsVariant::MakeObject(v));
}

int GetCellCheckState(TtsBaseGrid* g, int c, int r) {
  std::string vals;
  g->EffectiveCheckBoxValues(c, r, vals);
  brimo::Variant v;
  g->GetCellValue(c, r, v);
  return brimo::VariantToCheckState(v, vals);
}
