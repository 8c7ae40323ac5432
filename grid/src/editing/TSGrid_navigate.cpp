// The grid's key dispatcher and the moves it drives: single steps, page
// moves, Tab and Enter through the enterable cells, the first and last
// cell, row or column, and where the view scrolls for each. Every move that
// changes the current cell asks CanLeaveCell first, so an edit in progress
// is finished (or the move refused) before the cell changes.
#include <algorithm>

#include "TSCommon.h"
#include "TSEditAdapters.h"
#include "TSGrid_model.h"
#include "input.h"

using brimo::ssAlt;
using brimo::ssCtrl;
using brimo::ssShift;

namespace {
// The modifier sets the dispatcher compares whole.
constexpr int kNoModifier = 0;
constexpr int kModifierMask = ssShift | ssAlt | ssCtrl;
// ScrollToCell's axes.
constexpr int kScrollCols = 1, kScrollRows = 2, kScrollBoth = 3;
// ScrollToCell's alignment bits.
constexpr int kAlignRowAtBottom = 1, kAlignColAtRight = 2;
constexpr bool kSelectableOnly = true, kAnyPosition = false;
constexpr bool kMakeCurrent = true;
// ScrollToCell: whether a move to another row that scrolls invalidates the
// old row's bar cell.
constexpr bool kInvalidateOldRowBar = true;
constexpr bool kByUser = true, kRepaint = true;
constexpr bool kForceRowUndo = true;
// EnterEditMode's select mode for F2: the caret at the end, nothing selected.
constexpr int kCaretOnly = 2;
constexpr uint16_t kKeyC = 'C', kKeyV = 'V', kKeyX = 'X', kKeyZ = 'Z';
constexpr uint16_t kKeyF2 = brimo::VK_F2, kKeyF4 = brimo::VK_F4;
}  // namespace

// ----- key entry points -----

void TtsBaseGrid::DoKeyDown(uint16_t& key, int shift) {
  if (OnKeyDown) OnKeyDown(key, shift);
}

void TtsBaseGrid::DoKeyUp(uint16_t& key, int shift) {
  if (OnKeyUp) OnKeyUp(key, shift);
}

void TtsBaseGrid::DoKeyPress(char& key) {
  if (OnKeyPress) OnKeyPress(key);
}

// OnKeyDown first: a key it clears is done. With the editor lock held (a
// key the editor passes on) the grid's own navigation is skipped; only an
// open date-time drop-down still takes the key.
void TtsBaseGrid::KeyDown(int key, int shift) {
  uint16_t k = static_cast<uint16_t>(key);
  DoKeyDown(k, shift);
  if (k == 0) return;
  if (EditorKeysAllowed())
    ProcessKeyDown(k, shift);
  else if (IsDateTimeDroppedDown())
    ProcessDateTimeKey(k, shift);
}

void TtsBaseGrid::KeyUp(int key, int shift) {
  if (RefocusEditor) {
    RefocusEditor = false;
    if (ActiveEditorVisible()) ActiveControl()->SetFocus();
  }
  uint16_t k = static_cast<uint16_t>(key);
  DoKeyUp(k, shift);
}

void TtsBaseGrid::HandleKeyPress(char& key) {
  DoKeyPress(key);
  if (key != 0 && IsDateTimeDroppedDown()) key = 0;
}

// A character the editor takes starts an edit and goes to the editor
// window; anything else is the grid's own: each of its bytes goes through
// OnKeyPress.
void TtsBaseGrid::KeyPress(const std::string& text) {
  TtsCustomGridControl* adapter = ActiveControl();
  if (!text.empty() && EditorKeysAllowed() && adapter && adapter->IsEditChar(text[0]) &&
      adapter->GetEditable() && TryStartEdit(kRepaint)) {
    // starting the edit shows the editor of the current cell's type
    brimo::PostText(ActiveControl()->Control.get(), text);
    return;
  }
  for (char byte : text) HandleKeyPress(byte);
}

// ----- the dispatcher -----

