// Check-box cells edited in place through the grid, driven by Qt mouse and
// key events as a user would: a click on the current cell toggles its box
// (the press goes on to the check-box editor, which follows the pointer
// until the release), the space bar toggles when it comes up, the stored
// value follows the values text, Esc undoes a toggle and then the row. The
// model checker runs after each step. Also: which arguments the grid's
// EditorModified receives, and the current cell scrolled into view.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <string>
#include <vector>

#include "TSEditAdapters.h"
#include "grid_model_check.h"
#include "grid_pointer.h"
#include "grid_view_oracle.h"
#include "input.h"

using namespace brimo;
using namespace brimo::test;

namespace {

// Two check-box columns of 60 pixels and four rows of 20; column 2 maps its
// states through "On|Off"; column 3 is text.
constexpr int kCheckCol = 1, kOnOffCol = 2, kTextCol = 3;
constexpr bool kAllowGrayed = true;

bool SameValue(const Variant& a, const Variant& b) {
  return a.Type() == b.Type() && VariantOpEqual(a, b);
}

std::string Show(const Variant& v) {
  if (v.IsEmpty()) return "(empty)";
  return (v.Type() == VarType::String ? "\"" + v.ToString() + "\"" : v.ToString());
}

struct CheckCells : ::testing::Test, GridPointer {
  RecordingDevice device;
  TtsGrid g;
  CheckCells() : GridPointer(g, 0) {}
  std::vector<std::string> events;
  uint32_t clock = 100000;

  void SetUp() override {
    // every press a second after the one before: no double clicks
    SetTickSource([this] { return clock += 1000; });
    SetUpGrid(g, 3, 4, 60, 20, 280, 140);
    g.Col(kCheckCol)->SetControlType(ctCheck);
    g.Col(kOnOffCol)->SetControlType(ctCheck);
    g.Col(kOnOffCol)->SetCheckBoxValues("On|Off");
    g.show();
    g.activateWindow();
    g.setFocus();
    auto note = [this](const std::string& s) { events.push_back(s); };
    auto at = [](int c, int r) { return " " + std::to_string(c) + "," + std::to_string(r); };
    g.OnCellEdit = [=](int c, int r, bool byUser) {
      note("CellEdit" + at(c, r) + (byUser ? " user" : ""));
    };
    g.OnUndoCellEdit = [=](int c, int r, bool, bool&) { note("UndoCell" + at(c, r)); };
    g.OnUndoRowEdit = [=](int r, bool, bool&) { note("UndoRow " + std::to_string(r)); };
  }
  void TearDown() override { SetTickSource({}); }

  std::string Events() {
    std::string all;
    for (const std::string& e : events) all += (all.empty() ? "" : "; ") + e;
    events.clear();
    return all;
  }
  TtsGridCheckBox& Box() { return g.CheckControl->Check(); }
  // The program makes a cell current; the view follows at its next update.
  void MoveTo(int c, int r) {
    g.SetCurrentDataCell(c, r);
    g.ShowEditor();
  }
  QPoint CellMiddle(int c, int r) {
    Rect rc = g.GetCellRect(g.DataToDisplayCol(c), g.DataToDisplayRow(r));
    return QPoint((rc.Left + rc.Right) / 2, (rc.Top + rc.Bottom) / 2);
  }

  // A key goes to the window with the keyboard: the editor once it is up
  // (revealing it gives it the focus; the offscreen test platform has no
  // active window to hand the focus on), else the grid; the characters it
  // posts are delivered.
  QWidget& KeyTarget() {
    TtsCustomGridControl* a = g.ActiveControl();
    if (a && a->GetVisible()) return *a->Control;
    return g;
  }
  void Key(QEvent::Type type, int qtKey, const QString& text) {
    QKeyEvent e(type, qtKey, Qt::NoModifier, text);
    QApplication::sendEvent(&KeyTarget(), &e);
    QCoreApplication::sendPostedEvents();
  }
  void Space() {
    Key(QEvent::KeyPress, Qt::Key_Space, " ");
    Key(QEvent::KeyRelease, Qt::Key_Space, " ");
  }
  void Escape() {
    Key(QEvent::KeyPress, Qt::Key_Escape, {});
    Key(QEvent::KeyRelease, Qt::Key_Escape, {});
  }
};

}  // namespace

