// The grid object: construction with its defaults and owned objects,
// destruction, errors and checks, timers and design state, data counts and
// the stored cell values.
#include <algorithm>
#include <cstdio>

#include "TSEditAdapters.h"
#include "TSGrid_axis.h"
#include "TSCommon.h"
#include "TSDateTimeDef.h"
#include "TSGrid_defrefs.h"
#include "errors.h"
#include "TSImageList.h"
#include "TSMask.h"

namespace {
// CanLeaveCell's target when the current column (row) goes: none on that axis.
constexpr int kNoItem = -1;
constexpr bool kLeaveByUser = true;
constexpr bool kInvalidateOldEditorCell = true;
constexpr bool kNoRepaint = false;
}  // namespace

static std::string Fmt(const char* f, int v) {
  char b[160];
  std::snprintf(b, sizeof b, f, v);
  return b;
}

TtsBaseGrid::TtsBaseGrid(void*) : brimo::TCustomGrid_ts(nullptr) {}

// The construction sequence (run once by the concrete grid class, so that
// the virtual factories of that class are the ones used). The grid's
// defaults are its members' initialisers (TSGrid_model.h) and nowhere else:
// a new grid, a grid reset to its defaults (a fresh grid copied over it) and
// the form stream's defaults (read from a fresh grid) all come from there.
// This sequence builds the owned objects and hands those defaults to what
// keeps its own copy: the base grid's options, sizes, counts and scroll bars.
void TtsBaseGrid::Construct() {
  InvalidateCellCache();
  XMLExport = std::make_unique<TosXMLExport>();
  ResizeDisplayColMap(0);
  ResizeDisplayRowMap(0);
  GridCols = CreateGridCols();
  GridRows = CreateGridRows();
  CurrentCell = CreateCurrentCell();
  ResizeCellIndexLists(0, 0);
  CellProps = std::make_unique<TtsCellPropSet>(this);
  // the three links (the keep-font lists are plain members)
  MaskLink = std::make_unique<brimo::TtsGridMaskLink>(this);
  ImageLink = std::make_unique<brimo::TtsGridImageLink>(this);
  DateTimeLink = std::make_unique<brimo::TtsGridDateTimeLink>(this);
  InitDefaults();
  RowSelection.SetSize(RowCount());
  ColSelection.SetSize(ColCount());
  CreateEditControls();
  setAttribute(Qt::WA_InputMethodEnabled, true);  // typing may start in an input method
  VisibleCols.SetCount(Cols(), 1);
  VisibleRows.SetCount(Rows(), 1);
  RowChangedBits.assign(RowCount(), false);
  // the base grid draws no scroll bars of its own; ScrollBars is the grid's
  brimo::TCustomGrid_ts::SetScrollBars(brimo::ssNone);
  ServiceLog.clear();  // construction is not a recorded change
  constructed_ = true;
}

// The base grid's copies of the defaults (options, line width, default
// sizes, counts, row bar and heading sizes) and the fonts' hooks.
void TtsBaseGrid::InitDefaults() {
  DefaultsInProgress = true;
  SetOptions(0);
  SetDefaultRowHeight(InitialDefaultRowHeight);
  SetDefaultColWidth(InitialDefaultColWidth);
  SetCols(GetDefaultColCount());
  SetRows(GetDefaultRowCount());
  GridCols->At(0)->Width = GridCols->At(0)->BaseWidth = RowBarWidthMem;
  SetColWidth(0, RowBarWidthMem);
  GridRows->RowObject(0)->Height = HeadingHeightMem;
  SetRowHeight(0, HeadingHeightMem);
  SetGridLineWidth(0);
  HeadingFont = std::make_unique<TsFont>();
  HeadingFont->Assign(Font);
  HeadingFont->OnChange = [this] { HeadingFontChanged(); };
  Font.OnChange = [this] { CMFontChanged(); };
  DefaultsInProgress = false;
}

TtsBaseGrid::~TtsBaseGrid() {
  ComponentState |= csDestroying;
  ForgetWaitingDefRefs(*this);
  StopTimer(ButtonTimer);
  CloseDropDowns(false);
  // Whatever path opened a drop-down, a destroyed grid is never left in
  // the registry for the next press to use.
  RemoveDropDownHooks(this);
  KeepFontCols.clear();
  KeepFontRows.clear();
  KeepFontCells.clear();
  MaskLink.reset();
  ImageLink.reset();
  ImageListIds.clear();
  // The editors go after the drop-downs are closed: closing one may still
  // reach the active editor.
  DestroyEditControls();
  RowChangedBits.clear();
  EndMemoryCanvas();
  // Column and row objects call back into the grid while they die; those
  // callbacks check the destroying state (see RefreshCombo and friends).
  GridCols.reset();
  GridRows.reset();
  CurrentCell.reset();
  DisplayToDataColMap.clear();
  DisplayToDataRowMap.clear();
  CellProps.reset();
  ColCellIndex.clear();
  RowCellIndex.clear();
  HeadingFont.reset();
  Combo.reset();
  Store.reset();
  SetDateTimeDef(nullptr);
  DateTimeLink.reset();
  XMLExport.reset();
}