void TtsBaseGrid::ProcessKeyDown(uint16_t& key, int shift) {
  using namespace brimo;
  KeyboardNavigation = true;
  const int mods = shift & kModifierMask;
  if (key == 0 || (key >= VK_SHIFT && key <= VK_MENU)) return;
  if (IsDateTimeDroppedDown()) {
    ProcessDateTimeKey(key, mods);
    return;
  }
  if ((mods & ssAlt) && key != VK_UP && key != VK_DOWN) return;
  if (IsComboDroppedDown()) {
    ProcessComboKey(key, shift & kModifierMask);
    if (key == 0) return;
  }
  // during a mouse operation the keys belong to it; Escape cancels it
  if (Press.MouseStatus != msNone && Press.MouseStatus != msButtonDown) {
    if (key == VK_ESCAPE) {
      EndMouseOperation();
      key = 0;
    }
    return;
  }
  if (!CurrentCellVisible()) {
    ScrollToCurrentCell(KeyScrollsCols(mods, key), KeyScrollsRows(mods, key));
    if (key == VK_ESCAPE) {
      ClearComboSearchText();
      key = 0;
      return;
    }
  }
  // Escape first ends a type-ahead search; the next one undoes
  if (key == VK_ESCAPE && mods == kNoModifier && ClearComboSearchText()) {
    key = 0;
    return;
  }
  // the selection notifications and the status go out however the move ends;
  // the row selection follows the current row only where there is none yet
  // (a list grid's): a key that moves no row (F2, Enter, Del, a letter, the
  // clipboard keys, Shift with an arrow) keeps several selected rows, and
  // the row moves take a row selection along themselves
  ScopeExit after([this] {
    if (RowSelection.Count == 0) RowSelectionFollows(CurRow);
    FlushSelectChanged(true);
    NotifyGridStatus();
  });
  const bool cellMoves = EditModeActive() || NeedsFocusRect();
  auto done = [&key] { key = 0; };
  auto doneIf = [&key](bool acted) {
    if (acted) key = 0;
  };
  if ((mods == kNoModifier && key == VK_ESCAPE) || (mods == ssCtrl && key == kKeyZ)) {
    bool undone = false, keepValue = false;
    const bool rowEdit = RowEditPending;
    if (UndoEdit(!kForceRowUndo, kByUser, undone, keepValue)) {
      // An editor that restores its own text takes the Escape itself; one
      // that cannot (a drop-down list's) leaves it here, so the row undone
      // from the store is shown again from there.
      if (undone && keepValue && rowEdit && !RowEditPending) ShowStoredCellAgain();
      HandleEscape();
    }
    doneIf(undone);
    return;
  }
  if (mods == kNoModifier) {
    switch (key) {
      case VK_TAB:
        if (cellMoves) MoveNextCell(key), done();
        return;
      case VK_RETURN:
        if (EditModeActive()) MoveNextCell(key), done();
        return;
      case VK_PRIOR:
        MovePageUp(), done();
        return;
      case VK_NEXT:
        MovePageDown(), done();
        return;
      case VK_UP:
        MoveUp(), done();
        return;
      case VK_DOWN:
        MoveDown(), done();
        return;
      case VK_LEFT:
        if (cellMoves) {
          MovePrevCell();
        } else if (LeftCol() > FirstScrollableCol()) {
          MoveTopLeft(LeftCol() - 1, TopRow(), smPlain);
          MoveCurrentCell(std::max(1, CurCol - 1), CurRow, true, false);
          NotifyCellChanged();
        }
        done();
        return;
      case VK_RIGHT:
        if (cellMoves) {
          MoveNextCell(key);
        } else if (LeftCol() + FullyVisibleColCount() <= ColCount() - 1 &&
                   CanNavigate(LeftCol() + 1, CurRow)) {
          MoveTopLeft(LeftCol() + 1, TopRow(), smPlain);
          MoveCurrentCell(std::max(CurCol + 1, LeftCol()), CurRow, true, false);
          NotifyCellChanged();
        }
        done();
        return;
      case kKeyF2:
        doneIf(StartEditAtEnd());
        return;
      case kKeyF4:
        doneIf(ToggleCurrentDropDown());
        return;
      default:
        return;
    }
  }
  if (mods == ssShift) {
    switch (key) {
      case VK_TAB:
        if (cellMoves) MovePrevCell(), done();
        return;
      case VK_INSERT:
        doneIf(PasteCellFromClipboard());
        return;
      case VK_DELETE:
        doneIf(CutCellToClipboard());
        return;
      default:
        return;
    }
  }
  if (mods == ssAlt) {
    if (key == VK_UP || key == VK_DOWN) doneIf(ToggleCurrentDropDown());
    return;
  }
  if (mods == ssCtrl) {
    switch (key) {
      case VK_HOME:
        MoveFirstCell(), done();
        return;
      case VK_END:
        MoveLastCell(), done();
        return;
      case VK_LEFT:
        MoveFirstCol(), done();
        return;
      case VK_RIGHT:
        MoveLastCol(), done();
        return;
      case VK_UP:
        MoveFirstRow(), done();
        return;
      case VK_DOWN:
        MoveLastRow(), done();
        return;
      case VK_INSERT:
      case kKeyC:
        doneIf(CopyCellToClipboard());
        return;
      case kKeyV:
        doneIf(PasteCellFromClipboard());
        return;
      case kKeyX:
        doneIf(CutCellToClipboard());
        return;
      default:
        return;
    }
  }
}

