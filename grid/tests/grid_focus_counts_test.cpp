// The grid as one control of a form: the focus leaving it with a cell edit
// pending, a click on another cell after an edit, the data counts shrinking
// under the current cell and a selection, a range selection whose ends are
// hidden, the view origin kept within its limits and on shown columns, and
// the moves that keep the current cell enterable. Mouse presses and keys are
// Qt events sent to the live windows; the model checker runs after each step.
#include <gtest/gtest.h>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <functional>
#include <string>
#include <vector>
#include "TSCombo.h"
#include "TSEditAdapters.h"
#include "grid_model_check.h"
#include "grid_view_oracle.h"
#include "grid_pointer.h"

using namespace brimo;
using namespace brimo::test;

namespace {
constexpr int kColWidth = 60, kRowHeight = 17;
constexpr bool kHideFocus = true, kSelectableOnly = true, kSkipReadOnly = true;

void SendKey(QWidget& w, int qtKey, const QString& text = {}) {
  QKeyEvent down(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
  QCoreApplication::sendEvent(&w, &down);
  QKeyEvent up(QEvent::KeyRelease, qtKey, Qt::NoModifier, text);
  QCoreApplication::sendEvent(&w, &up);
  QCoreApplication::sendPostedEvents();  // the characters the key posted
}

// A left click; a press also moves the focus as the window system does.
void Click(QWidget& w, QPoint at) {
  for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) SendMouse(w, type, at);
  QCoreApplication::sendPostedEvents();
}

// A form holding the grid (3 columns, 4 rows of text) and one other control
// that takes the focus by click.
struct FormWithGrid : ::testing::Test {
  RecordingDevice device;
  QWidget form;
  QWidget other{&form};
  TtsGrid g;
  std::vector<std::string> events;
  uint32_t clock = 100000;

  void SetUp() override {
    // every press a second after the one before: no double clicks
    SetTickSource([this] { return clock += 1000; });
    SetUpGrid(g, 3, 4, kColWidth, kRowHeight, 250, 100);
    for (int r = 1; r <= 4; ++r)
      for (int c = 1; c <= 3; ++c)
        g.SetCellValue(c, r, Variant::FromString(std::to_string(c) + "/" + std::to_string(r)));
    g.setParent(&form);
    other.setFocusPolicy(Qt::StrongFocus);
    other.setGeometry(0, 110, 60, 20);
    form.resize(260, 140);
    form.show();
    QApplication::setActiveWindow(&form);
    auto note = [this](const std::string& s) { events.push_back(s); };
    g.OnEnter = [=] { note("Enter"); };
    g.OnExit = [=] { note("Exit"); };
    g.OnEndCellEdit = [=](int c, int r, bool&) {
      note("EndCell " + std::to_string(c) + " " + std::to_string(r));
    };
    g.setFocus();
    events.clear();
  }
  void TearDown() override { SetTickSource({}); }

  QPoint CellMiddle(int dataCol, int dataRow) {
    Rect r = g.GetCellRect(g.DataToDisplayCol(dataCol), g.DataToDisplayRow(dataRow));
    return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }
  void ClickCell(int dataCol, int dataRow) { Click(g, CellMiddle(dataCol, dataRow)); }
  // The other control takes the focus (as a click on it would).
  void ClickOther() {
    other.setFocus(Qt::MouseFocusReason);
    QCoreApplication::sendPostedEvents();
  }
  // Characters typed at the grid (the first starts the edit).
  void Type(const std::string& text) {
    for (char ch : text) {
      QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &g;
      SendKey(*target, 0, QString(QChar(ch)));
    }
  }
  bool GridHasFocus() { return g.HasFocus(); }
  std::vector<std::string> TakeEvents() { return std::exchange(events, {}); }
};

using Events = std::vector<std::string>;
}  // namespace