// Each toggle, by a click on the current cell or by the space bar, stores
// the box's next value at once: the state as an integer without a values
// text, the matching part of the text with one (a text without a grayed
// part sends "grayed" back to the part its value maps to).
TEST_F(CheckCells, ClicksAndSpaceStoreEachToggle) {
  struct Case {
    const char* Name;
    const char* Values;
    bool Grayed;
    Variant Start;
    std::vector<Variant> After;  // the stored value after each toggle
  } cases[] = {
      {"two states", "", !kAllowGrayed, Int(0), {Int(1), Int(0), Int(1)}},
      {"three states", "", kAllowGrayed, Int(0), {Int(1), Int(2), Int(0)}},
      {"values text", "Yes|No", !kAllowGrayed, Str("No"), {Str("Yes"), Str("No"), Str("Yes")}},
      {"values text, grayed",
       "Yes|No|Maybe",
       kAllowGrayed,
       Str("No"),
       {Str("Yes"), Str("Maybe"), Str("No")}},
      {"two-part text, grayed allowed",
       "Yes|No",
       kAllowGrayed,
       Str("No"),
       {Str("Yes"), Str(""), Str("No")}},
  };
  enum Input { Mouse, SpaceBar };
  for (const Case& c : cases) {
    for (Input input : {Mouse, SpaceBar}) {
      SCOPED_TRACE(std::string(c.Name) + (input == Mouse ? ", mouse" : ", space"));
      const int row = input == Mouse ? 1 : 2;
      g.Col(kCheckCol)->SetAllowGrayed(c.Grayed);
      g.Col(kCheckCol)->SetCheckBoxValues(c.Values);
      g.SetCellValue(kCheckCol, row, c.Start);
      MoveTo(kCheckCol, row);
      Events();
      for (size_t i = 0; i < c.After.size(); ++i) {
        if (input == Mouse)
          Click(CellMiddle(kCheckCol, row));
        else
          Space();
        const Variant stored = g.CellValue(kCheckCol, row);
        EXPECT_TRUE(SameValue(stored, c.After[i]))
            << "toggle " << i + 1 << ": " << Show(stored) << ", wanted " << Show(c.After[i]);
        EXPECT_TRUE(g.CheckControl->GetVisible());
        EXPECT_MODEL_OK(g);
      }
      EXPECT_TRUE(g.RowEditPending);
      EXPECT_EQ(Events(), "CellEdit 1," + std::to_string(row) + " user; CellEdit 1," +
                              std::to_string(row) + " user; CellEdit 1," + std::to_string(row) +
                              " user");
      // leaving the row commits it
      g.FinishEdits(true);
    }
  }
}

// The editor follows the pointer from the press to the release: a release
// away from the cell toggles nothing; out and back in toggles once.
TEST_F(CheckCells, ThePressIsTrackedUntilTheRelease) {
  g.SetCellValue(kCheckCol, 1, Int(0));
  MoveTo(kCheckCol, 1);
  const QPoint in = CellMiddle(kCheckCol, 1), away(in.x(), in.y() + 60);
  Down(in);
  EXPECT_TRUE(Box().PressedLook);
  Drag(away);
  EXPECT_FALSE(Box().PressedLook);
  Up(away);
  EXPECT_TRUE(SameValue(g.CellValue(kCheckCol, 1), Int(0)));
  EXPECT_EQ(GetCapture(), nullptr) << "the editor let go of the mouse";
  EXPECT_MODEL_OK(g);

  Down(in);
  Drag(away);
  Drag(in);
  EXPECT_TRUE(Box().PressedLook);
  Up(in);
  EXPECT_FALSE(Box().PressedLook);
  EXPECT_TRUE(SameValue(g.CellValue(kCheckCol, 1), Int(1)));
  EXPECT_EQ(Events(), "CellEdit 1,1 user");
  EXPECT_MODEL_OK(g);

  // a cell that may not be edited is neither toggled nor pressed
  MoveTo(kCheckCol, 2);
  g.SetCellValue(kCheckCol, 2, Int(0));
  g.SetCellReadOnly(kCheckCol, 2, roOn);
  Click(CellMiddle(kCheckCol, 2));
  Click(CellMiddle(kCheckCol, 2));
  EXPECT_TRUE(SameValue(g.CellValue(kCheckCol, 2), Int(0)));
  EXPECT_MODEL_OK(g);
}