// F2: edit mode with the caret after the text and nothing selected.
bool TtsBaseGrid::StartEditAtEnd() {
  if (CurrentCell->EditMode || !EnterEditMode(kCaretOnly, !kRepaint)) return false;
  int end = int(CurrentCell->Editor.Text.size());
  CurrentCell->SetSelStart(end);
  CurrentCell->SetSelLength(0);
  if (TtsCustomGridControl* adapter = ActiveControl()) {
    adapter->SelectAll();
    adapter->SetSelStart(brimo::CharsOfBytes(CurrentCell->Editor.Text.c_str(), end, end));
    adapter->SetSelLength(0);
  }
  InvalidateCell(CurCol, CurRow);
  return true;
}

// Escape after an undo: on the insert row just entered, back to the row
// above it (the untouched row turns back into the insert row; with no row
// above, in an insert grid without data rows, the current cell stays on it
// as the insert row again); elsewhere
// edit mode ends and the editor shows the cell's value again. What counts
// is that the grid edits (its mode, nothing selected), not whether the
// current cell is in edit mode: that is off in a new grid until its first
// edit, and the insert row entered there must be left by Escape as well.
bool TtsBaseGrid::HandleEscape() {
  if (!EditModeActive()) return false;
  // entering the insert row made it a data row: the last row is the one
  if (EscapeLeavesInsertRow()) {
    ScopeExit notify([this] { NotifyCellChanged(); });
    HideEditor(heNormal);
    HideFocus(false);
    int oldRow = CurRow;
    if (CurRow > 1) {
      MoveCurrentCell(CurCol, CurRow - 1, true, false);
    } else {
      AppendInsertRow();
      CurDataRow = DisplayToDataRow(CurRow);
      ResetCurrentCell();
    }
    RepaintRowBar(oldRow);
    ShowEditor();
    ShowFocus(false);
    return true;
  }
  if (AlwaysShowEditor) return false;
  LeaveEditMode();
  CurrentCell->RefreshEditor();
  return true;
}

// ----- drop-down keys -----

bool TtsBaseGrid::CanEnterCell(int dataCol, int dataRow,
                               std::initializer_list<TtsButtonType> buttonTypes) {
  TtsButtonType type = GetEffectiveButtonType(dataCol, dataRow);
  if (std::find(buttonTypes.begin(), buttonTypes.end(), type) == buttonTypes.end()) return false;
  if (IsCellReadOnly(dataCol, dataRow) || (GridMode != gmEdit && GridMode != gmEditInsert))
    return false;
  if (type == btDateTimeDropDown || type == btDateTimePopup)
    return EffectiveDateTimeDef(dataCol, dataRow) != nullptr;
  return true;
}

bool TtsBaseGrid::ToggleCurrentDropDown() {
  return ToggleCurrentCombo() || ToggleCurrentDateTime();
}

bool TtsBaseGrid::ToggleCurrentCombo() {
  if (!CanEnterCell(CurDataCol, CurDataRow, {btCombo})) return false;
  ToggleComboDropDown(CurDataCol, CurDataRow);
  return true;
}

bool TtsBaseGrid::ToggleCurrentDateTime() {
  if (!CanEnterCell(CurDataCol, CurDataRow, {btDateTimeDropDown, btDateTimePopup})) return false;
  return ToggleDateTimeDropDown(CurDataCol, CurDataRow);
}

// ----- ending a mouse operation by Escape -----

// ----- visibility and scroll targets -----

bool TtsBaseGrid::CurrentCellVisible() const {
  bool rowShown = (CurRow >= TopRow() && CurRow <= LastVisibleRow()) || CurRow < FixedDisplayRows();
  if (GridMode == gmListBox) return RowSelectMode == rsNone || rowShown;
  bool colShown =
      (CurCol >= LeftCol() && CurCol <= LastVisibleCol()) || CurCol < FixedDisplayCols();
  return colShown && rowShown;
}

bool TtsBaseGrid::KeyScrollsCols(int shift, uint16_t key) const {
  using namespace brimo;
  if ((shift & kModifierMask) == ssCtrl &&
      (key == VK_HOME || key == VK_END || key == VK_LEFT || key == VK_RIGHT))
    return false;
  return CellModeActive();
}

bool TtsBaseGrid::KeyScrollsRows(int shift, uint16_t key) const {
  using namespace brimo;
  if ((shift & kModifierMask) == ssCtrl &&
      (key == VK_HOME || key == VK_END || key == VK_UP || key == VK_DOWN))
    return false;
  if (CellModeActive()) return true;
  switch (key) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_UP:
    case VK_DOWN:
      return true;
    default:
      return false;
  }
}

