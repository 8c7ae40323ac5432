// Presses in data cells and on cell buttons: a left press moves the current
// cell and decides whether editing starts and whether the press is replayed
// into the editor; a press on a cell's button shows it pressed and fires the
// button or spin events (a spin half repeats through the spin timer while
// held) or opens a drop-down. Also the release of a held button with its
// events, the held button following the pointer, and the hot look of the
// button under the pointer.
//
// Positions are display positions unless named data. A press on a button
// lives from CellButtonMouseDown (mouse status msButtonDown) to the release
// (MouseUp calls EndButtonPress, then FireButtonRelease).
#include <algorithm>

#include "TSEditAdapters.h"
#include "TSGrid_draw.h"

using brimo::Rect;
using brimo::ssLeft;

namespace {
constexpr bool kByUser = true;
constexpr bool kLater = false;
// Edit select modes: the whole text selected, or the caret placed at the
// press without a selection.
constexpr int kEditSelectAll = 0, kEditSelectCaret = 2;
constexpr int kNoPreferredCol = -1;
constexpr bool kFirstDelay = true;
// A button press keeps the current column for a read-only cell of a
// read-only column, whether or not read-only cells are skipped.
constexpr bool kKeepReadOnlyCol = true;

bool HasSpinOption(TtsSpinOptions options, TtsSpinOption option) { return (options >> option) & 1; }
}  // namespace

// ----- events -----

void TtsBaseGrid::ButtonClick(int dataCol, int dataRow) { DoButtonClick(dataCol, dataRow); }
void TtsBaseGrid::ButtonDown(int dataCol, int dataRow) { DoButtonDown(dataCol, dataRow); }
void TtsBaseGrid::ButtonUp(int dataCol, int dataRow) { DoButtonUp(dataCol, dataRow); }
void TtsBaseGrid::SpinButtonClick(int dataCol, int dataRow, TtsSpinHalf half) {
  DoSpinButtonClick(dataCol, dataRow, half);
}
void TtsBaseGrid::SpinButtonDown(int dataCol, int dataRow, TtsSpinHalf half) {
  DoSpinButtonDown(dataCol, dataRow, half);
}
void TtsBaseGrid::SpinButtonUp(int dataCol, int dataRow, TtsSpinHalf half) {
  DoSpinButtonUp(dataCol, dataRow, half);
}

void TtsBaseGrid::SpinRepeat(int dataCol, int dataRow, TtsSpinHalf half, int count) {
  DoSpinRepeat(dataCol, dataRow, count, half);
  SpinCellValue(dataCol, dataRow, half == shUpRight);
}

void TtsBaseGrid::DoButtonClick(int dataCol, int dataRow) {
  if (OnButtonClick) OnButtonClick(dataCol, dataRow);
}
void TtsBaseGrid::DoButtonDown(int dataCol, int dataRow) {
  if (OnButtonDown) OnButtonDown(dataCol, dataRow);
}
void TtsBaseGrid::DoButtonUp(int dataCol, int dataRow) {
  if (OnButtonUp) OnButtonUp(dataCol, dataRow);
}
void TtsBaseGrid::DoSpinButtonClick(int dataCol, int dataRow, TtsSpinHalf half) {
  if (OnSpinButtonClick) OnSpinButtonClick(dataCol, dataRow, half);
}
void TtsBaseGrid::DoSpinButtonDown(int dataCol, int dataRow, TtsSpinHalf half) {
  if (OnSpinButtonDown) OnSpinButtonDown(dataCol, dataRow, half);
}
void TtsBaseGrid::DoSpinButtonUp(int dataCol, int dataRow, TtsSpinHalf half) {
  if (OnSpinButtonUp) OnSpinButtonUp(dataCol, dataRow, half);
}
void TtsBaseGrid::DoSpinRepeat(int dataCol, int dataRow, int count, TtsSpinHalf half) {
  if (OnSpinRepeat) OnSpinRepeat(dataCol, dataRow, count, half);
}

// ----- helpers -----