// ----- errors and checks -----

void TtsBaseGrid::RaiseGridError(const std::string& msg) const {
  if (IsComboGrid && OwnerGrid) throw EInvalidGridOperation(OwnerGrid->Name + ".Combo: " + msg);
  throw EInvalidGridOperation(Name + ": " + msg);
}

void TtsBaseGrid::RaiseGridErrorIfOn(const std::string& msg) const {
  if (ErrorSwitch) RaiseGridError(msg);
}

bool TtsBaseGrid::CheckIndex(TtsAxis axis, int index, int low, int high) const {
  if (index >= low && index <= high) return true;
  RaiseGridErrorIfOn(Fmt(
      axis == TtsAxis::Rows ? "Row index %d out of range" : "Column index %d out of range", index));
  return false;
}

bool TtsBaseGrid::CheckNotInCellLoaded() const {
  if (!InCellLoaded) return true;
  RaiseGridErrorIfOn("Cannot get Cell property value while in OnCellLoaded event");
  return false;
}

bool TtsBaseGrid::CheckCellValueType(TtsControlType t, const brimo::Variant& v) const {
  using brimo::VarType;
  if (IsDesignGrid()) return true;
  VarType k = v.Type();
  bool isInt = k == VarType::Integer || k == VarType::SmallInt || k == VarType::Byte;
  switch (t) {
    case ctText:
      if (k == VarType::String) return true;
      RaiseGridErrorIfOn("Invalid cell value. A text column requires a value of type string");
      return false;
    case ctCheck:
      if (k == VarType::String || k == VarType::Null || isInt) return true;
      RaiseGridErrorIfOn(
          "Invalid cell value. A checkbox column requires a value of type TCheckBoxState or "
          "string");
      return false;
    case ctPicture:
      if (k == VarType::String || isInt || k == VarType::ObjectRef) return true;
      RaiseGridErrorIfOn(
          "Invalid cell value. A picture column requires a value of type TBitmap or string");
      return false;
    default:
      return true;
  }
}

// ----- timers -----

bool TtsBaseGrid::StopTimer(int& handle) {
  if (handle == 0) return false;
  if (HandleAllocated()) {
    KillTimer(handle);
    Rec("KillTimer " + std::to_string(handle));
  }
  handle = 0;
  return true;
}

void TtsBaseGrid::StartTimer(int& handle, int id, bool restart, int interval) {
  if (!restart && handle != 0) return;
  StopTimer(handle);
  Rec("SetTimer " + std::to_string(id) + " " + std::to_string(interval));
  if (HandleAllocated()) SetTimer(id, interval);
  handle = id;
}

void TtsBaseGrid::StartSpinTimer(bool first) {
  if (SpinTimer != 0) return;
  StartTimer(SpinTimer, gtSpin, false, first ? SpinStartDelay : SpinRepeatDelay);
}

void TtsBaseGrid::SwitchSpinTimer() {
  if (SpinTimer == 0 || !Press.SpinStartPhase) return;
  StopTimer(SpinTimer);
  Press.SpinStartPhase = false;
  StartTimer(SpinTimer, gtSpin, false, SpinRepeatDelay);
}

void TtsBaseGrid::TimerTick(int id) {
  if (id == gtSpin) SwitchSpinTimer();
}

// No form designer hosts the grid in this program: the notice a designer
// would take goes to the service log only.
void TtsBaseGrid::NotifyDesigner() {
  if (!(ComponentState & csReading) && HasPainted) Rec("DesignerModified");
}

bool TtsBaseGrid::IsDesignGrid() const {
  if (IsComboGrid && OwnerGrid) return OwnerGrid->IsDesignGrid();
  return (ComponentState & csDesigning) || Designing() || DesignCopy;
}

bool IsDesignGrid(const TtsBaseGrid* g) { return g->IsDesignGrid(); }

// ----- counts and sizes -----

void TtsBaseGrid::SetCols(int v) {
  ModelChange change(*this);
  if (RemovedCols > 0) return;
  if (ComponentState & csLoading && !ColMatchByNumber) return;
  SetItemCount(TtsAxis::Cols, std::max(v, 0));
}

void TtsBaseGrid::SetRows(int v) {
  ModelChange change(*this);
  if (RemovedRows > 0) return;
  SetItemCount(TtsAxis::Rows, std::max(v, 0));
}