void TtsBaseGrid::ScrollToCurrentCell(bool cols, bool rows) {
  if (cols && !CanNavigate(CurCol, 0)) return;
  if (rows && !CanNavigate(0, CurRow)) return;
  int left = LeftCol(), top = TopRow();
  // a fixed current column (row) brings the view back to its start
  if (cols) {
    if (CurCol < LeftCol())
      left = std::max(CurCol, FirstScrollableCol());
    else if (CurCol > LastVisibleCol())
      left = LeftColForColAtRight(CurCol);
  }
  if (rows) {
    if (CurRow < TopRow())
      top = std::max(CurRow, FirstScrollableRow());
    else if (CurRow > LastVisibleRow())
      top = TopRowForRowAtBottom(CurRow);
  }
  if (left == LeftCol() && top == TopRow()) return;
  HideEditorNow(true);
  ScrollToTopLeft(left, top);
  ShowEditor();
  Update();
}

namespace {
// The top row that shows the row fully at the bottom of the view.
int FitRowAtBottom(const TtsBaseGrid& g, int displayRow) {
  int top = std::max(int(g.TopRow()), g.FirstScrollableRow());
  if (displayRow < top) return std::max(displayRow, g.FirstScrollableRow());
  while (top < displayRow && top + g.FullyVisibleRowCountFrom(top) - 1 < displayRow) ++top;
  return top;
}
}  // namespace

// Brought to the bottom of the view, the last data row takes the insert row
// below it along when one more row given up makes room for it.
int TtsBaseGrid::TopRowForRowAtBottom(int displayRow) const {
  int top = FitRowAtBottom(*this, displayRow);
  const int insertRow = displayRow + 1;
  if (GridMode == gmEditInsert && InsertRowCount > 0 && displayRow == Rows() && top < displayRow &&
      top + FullyVisibleRowCountFrom(top) - 1 < insertRow)
    ++top;
  return top;
}

int TtsBaseGrid::TopRowForRowBelow(int displayRow) const {
  if (displayRow < FixedDisplayRows()) return TopRow();
  if (displayRow < TopRow()) return displayRow;
  if (displayRow >= TopRow() + FullyVisibleRowCount()) return FitRowAtBottom(*this, displayRow);
  return TopRow();
}

int TtsBaseGrid::LeftColForColAtRight(int displayCol) const {
  int left = std::min(LeftCol(), std::max(displayCol, FirstScrollableCol()));
  while (left < displayCol && left + FullyVisibleColCountFrom(left) - 1 < displayCol) ++left;
  return left;
}

// A fixed column brings the view back to its first scrollable column.
int TtsBaseGrid::LeftColToShow(int leftCol, int displayCol, int kind) const {
  if (displayCol < leftCol) {
    if (kind & kAlignColAtRight) return LeftColForColAtRight(displayCol);
    return std::max(displayCol, FirstScrollableCol());
  }
  if (displayCol >= leftCol + FullyVisibleColCount()) return LeftColForColAtRight(displayCol);
  return leftCol;
}

// The top row after a page down to the target: at least a page on, and
// never so far that space stays empty below the last row.
int TtsBaseGrid::PageDownTopRow(int target) const {
  int skip = CurRow < FixedDisplayRows() ? FixedDisplayRows() - CurRow : 0;
  int jump = target - (CurRow + skip);
  int candidate = std::min(TopRow() + std::max(jump, FullyVisibleRowCount()), RowCount() - 1);
  return std::min(candidate, std::max(GetMaxTopRow(), FirstScrollableRow()));
}

TtsScrollMode TtsBaseGrid::CurrentColScrollMode() const {
  const TtsCol* col = Col(CurDataCol);
  return col && col->GetReadOnly() && !NeedsFocusRect() ? smSpareRow : smSpareCell;
}

void TtsBaseGrid::ScrollToCell(int displayCol, int displayRow, int scroll, bool makeCurrent,
                               bool invalidateOldRowBar, int kind) {
  HideEditor(heForced);
  const int left = LeftColToShow(LeftCol(), displayCol, kind);
  int top = TopRow();
  // a fixed target row brings the view back to its first scrollable row
  if (displayRow < TopRow())
    top = (kind & kAlignRowAtBottom) ? TopRowForRowAtBottom(displayRow)
                                     : std::max(displayRow, FirstScrollableRow());
  else if (displayRow >= TopRow() + FullyVisibleRowCount())
    top = TopRowForRowAtBottom(displayRow);
  if (makeCurrent && (displayCol != CurCol || displayRow != CurRow)) {
    HideFocus(false);
    const int oldRow = CurRow;
    if (displayRow == oldRow) {
      ChangeCurrentCell(displayCol, displayRow, true, false);
    } else if (top == TopRow()) {
      // The old row's bar is painted once the row is no longer current, so
      // that it loses the current-row indicator.
      MoveCurrentCell(displayCol, displayRow, true, false);
      RepaintRowBar(oldRow);
    } else {
      ChangeCurrentCell(displayCol, displayRow, true, false);
      if (invalidateOldRowBar) InvalidateCell(0, oldRow);
    }
  }
  EditSelectMode = 0;
  const int newLeft = (scroll & kScrollCols) ? left : LeftCol();
  const int newTop = (scroll & kScrollRows) ? top : TopRow();
  if (newLeft != LeftCol() && newTop != TopRow()) {
    PaintHold paint(*this);
    MoveTopLeft(newLeft, newTop, smSpareCell);
  } else {
    MoveTopLeft(newLeft, newTop, smSpareCell);
  }
  ShowEditor();
  ShowFocus(false);
}