bool TtsBaseGrid::IsDropDownListCell(int dataCol, int dataRow) {
  TtsDropDownStyle style = ddDropDown;
  TtsButtonType type = EffectiveButtonType(dataCol, dataRow, style);
  return (type == btCombo || type == btDateTimeDropDown) && style == ddDropDownList;
}

bool TtsBaseGrid::IsOnCellButton(int x, int y, int c, int r) { return IsButtonHit(x, y, r, c); }

void TtsBaseGrid::DrawButtonNormal(int c, int r) {
  RedrawCellButton(c, r, blNormal, InactiveButtonColor(c, r), shNone, shsBoth);
}

void TtsBaseGrid::ClearButtonHover() {
  if (Press.HoverCol < 0 || Press.HoverRow < 0) return;
  int c = Press.HoverCol, r = Press.HoverRow;
  Press.HoverCol = Press.HoverRow = -1;
  Press.HoverSpinHalf = shNone;
  DrawButtonNormal(c, r);
}

void TtsBaseGrid::ReleasePressedButton() {
  if (Press.ButtonCol < 0 || Press.ButtonRow < 0) return;
  int c = Press.ButtonCol, r = Press.ButtonRow;
  ClearButtonPress();
  Press.HoverCol = c;
  Press.HoverRow = r;
  RedrawCellButton(c, r, blHot, brimo::clBtnFace, shNone, shsBoth);
}

// A data cell pressed in an editing grid: false when the press is refused
// (a read-only cell in a row that cannot be selected, or a pending edit
// that may not be left); else the cell to move to: the current row when
// the press lay on no row, the current column for a read-only cell of a
// read-only column when keepReadOnlyCol.
bool TtsBaseGrid::CellPressTarget(bool keepReadOnlyCol, int& c, int& r, int& col, int& row) {
  int dataCol = DisplayToDataCol(c), dataRow = DisplayToDataRow(r);
  bool readOnly = IsCellReadOnly(dataCol, dataRow);
  if (readOnly && !CanSelectAt(-1, r)) return false;
  if (!CanLeaveForPress(c, r, dataCol, dataRow)) return false;
  col = c;
  row = r < 1 ? CurRow : r;
  TtsCol* column = Col(DisplayToDataCol(c));
  if (keepReadOnlyCol && column && column->GetReadOnly() && readOnly) col = CurCol;
  return true;
}

// The editor is hidden when a selection is in force or the press moves to
// another cell; updateLater tells whether the window wants an Update once
// the current cell moved (the editor or the focus mark was shown).
bool TtsBaseGrid::HideEditorToMove(int col, int row, bool& updateLater) {
  if (SelectionKind == gsNone && col == CurCol && row == CurRow) return false;
  updateLater = EditorWindowShown() || IsFocusCellVisible(CurCol, CurRow, true);
  HideEditor(heNormal);
  return true;
}

// ----- data-cell press -----