// The count of one axis becomes n. The current cell stays on its data cell
// when that remains, else it moves to the nearest enterable item (a pending
// edit of the cell that goes must end first); the selection changes the
// removal made are reported once, at the end.
void TtsBaseGrid::SetItemCount(TtsAxis axis, int n) {
  AxisParts ax(*this, axis);
  if (n == ax.Items()) return;
  const int oldCount = ax.Items(), curDataCol = CurDataCol, curDataRow = CurDataRow;
  const int curData = ax.CurData();
  // the last row in edit-insert mode, entered or not
  const bool curWasInsert = !ax.cols && IsInsertRow(CurRow);
  const bool curGoes = curData > n;
  // rows an undo removes need no leave check: the undo ended the edits
  const bool mayLeave = !curGoes || (!ax.cols && UndoRunning) ||
                        (ax.cols ? CanLeaveCell(kNoItem, curDataRow, !kLeaveByUser)
                                 : CanLeaveCell(curDataCol, kNoItem, !kLeaveByUser));
  if (!mayLeave) return;
  HideEditorNow(!kInvalidateOldEditorCell);
  const bool removing = n < oldCount && !DefaultsInProgress;
  if (removing) RemoveTrailing(axis, n);
  if (!ax.cols && GridMode == gmEditInsert) {
    SetInsertRowCount(1);
    InsertPending = false;
  }
  {
    PaintHold hold(*this);
    ChangeItemCount(axis, n);
    RefreshTopLeft(tlrDirect);
    if (removing) {
      if (curWasInsert) {
        ChangeCurrentCell(CurCol, RowCount() - 1, true, true);
        if (DisplayToDataRow(RowCount() - 1) == curDataRow) InvalidateRow(RowCount() - 1);
      } else if (curGoes && n == 0 && !ax.cols && InsertRowCount > 0) {
        ChangeCurrentCell(CurCol, RowCount() - 1, true, true);  // only the insert row is left
      } else if (curGoes) {
        ax.MoveToEnterable(std::min(ax.Cur(), n));
      } else {
        SetCurrentDataCell(curDataCol, curDataRow);
      }
    } else if (ax.cols ? CurCol < 1 : oldCount == 0) {
      ax.MoveToEnterable(ax.cols ? FirstEnterableCol(SkipsReadOnly())
                                 : FirstEnterableRow(SkipsReadOnly(), IsSingleRowListMode()));
    } else if (curWasInsert) {
      SetEditSelectMode(0);
      ResetCurrentCellValue();
    }
    // an open list is sized again; a closed one is copied afresh when it next opens
    if (IsComboGrid && OwnerGrid && OwnerGrid->IsComboDroppedDown())
      ResizeDropDown(GetDropDownCols(), GetDropDownRows());
  }
  // Under a redraw hold (rows appended one by one) the editor is placed
  // once, when the hold ends, not again for every count.
  if (IsRedrawLockFree())
    ShowEditor();
  else
    EditorShowPending = true;
  SelectCurrentRowIfNone(true);
  FlushSelectChanged(false);
  NotifyGridStatus();
}

// Sets the data count of one axis (items beyond n already carried out).
// When the base grid refuses the new count (an event handler fails), it
// restores its own count and the stores follow it back (see SizeChanged); the
// data count and the visible list are restored here, so the model stays
// whole. Items a refused shrink let go of come back with default properties.
void TtsBaseGrid::ChangeItemCount(TtsAxis axis, int n) {
  AxisParts ax(*this, axis);
  PaintHold paint(*this);
  ax.removed = 0;
  const int prev = ax.dataCount;
  const int oldBaseRows = RowCount();
  const int oldBaseCols = ColCount();
  const int oldLastHeight = brimo::TCustomGrid_ts::GetRowHeight(oldBaseRows - 1);
  const int oldLastWidth = brimo::TCustomGrid_ts::GetColWidth(oldBaseCols - 1);
  ax.dataCount = n;
  if (n < prev) ax.cols ? DeleteStoredCols(n + 1, prev) : DeleteStoredRows(n + 1, prev);
  try {
    if (ax.cols)
      SetColCount(n + 1);
    else
      SetRowCount(n + InsertRowCount + 1);
  } catch (...) {
    ax.dataCount = prev;
    ax.reported = prev;
    try {
      SizeChanged(ColCount(), RowCount());
      RebuildVisible(axis);
    } catch (...) {}
    throw;
  }
  SetVisibleCount(axis, prev);
  if (ax.cols && ColCount() > oldBaseCols) {
    // The column that was last keeps its own width (none when hidden); the
    // row bar, when it was the only column, keeps the width it had.
    const int last = oldBaseCols - 1;
    if (last >= 1) {
      const TtsCol* c = Col(DisplayToDataCol(last));
      if (c) ChangeColWidth(last, c->Visible ? c->Width : 0);
    } else {
      ChangeColWidth(0, oldLastWidth);
    }
  }
  if (!ax.cols && RowCount() > oldBaseRows) {
    // The row that was last (the insert row, when there was one) keeps the
    // base height it had, which need not be that of the data row shown
    // there now: that row's own height, or none when it is hidden. The
    // heading, when it was the only row, keeps its height.
    const int last = oldBaseRows - 1;
    if (last >= 1) {
      const int dataRow = DisplayToDataRow(last);
      ChangeRowHeight(last, IsRowVisible(dataRow) ? GridRows->GetRowHeight(dataRow) : 0);
    } else {
      ChangeRowHeight(0, oldLastHeight);
    }
  }
  ax.cols ? EnsureFixedCols() : EnsureFixedRows();
  // The insert row turned into a data row (or back) leaves the base row
  // count as it was, so the size-changed hook did not run: the data count
  // it reports changed all the same.
  if (ax.reported != ax.dataCount) {
    const int reported = ax.reported;
    ax.reported = ax.dataCount;
    if (ax.cols)
      DoColCountChanged(reported, ax.dataCount);
    else
      NotifyRowCountChanged(reported, ax.dataCount);
  }
  NotifyTopLeftChanged(false);
  // The whole view is repainted, not only the last visible column or row
  // and what lies beyond it: the fixed counts applied again, the insert
  // row added or dropped and the scroll range may each have moved cells
  // above it, and one paint of the view costs no more than tracking them.
  Invalidate();
}