// ----- row selection following the current row -----

void TtsBaseGrid::RowSelectionFollows(int displayRow) {
  bool rowsSelected = SelectionKind == gsRowsSelected;
  bool listRows = GridMode == gmListBox && RowSelectMode != rsNone && SelectionKind == gsNone;
  if (!(rowsSelected || listRows) || displayRow < 1 || displayRow > Rows()) return;
  if (rowsSelected && SelectedRowCount(1, RowCount() - 1) == 1 && IsRowSelected(displayRow)) return;
  DeselectRowRange(1, RowCount() - 1);
  SelectRowRange(displayRow, displayRow);
  Invalidate();
}

// ----- single steps -----

namespace {
// One row down (step 1) or up (step -1) in the current column.
void StepRow(TtsBaseGrid& g, int step) {
  int target = 0, col = 0;
  bool found = step > 0 ? g.FindNextRow(g.CurRow, g.SkipsReadOnly(), kAnyPosition, target)
                        : g.FindPrevRow(g.CurRow, g.SkipsReadOnly(), kAnyPosition, target);
  if (!found)
    found = step > 0 ? g.FindNextCellInCol(g.CurCol, g.CurRow, g.SkipsReadOnly(), col, target)
                     : g.FindPrevCellInCol(g.CurCol, g.CurRow, g.SkipsReadOnly(), col, target);
  if (!found || !g.CanNavigate(g.CurCol, target) ||
      !g.CanLeaveCell(g.CurDataCol, g.DisplayToDataRow(target), true))
    return;
  int top = g.TopRow();
  if (step > 0)
    top = g.TopRowForRowBelow(target);
  else if (target < g.TopRow())
    top = std::max(target, g.FirstScrollableRow());
  const int oldRow = g.CurRow;
  const bool scrolls = top != g.TopRow();
  g.StepToCell(g.CurCol, target, g.LeftCol(), top, g.CurrentColScrollMode());
  g.NotifyCellChanged();
  g.Update();
  if (!scrolls) g.RepaintRowBar(oldRow);
  if (g.IsCurrentRowSelected())
    g.DrawSelectedRowIndicator(g.CurRow);
  else
    g.DrawRowIndicator(g.CurRow);
}
}  // namespace

void TtsBaseGrid::MoveDown() {
  if (!CanNavigate(CurCol, CurRow)) return;
  if (!EditModeActive() && !NeedsFocusRect()) return MoveDownRow();
  StepRow(*this, 1);
}

void TtsBaseGrid::MoveUp() {
  if (!CanNavigate(CurCol, CurRow)) return;
  if (!EditModeActive() && !NeedsFocusRect()) return MoveUpRow();
  StepRow(*this, -1);
}

// Row-wise steps (list grids, grids without a focus rectangle) ask no
// leave-cell check.
namespace {
// A row-wise step: within the view the focus mark and the row indicator
// move; otherwise the view scrolls sparing the old current row.
void StepRowWise(TtsBaseGrid& g, int target, int top) {
  if (top == g.TopRow()) {
    g.HideFocus(false);
    g.RepaintRowBar(g.CurRow);
    g.MoveCurrentCell(g.CurCol, target, true, false);
    g.ShowFocus(false);
  } else {
    g.ChangeCurrentCell(g.CurCol, target, false, false);
    g.MoveTopLeft(g.LeftCol(), top, smSpareRow);
  }
  g.NotifyCellChanged();
}
}  // namespace

void TtsBaseGrid::MoveDownRow() {
  int target = 0;
  if (!FindNextRow(CurRow, false, kSelectableOnly, target) || !CanNavigate(CurCol, target)) return;
  RowSelectionFollows(target);
  StepRowWise(*this, target, TopRowForRowBelow(target));
}

void TtsBaseGrid::MoveUpRow() {
  int target = 0;
  if (!FindPrevRow(CurRow, false, kSelectableOnly, target) || !CanNavigate(CurCol, target)) return;
  RowSelectionFollows(target);
  StepRowWise(*this, target, target < TopRow() && target >= FixedDisplayRows() ? target : TopRow());
}