// Leaving the grid for another control finishes the pending cell edit and
// then reports the exit; an edit the end-edit handler refuses keeps the
// focus in the grid (no exit), until the handler agrees.
TEST_F(FormWithGrid, LeavingTheGridFinishesTheCellEditOrKeepsTheFocus) {
  ClickCell(2, 2);
  Type("x");
  ASSERT_TRUE(g.CellEditPending);
  TakeEvents();
  ClickOther();
  EXPECT_EQ(TakeEvents(), (Events{"EndCell 2 2", "Exit"}));
  EXPECT_EQ(QApplication::focusWidget(), &other);
  EXPECT_FALSE(g.CellEditPending);
  EXPECT_EQ(g.CellValue(2, 2).ToString(), "x");
  EXPECT_MODEL_OK(g);

  ClickCell(3, 2);
  EXPECT_EQ(TakeEvents(), (Events{"Enter"}));
  Type("y");
  bool agree = false;
  g.OnEndCellEdit = [&](int c, int r, bool& cancel) {
    events.push_back("EndCell " + std::to_string(c) + " " + std::to_string(r));
    cancel = !agree;
  };
  ClickOther();
  EXPECT_EQ(TakeEvents(), (Events{"EndCell 3 2"})) << "neither Exit nor Enter";
  EXPECT_TRUE(GridHasFocus());
  EXPECT_TRUE(g.CellEditPending);
  EXPECT_MODEL_OK(g);

  agree = true;
  ClickOther();
  EXPECT_EQ(TakeEvents(), (Events{"EndCell 3 2", "Exit"}));
  EXPECT_EQ(QApplication::focusWidget(), &other);
  EXPECT_EQ(g.CellValue(3, 2).ToString().back(), 'y');
  EXPECT_MODEL_OK(g);
}

// Focus moving between the grid and its editor, or to another form, is
// neither an exit nor an entry.
TEST_F(FormWithGrid, TheEditorAndOtherFormsAreNoExit) {
  ClickCell(1, 1);
  Type("z");
  ASSERT_TRUE(g.ActiveControl()->Focused()) << "the editor took the focus";
  QWidget otherForm;
  otherForm.setFocusPolicy(Qt::StrongFocus);
  otherForm.show();
  QApplication::setActiveWindow(&otherForm);
  otherForm.setFocus();
  QApplication::setActiveWindow(&form);
  g.setFocus();
  EXPECT_TRUE(TakeEvents().empty());
  EXPECT_TRUE(g.CellEditPending);
  EXPECT_MODEL_OK(g);
}

// With the editor shown only while editing, a click on another cell after
// an edit finishes the edit and leaves the new cell out of edit mode.
TEST_F(FormWithGrid, AClickOnAnotherCellDoesNotCarryEditMode) {
  g.SetAlwaysShowEditor(false);
  ClickCell(1, 2);
  EXPECT_FALSE(g.CurrentCell->EditMode);
  Type("q");
  ASSERT_TRUE(g.CurrentCell->EditMode);
  ASSERT_TRUE(g.EditControl->GetVisible());
  ClickCell(2, 3);
  EXPECT_EQ(g.CurDataCol, 2);
  EXPECT_EQ(g.CurDataRow, 3);
  EXPECT_FALSE(g.CurrentCell->EditMode);
  EXPECT_FALSE(g.EditControl->GetVisible());
  EXPECT_EQ(g.CellValue(1, 2).ToString(), "q");
  EXPECT_MODEL_OK(g);
  // typing there starts an edit of that cell's own value
  Type("r");
  EXPECT_EQ(g.CellValue(2, 3).ToString(), "r");
  EXPECT_EQ(g.CellValue(1, 2).ToString(), "q");
  EXPECT_MODEL_OK(g);
}

// The text and check-box editors take the grid's cursor; the drop-down
// form shows its list in the grid's font.
TEST_F(FormWithGrid, TheEditorsFollowTheCursorAndTheFormsTheFont) {
  g.SetCursor(crCross);
  EXPECT_EQ(g.EditControl->GetCursor(), crCross);
  EXPECT_EQ(g.CheckControl->GetCursor(), crCross);
  g.GetComboDropDownForm();
  g.Font.SetSize(g.Font.Size() + 5);
  EXPECT_EQ(g.GetComboDropDownForm().font().pointSize(), g.Font.ToQFont().pointSize());
}

namespace {
// A grid of its own (no form): 6 columns of 60 pixels, 10 rows, a window
// 250 pixels wide; every select-changed and status event is noted.
struct CountsGrid : ::testing::Test {
  RecordingDevice device;
  TtsGrid g;
  std::vector<std::string> events;

  void SetUp() override {
    SetUpGrid(g, 6, 10, kColWidth, kRowHeight, 250, 120);
    for (int r = 1; r <= 10; ++r) g.SetCellValue(1, r, Variant::FromInteger(r));
    g.OnSelectChanged = [this](TtsSelectType type, bool byUser) {
      events.push_back("Select " + std::to_string(type) + (byUser ? " user" : ""));
    };
    g.OnGridStatusChanged = [this](TtsGridStatus o, TtsGridStatus n) {
      events.push_back("Status " + std::to_string(o) + ">" + std::to_string(n));
    };
  }
  std::vector<std::string> TakeEvents() { return std::exchange(events, {}); }
  void Range(int left, int top, int right, int bottom) {
    g.StartRangeSelection(left, top);
    g.ExtendRangeTo(right, bottom);
    g.FlushSelectChanged(false);
    g.NotifyGridStatus();
    TakeEvents();
  }
};
}  // namespace