void TtsBaseGrid::SetInsertRowCount(int n) {
  PrevInsertRowCount = InsertRowCount;
  InsertRowCount = n;
}

void TtsBaseGrid::AddInsertRow() {
  if (GridMode != gmEditInsert || InsertRowCount != 0) return;
  ModelChange change(*this);
  SetInsertRowCount(1);
  ChangeRowCount(Rows());
}

// The same step as entering the insert row, without its repaint.
void TtsBaseGrid::CommitInsertRow() {
  if (GridMode != gmEditInsert || InsertRowCount == 0) return;
  ModelChange change(*this);
  UpdateInsertRow(kNoRepaint);
}

void TtsBaseGrid::SetStorageDimensions(int cols, int rows) {
  if (!StoreDataOn || !Store) return;
  Store->RowGrowth = rows;
  Store->ColGrowth = rows > 256 ? std::min(cols, 256) : cols;
}

void TtsBaseGrid::ResizeDisplayMap(TtsAxis axis, int start) {
  AxisParts ax(*this, axis);
  ax.map.resize(ax.Base());
  for (int i = std::max(start, 0); i < ax.Base(); ++i) ax.map[i] = i;
}

// The visible list after the data count changed from prev: new items are
// visible; on a shrink only positions within the data count stay listed.
void TtsBaseGrid::SetVisibleCount(TtsAxis axis, int prev) {
  AxisParts ax(*this, axis);
  TtsVisibleItems& v = ax.visible;
  const int n = ax.Items();
  if (prev < n) {
    if (v.Materialised) {
      for (int p = prev + 1; p <= n; ++p) v.Add(p);
    } else {
      v.SetCount(v.VisibleCount + (n - prev), prev + 1);
    }
  } else {
    int keep = 0;
    for (int i = 1; i <= v.Count(); ++i)
      if (v.Item(i) <= n) ++keep;
    if (v.Materialised) v.Fill(keep, 0);
    v.VisibleCount = keep;
  }
}

void TtsBaseGrid::SetDefaultColWidth(int v) {
  brimo::TCustomGrid_ts::SetDefaultColWidth(v);
  if (!DefaultsInProgress) Invalidate();
}

void TtsBaseGrid::SetDefaultRowHeight(int v) {
  brimo::TCustomGrid_ts::SetDefaultRowHeight(v);
  // A new default puts every row back at it; a row whose object held only
  // its height is now a default row and keeps no object.
  if (GridRows)
    for (int d = 1; d < GridRows->Count; ++d) GridRows->DisposeIfDefault(d);
  if (!DefaultsInProgress) Invalidate();
}

void TtsBaseGrid::SetHeadingOn(bool v) {
  if (v == headingOn_) return;
  headingOn_ = v;
  RowHeightsChanged();
  Invalidate();
  ResizeDropDown(GetDropDownCols(), GetDropDownRows());
}

void TtsBaseGrid::SetRowBarOn(bool v) {
  if (v == rowBarOn_) return;
  rowBarOn_ = v;
  ColWidthsChanged();
  Invalidate();
  ResizeDropDown(GetDropDownCols(), GetDropDownRows());
}