// ----- cell by cell (Tab, Enter, Left, Right) -----

bool TtsBaseGrid::FindNextCell(int displayCol, int displayRow, bool onlyEditable, int& foundCol,
                               int& foundRow) {
  if (displayRow < 0 || displayRow > RowCount() - 1) return false;
  int c = displayCol, r = displayRow;
  if (r == 0) {
    if (!FindNextRow(0, SkipsReadOnly(), kAnyPosition, r)) return false;
    c = 0;
  }
  for (;;) {
    int next = 0;
    if (FindNextCol(c, false, kAnyPosition, next)) {
      bool editable = !IsCellReadOnly(DisplayToDataCol(next), DisplayToDataRow(r));
      if (!onlyEditable || editable) {
        foundCol = next;
        foundRow = r;
        return true;
      }
      c = next;
      continue;
    }
    if (!FindNextRow(r, SkipsReadOnly(), kAnyPosition, r)) return false;
    c = 0;
  }
}

bool TtsBaseGrid::FindPrevCell(int displayCol, int displayRow, bool onlyEditable, int& foundCol,
                               int& foundRow) {
  if (displayRow < 0 || displayRow > RowCount() - 1) return false;
  int c = displayCol, r = displayRow;
  for (;;) {
    int prev = 0;
    if (FindPrevCol(c, false, kAnyPosition, prev)) {
      bool editable = !IsCellReadOnly(DisplayToDataCol(prev), DisplayToDataRow(r));
      if (!onlyEditable || editable) {
        foundCol = prev;
        foundRow = r;
        return true;
      }
      c = prev;
      continue;
    }
    if (!FindPrevRow(r, SkipsReadOnly(), kAnyPosition, r)) return false;
    c = ColCount();
  }
}

// The next (previous) cell in the same column, reached cell by cell from
// the end (start) of the row.
bool TtsBaseGrid::FindNextCellInCol(int displayCol, int displayRow, bool onlyEditable,
                                    int& foundCol, int& foundRow) {
  int c = ColCount(), r = displayRow;
  while (FindNextCell(c, r, onlyEditable, c, r))
    if (c == displayCol) {
      foundCol = c;
      foundRow = r;
      return true;
    }
  return false;
}

bool TtsBaseGrid::FindPrevCellInCol(int displayCol, int displayRow, bool onlyEditable,
                                    int& foundCol, int& foundRow) {
  int c = 0, r = displayRow;
  while (FindPrevCell(c, r, onlyEditable, c, r))
    if (c == displayCol) {
      foundCol = c;
      foundRow = r;
      return true;
    }
  return false;
}

// The left column that brings a column right of the view into it: the
// columns from the left one on are given up one by one until the width
// the target still lacks is made up, never past the target itself.
int TtsBaseGrid::LeftColGivingUpFor(int displayCol) const {
  const int left = LeftCol();
  if (displayCol < FixedDisplayCols()) return left;
  if (displayCol < left) return std::max(displayCol, FirstScrollableCol());
  const int firstPartial = left + FullyVisibleColCount();
  if (displayCol < firstPartial) return left;
  int lacking = 0;
  for (int c = firstPartial; c <= displayCol; ++c) lacking += GetColWidth(c);
  // the part of a partly shown column already on screen
  if (const int x = ColLeft(firstPartial); x >= 0) lacking -= ClientWidth() - x;
  int newLeft = left;
  for (; lacking > 0 && newLeft < displayCol; ++newLeft) lacking -= GetColWidth(newLeft);
  return newLeft;
}

// One step within the view's row: the editor and the focus mark go, the
// current cell and the view origin move, both show again.
void TtsBaseGrid::StepToCell(int displayCol, int displayRow, int leftCol, int topRow,
                             TtsScrollMode mode) {
  RefocusEditor = KeyboardNavigation;
  const bool noScroll = leftCol == LeftCol() && topRow == TopRow();
  HideEditorNow(noScroll);
  if (noScroll) HideFocus(false);
  EditSelectMode = 0;
  ChangeCurrentCell(displayCol, displayRow, false, false);
  MoveTopLeft(leftCol, topRow, mode);
  ShowEditor();
  ShowFocus(false);
}