// Rows removed through Rows take their selection along: one select-changed
// event for the rows, one status change; the current row moves to the
// nearest enterable row. Rows back from 0 make the first enterable row
// current.
TEST_F(CountsGrid, RemovingRowsReportsTheSelectionOnce) {
  g.SetCurrentDataCell(1, 9);
  g.SelectRows(7, 9, true);
  TakeEvents();
  g.SetRows(6);
  EXPECT_EQ(TakeEvents(), (Events{"Select 0", "Status 2>0"}));
  EXPECT_EQ(g.RowSelection.Count, 0);
  EXPECT_EQ(g.CurRow, 6);
  EXPECT_MODEL_OK(g);
  // rows still selected stay so and report nothing
  g.SelectRows(2, 3, true);
  TakeEvents();
  g.SetRows(5);
  EXPECT_EQ(TakeEvents(), Events{});
  EXPECT_EQ(g.RowSelection.Count, 2);
  EXPECT_MODEL_OK(g);

  g.SelectRows(1, 5, false);
  g.SetRows(0);
  EXPECT_EQ(g.CurRow, 0);
  g.SetRows(3);
  EXPECT_EQ(g.CurRow, 1);
  EXPECT_MODEL_OK(g);
}

// Rows appended under the redraw lock leave the editor hidden and place it
// once, when the lock ends; a hide after the last count change holds.
TEST_F(CountsGrid, RowsAppendedUnderTheRedrawLockPlaceTheEditorWhenItEnds) {
  g.SetCurrentDataCell(1, 2);
  g.ShowEditor();
  ASSERT_TRUE(g.EditorPlaced);
  g.BeginUpdate();
  for (int r = 11; r <= 15; ++r) {
    g.SetRows(r);
    g.SetCellValue(1, r, Variant::FromInteger(r));
  }
  EXPECT_FALSE(g.EditorPlaced);
  g.EndUpdate();
  EXPECT_TRUE(g.EditorPlaced);
  EXPECT_EQ(g.CurRow, 2);
  EXPECT_EQ(g.CellValue(1, 15).ToInt32(), 15);

  g.BeginUpdate();
  g.SetRows(16);
  g.HideEditorNow(false);
  g.EndUpdate();
  EXPECT_FALSE(g.EditorPlaced);
  g.BeginUpdate();
  g.SetRows(17);
  g.ShowEditor();  // shown for the cell as it now is: nothing left to do at the end
  EXPECT_FALSE(g.EditorShowPending);
  g.EndUpdate();
  EXPECT_MODEL_OK(g);
}

// The current column going away asks the edit's end first: a refusal keeps
// the count; an agreement moves to the nearest enterable column.
TEST_F(CountsGrid, RemovingTheCurrentColumnAsksTheEditFirst) {
  g.SetCurrentDataCell(5, 2);
  ASSERT_TRUE(g.EnterEditMode(0, false));
  SendKey(g.EditControl->Edit(), 0, "k");
  ASSERT_TRUE(g.CellEditPending);
  bool agree = false;
  g.OnEndCellEdit = [&](int, int, bool& cancel) { cancel = !agree; };
  g.SetCols(3);
  EXPECT_EQ(g.Cols(), 6);
  EXPECT_EQ(g.CurDataCol, 5);
  EXPECT_MODEL_OK(g);
  agree = true;
  g.Col(3)->SetVisible(false);
  g.SetCols(3);
  EXPECT_EQ(g.Cols(), 3);
  EXPECT_EQ(g.CurCol, 2) << "column 3 is hidden";
  EXPECT_FALSE(g.CellEditPending);
  EXPECT_MODEL_OK(g);
}

