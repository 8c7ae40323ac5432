// The combo drop-down: which definition a cell uses, preparing the grid's
// shared combo object from it, opening the list under the cell (sized to
// its drop-down rows and columns, right-aligned to the cell and kept in the
// work area), closing it, the keys that go to the open list, the hand-off
// of a held button's press to the list, and taking a chosen list row into
// the current cell.
//
// The list is a whole grid (TtsComboGrid) on the combo's host window. The
// sizing and placing operations run on the list grid (`this` is the list,
// OwnerGrid the grid it drops from); the rest run on the owner grid.
#include <QApplication>
#include <algorithm>

#include "TSCombo.h"
#include "TSCommon.h"
#include "TSEditAdapters.h"
#include "TSGLib.h"
#include "TSGrid_model.h"
#include "TSScopeExit.h"
#include "input.h"

using brimo::Point;
using brimo::Size;
using brimo::Variant;

namespace {
constexpr bool kRepaint = true, kSelectText = true;
constexpr bool kNoActivate = false;
}  // namespace

// ----- which definition applies -----

// A cell's own definition when its button is a combo and it does not defer
// to its row or column; else the row's or the column's, the one DrawOverlap
// puts on top first. In design state deferring is ignored, so a definition
// being designed is the one shown.
TtsCombo* TtsBaseGrid::EffectiveCombo(int dataCol, int dataRow) {
  if (dataCol < 1 || dataCol > Cols() || dataRow < 1 || dataRow > RowCount() - 1) return nullptr;
  const bool design = IsDesignGrid();
  auto owns = [design](const auto* item) {
    return item && item->ButtonType == btCombo && (!item->ParentCombo || design);
  };
  auto comboOf = [](const auto* item) { return item ? item->OwnCombo.get() : nullptr; };
  TtsCellElement* cell = FindCellElement(dataCol, dataRow, false);
  if (owns(cell)) return comboOf(cell);
  TtsCol* col = Col(dataCol);
  TtsRow* row = GridRows->RowObject(dataRow);
  auto isCombo = [](const auto* item) { return item && item->ButtonType == btCombo; };
  if (DrawOverlap == doDrawRowOnTop) {
    if (owns(row)) return comboOf(row);
    return isCombo(col) ? comboOf(col) : nullptr;
  }
  if (owns(col)) return comboOf(col);
  return isCombo(row) ? comboOf(row) : nullptr;
}

// ----- preparing the shared combo for a cell -----

void TtsBaseGrid::PrepareCombo(int dataCol, int dataRow) {
  TtsCombo* combo = GetCombo();
  ComboPreparing = true;
  ScopeExit done([this] { ComboPreparing = false; });
  const bool design = IsDesignGrid();
  if (ComboPreparedMark && !design) return;
  TtsCombo* definition = EffectiveCombo(dataCol, dataRow);
  if (definition && (definition != BoundCombo || design)) {
    BoundCombo = definition;
    combo->Assign(*definition);
  }
  if (!definition) {
    if (!BoundCombo && !design)
      InitCombo(combo);
    else
      combo->Reset();
    combo->SetDropDownStyle(GetEffectiveDropDownStyle(dataCol, dataRow));
    TtsComboGrid* list = combo->ComboGrid();
    SetComboColWidth(list, GetColWidth(DataToDisplayCol(dataCol)));
    list->SetDefaultRowHeight(std::max(BaseRowHeight, list->GetFontHeight()));
    list->UpdateScrollBars();
  }
  BoundCombo = definition;
  ComboPrepared(definition != nullptr);
  ComboInit(dataCol, dataRow);
  ComboPreparedMark = true;
}

void TtsBaseGrid::ComboInit(int dataCol, int dataRow) { DoComboInit(dataCol, dataRow); }

void TtsBaseGrid::ComboDropDown(int dataCol, int dataRow) { DoComboDropDown(dataCol, dataRow); }

void TtsBaseGrid::ComboRollUp(int dataCol, int dataRow) { DoComboRollUp(dataCol, dataRow); }

void TtsBaseGrid::DoComboInit(int dataCol, int dataRow) {
  if (OnComboInit) OnComboInit(GetCombo(), dataCol, dataRow);
}

void TtsBaseGrid::DoComboDropDown(int dataCol, int dataRow) {
  if (OnComboDropDown) OnComboDropDown(GetCombo(), dataCol, dataRow);
}