// Esc undoes the toggles of the cell being edited (back to the value before
// the first); the next Esc undoes the row, also a cell finished before.
TEST_F(CheckCells, EscapeUndoesTheCellThenTheRow) {
  g.Col(kCheckCol)->SetAllowGrayed(kAllowGrayed);
  g.SetCellValue(kCheckCol, 1, Int(0));
  g.SetCellValue(kOnOffCol, 1, Str("Off"));
  MoveTo(kCheckCol, 1);
  Click(CellMiddle(kCheckCol, 1));
  Space();
  ASSERT_TRUE(SameValue(g.CellValue(kCheckCol, 1), Int(2)));
  // on to the next cell of the row, which finishes the first cell's edit;
  // in edit mode the press goes on to the editor there and toggles
  Click(CellMiddle(kOnOffCol, 1));
  EXPECT_EQ(g.CurDataCol, kOnOffCol);
  ASSERT_TRUE(SameValue(g.CellValue(kOnOffCol, 1), Str("On")));
  Space();
  ASSERT_TRUE(SameValue(g.CellValue(kOnOffCol, 1), Str("Off")));
  Space();
  ASSERT_TRUE(SameValue(g.CellValue(kOnOffCol, 1), Str("On")));
  Events();

  Escape();
  EXPECT_TRUE(SameValue(g.CellValue(kOnOffCol, 1), Str("Off")));
  EXPECT_TRUE(SameValue(g.CellValue(kCheckCol, 1), Int(2)));
  EXPECT_EQ(Box().State, cbUnchecked);
  EXPECT_EQ(Events(), "UndoCell 2,1");
  EXPECT_MODEL_OK(g);

  Escape();
  EXPECT_TRUE(SameValue(g.CellValue(kCheckCol, 1), Int(0)));
  EXPECT_TRUE(SameValue(g.CellValue(kOnOffCol, 1), Str("Off")));
  EXPECT_EQ(Events(), "UndoRow 1");
  EXPECT_FALSE(g.RowEditPending);
  EXPECT_MODEL_OK(g);
}

// Showing the check-box editor over a cell is no edit: the stored value
// keeps its kind (an integer under a values text, an empty cell) and no
// edit event fires.
TEST_F(CheckCells, ShowingTheEditorLeavesTheStoredValueAlone) {
  g.SetCellValue(kOnOffCol, 1, Int(1));
  MoveTo(kOnOffCol, 1);
  ASSERT_TRUE(g.EnterEditMode(0, false));
  g.Update();
  ASSERT_TRUE(g.CheckControl->GetVisible());
  EXPECT_EQ(Box().State, cbChecked);
  EXPECT_TRUE(SameValue(g.Store->GetCell(kOnOffCol, 1), Int(1)));
  MoveTo(kOnOffCol, 3);  // never set
  g.Update();
  EXPECT_EQ(Box().State, cbGrayed);
  EXPECT_TRUE(g.Store->GetCell(kOnOffCol, 3).IsEmpty()) << Show(g.Store->GetCell(kOnOffCol, 3));
  EXPECT_EQ(Events(), "");
  EXPECT_FALSE(g.CellEditPending);
  EXPECT_MODEL_OK(g);
}

// The check-box editor takes the cell's values text, AllowGrayed and the
// grid's box style; a text cell goes back to the text editor.
TEST_F(CheckCells, TheEditorIsChosenAndSetUpPerCell) {
  g.Col(kCheckCol)->SetAllowGrayed(kAllowGrayed);
  g.CheckBoxStyle = stFlat;
  MoveTo(kOnOffCol, 1);
  ASSERT_TRUE(g.EnterEditMode(0, false));
  EXPECT_EQ(g.ActiveControl(), g.CheckControl.get());
  EXPECT_EQ(g.CheckControl->GetCheckBoxValues(), "On|Off");
  EXPECT_FALSE(Box().AllowGrayed);
  EXPECT_EQ(Box().CheckBoxStyle, stFlat);
  MoveTo(kCheckCol, 1);
  g.Update();
  EXPECT_EQ(g.CheckControl->GetCheckBoxValues(), "");
  EXPECT_TRUE(Box().AllowGrayed);
  // a new values text and AlwaysShowFocus reach the editor of the current
  // cell at once
  g.Col(kCheckCol)->SetCheckBoxValues("T|F");
  EXPECT_EQ(g.CheckControl->GetCheckBoxValues(), "T|F");
  g.SetAlwaysShowFocus(true);
  EXPECT_TRUE(Box().AlwaysShowFocus);
  MoveTo(kTextCol, 1);
  g.Update();
  EXPECT_EQ(g.ActiveControl(), g.EditControl.get());
  EXPECT_FALSE(g.CheckControl->GetVisible());
  EXPECT_TRUE(g.EditControl->GetVisible());
  EXPECT_MODEL_OK(g);
}