// Hiding a column or row at an end of the range selection moves that end
// inwards past hidden ones; a range left empty is cleared with the status.
TEST_F(CountsGrid, HidingAnEndOfTheRangeMovesItInwards) {
  struct Case {
    const char* Name;
    int Left, Top, Right, Bottom;
    std::vector<int> HiddenCols, HiddenRows;
    int WantLeft, WantRight;  // 0, 0: cleared
  } cases[] = {
      {"left end", 2, 1, 4, 2, {2}, {}, 3, 4},
      {"right end", 2, 1, 4, 2, {4}, {}, 2, 3},
      {"past a hidden middle", 2, 1, 5, 2, {3, 2}, {}, 4, 5},
      {"inner column", 2, 1, 4, 2, {3}, {}, 2, 4},
      {"the only column", 3, 1, 3, 2, {3}, {}, 0, 0},
      {"the only row", 2, 4, 3, 4, {}, {4}, 0, 0},
  };
  for (const Case& c : cases) {
    RecordingDevice device;
    TtsGrid grid;
    SetUpGrid(grid, 6, 10, kColWidth, kRowHeight, 250, 120);
    grid.StartRangeSelection(c.Left, c.Top);
    grid.ExtendRangeTo(c.Right, c.Bottom);
    grid.FlushSelectChanged(false);
    grid.NotifyGridStatus();
    ASSERT_EQ(grid.SelectionKind, gsCellsSelected) << c.Name;
    int selectEvents = 0;
    grid.OnSelectChanged = [&](TtsSelectType type, bool) { selectEvents += type == pslRange; };
    for (int col : c.HiddenCols) grid.Col(col)->SetVisible(false);
    for (int row : c.HiddenRows) grid.GridRows->EnsureRow(row)->SetVisible(false);
    EXPECT_EQ(std::min(grid.RangeLeft, grid.RangeRight), c.WantLeft) << c.Name;
    EXPECT_EQ(std::max(grid.RangeLeft, grid.RangeRight), c.WantRight) << c.Name;
    const bool cleared = c.WantLeft == 0;
    EXPECT_EQ(grid.SelectionKind, cleared ? gsNone : gsCellsSelected) << c.Name;
    if (cleared) {
      EXPECT_EQ(grid.LastNotifiedKind, gsNone) << c.Name;
    }
    const bool unchanged = c.WantLeft == c.Left && c.WantRight == c.Right;
    EXPECT_EQ(selectEvents, unchanged ? 0 : 1) << c.Name;
    EXPECT_MODEL_OK(grid);
  }
}

// The view origin stays within the largest left column and lands on a
// shown column, in the direction of the move first; the editor moves along.
TEST_F(CountsGrid, TheOriginStaysWithinItsLimitsAndOnShownColumns) {
  const int maxLeft = g.GetMaxLeftCol();
  ASSERT_LT(maxLeft, 6);
  g.ScrollToTopLeft(6, g.TopRow());
  EXPECT_EQ(g.LeftCol(), maxLeft);
  EXPECT_MODEL_OK(g);
  g.ScrollToTopLeft(1, g.TopRow());
  g.Col(3)->SetVisible(false);
  g.ScrollToTopLeft(3, g.TopRow());
  EXPECT_EQ(g.LeftCol(), 4) << "moving right: the next shown column";
  g.ScrollToTopLeft(g.GetMaxLeftCol(), g.TopRow());
  const int from = g.LeftCol();
  ASSERT_GT(from, 3);
  g.ScrollToTopLeft(3, g.TopRow());
  EXPECT_EQ(g.LeftCol(), 2) << "moving left: the previous shown column";
  EXPECT_MODEL_OK(g);
  // the editor shown over the current cell follows it
  g.SetCurrentDataCell(4, 1);
  ASSERT_TRUE(g.EnterEditMode(0, false));
  ASSERT_TRUE(g.EditControl->GetVisible());
  g.ScrollToTopLeft(4, g.TopRow());
  EXPECT_TRUE(g.EditControl->GetVisible());
  EXPECT_EQ(g.EditControl->GetLeft(), g.GetCellRect(g.CurCol, g.CurRow).Left + 3);
  EXPECT_MODEL_OK(g);
}

// Tab to a column right of the view gives up left columns one by one,
// just enough to show it whole.
TEST_F(CountsGrid, TabGivesUpJustEnoughColumns) {
  const int widths[] = {40, 90, 50, 120, 70, 60};
  for (int c = 1; c <= 6; ++c) g.Col(c)->SetWidth(widths[c - 1]);
  g.SetCurrentDataCell(1, 1);
  g.ScrollToTopLeft(1, g.TopRow());
  for (int step = 0; step < 5; ++step) {
    const int left = g.LeftCol();
    SendKey(g, Qt::Key_Tab);
    const Rect cell = g.CellClientRect(g.CurCol, g.CurRow);
    EXPECT_EQ(g.CurCol, step + 2);
    EXPECT_LE(cell.Right, g.ClientWidth()) << "shown whole, step " << step;
    if (g.LeftCol() > left) {
      // one column fewer given up would not have shown it
      int right = g.GetRowBarWidth();
      for (int c = g.LeftCol() - 1; c <= g.CurCol; ++c) right += g.GetColWidth(c);
      EXPECT_GT(right, g.ClientWidth()) << "step " << step;
    }
    EXPECT_MODEL_OK(g);
  }
}