void TtsBaseGrid::DoComboRollUp(int, int) {
  if (OnComboRollUp) OnComboRollUp(Combo.get(), DroppedComboCol, DroppedComboRow);
}

// ----- opening and closing -----

void TtsBaseGrid::ToggleComboDropDown(int dataCol, int dataRow) {
  if (dataCol == DroppedComboCol && dataRow == DroppedComboRow)
    CloseDropDowns(kNoActivate);
  else
    DropDownCombo(dataCol, dataRow);
}

void TtsBaseGrid::DropDownCombo(int dataCol, int dataRow) {
  TtsComboGrid* list = GetCombo()->ComboGrid();
  CloseDropDowns(kNoActivate);
  ShowComboDropDown(dataCol, dataRow);
  FocusGrid();
  InstallDropDownHooks(this);
  // the list's drag scrolling waits until the pointer has been over it
  list->AutoScrollSuspended = true;
}

void TtsBaseGrid::ShowComboDropDown(int dataCol, int dataRow) {
  TtsCombo* combo = GetCombo();
  TtsComboGrid* list = combo->ComboGrid();
  GetComboDropDownForm();
  list->HandleNeeded();
  if (list->Rows() > 0) {
    PaintHold hold(*list);
    list->SetTopRow(1);
    if (ComboSelectsFirstRow()) list->SetCurrentDataCell(std::max(1, list->CurDataCol), 1);
  }
  PrepareCombo(dataCol, dataRow);
  // the list never takes the focus (the keys stay with this grid), so its
  // presses may not wait for it
  list->CheckMouseFocus = false;
  BeginComboDropDown(dataCol, dataRow);
  list->SizeComboGrid(combo->GetDropDownCols(), combo->GetDropDownRows());
  ComboSearchCellText();  // the list opens at the cell's text
  if (list->Rows() > 0) list->SelectCurrentRowIfNone(false);
  PositionDropDown(list);
  PrepareComboCapture();
  ShowComboForm();
  Invalidate();
  list->Invalidate();
}

// In design state the list shows in place on the grid's form; otherwise its
// host window comes up (without taking the activation from the form).
void TtsBaseGrid::ShowComboForm() {
  TtsComboGrid* list = GetCombo()->ComboGrid();
  if (IsDesignGrid()) {
    list->setParent(window());
    list->show();
    list->raise();
    return;
  }
  brimo::DropDownHost& form = GetComboDropDownForm();
  form.setEnabled(true);
  form.show();
}

void TtsBaseGrid::BeginComboDropDown(int dataCol, int dataRow) {
  if (DroppedComboCol >= 0 || DroppedComboRow >= 0) return;
  ClearComboSearchText();
  ComboDropDown(dataCol, dataRow);
  DroppedComboCol = dataCol;
  DroppedComboRow = dataRow;
}

void TtsBaseGrid::EndComboDropDown() {
  if (DroppedComboCol < 0 && DroppedComboRow < 0) return;
  ClearComboSearchText();
  // the record goes also when a roll-up handler raises
  ScopeExit clear([this] {
    DroppedComboCol = DroppedComboRow = -1;
    if (!Destroying()) CheckButtonUnderMouse();
  });
  ComboRollUp(DroppedComboCol, DroppedComboRow);
}

bool TtsBaseGrid::IsComboDroppedDown() {
  if (!Combo) return false;
  TtsComboGrid* list = Combo->ComboGrid();
  if (ComboDropDownForm && ComboDropDownForm->isVisible()) return true;
  return ComboDropDownForm && list->parentWidget() != ComboDropDownForm.get();
}

bool TtsBaseGrid::IsComboDropDownWindow(const QWidget* window) {
  if (!window || !ComboDropDownForm) return false;
  return window == ComboDropDownForm.get() || ComboDropDownForm->isAncestorOf(window) ||
         (Combo && (window == Combo->ComboGrid() || Combo->ComboGrid()->isAncestorOf(window)));
}

bool TtsBaseGrid::CloseComboDropDown(bool activateParent, bool repaint) {
  if (!IsComboDroppedDown()) return false;
  TtsComboGrid* list = Combo->ComboGrid();
  ComboDropDownForm->hide();
  if (list->parentWidget() != ComboDropDownForm.get()) list->setParent(ComboDropDownForm.get());
  list->SetMouseCapture(false);
  const bool destroying = Destroying();
  if (repaint && !destroying) Invalidate();
  RemoveDropDownHooks(this);
  if (activateParent && !destroying && window() == QApplication::activeWindow()) window()->show();
  return true;
}