void TtsBaseGrid::CellMouseDown(int shift, int x, int r, int c, int y) {
  if (!CanNavigate(c, r)) return;
  bool left = shift & ssLeft;
  if (GridMode == gmListBox) {
    if (RowSelectMode != rsNone) {
      if (left) {
        RowBarClick(shift, x, r, 0, y);
      } else {
        if (CanSelectAt(-1, r))
          ClickMoveCurrentCell(CurCol, r, kKeepEditSelectMode, kNoPreferredCol);
        SelectCurrentRowIfNone(false);
        ShowFocus(kLater);
      }
    } else if (CanSelectAt(-1, r) && CanLeaveForPress(c, r, CurDataCol, DisplayToDataRow(r))) {
      ClickMoveCurrentCell(CurCol, r, kKeepEditSelectMode, kNoPreferredCol);
    }
    NotifyCellChanged();
    FlushSelectChanged(kByUser);
    return;
  }

  int col = c, row = r;
  if (!CellPressTarget(SkipsReadOnly(), c, r, col, row)) return;
  int mode = left ? kEditSelectCaret : kEditSelectAll;
  if (col != c && row != CurRow) mode = kEditSelectAll;

  bool wasEditing = CurrentCell->EditMode;
  bool updateLater = false, startAsked = false;
  bool hidden = HideEditorToMove(col, row, updateLater);
  // not moving means the target is the current cell
  if (!hidden && !wasEditing && left &&
      !IsDropDownListCell(DisplayToDataCol(col), DisplayToDataRow(row))) {
    startAsked = true;
  }
  if (SelectionKind != gsNone && col != CurCol) mode = kEditSelectAll;
  SetEditSelectMode(mode);
  ClickMoveCurrentCell(col, row, mode, kNoPreferredCol);

  bool stayed = CurCol == c;
  bool allowed = EditAllowed();
  if (allowed) {
    if ((!wasEditing && !startAsked) || IsDropDownListCell(CurDataCol, CurDataRow))
      mode = kEditSelectAll;
    else if (left && stayed)
      mode = kEditSelectCaret;
    SetEditSelectMode(mode);
    if (startAsked) {
      bool mayStart = CurrentControlType() != ctCheck ||
                      (CurrentCell->BeginCellEdit() && CanModifyCol(CurDataCol, kByUser));
      if (mayStart) EnterEditMode(kEditSelectCaret, false);
    }
  }
  if (hidden || !ActiveEditorVisible()) ShowEditor();
  ShowFocus(kLater);
  if (updateLater) Update();

  if (left && stayed && IsOnCellButton(x, y, CurCol, CurRow)) {
    CellButtonMouseDown(shift, x, r, c, y);
    return;
  }
  if (left) {
    Press.ForwardClickX = x;
    Press.ForwardClickY = y;
    Press.ForwardClickDouble = shift & brimo::ssDouble;
    Press.ForwardClickPending = stayed && allowed && CurrentCell->EditMode;
    if (Press.ForwardClickPending) {
      Update();
      if (!ActiveEditorVisible()) Press.ForwardClickPending = false;
    }
  }
  NotifyCellChanged();
  FlushSelectChanged(kByUser);
}

bool TtsBaseGrid::RepeatCellMouseDown(int shift, int x, int y) {
  int c = -1, r = -1;
  MouseToCell(x, y, c, r);
  if (CurrentCell->EditMode || !CanShowEditor() || c != CurCol || r != CurRow) return false;
  CellMouseDown(shift, x, r, c, y);
  return true;
}

bool TtsBaseGrid::EditorDblClickAt(int c, int r) {
  TtsCustomGridControl* adapter = ActiveControl();
  if (c != CurCol || r != CurRow || !adapter || !EditorWindowShown()) return false;
  adapter->DblClick();
  return true;
}

// ----- cell-button press -----

void TtsBaseGrid::CellButtonMouseDown(int shift, int x, int r, int c, int y) {
  if (!CanNavigate(c, r)) return;
  if (GridMode == gmListBox) {
    if (RowSelectMode != rsNone)
      RowBarClick(shift, x, r, 0, y);
    else if (CanSelectAt(-1, r) && CanLeaveForPress(c, r, DisplayToDataCol(c), DisplayToDataRow(r)))
      ClickMoveCurrentCell(c, r, kKeepEditSelectMode, kNoPreferredCol);
    NotifyCellChanged();
    FlushSelectChanged(kByUser);
    return;
  }

  bool hit = r >= 1;
  int col = c, row = r;
  if (!CellPressTarget(kKeepReadOnlyCol, c, r, col, row)) return;
  int dataCol = DisplayToDataCol(c), dataRow = DisplayToDataRow(r);
  bool updateLater = false;
  bool hidden = HideEditorToMove(col, row, updateLater);
  // a selected cell's inverted button is turned back, so it shows unselected
  TtsCustomButton* button = hit ? CellButtonAt(dataCol, dataRow) : nullptr;
  if (button && IsCellSelected(c, r) && !UsesSelectionColor()) {
    Rect cell = GetCellRect(c, r);
    cell.Right = cell.Left + GetColWidth(c) - VertLineWidth;
    cell.Bottom = cell.Top + GetRowHeight(r) - HorzLineWidth;
    Rect area{std::max(cell.Left + 3, cell.Right - button->GetTotalWidth()), cell.Top, cell.Right,
              std::min(cell.Bottom, cell.Top + button->GetTotalHeight())};
    if (!area.IsEmpty() && HandleAllocated()) {
      WindowDC dc(*this);
      dc.GetCanvas().InvertRect(area);
    }
  }
  ClickMoveCurrentCell(col, row, kEditSelectAll, kNoPreferredCol);
  if (updateLater) Update();
  SetEditSelectMode(kEditSelectAll);
  if (hidden || !EditorWindowShown()) ShowEditor();
  ShowFocus(kLater);
  Press.ForwardClickPending = false;
  Press.NewButtonPress();

  // the events follow only when the pressed cell became current
  if (hit && CurCol == c && CurRow == r) PressCellButton(x, y, r, c);
  NotifyCellChanged();
  FlushSelectChanged(kByUser);
}