void TtsBaseGrid::MoveNextCell(uint16_t key) {
  if (!CanNavigate(CurCol, CurRow)) return;
  int c = 0, r = 0;
  bool found = FindNextCell(CurCol, CurRow, SkipsReadOnly(), c, r);
  if (found && (TabRowWrap || r == CurRow)) {
    if (!CanNavigate(c, r) || !CanLeaveCell(DisplayToDataCol(c), DisplayToDataRow(r), true)) return;
    // finishing the edit may have changed the grid
    if (!FindNextCell(CurCol, CurRow, SkipsReadOnly(), c, r)) return;
    RefocusEditor = KeyboardNavigation;
    if (r != CurRow || c < CurCol) {
      const int fromCol = CurCol, fromRow = CurRow;
      ScrollToCell(c, r, kScrollBoth, kMakeCurrent, !kInvalidateOldRowBar, kAlignColAtRight);
      // showing the new row may have changed what comes next (its cells
      // loaded for the first time): the move is made again when so
      if (FindNextCell(fromCol, fromRow, SkipsReadOnly(), c, r) && (c != CurCol || r != CurRow))
        ScrollToCell(c, r, kScrollBoth, kMakeCurrent, !kInvalidateOldRowBar, kAlignColAtRight);
    } else {
      StepToCell(c, r, LeftColGivingUpFor(c), TopRow(), smSpareCell);
    }
    NotifyCellChanged();
    Update();
    return;
  }
  if (key == brimo::VK_RETURN && CanLeaveCell(-1, -1, true)) {
    InvalidateRow(CurRow);
    RefreshEditor(true);
  }
}

// Mirrors MoveNextCell; a target to the left in the same row is a step
// within the view, the left column following it when it lies left of the
// view. There is nothing for Enter at the first cell.
void TtsBaseGrid::MovePrevCell() {
  if (!CanNavigate(CurCol, CurRow)) return;
  int c = 0, r = 0;
  if (!FindPrevCell(CurCol, CurRow, SkipsReadOnly(), c, r)) return;
  if (!TabRowWrap && r != CurRow) return;
  if (!CanNavigate(c, r) || !CanLeaveCell(DisplayToDataCol(c), DisplayToDataRow(r), true)) return;
  // finishing the edit may have changed the grid
  if (!FindPrevCell(CurCol, CurRow, SkipsReadOnly(), c, r)) return;
  RefocusEditor = KeyboardNavigation;
  if (r != CurRow || c > CurCol) {
    const int fromCol = CurCol, fromRow = CurRow;
    ScrollToCell(c, r, kScrollBoth, kMakeCurrent, !kInvalidateOldRowBar, 0);
    // showing the new row may have changed what comes before (its cells
    // loaded for the first time): the move is made again when so
    if (FindPrevCell(fromCol, fromRow, SkipsReadOnly(), c, r) && (c != CurCol || r != CurRow))
      ScrollToCell(c, r, kScrollBoth, kMakeCurrent, !kInvalidateOldRowBar, 0);
  } else {
    // a fixed target brings the view back to its first scrollable column
    const int left = c < LeftCol() ? std::max(c, FirstScrollableCol()) : LeftCol();
    StepToCell(c, r, left, TopRow(), smSpareCell);
  }
  NotifyCellChanged();
  Update();
}

// ----- first and last -----

namespace {
// Where a jump's target may lie for the current cell to move there: a jump
// to the first cell (row) only goes back, one to the last only on; a jump
// along the row goes wherever its target is.
enum class JumpWay { Back, On, Either };

// Moves to a target cell after the leave check, rows selected following.
// A target that lies on the far side in both directions (the current cell
// before the first enterable one, or after the last: a read-only or hidden
// cell the search skips) leaves the current cell where it is, brought into
// view.
void JumpTo(TtsBaseGrid& g, int col, int row, int scroll, int kind, JumpWay way) {
  if (col < 1 || row < 1) return;
  const bool stays = way == JumpWay::Back ? col >= g.CurCol && row >= g.CurRow
                     : way == JumpWay::On ? col <= g.CurCol && row <= g.CurRow
                                          : col == g.CurCol && row == g.CurRow;
  if (stays) {
    g.ScrollToCell(g.CurCol, g.CurRow, scroll, kMakeCurrent, kInvalidateOldRowBar, kind);
    g.Invalidate();
    return;
  }
  if (!g.CanLeaveCell(g.DisplayToDataCol(col), g.DisplayToDataRow(row), true)) return;
  // a move along the current row (to its first or last column) keeps the
  // selected rows
  if (way != JumpWay::Either) g.RowSelectionFollows(row);
  g.ScrollToCell(col, row, scroll, kMakeCurrent, kInvalidateOldRowBar, kind);
  g.NotifyCellChanged();
  g.Invalidate();
}
}  // namespace

void TtsBaseGrid::MoveFirstCell() {
  bool rows = SelectionKind == gsRowsSelected;
  JumpTo(*this, FirstEnterableCol(SkipsReadOnly()), FirstEnterableRow(SkipsReadOnly(), rows),
         kScrollBoth, kAlignRowAtBottom | kAlignColAtRight, JumpWay::Back);
}