// ----- the press of the combo button handed to the list -----

void TtsBaseGrid::PrepareComboCapture() { ComboCapturePending = !IsDesignGrid(); }

// The pointer of a held combo button reached the open list: the list takes
// the press as a press on the row bar of its current row, so that moving
// over it follows the pointer and the release chooses the row under it.
void TtsBaseGrid::ReleaseComboCapture() {
  if (!ComboCapturePending || !Combo) return;
  ComboCapturePending = false;
  TtsComboGrid* list = Combo->ComboGrid();
  list->SetClickDownCell(0, list->CurRow);
  list->Press.ClickPending = true;
  // the list holds the press from here as if it had been pressed itself
  list->Press.ReleaseOrphaned = list->Press.MouseLostPending = false;
  list->SetMouseCapture(true);
  list->RowBarClick(brimo::ssLeft, 0, list->CurRow, 0, 0);
}

// While the list holds the mouse, the moves and the release of the press
// that began on this grid go to the list, in the list's coordinates.
bool TtsBaseGrid::ForwardMouseToComboList(bool release, int shift, int x, int y) {
  if (!Combo || !IsComboDroppedDown()) return false;
  TtsComboGrid* list = Combo->ComboGrid();
  if (!list->MouseCapture()) return false;
  const brimo::Point at = list->ScreenToClient(ClientToScreen(brimo::Point{x, y}));
  if (release) {
    SetMouseCapture(false);
    SetMouseStatus(msNone);
    Press.LetGoOfButton();
    list->MouseUp(brimo::mbLeft, shift, at.X, at.Y);
  } else {
    list->MouseMove(shift, at.X, at.Y);
  }
  return true;
}

bool TtsBaseGrid::OwnsOpenDropDown(int displayCol, int displayRow) {
  if (displayCol < 1 || displayRow < 1 || DroppedComboCol < 0 || !IsComboDroppedDown())
    return false;
  return DisplayToDataCol(displayCol) == DroppedComboCol &&
         DisplayToDataRow(displayRow) == DroppedComboRow;
}

bool TtsBaseGrid::IsPointInDropDown(int x, int y) {
  if (!IsComboDroppedDown()) return false;
  const brimo::Point screen = ClientToScreen(brimo::Point{x, y});
  const QPoint p(screen.X, screen.Y);
  QWidget* shown = IsDesignGrid() ? static_cast<QWidget*>(Combo->ComboGrid())
                                  : static_cast<QWidget*>(ComboDropDownForm.get());
  QRect r(shown->mapToGlobal(QPoint(0, 0)), shown->size());
  // left and bottom edges count, the top edge does not, the right one does
  return p.x() >= r.left() && p.x() <= r.left() + r.width() && p.y() > r.top() &&
         p.y() <= r.top() + r.height();
}

// ----- the size of the list (run on the list grid) -----

int TtsBaseGrid::GetComboWidth(int cols) {
  if (cols <= 0) return width();
  int w = 0, shown = 0;
  for (int d = 1; d < ColCount() && shown < cols; ++d) {
    int cw = TCustomGrid_ts::GetColWidth(d);
    if (cw <= 0) continue;
    w += cw;
    ++shown;
  }
  // the list's frame, on both sides
  w += 2 * brimo::EdgeWidthOf(EdgeStyle());
  if (GetRowBarOn()) w += TCustomGrid_ts::GetColWidth(0);
  return w;
}

int TtsBaseGrid::GetComboHeight(int rows) {
  if (rows <= 0) return height();
  int h = 2 * brimo::EdgeWidthOf(EdgeStyle());
  if (GetHeadingOn()) h += TCustomGrid_ts::GetRowHeight(0);
  int visible = 0;
  for (int d = 1; d < RowCount(); ++d)
    if (TCustomGrid_ts::GetRowHeight(d) > 0) ++visible;
  return h + DefaultRowHeight() * std::max(1, std::min(rows, visible));
}

Size TtsBaseGrid::ComboDropDownSize(int cols, int rows) {
  Size size{GetComboWidth(cols), GetComboHeight(rows)};
  brimo::ScrollBarUnit& bars = WindowScrollBars();
  if (rows > 0 && (NeedsHorzScrollBar(size.cx) || AlwaysShowsBar(true)))
    size.cy += bars.Thickness(brimo::SB_HORZ);
  if (cols > 0 && (NeedsVertScrollBar(size.cy) || AlwaysShowsBar(false)))
    size.cx += bars.Thickness(brimo::SB_VERT);
  return size;
}