void TtsBaseGrid::PressCellButton(int x, int y, int r, int c) {
  // the press's cell in the record, also for a press the in-place editor
  // passed on: down, click and up name it wherever it moves
  SetClickDownCell(c, r);
  SetMouseStatus(msButtonDown);
  if (IsOverCellButton(x, y, r, c)) {
    Press.ButtonPressPart = SpinHalfAt(x, y, r, c);
    Press.ButtonPressDown = true;
    Press.ButtonCol = c;
    Press.ButtonRow = r;
    Press.PressedSpinHalf = Press.ButtonPressPart;
    RedrawCellButton(c, r, blPressed, brimo::clBtnFace, Press.ButtonPressPart, shsBoth);
  }
  int dataCol = CurDataCol, dataRow = CurDataRow;
  TtsButtonType type = GetEffectiveButtonType(dataCol, dataRow);
  Press.PressedButtonType = type;
  switch (type) {
    case btCombo:
      if (CanEnterCell(dataCol, dataRow, {btCombo}))
        ToggleComboDropDown(dataCol, dataRow);
      else
        CloseDropDowns(false);
      return;
    case btDateTimeDropDown:
      ToggleDateTimeDropDown(dataCol, dataRow);
      return;
    case btDateTimePopup:
      ButtonDown(dataCol, dataRow);
      return;
    case btNormal:
    case btVertSpin:
    case btHorzSpin:
      break;
    case btNone:
    case btDefault:
      return;
  }
  CloseDropDowns(false);
  try {
    if (type == btNormal) {
      ButtonDown(dataCol, dataRow);
    } else {
      SpinButtonDown(dataCol, dataRow, Press.ButtonPressPart);
      // The handler may have removed, moved or hidden columns or rows: only
      // the pressed cell is stepped, and only while it is still the current
      // one (never the cell that took its place or its position).
      // (the current data cell is then the pressed one, at its index now)
      if (!PressedCellIsCurrent()) return;
      // A handler of the down event that pumps events may have let the
      // release through already (OnSpinButtonUp came): the press still makes
      // its one step, as a quick click does, after the up event then.
      Press.SpinRepeatCount = 1;
      SpinRepeat(CurDataCol, CurDataRow, Press.ButtonPressPart, Press.SpinRepeatCount);
      if (HasSpinOption(EffectiveSpinOptions(CurDataCol, CurDataRow), spoAutoRepeat))
        StartSpinTimer(kFirstDelay);
    }
  } catch (...) {
    // no button stays drawn pressed, no repeat goes on
    ClearButtonPress();
    DrawButtonNormal(c, r);
    throw;
  }
  // a handler that took the mouse away (a dialog, say) ends the press
  if (!MouseCapture()) {
    ClearButtonPress();
    InvalidateCell(c, r);
  }
}

// ----- release -----