// A value the program sets through the current cell is an edit as a user's
// is: stored at once, OnCellEdit (not by the user), the row marked changed.
TEST_F(CheckCells, AValueSetThroughTheCurrentCellIsAnEdit) {
  struct Case {
    const char* Name;
    int Col;
    Variant Value;
  } cases[] = {
      {"text", kTextCol, Str("steam")},
      {"check box", kCheckCol, Int(1)},
      {"values text", kOnOffCol, Str("On")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    MoveTo(c.Col, 1);
    Events();
    EXPECT_TRUE(g.CurrentCell->SetValue(c.Value, true, true));
    EXPECT_TRUE(SameValue(g.Store->GetCell(c.Col, 1), c.Value)) << Show(g.Store->GetCell(c.Col, 1));
    EXPECT_EQ(Events(), "CellEdit " + std::to_string(c.Col) + ",1");
    EXPECT_TRUE(g.RowEditPending);
    EXPECT_MODEL_OK(g);
  }
  // Esc undoes the row the program edited
  Escape();
  Escape();
  for (const Case& c : cases) EXPECT_TRUE(g.Store->GetCell(c.Col, 1).IsEmpty()) << c.Name;
  EXPECT_MODEL_OK(g);
}

// While an editor window has the keyboard the grid still counts as focused:
// a click on another cell moves there (and in edit mode toggles a box).
TEST_F(CheckCells, ClicksReachTheGridWhileTheEditorHasTheFocus) {
  g.SetCellValue(kCheckCol, 3, Int(0));
  MoveTo(kTextCol, 1);
  ASSERT_TRUE(g.EnterEditMode(0, false));
  g.EditControl->Control->setFocus();
  ASSERT_EQ(g.window()->focusWidget(), g.EditControl->Control.get());
  EXPECT_TRUE(g.HasFocus());
  Click(CellMiddle(kCheckCol, 3));
  EXPECT_EQ(g.CurDataCol, kCheckCol);
  EXPECT_EQ(g.CurDataRow, 3);
  EXPECT_TRUE(SameValue(g.CellValue(kCheckCol, 3), Int(1)));
  EXPECT_MODEL_OK(g);
}

namespace {
// Records what the editors report to the grid.
struct ModifiedGrid : TtsGrid {
  std::vector<std::string> Reports;
  void EditorModified(bool changed, bool byUser, bool typed) override {
    Reports.push_back(std::string(changed ? "changed" : "-") + (byUser ? " user" : " -") +
                      (typed ? " typed" : " -"));
    TtsGrid::EditorModified(changed, byUser, typed);
  }
};
}  // namespace

// Every editor reports (Changed, ByUser, Typed), in that order: a typed
// character is all three; a toggle is changed by the user, not typed; a
// value the grid pushes into the editor is none.
TEST(CheckCellsModified, EditorsReportChangedByUserTyped) {
  RecordingDevice device;
  ModifiedGrid g;
  SetUpGrid(g, 2, 2, 60, 20, 200, 80);
  g.Col(kCheckCol)->SetControlType(ctCheck);
  g.SetCellValue(kCheckCol, 1, Int(0));
  g.SetCellValue(2, 1, Str("a"));
  g.SetCurrentDataCell(2, 1);
  ASSERT_TRUE(g.EnterEditMode(0, false));
  g.Update();
  g.Reports.clear();
  g.EditControl->Control->WMChar('z');
  EXPECT_EQ(g.Reports, std::vector<std::string>{"changed user typed"});
  g.SetCurrentDataCell(kCheckCol, 1);
  g.ShowEditor();
  EXPECT_EQ(g.Reports.back(), "- - -");
  g.Reports.clear();
  g.CheckControl->Control->WMChar(' ');
  g.CheckControl->Control->WMKeyUp(VK_SPACE, 0);
  EXPECT_EQ(g.Reports, std::vector<std::string>{"changed user -"});
  EXPECT_TRUE(SameValue(g.CellValue(kCheckCol, 1), Int(1)));
  EXPECT_MODEL_OK(g);
}

// MakeVisible scrolls the view so the current cell shows; moving to the
// insert row scrolls to the last rows.
TEST(CheckCellsScroll, TheCurrentCellIsScrolledIntoView) {
  RecordingDevice device;
  TtsGrid g;
  SetUpGrid(g, 8, 40, 60, 20, 200, 120);
  g.SetCurrentDataCell(7, 30);
  ASSERT_GT(g.CurRow, g.LastVisibleRow());
  g.CurrentCell->MakeVisible();
  EXPECT_GE(g.CurRow, g.TopRow());
  EXPECT_LE(g.CurRow, g.LastVisibleRow());
  EXPECT_GE(g.CurCol, g.LeftCol());
  EXPECT_LE(g.CurCol, g.LastVisibleCol());
  EXPECT_MODEL_OK(g);

  g.SetCurrentDataCell(1, 1);
  g.CurrentCell->MakeVisible();
  EXPECT_EQ(g.TopRow(), 1);
  EXPECT_EQ(g.LeftCol(), 1);

  g.SetGridMode(gmEditInsert);
  g.CurrentCell->MoveToInsertRow(8);
  EXPECT_EQ(g.CurRow, g.RowCount() - 1);
  EXPECT_LE(g.CurRow, g.LastVisibleRow());
  EXPECT_EQ(g.TopRow(), std::max(g.GetMaxTopRow(), g.FirstScrollableRow()));
  EXPECT_LE(g.CurCol, g.LastVisibleCol());
  EXPECT_MODEL_OK(g);
}

// Check-box cells are painted with the check-box editor's look: the state
// bitmap of the grid's style, the flat box taking the cell's colour.
TEST(CheckCellsPaint, CellsShowTheEditorsBoxForTheirState) {
  struct Case {
    const char* Name;
    TtsCheckBoxStyle Style;
    Variant Value;
    int Cell;  // the state bitmap's cell
  } cases[] = {
      {"check style, checked", stCheck, Int(1), 3},
      {"check style, unchecked", stCheck, Int(0), 4},
      {"check style, grayed", stCheck, Int(2), 5},
      {"cross style, checked", stCross, Int(1), 0},
      {"flat style, unchecked", stFlat, Int(0), 7},
      {"out-of-range state counts as grayed", stCheck, Int(5), 5},
  };
  constexpr int kBox = TtsGridCheckBox::CellSize;
  const QImage& states = TtsGridCheckBox::StateBitmap().Image();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    RecordingDevice device;
    TtsGrid g;
    SetUpGrid(g, 1, 1, 40, 20, 100, 60);
    g.Col(1)->SetControlType(ctCheck);
    g.CheckBoxStyle = c.Style;
    g.SetCellColor(1, 1, clYellow);
    g.SetCellValue(1, 1, c.Value);
    QImage image = RepaintedImage(g);
    Rect content = g.GetCellRect(1, 1);
    // where the box lies: centred right of the 3-pixel margin
    TtsCellDrawRecord rec;
    g.GetCellDrawInfo(1, 1, rec, true);
    const Rect& cr = rec.ContentRect;
    const int x = std::max(cr.Left + 3, cr.Left + 3 + (cr.Width() - 3 - kBox) / 2);
    const int y = std::max(cr.Top, cr.Top + (cr.Height() - kBox) / 2 + (rec.Is3D ? 1 : 0));
    ASSERT_LE(x + kBox, content.Right);
    int differ = 0;
    for (int dy = 0; dy < kBox; ++dy)
      for (int dx = 0; dx < kBox; ++dx) {
        QRgb want = states.pixel(dx, c.Cell * kBox + dy) & 0xFFFFFF;
        if (c.Style == stFlat) want &= Color::ToQColor(clYellow).rgb() & 0xFFFFFF;
        differ += (image.pixel(x + dx, y + dy) & 0xFFFFFF) != want;
      }
    EXPECT_EQ(differ, 0);
  }
}