void TtsBaseGrid::SizeComboGrid(int cols, int rows) {
  Size size = ComboDropDownSize(cols, rows);
  if (size.cx != width() || size.cy != height()) SetBounds(x(), y(), size.cx, size.cy);
  UpdateScrollBars();
}

void TtsBaseGrid::UpdateComboSize(int cols, int rows, bool force) {
  Size size = ComboDropDownSize(cols, rows);
  if (!force && size.cx == width() && size.cy == height()) return;
  if (OwnerGrid && OwnerGrid->IsComboDroppedDown())
    OwnerGrid->PositionDropDownAt(this, size.cx, size.cy);
  else
    SetBounds(x(), y(), size.cx, size.cy);
}

// ----- placing the list (run on the owner grid) -----

void TtsBaseGrid::PositionDropDown(TtsBaseGrid* list) {
  PositionDropDownAt(list, list->width(), list->height());
}

void TtsBaseGrid::PositionDropDownAt(TtsBaseGrid* list, int w, int h) {
  const bool design = IsDesignGrid();
  const bool shown = ComboDropDownForm && (ComboDropDownForm->isVisible() ||
                                           list->parentWidget() != ComboDropDownForm.get());
  int dataCol = CurDataCol, dataRow = CurDataRow;
  if (DroppedComboCol >= 0 && DroppedComboRow >= 0 && shown) {
    dataCol = DroppedComboCol;
    dataRow = DroppedComboRow;
  }
  const int displayCol = DataToDisplayCol(dataCol), displayRow = DataToDisplayRow(dataRow);
  brimo::Rect cell = GetCellRect(displayCol, displayRow);
  if (cell.IsEmpty()) cell = CellClientRect(displayCol, displayRow);
  const brimo::Point anchor = ClientToScreen(brimo::Point{cell.Left, cell.Bottom});
  QPoint at(anchor.X, anchor.Y);
  const int colWidth = GetColWidth(displayCol);
  if (w < colWidth) at.rx() += colWidth - w;  // right-aligned to the cell
  if (design) {
    QPoint onForm = window()->mapFromGlobal(at);
    if (IsComboDroppedDown() && !list->IsPaintLockFree()) {
      // the list is being changed: it is sized once its paint lock is free
      list->ComboResizePending = true;
      list->Invalidate();
      return;
    }
    PaintHold hold(*list);
    list->SetBounds(onForm.x(), onForm.y(), w, h);
    list->UpdateScrollBars();
    return;
  }
  if (list->x() != 0 || list->y() != 0) list->move(0, 0);
  if (list->width() != w || list->height() != h) {
    list->SetBounds(0, 0, w, h);
    list->UpdateScrollBars();
  }
  Point fitted = FitDropDownToWorkArea(dataCol, dataRow, {at.x(), at.y()}, {w, h});
  GetComboDropDownForm().setGeometry(fitted.X, fitted.Y, w, h);
}

// ----- choosing a value -----

// A click on the list's heading chooses nothing and closes the list, as an
// empty list or one without a selected row does.
void TtsBaseGrid::ComboValueSelected(TtsBaseGrid*, int, int, int, int dataRowUp) {
  TtsComboGrid* list = Combo ? Combo->ComboGrid() : nullptr;
  const bool chosen = dataRowUp != 0 && list && list->Rows() > 0 && list->Cols() > 0 &&
                      list->RowSelection.Count > 0;
  const bool openedHere = OpenedForCurrentCell(DroppedComboCol, DroppedComboRow);
  if (!chosen || !openedHere) {
    ShowEditor();
    CloseDropDowns(kNoActivate);
    FocusGrid();
    return;
  }
  const int valueCol = (Combo->GetValueCol() >= 0 && Combo->GetValueCol() <= list->Cols())
                           ? Combo->GetValueCol()
                           : 0;
  const bool wasOpen = CloseComboDropDown(kNoActivate, kRepaint);
  ScopeExit after([this, wasOpen] {
    ScopeExit focus([this] { FocusGrid(); });
    if (wasOpen) EndComboDropDown();
  });
  ScopeExit show([this] { ShowEditor(); });
  ApplyComboValue(GetComboValue(valueCol));
}