void TtsBaseGrid::SetDefaultButtonWidth(int v) {
  if (v == DefaultButtonWidth) return;
  DefaultButtonWidth = v;
  ReleaseButtons();
  RefreshEditor(true);
}
void TtsBaseGrid::SetDefaultButtonHeight(int v) {
  if (v == DefaultButtonHeight) return;
  DefaultButtonHeight = v;
  ReleaseButtons();
  RefreshEditor(true);
}
void TtsBaseGrid::SetSpinButtonWidth(int v) {
  if (v == SpinButtonWidth) return;
  SpinButtonWidth = v;
  ReleaseSpinButtons();
  RefreshEditor(true);
}
void TtsBaseGrid::SetSpinButtonHeight(int v) {
  if (v == SpinButtonHeight) return;
  SpinButtonHeight = v;
  ReleaseSpinButtons();
  RefreshEditor(true);
}

void TtsBaseGrid::SetThumbTracking(bool v) {
  if (v == ThumbTracking) return;
  ThumbTracking = v;
  SetOptions(v ? uint16_t(Options() | brimo::optThumbTracking)
               : uint16_t(Options() & ~brimo::optThumbTracking));
}

// Which of column and row wins changes every cell's resolved attributes:
// the editor takes them again, and stored values that no longer fit their
// cell's control type are dropped.
void TtsBaseGrid::SetDrawOverlap(TtsDrawOverlap v) {
  if (v == DrawOverlap) return;
  DrawOverlap = v;
  Invalidate();
  RefreshEditor(true);
  ValidateStoredValues(0, 0);
}

void TtsBaseGrid::SetCheckBoxStyle(TtsCheckBoxStyle v) {
  if (v == CheckBoxStyle) return;
  CheckBoxStyle = v;
  if (CheckControl) CheckControl->SetCheckBoxStyle(v);
  Invalidate();
  RefreshEditor(true);
}

brimo::TtsMaskDefsComponent* TtsBaseGrid::MaskDefs() const {
  return MaskLink ? MaskLink->MaskDefs() : nullptr;
}

void TtsBaseGrid::SetMaskDefs(brimo::TtsMaskDefsComponent* c) {
  ForgetWaitingDefRef(*this, drMaskDefs);
  if (!MaskLink || c == MaskLink->MaskDefs()) return;
  MaskLink->SetMaskDefs(c);
  SetupEditorMask();
}

brimo::TtsImageListComponent* TtsBaseGrid::ImageList() const {
  if (IsComboGrid && OwnerGrid) return OwnerGrid->ImageList();
  return ImageLink ? ImageLink->ImageList() : nullptr;
}

void TtsBaseGrid::SetImageList(brimo::TtsImageListComponent* c) {
  ForgetWaitingDefRef(*this, drImageList);
  if (IsComboGrid || !ImageLink || c == ImageLink->ImageList()) return;
  ImageLink->SetImageList(c);
  Invalidate();
}

void TtsBaseGrid::SetDateTimeDef(TtsDateTimeDefComponent* d) {
  ForgetWaitingDefRef(*this, drGridDateTimeDef);
  if (d == DateTimeDef) return;
  ReleaseDateTimeDef(DateTimeDef);
  DateTimeDef = d;
  UseDateTimeDef(d);
}

void TtsBaseGrid::SetGridMode(TtsGridMode m) {
  ModelChange change(*this);
  if (m == GridMode || (IsComboGrid && !IsDesignGrid() && !IsReading())) return;
  if (m == gmListBox && !CanLeaveCell(-1, -1, false)) return;
  GridMode = m;
  SetInsertRowCount(m == gmEditInsert ? 1 : 0);
  if (InsertRowCount != PrevInsertRowCount) ChangeRowCount(Rows());
  HideFocus(false);
  if (m != gmEditInsert) RefreshTopLeft(tlrInPaintLock);
  if (m == gmListBox || m == gmBrowse) {
    ResetCurrentCell();
    if (HideEditor(heForced)) Update();
  }
  // not while the stream or the constructor sets the mode
  if (!IsReading() && !DefaultsInProgress)
    MoveToEnterableRow(CurRow, true, IsSingleRowListMode(), SkipsReadOnly());
  if (m == gmEdit || m == gmEditInsert) {
    SetEditSelectMode(0);
    ShowEditor();
  }
  if (IsDesignGrid() && m != gmListBox) ClearAxisSelection(TtsAxis::Rows, -1);
  ShowFocus(false);
  SelectCurrentRowIfNone(true);
  FlushSelectChanged(false);
  NotifyGridStatus();
  Invalidate();
}

