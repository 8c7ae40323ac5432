// Editing a cell in place, driven by key events sent to the grid's window
// and to its editor window: when the editor shows and how large it is,
// typing into a cell and leaving it, the events of the cell and row edit,
// the mask checked on exit, undo of a cell and of a row, and the insert row.
// The model checker runs after each step.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QKeyEvent>
#include <stdexcept>
#include <string>
#include <vector>
#include "TSEditAdapters.h"
#include "TSGrid_draw.h"
#include "TSMask.h"
#include "grid_model_check.h"
#include "grid_view_oracle.h"

using namespace brimo;
using namespace brimo::test;

namespace {
// 3 columns of 60 pixels: text, numeric text, and two digits under a mask;
// 4 rows of 17 pixels, each holding "a<row>", "<row>0" and empty.
constexpr int kColWidth = 60, kRowHeight = 17;
constexpr int kTextCol = 1, kNumberCol = 2, kMaskedCol = 3;
constexpr int kSelectAll = 0;
constexpr bool kNoRepaint = false;

void SendKey(QWidget& w, int qtKey, const QString& text = {}) {
  QKeyEvent down(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
  QCoreApplication::sendEvent(&w, &down);
  QKeyEvent up(QEvent::KeyRelease, qtKey, Qt::NoModifier, text);
  QCoreApplication::sendEvent(&w, &up);
  QCoreApplication::sendPostedEvents();  // the characters the key posted
}

struct EditCycle : ::testing::Test {
  RecordingDevice device;
  TtsSimpleMaskDefs masks{nullptr};
  TtsGrid g;
  std::vector<std::string> events;

  void SetUp() override {
    SetUpGrid(g, 3, 4, kColWidth, kRowHeight, 300, 120);
    masks.AddMask("two", "##");
    g.SetMaskDefs(&masks);
    g.Col(kMaskedCol)->SetMaskName("two");
    for (int r = 1; r <= 4; ++r) {
      g.SetCellValue(kTextCol, r, Variant::FromString("a" + std::to_string(r)));
      g.SetCellValue(kNumberCol, r, Variant::FromString(std::to_string(r) + "0"));
    }
    g.SetCurrentDataCell(kTextCol, 1);
    Record();
  }

  void Record() {
    auto note = [this](const std::string& s) { events.push_back(s); };
    auto cell = [](int c, int r) { return " " + std::to_string(c) + " " + std::to_string(r); };
    g.OnStartCellEdit = [=](int c, int r, bool&) { note("StartCell" + cell(c, r)); };
    g.OnStartRowEdit = [=](int r, bool&) { note("StartRow " + std::to_string(r)); };
    g.OnCellEdit = [=](int c, int r, bool) { note("CellEdit" + cell(c, r)); };
    g.OnEndCellEdit = [=](int c, int r, bool&) { note("EndCell" + cell(c, r)); };
    g.OnEndRowEdit = [=](int r, bool&) { note("EndRow " + std::to_string(r)); };
    g.OnRowChanged = [=](int o, int n) { note("RowChanged" + cell(o, n)); };
    g.OnColChanged = [=](int o, int n) { note("ColChanged" + cell(o, n)); };
    g.OnUndoCellEdit = [=](int c, int r, bool, bool&) { note("UndoCell" + cell(c, r)); };
    g.OnUndoRowEdit = [=](int r, bool, bool&) { note("UndoRow " + std::to_string(r)); };
    g.OnInsertRow = [=](int r, bool) { note("InsertRow " + std::to_string(r)); };
    g.OnDeleteRow = [=](int r, bool) { note("DeleteRow " + std::to_string(r)); };
    g.OnInvalidMaskValue = [=](int c, int r, bool&) { note("InvalidMask" + cell(c, r)); };
  }

  TtsGridEditBox& Box() { return g.EditControl->Edit(); }
  bool EditorShown() { return g.EditControl->GetVisible(); }
  std::string Stored(int c, int r) { return g.CellValue(c, r).ToString(); }
  void StartEditing() { ASSERT_TRUE(g.EnterEditMode(kSelectAll, kNoRepaint)); }
  // Characters typed while the editor has the keyboard.
  void Type(const std::string& text) {
    for (char ch : text) SendKey(Box(), 0, QString(QChar(ch)));
  }
  void GridKey(int qtKey) { SendKey(g, qtKey); }
  void EditorKey(int qtKey) { SendKey(Box(), qtKey); }
  std::vector<std::string> TakeEvents() { return std::exchange(events, {}); }
};

using Events = std::vector<std::string>;
}  // namespace

// Read-only, selected and non-editing cells never get the editor, and
// typing at them changes nothing.
TEST(GridEditCycle, TheEditorShowsOnlyOverEditableCells) {
  struct Case {
    const char* Name;
    std::function<void(TtsGrid&)> Setup;
    bool Shows;
  } cases[] = {
      {"plain cell", [](TtsGrid&) {}, true},
      {"read-only column",
       [](TtsGrid& g) {
         g.SkipReadOnly = false;
         g.Col(kTextCol)->SetReadOnly(true);
       },
       false},
      {"cell read-only", [](TtsGrid& g) { g.SetCellReadOnly(kTextCol, 1, roOn); }, false},
      {"read-only row",
       [](TtsGrid& g) {
         g.SkipReadOnly = false;
         g.GridRows->EnsureRow(1)->SetReadOnly(true);
       },
       false},
      {"editable cell in a read-only column",
       [](TtsGrid& g) {
         g.SkipReadOnly = false;
         g.Col(kTextCol)->SetReadOnly(true);
         g.SetCellReadOnly(kTextCol, 1, roOff);
       },
       true},
      {"row selected", [](TtsGrid& g) { g.SelectRows(1, 1, true); }, false},
      {"browse mode", [](TtsGrid& g) { g.SetGridMode(gmBrowse); }, false},
      {"list-box mode", [](TtsGrid& g) { g.SetGridMode(gmListBox); }, false},
  };
  for (const Case& c : cases) {
    RecordingDevice device;
    TtsGrid g;
    SetUpGrid(g, 2, 3, kColWidth, kRowHeight, 300, 120);
    g.SetCellValue(kTextCol, 1, Variant::FromString("a"));
    g.SetCurrentDataCell(kTextCol, 1);
    c.Setup(g);
    g.EnterEditMode(kSelectAll, kNoRepaint);
    g.ShowEditor();
    EXPECT_EQ(g.EditControl->GetVisible(), c.Shows) << c.Name;
    SendKey(g.EditControl->Edit(), 0, "z");
    EXPECT_EQ(g.CellValue(kTextCol, 1).ToString(), c.Shows ? "z" : "a") << c.Name;
    EXPECT_EQ(g.RowEditPending, c.Shows) << c.Name;
    EXPECT_MODEL_OK(g) << c.Name;
  }
}

// Width: column less the vertical line and the 3-pixel text offset, less a
// button, less one more pixel for a 3-D cell without lines; height: row
// less the horizontal line, less one for a 3-D cell without lines.
TEST_F(EditCycle, TheEditorIsSizedByLinesThreeDAndButtons) {
  enum Look { Plain, ThreeD, ListCombo };
  struct Case {
    const char* Name;
    TtsGridLines Lines;
    Look Kind;
    int Width, Height;
    bool Editable;
  } cases[] = {
      {"plain, both lines", glBoth, Plain, 56, 16, true},
      {"plain, no lines", glNone, Plain, 57, 17, true},
      {"3-D, both lines", glBoth, ThreeD, 56, 16, true},
      {"3-D, no lines", glNone, ThreeD, 56, 16, true},
      // the combo button takes its picture width and both edges
      {"drop-down list combo", glBoth, ListCombo,
       56 - (g.DefaultButtonWidth + 2 * g.ButtonEdgeWidth), 16, false},
  };
  StartEditing();
  for (const Case& c : cases) {
    g.SetCellIs3D(kTextCol, 1, c.Kind == ThreeD);
    g.SetCellButtonType(kTextCol, 1, c.Kind == ListCombo ? btCombo : btNone);
    g.SetCellDropDownStyle(kTextCol, 1, ddDropDownList);
    g.SetGridLines(c.Lines);
    g.RefreshEditor(true);
    ASSERT_TRUE(EditorShown()) << c.Name;
    Rect cell = g.GetCellRect(g.CurCol, g.CurRow);
    EXPECT_EQ(g.EditControl->GetLeft(), cell.Left + 3) << c.Name;
    EXPECT_EQ(g.EditControl->GetTop(), cell.Top) << c.Name;
    EXPECT_EQ(g.EditControl->GetWidth(), c.Width) << c.Name;
    EXPECT_EQ(g.EditControl->GetHeight(), c.Height) << c.Name;
    EXPECT_EQ(g.EditControl->GetEditable(), c.Editable) << c.Name;
    EXPECT_MODEL_OK(g) << c.Name;
  }
  // the edit colour is the text editor's own; unset, the cell's colour stays
  g.SetCellColor(kTextCol, 1, clYellow);
  g.RefreshEditor(true);
  EXPECT_EQ(g.EditControl->GetColor(), clYellow);
  g.EditColor = clAqua;
  g.RefreshEditor(true);
  EXPECT_EQ(g.EditControl->GetColor(), clAqua);
  // the painted look (after OnGetDrawInfo) reaches the editor
  TtsCellDrawRecord info;
  info.Color = clLime;
  info.HorzAlignment = htaRight;
  g.ApplyEditorLayout(info);
  EXPECT_EQ(g.EditControl->GetColor(), clLime);
  EXPECT_EQ(g.EditControl->GetHorzAlignment(), htaRight);
}

// In edit mode the editor leaves a cell with every move and scroll and
// shows again over the new current cell with its value.
TEST_F(EditCycle, TheEditorFollowsTheCurrentCell) {
  g.ShowEditor();
  EXPECT_FALSE(EditorShown()) << "edit mode is off";
  StartEditing();
  ASSERT_TRUE(EditorShown());
  EXPECT_EQ(Box().Text, "a1");
  GridKey(Qt::Key_Down);
  ASSERT_TRUE(EditorShown());
  EXPECT_EQ(g.EditControl->GetTop(), g.GetCellRect(g.CurCol, 2).Top);
  EXPECT_EQ(Box().Text, "a2");
  GridKey(Qt::Key_Right);
  EXPECT_EQ(g.EditControl->GetLeft(), g.GetCellRect(2, 2).Left + 3);
  EXPECT_EQ(Box().Text, "20");
  EXPECT_MODEL_OK(g);
  // a scroll-bar drag hides it; at its end it shows again where the cell is
  g.SetRows(12);
  g.UpdateScrollBars();
  g.WMVScroll(brimo::SB_LINEDOWN, 0);
  g.WMVScroll(brimo::SB_LINEDOWN, 0);
  EXPECT_FALSE(EditorShown());
  g.WMVScroll(brimo::SB_ENDSCROLL, 0);
  EXPECT_FALSE(EditorShown()) << "the current row is scrolled out above";
  g.WMVScroll(brimo::SB_LINEUP, 0);
  g.WMVScroll(brimo::SB_LINEUP, 0);
  g.WMVScroll(brimo::SB_ENDSCROLL, 0);
  EXPECT_TRUE(EditorShown());
  EXPECT_EQ(g.EditControl->GetTop(), g.GetCellRect(g.CurCol, g.CurRow).Top);
  EXPECT_MODEL_OK(g);
}

// Typing starts a cell and a row edit; leaving the cell within the row
// finishes the cell only, leaving the row finishes the row and marks it.
TEST_F(EditCycle, TypingAndLeavingRunTheEditEventsInOrder) {
  StartEditing();
  Type("x");
  EXPECT_EQ(TakeEvents(), (Events{"StartCell 1 1", "StartRow 1", "CellEdit 1 1"}));
  EXPECT_EQ(Stored(kTextCol, 1), "x");
  EXPECT_TRUE(g.CellEditPending && g.RowEditPending);
  GridKey(Qt::Key_Tab);
  EXPECT_EQ(TakeEvents(), (Events{"EndCell 1 1", "ColChanged 1 2"}));
  EXPECT_FALSE(g.CellEditPending);
  EXPECT_TRUE(g.RowEditPending);
  Type("7");
  EXPECT_EQ(TakeEvents(), (Events{"StartCell 2 1", "CellEdit 2 1"})) << "the row edit runs";
  GridKey(Qt::Key_Down);
  EXPECT_EQ(TakeEvents(), (Events{"EndCell 2 1", "EndRow 1", "RowChanged 1 2"}));
  EXPECT_FALSE(g.RowEditPending || g.CellEditPending || g.CurrentRowChanged);
  EXPECT_TRUE(g.GetRowChanged(1));
  EXPECT_EQ(Stored(kNumberCol, 1), "7");
  EXPECT_MODEL_OK(g);
}

// The changed-row bit is kept only with riOn.
TEST_F(EditCycle, OnlyRiOnKeepsTheChangedBit) {
  for (TtsRowChangedIndicator mode : {riOn, riOff, riAutoReset}) {
    g.SetRowChangedIndicator(mode);
    g.SetCurrentDataCell(kTextCol, 2);
    if (!g.CurrentCell->EditMode) StartEditing();
    Type("q");
    GridKey(Qt::Key_Up);
    EXPECT_EQ(g.GetRowChanged(2), mode == riOn) << int(mode);
    EXPECT_MODEL_OK(g);
    g.SetRowChanged(2, false);
  }
}

// A masked cell whose text the mask refuses is not left unless the
// invalid-value handler accepts it; a cancelled start edits nothing.
TEST_F(EditCycle, LeavingAMaskedCellChecksTheMask) {
  g.SetCurrentDataCell(kMaskedCol, 1);
  StartEditing();
  Type("4");
  GridKey(Qt::Key_Down);
  EXPECT_EQ(g.CurRow, 1) << "one digit of two";
  EXPECT_EQ(TakeEvents().back(), "InvalidMask 3 1");
  bool accept = true;
  g.OnInvalidMaskValue = [&](int, int, bool& a) { a = accept; };
  GridKey(Qt::Key_Down);
  EXPECT_EQ(g.CurRow, 2);
  EXPECT_EQ(Stored(kMaskedCol, 1), "4");
  EXPECT_MODEL_OK(g);
  // a whole value passes without asking
  accept = false;
  Type("42");
  GridKey(Qt::Key_Down);
  EXPECT_EQ(g.CurRow, 3);
  EXPECT_EQ(Stored(kMaskedCol, 2), "42");
  // a start-edit handler that cancels keeps the cell as it is
  TakeEvents();
  g.OnStartCellEdit = [](int, int, bool& cancel) { cancel = true; };
  Type("5");
  EXPECT_EQ(Stored(kMaskedCol, 3), "");
  EXPECT_FALSE(g.CellEditPending || g.RowEditPending);
  EXPECT_MODEL_OK(g);
}

// Two cells edited in one row: the first Escape undoes only the second
// cell, the second the whole row, and the stored row is as it was.
TEST_F(EditCycle, TwoCellsThenEscapeUndoesTheCellThenTheRow) {
  g.SetCurrentDataCell(kTextCol, 2);
  StartEditing();
  Type("p");
  GridKey(Qt::Key_Tab);
  Type("9");
  TakeEvents();
  EditorKey(Qt::Key_Escape);
  EXPECT_EQ(TakeEvents(), (Events{"UndoCell 2 2"}));
  EXPECT_EQ(Stored(kNumberCol, 2), "20");
  EXPECT_EQ(Stored(kTextCol, 2), "p") << "the finished cell stays";
  EXPECT_TRUE(g.RowEditPending);
  EXPECT_FALSE(g.CellEditPending);
  EXPECT_MODEL_OK(g);
  EditorKey(Qt::Key_Escape);
  EXPECT_EQ(TakeEvents(), (Events{"UndoRow 2"}));
  EXPECT_EQ(Stored(kTextCol, 2), "a2");
  EXPECT_EQ(Stored(kNumberCol, 2), "20");
  EXPECT_FALSE(g.RowEditPending || g.CellEditPending || g.CurrentRowChanged);
  GridKey(Qt::Key_Down);
  EXPECT_FALSE(g.GetRowChanged(2)) << "nothing left to commit";
  EXPECT_MODEL_OK(g);
  // a handler that refuses the undo leaves the edit running
  Type("r");
  g.OnUndoCellEdit = [](int, int, bool, bool& cancel) { cancel = true; };
  bool undone = false, keepValue = true;
  EXPECT_FALSE(g.UndoEdit(false, true, undone, keepValue));
  EXPECT_TRUE(g.CellEditPending && g.RowEditPending);
}

// gmEditInsert: entering the insert row makes it a data row at once, typing
// there adds the next insert row, and a new row left untouched goes back.
TEST_F(EditCycle, TheInsertRowBecomesADataRowWhenUsed) {
  g.SetGridMode(gmEditInsert);
  g.SetCurrentDataCell(kTextCol, 4);
  StartEditing();
  TakeEvents();
  const int rowCount = g.RowCount();
  GridKey(Qt::Key_Down);
  EXPECT_EQ(g.Rows(), 5);
  EXPECT_EQ(g.CurDataRow, 5);
  EXPECT_EQ(g.RowCount(), rowCount) << "no insert row meanwhile";
  EXPECT_EQ(TakeEvents(), (Events{"InsertRow 5", "RowChanged 4 5"}));
  EXPECT_MODEL_OK(g);
  // left untouched, it turns back into the insert row
  GridKey(Qt::Key_Up);
  EXPECT_EQ(g.Rows(), 4);
  EXPECT_EQ(g.InsertRowCount, 1);
  EXPECT_EQ(TakeEvents(), (Events{"DeleteRow 5", "RowChanged 5 4"}));
  EXPECT_MODEL_OK(g);
  // typed in, it stays and a fresh insert row follows it
  GridKey(Qt::Key_Down);
  Type("n");
  EXPECT_EQ(g.InsertRowCount, 1);
  EXPECT_EQ(g.RowCount(), rowCount + 1);
  EXPECT_TRUE(g.InsertPending);
  GridKey(Qt::Key_Up);
  EXPECT_EQ(g.Rows(), 5);
  EXPECT_EQ(Stored(kTextCol, 5), "n");
  EXPECT_EQ(g.InsertRowCount, 1);
  EXPECT_MODEL_OK(g);
}

// On the insert row just entered (the grid's last row, a data row until it
// is left) MoveToInsertRow does not move the current cell and the row
// cannot be hidden; from a row above, both act.
TEST(EditCycleInsertRow, TheEnteredInsertRowStaysWhereItIs) {
  enum TStart { stDataRow, stEnteredInsertRow };
  enum TAction { acMoveToInsertRow, acHideTheRow };
  const struct {
    TStart Start;
    TAction Action;
    bool Acts;
  } cases[] = {{stDataRow, acMoveToInsertRow, true},
               {stDataRow, acHideTheRow, true},
               {stEnteredInsertRow, acMoveToInsertRow, false},
               {stEnteredInsertRow, acHideTheRow, false}};
  for (const auto& c : cases) {
    const std::string what = std::string(c.Start == stDataRow ? "data row" : "entered row") +
                             (c.Action == acMoveToInsertRow ? ", MoveToInsertRow" : ", hide");
    TtsGrid g;
    SetUpGrid(g, 3, 4, kColWidth, kRowHeight, 300, 120);
    g.SetGridMode(gmEditInsert);
    g.SetCurrentDataCell(kNumberCol, c.Start == stDataRow ? 3 : 4);
    if (c.Start == stEnteredInsertRow) {
      SendKey(g, Qt::Key_Down);
      ASSERT_EQ(g.CurDataRow, 5) << what;
      ASSERT_EQ(g.InsertRowCount, 0) << what;
    }
    const int row = g.CurRow, dataRow = g.CurDataRow;
    if (c.Action == acMoveToInsertRow) {
      g.CurrentCell->MoveToInsertRow(kTextCol);
      EXPECT_EQ(g.CurDataCol, c.Acts ? kTextCol : kNumberCol) << what;
      EXPECT_EQ(g.CurRow, c.Acts ? g.RowCount() - 1 : row) << what;
    } else {
      g.SetRowVisible(dataRow, false);
      EXPECT_EQ(g.GetRowVisible(dataRow), !c.Acts) << what;
      if (!c.Acts) {
        EXPECT_EQ(g.CurRow, row) << what;
      }
    }
    EXPECT_MODEL_OK(g) << what;
  }
}

// The insert row's cells are read-only where the rows above are: by
// column, and not past the insert row.
TEST_F(EditCycle, TheInsertRowIsReadOnlyInAReadOnlyColumn) {
  g.SetGridMode(gmEditInsert);
  g.Col(kNumberCol)->SetReadOnly(true);
  ASSERT_EQ(g.InsertRowCount, 1);
  const int insertRow = g.Rows() + 1;
  EXPECT_TRUE(g.IsCellReadOnly(kNumberCol, 4));
  EXPECT_TRUE(g.IsCellReadOnly(kNumberCol, insertRow));
  EXPECT_FALSE(g.IsCellReadOnly(kTextCol, insertRow));
  EXPECT_FALSE(g.IsCellReadOnly(kNumberCol, insertRow + 1)) << "no such row";
  g.SetGridMode(gmEdit);
  EXPECT_FALSE(g.IsCellReadOnly(kNumberCol, insertRow)) << "no insert row in gmEdit";
}

// Escape on the insert row just entered, untouched, goes back to the row
// above: the new row turns back into the insert row, whether the grid or
// its editor has the key.
TEST_F(EditCycle, EscapeOnTheEnteredInsertRowRestoresIt) {
  for (bool toEditor : {false, true}) {
    SCOPED_TRACE(toEditor ? "Escape to the editor" : "Escape to the grid");
    g.SetGridMode(gmEditInsert);
    g.SetCurrentDataCell(kTextCol, 4);
    if (!g.CurrentCell->EditMode) StartEditing();
    const int rowCount = g.RowCount();
    GridKey(Qt::Key_Down);
    ASSERT_EQ(g.CurRow, 5);
    ASSERT_EQ(g.Rows(), 5);
    TakeEvents();
    if (toEditor)
      EditorKey(Qt::Key_Escape);
    else
      GridKey(Qt::Key_Escape);
    EXPECT_EQ(g.CurRow, 4);
    EXPECT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.InsertRowCount, 1);
    EXPECT_EQ(g.RowCount(), rowCount);
    EXPECT_EQ(TakeEvents(), (Events{"DeleteRow 5", "RowChanged 5 4"}));
    EXPECT_MODEL_OK(g);
    g.SetGridMode(gmEdit);
  }
}

// An OnEndCellEdit handler that fails refuses the leave like Cancel: the
// failure goes no further, and once the handler agrees the cell is left.
TEST_F(EditCycle, AFailingEndCellEditHandlerKeepsTheCell) {
  StartEditing();
  Type("w");
  bool fail = true;
  g.OnEndCellEdit = [&](int, int, bool& cancel) {
    EXPECT_FALSE(cancel) << "Cancel starts false";
    if (fail) throw std::runtime_error("handler failed");
  };
  EXPECT_NO_THROW(GridKey(Qt::Key_Down));
  EXPECT_EQ(g.CurRow, 1);
  EXPECT_TRUE(g.CellEditPending);
  EXPECT_TRUE(EditorShown());
  EXPECT_MODEL_OK(g);
  fail = false;
  GridKey(Qt::Key_Down);
  EXPECT_EQ(g.CurRow, 2);
  EXPECT_EQ(Stored(kTextCol, 1), "w");
  EXPECT_FALSE(g.CellEditPending || g.RowEditPending);
  EXPECT_MODEL_OK(g);
}