Variant TtsBaseGrid::GetComboValue(int valueCol) {
  TtsComboGrid* list = GetCombo()->ComboGrid();
  const int comboRow = list->CurDataRow;
  if (comboRow <= 0) return {};
  if (comboRow <= list->EffectiveFixedRows() && !list->SelectFixed) return {};
  Variant value = ComboRowValue(comboRow);
  TtsControlType type = CurrentControlType();
  if (value.IsEmpty() && type != ctNone && valueCol != 0) {
    list->GetCellValue(valueCol, comboRow, value);
    if (value.IsEmpty() && list->GetStoreData()) value = EmptyValueOf(type);
  } else if (type == ctText) {
    value = CoerceCellValue(ctText, value);
  }
  return value;
}

void TtsBaseGrid::ApplyComboValue(const Variant& value) {
  if (!value.IsEmpty()) {
    TtsControlType type = CurrentControlType();
    CheckCellValueType(type == ctDefault ? ctText : type, value);
  }
  SetEditValue(value, kSelectText, kRepaint);
}

void TtsBaseGrid::SetEditValue(const Variant& value, bool selectText, bool repaint) {
  ScopeExit select([this, selectText] {
    if (!selectText || CurrentControlType() != ctText) return;
    if (TtsCustomGridControl* editor = ActiveControl()) editor->SelectAll();
  });
  if (value.IsEmpty()) return;
  const Variant now = CurrentCell->GetValue();
  if (brimo::VariantsEqual(now, value)) return;
  // the user's choice enters the insert row where an insert grid without
  // data rows starts, as typing does: it is the row's first edit
  EnterCurrentInsertRow();
  if (!CurrentCell->SetValue(value, true, repaint)) return;
  // the editor window shows the value the cell now edits
  TtsCustomGridControl* editor = ActiveControl();
  if (editor && editor->GetVisible()) editor->SetValue(CurrentCell->EditValue);
}

// ----- keys while the list is open -----

void TtsBaseGrid::CloseDropDownsByKey() {
  const bool comboList = IsComboDroppedDown();
  CloseDropDowns(kNoActivate);
  if (!comboList) return;
  TtsComboGrid* list = Combo->ComboGrid();
  list->SetMouseCapture(false);
  list->SetMouseStatus(msNone);
}

void TtsBaseGrid::ProcessComboKey(uint16_t& key, int shift) {
  using namespace brimo;
  TtsComboGrid* list = Combo->ComboGrid();
  TtsCustomGridControl* editor = ActiveControl();
  const bool editorShown = editor && editor->GetVisible();
  const bool editable = editorShown && editor->GetEditable();
  // Partly selected: anything but the whole text from its start, a bare
  // caret too. The editor counts its selection in characters.
  bool partlySelected = false;
  if (editorShown) {
    const std::string text = editor->GetValue().ToString();
    const int textChars = brimo::CharsOfBytes(text.c_str(), int(text.size()), int(text.size()));
    partlySelected = editor->GetSelStart() != 0 || editor->GetSelLength() != textChars;
  }
  const bool wholeSelected = !partlySelected;
  const bool multiLine = editorShown && editor->IsMultiLine();
  auto forward = [list](uint16_t k, int s) { list->ProcessKeyDown(k, s); };
  auto closeList = [this] { CloseDropDownsByKey(); };
  if (shift == ssCtrl) {
    if (!(partlySelected && multiLine)) forward(key, shift);
    key = 0;
    return;
  }
  if (shift == ssShift) {
    if (key == VK_TAB) closeList();
    return;
  }
  if (shift != 0) return;
  switch (key) {
    case VK_TAB:
      closeList();
      return;
    case VK_RETURN:
      if (!IsDesignGrid())
        ComboValueSelected(list, list->CurDataCol, list->CurDataRow, list->CurDataCol,
                           list->CurDataRow);
      key = 0;
      return;
    case VK_ESCAPE:
      closeList();
      key = 0;
      return;
    case VK_PRIOR:
    case VK_NEXT:
    case VK_UP:
    case VK_DOWN:
      if (!(partlySelected && editable && multiLine)) forward(key, shift);
      key = 0;
      return;
    case VK_HOME:
    case VK_END:
      if (editable) return;
      forward(key == VK_HOME ? VK_UP : VK_DOWN, ssCtrl);
      key = 0;
      return;
    case VK_LEFT:
    case VK_RIGHT:
      if (wholeSelected || !editable) forward(key, shift);
      key = 0;
      return;
    default:
      return;
  }
}