// Size-changed hook: keep the stores, selections and changed-row flags
// sized to the base counts and report the data count changes.
void TtsBaseGrid::SizeChanged(int32_t oldColCount, int32_t oldRowCount) {
  if (!GridCols) return;  // during construction, before the stores exist
  // The stores are brought from their own sizes: normally the previous
  // counts; after a refused change, the counts the base grid restored.
  oldColCount = GridCols->Count;
  oldRowCount = GridRows->Count;
  int oldDataCols = reportedCols_, oldDataRows = reportedRows_;
  reportedCols_ = DataColCount;
  reportedRows_ = DataRowCount;
  if (ColCount() < oldColCount) CompactOrder(TtsAxis::Cols);
  if (RowCount() < oldRowCount) CompactOrder(TtsAxis::Rows);
  if (ColCount() < oldColCount || RowCount() < oldRowCount) DropCellsOutside();
  if (ColCount() != oldColCount) {
    ResizeDisplayColMap(oldColCount);
    GridCols->UpdateCount(oldColCount);
    ColSelection.SetSize(ColCount());
  }
  if (RowCount() != oldRowCount) {
    ResizeDisplayRowMap(oldRowCount);
    GridRows->UpdateCount(oldRowCount);
    RowSelection.SetSize(RowCount());
    RowChangedBits.resize(RowCount(), false);
  }
  if (ColCount() != oldColCount || RowCount() != oldRowCount) ValidateButtonStates();
  ResizeCellIndexLists(oldColCount, oldRowCount);
  SetStorageDimensions(Cols(), Rows());
  // the current cell stays inside the grid
  if (CurCol > ColCount() - 1) CurCol = ColCount() - 1;
  if (CurRow > RowCount() - 1) CurRow = RowCount() - 1;
  CurDataCol = DisplayToDataCol(CurCol);
  CurDataRow = DisplayToDataRow(CurRow);
  if (oldDataCols != DataColCount) DoColCountChanged(oldDataCols, DataColCount);
  NotifyRowCountChanged(oldDataRows, DataRowCount);
  UpdateScrollBars();
}

// When the counts shrink after columns or rows were moved, the survivors
// keep their relative display order on the positions 1..n, so that the
// display and data maps stay inverse and no survivor is left at a position
// that no longer exists.
void TtsBaseGrid::CompactOrder(TtsAxis axis) {
  AxisParts ax(*this, axis);
  // Rows without an index map are in data order already.
  if (!ax.cols && !GridRows->HasIndexMap()) return;
  const int n = ax.Base();
  bool moved = false;
  for (int d = 1; d < n; ++d) moved |= ax.DisplayOf(d) != d;
  for (int p = 1; p < n && !moved; ++p) moved |= ax.map[size_t(p)] != p;
  if (!moved) return;
  std::vector<int> order;
  for (int d = 1; d < n; ++d) order.push_back(d);
  std::sort(order.begin(), order.end(),
            [&](int a, int b) { return ax.DisplayOf(a) < ax.DisplayOf(b); });
  for (size_t i = 0; i < order.size(); ++i) {
    const int d = order[i], p = int(i) + 1;
    ax.SetDisplayOf(d, p);
    ax.map[size_t(p)] = d;
    ax.SetSize(p, ax.ItemVisible(d) ? ax.ItemSize(d) : 0);
  }
  if (ax.visible.Materialised) {
    ax.visible.Fill(0, 0);
    ax.visible.VisibleCount = 0;
    for (size_t i = 0; i < order.size(); ++i)
      if (ax.ItemVisible(order[i])) ax.visible.Add(int(i) + 1);
  }
}

// Cell elements outside the new counts are dropped with their index
// entries; left behind they would come back unindexed when the counts grow,
// and a setter would then replace them, losing their settings.
void TtsBaseGrid::DropStoredOutside() {
  if (!Store) return;
  const int lastRow = Store->LastUsedRow();
  if (lastRow > Rows()) DeleteStoredRows(Rows() + 1, lastRow);
  for (int row = 0; row <= std::min(Rows(), Store->RowCapacity() - 1); ++row)
    for (int col = Store->UsedColCount(row); col > Cols(); --col) Store->ClearCell(col, row);
}

void TtsBaseGrid::DropCellsOutside() {
  for (TtsCellElement* e : CellProps->ToList())
    if (e->DataCol >= ColCount() || e->DataRow >= RowCount()) CellProps->RemoveElement(e);
}

// The column objects follow the widths the base grid shows, so that a new
// DefaultColWidth (which every column then shows) is also each column's
// Width: a visible column, or one that shows a width, takes the shown width;
// while reading or in a combo's list grid it also becomes the designed width.
// A default width below 1 becomes 1, together with every column's width.
// The default becomes the designed default unless a mouse resize set it.
int TtsBaseGrid::SyncColWidths() {
  const bool designed = IsReading() || IsComboGrid;
  int changed = -1;
  if (DefaultColWidth() < 1) {
    brimo::TCustomGrid_ts::SetDefaultColWidth(1);
    for (int d = 1; d < GridCols->Count; ++d) {
      GridCols->At(d)->Width = 1;
      if (designed) GridCols->At(d)->BaseWidth = 1;
    }
    changed = 1;
  } else {
    for (int d = 1; d < GridCols->Count; ++d) {
      TtsCol* c = GridCols->At(d);
      if (c->DisplayCol < 1 || c->DisplayCol >= ColCount()) continue;
      int w = GetColWidth(c->DisplayCol);
      if (w < 0) {
        brimo::TCustomGrid_ts::SetColWidth(c->DisplayCol, 0);
        w = 0;
      }
      if ((c->Visible || w > 0) && c->Width != w) {
        c->Width = w;
        if (designed) c->BaseWidth = w;
        changed = w;
      }
    }
  }
  if (!Press.DefaultColWidthByMouse) InitialDefaultColWidth = DefaultColWidth();
  return changed;
}

