// The grid's own dispatch operations and the editor's reports, driven by Qt
// events on live windows: a grid class that overrides a Do... operation
// reacts without a handler (the editor's reveal, the end of a cell edit,
// the drawing hooks); the operations that ask preset Cancel and Accept;
// OnInsertCol is never raised; the focus leaving while a cell edit cannot
// be finished asks once even when the handler moves the focus on; what a
// window's creation sets up; and the editor's moves, releases, drags and
// text-size changes reaching the grid's events at grid points.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <string>
#include <vector>

#include "TSEditAdapters.h"
#include "TSGrid_draw.h"
#include "drag.h"
#include "grid_model_check.h"
#include "grid_view_oracle.h"
#include "input.h"
#include "grid_pointer.h"

using namespace brimo;
using namespace brimo::test;

namespace {

void SendKey(QWidget& w, int qtKey, const QString& text = {}) {
  QKeyEvent down(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
  QCoreApplication::sendEvent(&w, &down);
  QKeyEvent up(QEvent::KeyRelease, qtKey, Qt::NoModifier, text);
  QCoreApplication::sendEvent(&w, &up);
  QCoreApplication::sendPostedEvents();
}

// A grid class that answers three occurrences itself, with no handler
// assigned: it refuses the editor for column 2, refuses to leave an edited
// cell while `keep` is set, and colours row 2's cells.
class OwnRulesGrid : public TtsGrid {
 public:
  bool keep = false;
  std::vector<std::string> seen;
  void DoShowEditor(int dataCol, int dataRow, bool& cancel) override {
    TtsGrid::DoShowEditor(dataCol, dataRow, cancel);
    cancel = dataCol == 2;
  }
  void DoEndCellEdit(int dataCol, int dataRow, bool& cancel) override {
    TtsGrid::DoEndCellEdit(dataCol, dataRow, cancel);
    seen.push_back("end " + std::to_string(dataCol) + "," + std::to_string(dataRow));
    cancel = keep;
  }
  bool HasDrawInfoHandler() const override { return true; }
  void DoGetDrawInfo(int dataCol, int dataRow, TtsDrawInfo& info) override {
    TtsGrid::DoGetDrawInfo(dataCol, dataRow, info);
    if (dataRow == 2) info.Color = clRed;
  }
};

}  // namespace

// Every occurrence goes through its own operation, so a descendant that
// overrides one changes the grid's behaviour as a handler would.
TEST(GridEventOps, ADescendantOverridingAnOperationActsWithoutAHandler) {
  RecordingDevice device;
  OwnRulesGrid g;
  SetUpGrid(g, 3, 3, 40, 17, 200, 100);
  g.show();
  g.activateWindow();
  g.setFocus();
  g.SetCurrentDataCell(2, 1);
  SendKey(g, Qt::Key_F2);
  EXPECT_FALSE(g.CurrentCell->EditMode) << "no editor for column 2";
  g.SetCurrentDataCell(1, 1);
  SendKey(g, Qt::Key_F2);
  EXPECT_TRUE(g.CurrentCell->EditMode);
  SendKey(g.EditControl->Edit(), Qt::Key_X, "x");
  g.keep = true;
  SendKey(g.EditControl->Edit(), Qt::Key_Down);
  EXPECT_EQ(g.CurDataRow, 1) << "the class keeps the edited cell";
  g.keep = false;
  SendKey(g.EditControl->Edit(), Qt::Key_Down);
  EXPECT_EQ(g.CurDataRow, 2);
  EXPECT_EQ(g.seen, (std::vector<std::string>{"end 1,1", "end 1,1"}));
  g.Invalidate();
  g.Update();
  const Rect cell = g.GetCellRect(3, 2);
  EXPECT_EQ(g.SurfacePixel(cell.Left + 30, cell.Top + 3), clRed) << "row 2 coloured by the class";
  EXPECT_MODEL_OK(g);
}

// The operations that ask preset the answer before any handler sees it,
// whatever the caller passed; without a handler that answer stands.
TEST(GridEventOps, CancelAndAcceptStartFalse) {
  TtsGrid g;
  struct Case {
    const char* name;
    std::function<void(bool&)> raise;
  } cases[] = {
      {"DoShowEditor", [&](bool& b) { g.DoShowEditor(1, 1, b); }},
      {"DoStartCellEdit", [&](bool& b) { g.DoStartCellEdit(1, 1, b); }},
      {"DoStartRowEdit", [&](bool& b) { g.DoStartRowEdit(1, b); }},
      {"DoEndCellEdit", [&](bool& b) { g.DoEndCellEdit(1, 1, b); }},
      {"DoEndRowEdit", [&](bool& b) { g.DoEndRowEdit(1, b); }},
      {"DoUndoCellEdit", [&](bool& b) { g.DoUndoCellEdit(1, 1, true, b); }},
      {"DoUndoRowEdit", [&](bool& b) { g.DoUndoRowEdit(1, true, b); }},
      {"DoInvalidMaskValue", [&](bool& b) { g.DoInvalidMaskValue(1, 1, b); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool answer = true;
    c.raise(answer);
    EXPECT_FALSE(answer);
  }
  bool seen = true;
  g.OnEndCellEdit = [&](int, int, bool& cancel) { seen = cancel; };
  bool cancel = true;
  g.DoEndCellEdit(1, 1, cancel);
  EXPECT_FALSE(seen) << "the handler sees Cancel false";
}

// OnInsertCol is published but nothing of the grid inserts a column: adding
// columns raises the count event only.
TEST(GridEventOps, OnInsertColIsNeverRaised) {
  RecordingDevice device;
  TtsGrid g;
  SetUpGrid(g, 2, 2, 40, 17, 200, 100);
  int inserted = 0, counts = 0;
  g.OnInsertCol = [&](int, bool) { ++inserted; };
  g.OnColCountChanged = [&](int, int) { ++counts; };
  g.SetCols(5);
  EXPECT_EQ(counts, 1);
  EXPECT_EQ(inserted, 0);
  EXPECT_MODEL_OK(g);
}

// The focus leaving with a cell edit that cannot be finished asks once: a
// handler that moves the focus on (as a message box would) does not make
// the grid ask again, and the grid takes the focus back.
TEST(GridEventOps, LeavingAsksOnceWhenTheHandlerMovesTheFocus) {
  RecordingDevice device;
  QWidget form;
  QWidget other(&form), box(&form);
  TtsGrid g;
  SetUpGrid(g, 3, 3, 40, 17, 200, 100);
  g.setParent(&form);
  for (QWidget* w : {&other, &box}) w->setFocusPolicy(Qt::StrongFocus);
  other.setGeometry(0, 110, 40, 20);
  box.setGeometry(50, 110, 40, 20);
  form.resize(220, 140);
  form.show();
  QApplication::setActiveWindow(&form);
  g.setFocus();
  g.SetCurrentDataCell(1, 1);
  SendKey(g, Qt::Key_F2);
  SendKey(g.EditControl->Edit(), Qt::Key_X, "x");
  ASSERT_TRUE(g.CellEditPending);
  int asked = 0, exits = 0;
  g.OnExit = [&] { ++exits; };
  g.OnEndCellEdit = [&](int, int, bool& cancel) {
    ++asked;
    box.setFocus();  // the handler's own window takes the focus
    QCoreApplication::processEvents();
    cancel = true;
  };
  other.setFocus();
  QCoreApplication::processEvents();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(exits, 0);
  EXPECT_TRUE(g.HasFocus()) << "the grid took the focus back";
  EXPECT_EQ(g.ExitNesting, 0);
  g.OnEndCellEdit = [&](int, int, bool&) { ++asked; };
  other.setFocus();
  QCoreApplication::processEvents();
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(exits, 1);
  EXPECT_MODEL_OK(g);
  g.setParent(nullptr);
}

// Creating the window (and making it again) sets the grid up on it: the
// scroll bars fit the rows set before, and the current cell's editor in
// edit mode is shown again with all its text selected.
TEST(GridEventOps, CreatingTheWindowSetsUpTheEditorAndTheScrollBars) {
  RecordingDevice device;
  TtsGrid g;
  g.SetCols(2);
  g.SetRows(40);
  g.SetStoreData(true);
  g.SetDefaultRowHeight(17);
  g.SetBorderStyle(bsNone);
  g.SetCellValue(1, 1, Variant::FromString("abc"));
  g.SetBounds(0, 0, 200, 100);
  ASSERT_FALSE(static_cast<WinControl&>(g).ScrollBars().IsShown(SB_VERT)) << "no window yet";
  g.HandleNeeded();
  EXPECT_TRUE(static_cast<WinControl&>(g).ScrollBars().IsShown(SB_VERT))
      << "40 rows need the vertical bar";
  g.show();
  ASSERT_TRUE(g.CurrentCell->TryStartEdit());
  g.ShowEditor();
  ASSERT_TRUE(g.EditControl->GetVisible());
  g.EditControl->Edit().SetSelLength(0);
  g.RecreateWnd();
  QCoreApplication::processEvents();
  EXPECT_EQ(g.EditControl->Control->parentWidget(), &g);
  EXPECT_TRUE(g.EditControl->GetVisible()) << "the editor shows over the current cell";
  EXPECT_EQ(g.EditControl->Edit().Text, "abc");
  EXPECT_EQ(g.EditControl->Edit().SelLength, 3) << "all of its text selected";
  EXPECT_MODEL_OK(g);
}

namespace {

// A grid in edit mode at (2, 2) with its text editor shown; the grid's
// mouse, drag and text-size events are logged.
struct EditorReports : ::testing::Test {
  RecordingDevice device;
  TtsGrid g;
  std::vector<std::string> events;
  void SetUp() override {
    SetUpGrid(g, 3, 3, 60, 17, 250, 100);
    g.CheckMouseFocus = false;
    g.show();
    g.SetCurrentDataCell(2, 2);
    ASSERT_TRUE(g.CurrentCell->TryStartEdit());
    g.ShowEditor();
    ASSERT_TRUE(g.EditControl->GetVisible());
    auto at = [](int x, int y) { return " " + std::to_string(x) + "," + std::to_string(y); };
    g.OnMouseMove = [this, at](int, int x, int y) { events.push_back("move" + at(x, y)); };
    g.OnMouseUp = [this, at](MouseButton, int, int x, int y) { events.push_back("up" + at(x, y)); };
    g.OnMouseDown = [this, at](MouseButton, int, int x, int y) {
      events.push_back("down" + at(x, y));
    };
    g.OnEditTextResized = [this](bool byUser) {
      events.push_back(byUser ? "resized by user" : "resized");
    };
  }
  TtsGridEditBox& Box() { return g.EditControl->Edit(); }
  // A point of the editor and the same point in grid coordinates.
  QPoint InBox() { return QPoint(5, 4); }
  std::string AtGrid(const std::string& what) {
    QPoint p = Box().mapTo(&g, InBox());
    return what + " " + std::to_string(p.x()) + "," + std::to_string(p.y());
  }
};

}  // namespace

// The editor's moves, presses and releases are the grid's, at grid points.
TEST_F(EditorReports, MovesAndReleasesInTheEditorAreTheGridsAtGridPoints) {
  SendMouse(Box(), QEvent::MouseMove, InBox());
  SendMouse(Box(), QEvent::MouseButtonPress, InBox());
  SendMouse(Box(), QEvent::MouseButtonRelease, InBox());
  EXPECT_EQ(events, (std::vector<std::string>{AtGrid("move"), AtGrid("down"), AtGrid("up")}));
  EXPECT_NE(AtGrid(""), " 5,4") << "the editor does not sit at the grid's origin";
  EXPECT_MODEL_OK(g);
}

// A drag started from the editor and dropped on another grid: the grid
// hears the start and the end; a drag from that other grid over and onto
// the editor reaches this grid's OnDragOver and OnDragDrop at grid points.
TEST_F(EditorReports, DragsFromAndOntoTheEditorAreTheGrids) {
  TtsGrid other;
  SetUpGrid(other, 2, 2, 40, 17, 120, 60);
  other.move(0, 200);
  other.show();
  g.OnStartDrag = [this](QObject*&) { events.push_back("start"); };
  g.OnEndDrag = [this, &other](QObject* target, int, int) {
    events.push_back(target == &other ? "end on other" : "end nowhere");
  };
  g.OnMouseDown = [this](MouseButton, int, int, int) { BeginDrag(&Box(), dragImmediate); };
  g.OnMouseMove = nullptr;
  g.OnMouseUp = nullptr;
  other.OnDragOver = [](QObject*, int, int, DragState, bool& accept) { accept = true; };
  const QPoint onOther = Box().mapFromGlobal(other.mapToGlobal(QPoint(20, 20)));
  SendMouse(Box(), QEvent::MouseButtonPress, InBox());
  ASSERT_TRUE(Dragging());
  SendMouse(Box(), QEvent::MouseMove, onOther);
  SendMouse(Box(), QEvent::MouseButtonRelease, onOther);
  EXPECT_FALSE(Dragging());
  EXPECT_EQ(events, (std::vector<std::string>{"start", "end on other"}));

  events.clear();
  g.OnDragOver = [this, &other](QObject* source, int x, int y, DragState, bool& accept) {
    EXPECT_EQ(source, &other);
    accept = true;
    events.push_back("over " + std::to_string(x) + "," + std::to_string(y));
  };
  g.OnDragDrop = [this](QObject*, int x, int y) {
    events.push_back("drop " + std::to_string(x) + "," + std::to_string(y));
  };
  other.CheckMouseFocus = false;
  other.SelectRows(1, 1, true);
  other.OnCanStartDrag = [&] { BeginDrag(&other, dragImmediate); };
  const Rect row = other.GetCellRect(1, 1);
  SendMouse(other, QEvent::MouseButtonPress, QPoint(row.Left + 10, row.Top + 5));
  ASSERT_TRUE(Dragging());
  const QPoint onBox = other.mapFromGlobal(Box().mapToGlobal(InBox()));
  SendMouse(other, QEvent::MouseMove, onBox);
  SendMouse(other, QEvent::MouseButtonRelease, onBox);
  EXPECT_FALSE(Dragging());
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events.front(), AtGrid("over"));
  EXPECT_EQ(events.back(), AtGrid("drop"));
  EXPECT_MODEL_OK(g);
}

// The editor's text growing or shrinking reaches OnEditTextResized, by the
// user when typed, not by the user when the grid changes the text.
TEST_F(EditorReports, TheEditorsTextSizeChangesReachOnEditTextResized) {
  Box().SelectAll();
  SendKey(Box(), Qt::Key_Q, "q");
  EXPECT_EQ(Box().Text, "q");
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back(), "resized by user");
  events.clear();
  Box().ChangeText("a longer text", false);  // as the grid changes a value
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back(), "resized");
  EXPECT_MODEL_OK(g);
}