void TtsBaseGrid::MoveLastCell() {
  bool rows = SelectionKind == gsRowsSelected;
  JumpTo(*this, LastEnterableCol(SkipsReadOnly()), LastEnterableRow(SkipsReadOnly(), rows),
         kScrollBoth, 0, JumpWay::On);
}

void TtsBaseGrid::MoveFirstRow() {
  bool rows = SelectionKind == gsRowsSelected;
  JumpTo(*this, CurCol, FirstEnterableRow(SkipsReadOnly(), rows), rows ? kScrollRows : kScrollBoth,
         kAlignRowAtBottom, JumpWay::Back);
}

void TtsBaseGrid::MoveLastRow() {
  bool rows = SelectionKind == gsRowsSelected;
  JumpTo(*this, CurCol, LastEnterableRow(SkipsReadOnly(), rows), rows ? kScrollRows : kScrollBoth,
         0, JumpWay::On);
}

void TtsBaseGrid::MoveFirstCol() {
  JumpTo(*this, FirstEnterableCol(SkipsReadOnly()), CurRow,
         GridMode == gmListBox ? kScrollCols : kScrollBoth, kAlignColAtRight, JumpWay::Either);
}

void TtsBaseGrid::MoveLastCol() {
  JumpTo(*this, LastEnterableCol(SkipsReadOnly()), CurRow,
         GridMode == gmListBox ? kScrollCols : kScrollBoth, 0, JumpWay::Either);
}

// ----- page moves -----

namespace {
// The common end of a page move: the current row goes to the target and
// the view to the new top row.
void FinishPageMove(TtsBaseGrid& g, int target, int top) {
  g.RefocusEditor = g.KeyboardNavigation;
  g.RowSelectionFollows(target);
  g.HideEditor(heNormal);
  g.HideFocus(false);
  g.EditSelectMode = 0;
  int oldRow = g.CurRow;
  g.MoveCurrentCell(g.CurCol, target, true, false);
  g.RepaintRowBar(oldRow);
  g.MoveTopLeft(g.LeftCol(), top, g.CellModeActive() ? g.CurrentColScrollMode() : smSpareRow);
  g.ShowEditor();
  g.ShowFocus(false);
  g.NotifyCellChanged();
  g.Invalidate();
}
}  // namespace

void TtsBaseGrid::MovePageUp() {
  if (!CanNavigate(CurCol, CurRow)) return;
  bool rows = SelectionKind == gsRowsSelected;
  int first = FirstEnterableRow(SkipsReadOnly(), rows);
  if (first < 1 || first >= CurRow) return;
  int page = std::max(1, FullyVisibleRowCount());
  const int fixedRows = EffectiveFixedRows();
  int target = first;
  if (CurRow >= FixedDisplayRows()) {
    int t = 0;
    if (CurRow - first > page && FindPrevRow(CurRow - page + 1, SkipsReadOnly(), rows, t))
      target = t;
  } else {
    // from a frozen row the page is counted past the frozen rows
    const int from = CurRow - page - fixedRows;
    int t = 0;
    if (first < from && FindPrevRow(from, SkipsReadOnly(), rows, t)) target = t;
  }
  if (target < FixedDisplayRows() && CurRow - target < page + fixedRows - 1)
    target = CurRow - fixedRows - page - 2;
  target = std::max(target, first);
  if (target == CurRow) FindPrevRow(CurRow, SkipsReadOnly(), rows, target);
  if (target == CurRow) return;
  if (!CanLeaveCell(CurDataCol, DisplayToDataRow(target), true)) return;
  int jump = CurRow - target;
  int top = std::max(TopRow() - std::max(jump, page), FirstScrollableRow());
  if (jump <= page) top = std::max(TopRow() - page, FirstScrollableRow());
  FinishPageMove(*this, target, top);
}

void TtsBaseGrid::MovePageDown() {
  if (!CanNavigate(CurCol, CurRow)) return;
  bool rows = SelectionKind == gsRowsSelected;
  int last = LastEnterableRow(SkipsReadOnly(), rows);
  if (last <= CurRow) return;
  int page = std::max(1, FullyVisibleRowCount());
  int target = last;
  if (CurRow < FixedDisplayRows()) {
    int t = 0;
    if (FindNextRow(page + FixedDisplayRows() - 2, SkipsReadOnly(), rows, t)) target = t;
  } else if (last - CurRow > page) {
    int t = 0;
    if (FindNextRow(CurRow + page - 1, SkipsReadOnly(), rows, t)) target = t;
  }
  target = std::min(target, last);
  if (target == CurRow) return;
  if (!CanLeaveCell(CurDataCol, DisplayToDataRow(target), true)) return;
  int top = std::max(PageDownTopRow(target), FirstScrollableRow());
  FinishPageMove(*this, target, top);
}