// The same for rows; rows without an object show the default height.
int TtsBaseGrid::SyncRowHeights() {
  const bool designed = IsReading() || IsComboGrid;
  int changed = -1;
  if (DefaultRowHeight() < 1) {
    brimo::TCustomGrid_ts::SetDefaultRowHeight(1);
    for (int d = 1; d < GridRows->Count; ++d) {
      if (TtsRow* r = GridRows->RowObject(d)) {
        r->Height = 1;
        if (designed) r->BaseHeight = 1;
      }
    }
    changed = 1;
  } else {
    for (int d = 1; d < GridRows->Count; ++d) {
      TtsRow* r = GridRows->RowObject(d);
      if (!r) continue;
      int disp = GridRows->MapIndex(d);
      if (disp < 1 || disp >= RowCount()) continue;
      int h = brimo::TCustomGrid_ts::GetRowHeight(disp);
      if (h < 0) {
        brimo::TCustomGrid_ts::SetRowHeight(disp, 0);
        h = 0;
      }
      if ((r->Visible || h > 0) && r->Height != h) {
        r->Height = h;
        if (designed) r->BaseHeight = h;
        changed = h;
      }
    }
  }
  if (!Press.DefaultRowHeightByMouse) InitialDefaultRowHeight = DefaultRowHeight();
  return changed;
}

void TtsBaseGrid::ColWidthsChanged() {
  if (inWidthsChanged_ || !GridCols) return;
  HookHold hold(inWidthsChanged_);
  int changed = SyncColWidths();
  int w = rowBarOn_ ? RowBarWidthMem : 0;
  brimo::TCustomGrid_ts::SetColWidth(0, w);
  if (TtsCol* c0 = Col(0)) c0->Width = w;
  for (int d = 1; d < ColCount(); ++d) {
    TtsCol* c = Col(d);
    if (c && !c->Visible && GetColWidth(c->DisplayCol) != 0)
      brimo::TCustomGrid_ts::SetColWidth(c->DisplayCol, 0);
  }
  SizesChangedTail(true, changed);
}

void TtsBaseGrid::RowHeightsChanged() {
  if (inHeightsChanged_ || !GridRows) return;
  HookHold hold(inHeightsChanged_);
  int changed = SyncRowHeights();
  int h = headingOn_ ? HeadingHeightMem : 0;
  brimo::TCustomGrid_ts::SetRowHeight(0, h);
  if (TtsRow* r0 = GridRows->RowObject(0)) r0->Height = h;
  for (int d = 1; d < RowCount(); ++d) {
    TtsRow* r = GridRows->RowObject(d);
    if (r && !r->Visible) {
      int disp = GridRows->MapIndex(d);
      if (brimo::TCustomGrid_ts::GetRowHeight(disp) != 0)
        brimo::TCustomGrid_ts::SetRowHeight(disp, 0);
    }
  }
  SizesChangedTail(false, changed);
}

// ----- stored cell data -----

void TtsBaseGrid::SetStoreData(bool v) {
  ModelChange change(*this);
  if (v == StoreDataOn) return;
  if (v) {
    StoreDataOn = true;
    // The store keeps no design state of its own: nothing it does depends on it.
    if (!Store) {
      Store = std::make_unique<brimo::Tts2DStorage>(0, 0);
      SetStorageDimensions(Cols(), Rows());
      Invalidate();
    }
  } else {
    StoreDataOn = false;
    ClearStoredData();
  }
}

void TtsBaseGrid::ClearStoredData() {
  ModelChange change(*this);
  Store.reset();
  ImageListIds.clear();
  Invalidate();
}

uint8_t TtsBaseGrid::StoredKindOf(TtsControlType t, const brimo::Variant& v) {
  switch (t) {
    case ctText:
    case ctDefault:
      return brimo::skString;
    case ctCheck:
      if (v.Type() == brimo::VarType::String) return brimo::skString;
      if (v.IsNull()) return brimo::skNull;
      return brimo::skInteger;
    case ctPicture:
      return v.Type() == brimo::VarType::String ? brimo::skPictureName : brimo::skBitmap;
    default:
      return brimo::skEmpty;
  }
}