void TtsBaseGrid::EndButtonPress(int x, int y) {
  int c = -1, r = -1;
  MouseToCell(x, y, c, r);
  if (Press.ButtonCol >= 0 && Press.ButtonRow >= 0) {
    int pc = Press.ButtonCol, pr = Press.ButtonRow;
    ClearButtonPress();
    DrawButtonNormal(pc, pr);
  }
  if (Press.HoverCol >= 0 && (Press.HoverCol != c || Press.HoverRow != r)) ClearButtonHover();
  bool editMode = GridMode == gmEdit || GridMode == gmEditInsert;
  if (IsOnCellButton(x, y, c, r) && editMode &&
      !IsCellReadOnly(DisplayToDataCol(c), DisplayToDataRow(r))) {
    Press.HoverCol = c;
    Press.HoverRow = r;
    RedrawCellButton(c, r, blHot, brimo::clBtnFace, shNone, shsBoth);
  }
}

// The release's events follow the button type of the cell the press went
// down on (the click-down cell), as it was at the press, not that of the
// cell under the release. The press fired ButtonDown (SpinButtonDown) for
// the button it went down on; taking that button's type gives each of them
// its ButtonUp (SpinButtonUp) wherever the pointer is released, and a
// release away from the button clicks it only when it is itself a combo or
// date-time button (those click wherever the release lies), never because
// of the kind of button the pointer ended over.
//
// The click-down cell is a position of the press record: handlers that
// remove, move, reorder, hide or sort columns and rows before the release
// leave it naming the pressed cell. When the pressed cell itself went, the
// button is not clicked and its up names -1 for the index whose item went,
// never the cell that took its place.
bool TtsBaseGrid::PressedButtonCell(int& dataCol, int& dataRow, TtsButtonType& type) {
  const int dc = Press.DownCol.Data(), dr = Press.DownRow.Data();
  type = Press.PressedButtonType;
  if (PressItemGone()) {
    dataCol = dc == kPressItemGone ? -1 : dc;
    dataRow = dr == kPressItemGone ? -1 : dr;
    return true;
  }
  if (dc < 1 || dr < 1) return false;
  dataCol = dc;
  dataRow = dr;
  return true;
}

bool TtsBaseGrid::PressedCellIsCurrent() const {
  return !PressItemGone() && Press.DownCol.Data() == CurDataCol &&
         Press.DownRow.Data() == CurDataRow;
}

bool TtsBaseGrid::PressedButtonIsCurrent() const {
  return Press.ButtonCol.Data() >= 1 && Press.ButtonRow.Data() >= 1 &&
         Press.ButtonCol.Data() == CurDataCol && Press.ButtonRow.Data() == CurDataRow;
}

void TtsBaseGrid::FireButtonRelease(int x, int y, TtsSpinHalf half) {
  int dataCol = -1, dataRow = -1;
  TtsButtonType type = btNone;
  if (!PressedButtonCell(dataCol, dataRow, type)) return;
  if (PressItemGone()) {
    FireButtonUp(type, dataCol, dataRow, half);
    Press.LetGoOfButton();
    return;
  }
  const int dc = Press.DownCol, dr = Press.DownRow;
  bool spin = IsSpinButtonType(type);
  bool dateTime = type == btDateTimeDropDown || type == btDateTimePopup;
  bool plain = type == btCombo || type == btNormal || dateTime;
  int c = -1, r = -1;
  MouseToCell(x, y, c, r);
  // A release on the pressed cell's button, where that cell now stands,
  // clicks it also when a key or a handler moved the current cell off it
  // meanwhile (the button then shows released and repeats no more): the
  // click, as the down and the up, names the cell pressed, never the
  // current one; a cell that went gets no click (above).
  bool onButton = c == dc && r == dr && IsOnCellButton(x, y, c, r);
  if (onButton || type == btCombo || dateTime) {
    if (plain) {
      ButtonClick(dataCol, dataRow);
      // OnButtonClick may have deleted columns or rows: the pop-up opens
      // for the pressed cell where it now is, and for none when it went
      if (type == btDateTimePopup) {
        ReleaseButtonStates();
        TtsButtonType typeNow = btNone;  // the up keeps the type pressed
        if (!PressItemGone() && PressedButtonCell(dataCol, dataRow, typeNow))
          ToggleDateTimeDropDown(dataCol, dataRow);
      }
    } else if (spin && half != shNone) {
      SpinButtonClick(dataCol, dataRow, half);
    }
  }
  // the up names the pressed cell too (wherever the current cell went
  // meanwhile), or, when a click handler removed it, -1 for the index whose
  // item went
  TtsButtonType recorded = btNone;
  PressedButtonCell(dataCol, dataRow, recorded);
  FireButtonUp(type, dataCol, dataRow, half);
  Press.LetGoOfButton();
}