// The moves that keep the current cell enterable: selectable-only skips a
// frozen row when fixed rows cannot be selected, the insert row is never
// entered, a hidden column gives way to the next (else the previous) one;
// the editor ends up shown on the new cell.
TEST_F(CountsGrid, MovesToEnterableCellsHeedTheirArguments) {
  g.SetFixedRowCount(1);
  g.SetSelectFixed(false);
  g.SetCurrentDataCell(1, 3);
  g.MoveToEnterableRow(1, kHideFocus, kSelectableOnly, kSkipReadOnly);
  EXPECT_EQ(g.CurRow, 2);
  g.MoveToEnterableRow(1, kHideFocus, !kSelectableOnly, kSkipReadOnly);
  EXPECT_EQ(g.CurRow, 1);
  EXPECT_MODEL_OK(g);
  g.SetGridMode(gmEditInsert);
  g.MoveToEnterableRow(g.RowCount() - 1, kHideFocus, !kSelectableOnly, kSkipReadOnly);
  EXPECT_EQ(g.CurRow, 10) << "the last data row, not the insert row";
  EXPECT_MODEL_OK(g);
  g.Col(4)->SetVisible(false);
  g.Col(6)->SetVisible(false);
  g.MoveToEnterableCol(4, !kHideFocus, !kSelectableOnly, kSkipReadOnly);
  EXPECT_EQ(g.CurCol, 5);
  g.MoveToEnterableCol(6, !kHideFocus, !kSelectableOnly, kSkipReadOnly);
  EXPECT_EQ(g.CurCol, 5);
  EXPECT_MODEL_OK(g);
}

// Page Up from a frozen row goes to the first enterable row.
TEST_F(CountsGrid, PageUpFromAFrozenRow) {
  g.SetFixedRowCount(3);
  g.SetCurrentDataCell(1, 3);
  SendKey(g, Qt::Key_PageUp);
  EXPECT_EQ(g.CurRow, 1);
  SendKey(g, Qt::Key_PageUp);
  EXPECT_EQ(g.CurRow, 1);
  EXPECT_MODEL_OK(g);
}

// A list resize postponed while the list's painting was held is made when
// the hold ends: the list takes the size of its drop-down rows and columns.
TEST(ComboListSize, APostponedResizeIsMadeWhenThePaintHoldEnds) {
  RecordingDevice device;
  TtsGrid g;
  SetUpGrid(g, 2, 3, kColWidth, kRowHeight, 250, 120);
  TtsComboGrid& list = *g.GetCombo()->ComboGrid();
  list.SetRows(6);
  list.SetDropDownRows(3);
  list.SetBounds(0, 0, 10, 10);
  {
    TtsBaseGrid::PaintHold hold(list);
    list.ComboResizePending = true;
    EXPECT_EQ(list.height(), 10);
  }
  const Size want = list.ComboDropDownSize(list.GetDropDownCols(), list.GetDropDownRows());
  EXPECT_FALSE(list.ComboResizePending);
  EXPECT_EQ(list.height(), want.cy);
  EXPECT_MODEL_OK(g);
}

// However the focus comes to the grid (Tab, a press), its entering runs as
// the grid's own focus handling, and the count is back to 0 afterwards.
TEST_F(FormWithGrid, EnteringByTabOrPressCountsAsFocusing) {
  struct Way {
    const char* what;
    std::function<void()> focus;
  };
  const Way ways[] = {
      {"Tab", [&] { g.setFocus(Qt::TabFocusReason); }},
      {"a press", [&] { Click(g, CellMiddle(2, 2)); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    other.setFocus();
    int entered = 0;
    bool focusing = false;
    g.OnEnter = [&] {
      ++entered;
      focusing = g.IsFocusing();
    };
    way.focus();
    EXPECT_EQ(entered, 1);
    EXPECT_TRUE(focusing);
    EXPECT_FALSE(g.IsFocusing());
  }
}