bool TtsBaseGrid::KindFitsControlType(TtsControlType t, uint8_t kind) {
  using namespace brimo;
  switch (t) {
    case ctText:
    case ctDefault:
      return kind == skString;
    case ctCheck:
      return kind == skString || kind == skInteger || kind == skNull;
    case ctPicture:
      return kind == skBitmap || kind == skPictureName;
    default:
      return false;
  }
}

// Picture cells come back by their current name (ResolveStoredPicture).
void TtsBaseGrid::ReadStoredCell(int c, int r, brimo::Variant& result, TtsControlType t) {
  result = brimo::Variant();
  if (!StoreDataOn || !Store) return;
  result = Store->GetCell(c, r);
  const uint8_t kind = Store->GetCellKind(c, r);
  if (kind == brimo::skPictureName || (kind == brimo::skString && t == ctPicture))
    result = ResolveStoredPicture(c, r, result, t);
}

// A picture named at design time is stored with the number of its image
// list's identifier and its image id, so it can follow a renamed picture.
void TtsBaseGrid::WriteStoredCell(int c, int r, const brimo::Variant& v, TtsControlType t) {
  if (!StoreDataOn || !Store) return;
  const uint8_t kind = StoredKindOf(t, v);
  if (t == ctPicture && kind == brimo::skPictureName && IsDesignGrid()) {
    if (brimo::TtsImageEntry* image = GetCellImage(v)) {
      const std::string key =
          brimo::MakeCellKey(v.ToString(), ImageListId(ImageList()), image->GetImageId());
      Store->SetCell(c, r, kind, brimo::Variant::FromString(key));
      return;
    }
  }
  Store->SetCell(c, r, kind, v);
}

// The entry is found by name, then fetched by its index.
brimo::TtsImageEntry* TtsBaseGrid::GetCellImage(const brimo::Variant& v) const {
  brimo::TtsImageListComponent* list = ImageList();
  if (!list) return nullptr;
  const int index = list->IndexOfName(v.ToString());
  return index < 0 ? nullptr : list->GetImage(brimo::Variant::FromInteger(index));
}

brimo::Variant TtsBaseGrid::ResolveStoredPicture(int c, int r, const brimo::Variant& stored,
                                                 TtsControlType t) {
  const std::string text = stored.ToString();
  int listNo = -1, imageId = -1;
  std::string name;
  try {
    brimo::ParseCellKey(text, listNo, imageId, name);
  } catch (const brimo::EConvertError&) {  // numbers that do not read: the name alone
    listNo = imageId = -1;
    name = text.substr(0, text.find('\x01'));
  }
  std::string result = name;
  bool resolved = false;
  brimo::TtsImageListComponent* list = ImageList();
  // A list number beyond the recorded ids leaves the picture unresolved.
  if (t == ctPicture && listNo >= 0 && imageId >= 0 && listNo < int(ImageListIds.size())) {
    const std::string current = list ? list->GetListId() : std::string();
    const int index =
        list && current == ImageListIds[size_t(listNo)] ? list->IndexOfImageId(imageId) : -1;
    if (index >= 0) {
      resolved = true;
      if (brimo::TtsImageEntry* image = list->GetImage(brimo::Variant::FromInteger(index))) {
        const std::string currentName = image->DisplayName();
        if (currentName != name) {
          result = currentName;
          WriteStoredCell(c, r, brimo::Variant::FromString(result), t);
        }
      }
    }
  }
  if (!resolved && list && IsDesignGrid() && list->IndexOfName(result) >= 0)
    WriteStoredCell(c, r, brimo::Variant::FromString(result), t);
  return brimo::Variant::FromString(result);
}

void TtsBaseGrid::ValidateStoredValues(int c, int r) {
  if (!StoreDataOn || !Store || (ComponentState & csLoading)) return;
  auto check = [&](int cc, int rr) {
    uint8_t k = Store->GetCellKind(cc, rr);
    if (k != brimo::skEmpty && !KindFitsControlType(EffectiveControlType(cc, rr), k))
      Store->ClearCell(cc, rr);
  };
  auto checkRow = [&](int rr) {
    int n = std::min(Cols(), Store->UsedColCount(rr));
    for (int cc = 1; cc <= n; ++cc) check(cc, rr);
  };
  if (c >= 1 && r >= 1)
    check(c, r);
  else if (c >= 1)
    for (int rr = 1; rr <= Rows(); ++rr) check(c, rr);
  else if (r >= 1)
    checkRow(r);
  else
    for (int rr = 1; rr <= Rows() && rr < Store->RowCapacity(); ++rr) checkRow(rr);
}

void TtsBaseGrid::DeleteStoredCols(int first, int last) {
  if (StoreDataOn && Store) Store->DeleteCols(first, last);
}

void TtsBaseGrid::DeleteStoredRows(int first, int last) {
  if (StoreDataOn && Store) Store->DeleteRows(first, last);
}