void TtsBaseGrid::FireButtonUp(TtsButtonType type, int dataCol, int dataRow, TtsSpinHalf half) {
  if (type == btCombo || type == btNormal || type == btDateTimeDropDown || type == btDateTimePopup)
    ButtonUp(dataCol, dataRow);
  else if (IsSpinButtonType(type) && half != shNone)
    SpinButtonUp(dataCol, dataRow, half);
}

// ----- the held button and the hover look -----

void TtsBaseGrid::TrackButtonPress(int x, int y, int r, int c) {
  if (IsPointInDropDown(x, y)) {
    ReleasePressedButton();
    SetMouseCapture(false);
    ReleaseComboCapture();
    return;
  }
  // The button shows pressed only over the pressed cell where it now is,
  // and only while that cell is current: a press whose cell a handler
  // removed, or that the current cell left (a key, a handler hiding it),
  // holds no button any more, and no other cell is drawn pressed or stepped
  // wherever the pointer goes before the release.
  bool onPressed = PressedCellIsCurrent() && c == Press.DownCol && r == Press.DownRow &&
                   IsOverCellButton(x, y, r, c);
  if (!onPressed) {
    ReleasePressedButton();
    return;
  }
  TtsSpinHalf half = SpinHalfAt(x, y, r, c);
  bool shownPressed = Press.ButtonCol >= 0 && Press.ButtonRow >= 0;
  if (!shownPressed && Press.ButtonPressDown) {
    if (Press.ButtonPressPart != shNone && half != Press.ButtonPressPart) return;
    if (Press.HoverCol == c && Press.HoverRow == r) Press.HoverCol = Press.HoverRow = -1;
    Press.ButtonCol = c;
    Press.ButtonRow = r;
    Press.PressedSpinHalf = Press.ButtonPressPart;
    RedrawCellButton(c, r, blPressed, brimo::clBtnFace, Press.ButtonPressPart, shsBoth);
    if (Press.ButtonPressPart != shNone &&
        HasSpinOption(EffectiveSpinOptions(CurDataCol, CurDataRow), spoAutoRepeat)) {
      Press.SpinStartPhase = true;
      StartSpinTimer(kFirstDelay);
    }
  } else if (shownPressed && Press.ButtonPressPart != shNone && half != Press.ButtonPressPart) {
    ReleasePressedButton();
  }
}

void TtsBaseGrid::TrackButtonHover(int x, int y, int r, int c) {
  if (!CanTrackMouse()) return;
  if (!IsOnCellButton(x, y, c, r)) {
    ClearButtonHover();
    return;
  }
  if (FlatButtons) StartButtonTimer();
  if (Press.HoverCol >= 0 && (Press.HoverCol != c || Press.HoverRow != r)) ClearButtonHover();
  if ((Press.HoverCol == c && Press.HoverRow == r) || GridMode == gmListBox) return;
  int dataCol = DisplayToDataCol(c), dataRow = DisplayToDataRow(r);
  if (IsCellReadOnly(dataCol, dataRow) && !ReadOnlyButton) return;
  bool spin = IsSpinButtonType(GetEffectiveButtonType(dataCol, dataRow));
  bool current = c == CurCol && r == CurRow;
  if ((!FlatButtons || spin) && (current || InactiveButtonState == ibsBackGround)) return;
  Press.HoverCol = c;
  Press.HoverRow = r;
  RedrawCellButton(c, r, blHot, brimo::clBtnFace, shNone, shsBoth);
}
