// The grid's events raised for what the user does on the grid and in its
// in-place editor, driven by Qt key and mouse events on the live windows:
// the key events (a key a handler clears goes no further), a typed
// character the mask refuses, a press in a drop-down-list cell's editor
// (the list opens), the editor's click and double click (the current
// cell's events), a drag from one grid to another, and a picture cell that
// names an image-list entry.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TSCombo.h"
#include "TSCommon.h"
#include "TSEditAdapters.h"
#include "TSGrid_draw.h"
#include "TSImageList.h"
#include "TSMask.h"
#include "drag.h"
#include "grid_model_check.h"
#include "grid_view_oracle.h"
#include "input.h"
#include "system.h"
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

// A mouse event at a point of w (the screen point follows from it).
void Click(QWidget& w, QPoint at) {
  SendMouse(w, QEvent::MouseButtonPress, at);
  SendMouse(w, QEvent::MouseButtonRelease, at);
}

QPoint Middle(const QWidget& w) { return QPoint(w.width() / 2, w.height() / 2); }

// Three text columns and four rows; the current cell (1, 1) in edit mode
// with its text editor shown.
struct EditingGrid : ::testing::Test {
  RecordingDevice device;
  TtsGrid g;
  void SetUp() override {
    SetUpGrid(g, 3, 4, 60, 17, 300, 120);
    g.CheckMouseFocus = false;
    for (int c = 1; c <= 3; ++c)
      for (int r = 1; r <= 4; ++r)
        g.SetCellValue(c, r, Variant::FromString("a" + std::to_string(c) + std::to_string(r)));
    g.SetCurrentDataCell(1, 1);
  }
  TtsGridEditBox& Box() { return g.EditControl->Edit(); }
  void StartEditing() {
    ASSERT_TRUE(g.CurrentCell->TryStartEdit());
    g.ShowEditor();
    ASSERT_TRUE(g.EditControl->GetVisible());
  }
};

}  // namespace

// OnKeyDown and OnKeyPress see every key of the grid and of its editor
// first; a key they clear moves nothing and types nothing. Each case on a
// grid of its own.
TEST(KeyEvents, AKeyAHandlerClearsGoesNoFurther) {
  enum Target : uint8_t { onGrid, inEditor };
  struct Case {
    const char* what;
    Target target;
    int qtKey;
    const char* text;
    bool clear;
    int row;           // the current data row afterwards
    const char* cell;  // the editor's text afterwards (editor cases)
  } cases[] = {
      {"Down on the grid", onGrid, Qt::Key_Down, "", false, 2, nullptr},
      {"Down on the grid, cleared", onGrid, Qt::Key_Down, "", true, 1, nullptr},
      {"Down in the editor", inEditor, Qt::Key_Down, "", false, 2, nullptr},
      {"Down in the editor, cleared", inEditor, Qt::Key_Down, "", true, 1, "a11"},
      {"x typed in the editor", inEditor, Qt::Key_X, "x", false, 1, "x"},
      {"x typed in the editor, cleared", inEditor, Qt::Key_X, "x", true, 1, "a11"},
  };
  RecordingDevice device;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TtsGrid g;
    SetUpGrid(g, 3, 4, 60, 17, 300, 120);
    for (int r = 1; r <= 4; ++r)
      g.SetCellValue(1, r, Variant::FromString("a1" + std::to_string(r)));
    g.SetCurrentDataCell(1, 1);
    int downs = 0, ups = 0, presses = 0;
    g.OnKeyDown = [&](uint16_t& key, int) {
      ++downs;
      if (c.clear && key == VK_DOWN) key = 0;
    };
    g.OnKeyUp = [&](uint16_t&, int) { ++ups; };
    g.OnKeyPress = [&](char& key) {
      ++presses;
      if (c.clear) key = 0;
    };
    TtsGridEditBox& box = g.EditControl->Edit();
    if (c.target == inEditor) {
      ASSERT_TRUE(g.CurrentCell->TryStartEdit());
      g.ShowEditor();
      ASSERT_TRUE(g.EditControl->GetVisible());
      box.SelectAll();
    }
    QWidget& w = c.target == onGrid ? static_cast<QWidget&>(g) : box;
    SendKey(w, c.qtKey, c.text);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(presses, *c.text ? 1 : 0);
    EXPECT_EQ(g.CurDataRow, c.row);
    if (c.cell) {
      EXPECT_EQ(box.Text, c.cell);
    }
    EXPECT_MODEL_OK(g);
  }
}

// A character the cell's mask refuses reaches OnInvalidMaskEdit with the
// current cell; without a handler, or when it refuses, nothing is typed.
TEST_F(EditingGrid, AnInvalidMaskEditRaisesItsEvent) {
  TtsSimpleMaskDefs defs(nullptr);
  defs.AddMask("two", "##");
  g.SetMaskDefs(&defs);
  g.Col(2)->SetMaskName("two");
  g.SetCurrentDataCell(2, 3);
  struct Case {
    const char* what;
    bool handler, accept;
    const char* text;
  } cases[] = {
      {"no handler", false, false, ""},
      {"a handler that refuses", true, false, ""},
      {"a handler that accepts", true, true, "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> raised;
    g.OnInvalidMaskEdit = nullptr;
    if (c.handler)
      g.OnInvalidMaskEdit = [&](const std::string& keys, int col, int row, bool& accept) {
        EXPECT_FALSE(accept) << "asked refused first";
        raised.push_back(keys + " " + std::to_string(col) + " " + std::to_string(row));
        accept = c.accept;
      };
    StartEditing();
    Box().SetText("");
    SendKey(Box(), Qt::Key_A, "a");
    EXPECT_EQ(Box().Text, c.text);
    EXPECT_EQ(raised, c.handler ? std::vector<std::string>{"a 2 3"} : std::vector<std::string>{});
    SendKey(Box(), Qt::Key_1, "1");
    EXPECT_EQ(Box().Text, std::string(c.text) + "1") << "a digit passes the mask";
    EXPECT_MODEL_OK(g);
    bool undone = false, keep = false;
    g.UndoEdit(true, true, undone, keep);
    g.HideEditor(heNormal);
  }
  g.SetMaskDefs(nullptr);
}

// A click in the editor is a click on the current cell; a double click
// raises OnDblClickCell for it.
TEST_F(EditingGrid, TheEditorsClicksAreTheCurrentCells) {
  g.SetCurrentDataCell(2, 3);
  StartEditing();
  uint32_t now = 50000;
  SetTickSource([&now] { return now; });  // both presses at once: a double click
  std::vector<std::string> events;
  g.OnClick = [&] { events.push_back("click"); };
  g.OnDblClick = [&] { events.push_back("dblclick"); };
  g.OnClickCell = [&](int cd, int rd, int cu, int ru, TtsClickPosition pd, TtsClickPosition pu) {
    events.push_back("clickcell " + std::to_string(cd) + std::to_string(rd) + std::to_string(cu) +
                     std::to_string(ru) + (pd == cpCell && pu == cpCell ? " cell" : " other"));
  };
  g.OnDblClickCell = [&](int c, int r, TtsClickPosition p) {
    events.push_back("dblclickcell " + std::to_string(c) + std::to_string(r) +
                     (p == cpCell ? " cell" : " other"));
  };
  const QPoint at = Middle(Box());
  Click(Box(), at);
  EXPECT_EQ(events, (std::vector<std::string>{"click", "clickcell 2323 cell"}));
  events.clear();
  Click(Box(), at);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front(), "dblclick");
  EXPECT_EQ(std::count(events.begin(), events.end(), "dblclickcell 23 cell"), 1);
  EXPECT_EQ(g.CurDataCol, 2);
  EXPECT_EQ(g.CurDataRow, 3);
  EXPECT_MODEL_OK(g);
  SetTickSource({});
}

// While the grid is read from its form stream the drawing events still
// fire; the print events wait until it is read.
TEST_F(EditingGrid, WhileLoadingTheDrawingEventsFireAndThePrintEventsDoNot) {
  int paints = 0, drawInfos = 0, prints = 0;
  g.OnPaint = [&] { ++paints; };
  g.OnGetDrawInfo = [&](int, int, TtsDrawInfo&) { ++drawInfos; };
  g.OnPrintRow = [&](int, bool&) { ++prints; };
  bool cancel = false;
  g.ComponentState |= csLoading;
  g.Invalidate();
  g.Update();
  g.DoPrintRow(1, cancel);
  g.ComponentState &= uint8_t(~csLoading);
  EXPECT_GT(paints, 0);
  EXPECT_GT(drawInfos, 0);
  EXPECT_EQ(prints, 0);
  g.DoPrintRow(1, cancel);
  EXPECT_EQ(prints, 1);
}

namespace {

// A grid of three 80-pixel columns whose second column drops a list of
// three substances, shown and focused, its current cell the combo cell in
// edit mode.
struct ComboEditor : ::testing::Test {
  RecordingDevice device;
  std::unique_ptr<SystemSourceOverride> screen;
  std::unique_ptr<TtsGrid> grid = std::make_unique<TtsGrid>();
  TtsGrid& g = *grid;
  uint32_t clock = 100000;
  void SetUp() override {
    SetTickSource([this] { return clock += 1000; });  // no double clicks
    auto source = std::make_unique<FixedSystemSource>();
    source->WorkArea = {0, 0, 1920, 1040};
    screen = std::make_unique<SystemSourceOverride>(std::move(source));
    SetUpGrid(g, 3, 5, 80, 20, 300, 140);
    g.move(100, 100);
    g.Col(2)->SetButtonType(btCombo);
    TtsCombo fresh(&g);
    g.Col(2)->AssignCombo(&fresh);
    TtsComboGrid* list = g.Col(2)->GetCombo()->ComboGrid();
    list->SetStoreData(true);
    list->SetRows(3);
    const char* names[] = {"Ammonia", "Argon", "Water"};
    for (int r = 1; r <= 3; ++r) list->SetCellValue(1, r, Variant::FromString(names[r - 1]));
    g.show();
    g.activateWindow();
    g.setFocus();
  }
  void TearDown() override {
    grid.reset();
    SetTickSource({});
    EXPECT_TRUE(TtsBaseGrid::DropDownGrids().empty());
  }
};

}  // namespace

// A press in the editor of a cell whose only input is its drop-down list
// opens the list, as a press on the cell's button does; an editor that
// takes typing keeps the press for its text.
TEST_F(ComboEditor, APressInADropDownListCellsEditorOpensItsList) {
  struct Case {
    const char* what;
    TtsDropDownStyle style;
    bool opens;
  } cases[] = {{"drop-down list", ddDropDownList, true}, {"drop-down", ddDropDown, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g.Col(2)->SetDropDownStyle(c.style);
    g.SetCurrentDataCell(2, 2);
    ASSERT_TRUE(g.CurrentCell->TryStartEdit());
    g.ShowEditor();
    QWidget& editor = *g.EditControl->Control;
    ASSERT_TRUE(editor.isVisible());
    EXPECT_EQ(g.EditControl->GetEditable(), !c.opens);
    std::vector<QPoint> downs;
    g.OnMouseDown = [&](MouseButton, int, int x, int y) { downs.emplace_back(x, y); };
    const QPoint at = Middle(editor);
    SendMouse(editor, QEvent::MouseButtonPress, at);
    EXPECT_EQ(g.IsComboDroppedDown(), c.opens);
    // OnMouseDown reports the press at the grid's point
    EXPECT_EQ(downs, std::vector<QPoint>{editor.mapToParent(at)});
    SendMouse(editor, QEvent::MouseButtonRelease, at);
    EXPECT_EQ(g.IsComboDroppedDown(), c.opens) << "the release keeps the list open";
    EXPECT_EQ(g.Press.MouseStatus, msNone);
    EXPECT_MODEL_OK(g);
    if (c.opens) {
      // the next press in the editor closes it again
      Click(editor, at);
      EXPECT_FALSE(g.IsComboDroppedDown());
    }
    g.OnMouseDown = nullptr;
    g.CloseDropDowns(false);
  }
}

namespace {

// Two grids side by side on the screen; rows of the left one can be
// dragged onto the right one.
struct TwoGrids : ::testing::Test {
  RecordingDevice device;
  TtsGrid from, to;
  std::vector<std::string> events;
  uint32_t clock = 100000;
  void TearDown() override { SetTickSource({}); }
  void SetUp() override {
    SetTickSource([this] { return clock += 1000; });  // no double clicks
    SetUpGrid(from, 3, 4, 60, 17, 250, 120);
    SetUpGrid(to, 3, 4, 60, 17, 250, 120);
    from.move(0, 0);
    to.move(400, 0);
    from.show();
    to.show();
    from.CheckMouseFocus = to.CheckMouseFocus = false;
    from.SelectRows(2, 2, true);
    from.OnCanStartDrag = [this] { BeginDrag(&from, dragImmediate); };
    from.OnStartDrag = [this](QObject*& dragged) {
      EXPECT_EQ(dragged, nullptr);
      events.push_back("start");
    };
    to.OnDragOver = [this](QObject* source, int x, int y, DragState state, bool& accept) {
      EXPECT_TRUE(accept) << "a handler is asked with accept on";
      EXPECT_EQ(source, &from);
      const char* names[] = {"enter", "leave", "move"};
      events.push_back(std::string("over ") + names[state] + " " + std::to_string(x) + "," +
                       std::to_string(y));
    };
    to.OnDragDrop = [this](QObject* source, int x, int y) {
      EXPECT_EQ(source, &from);
      events.push_back("drop " + std::to_string(x) + "," + std::to_string(y));
    };
    from.OnEndDrag = [this](QObject* target, int x, int y) {
      events.push_back(std::string("end ") + (target == &to ? "on the other grid" : "nowhere") +
                       " " + std::to_string(x) + "," + std::to_string(y));
    };
  }
  // A point of the source grid's selected row 2, away from the left edge
  // where a press would start a cell range.
  QPoint OnSelectedRow() {
    Rect r = from.GetCellRect(2, 2);
    return QPoint(r.Left + 20, (r.Top + r.Bottom) / 2);
  }
  // The source grid's point over a point of the other grid.
  QPoint OverTarget(QPoint onTarget) { return from.mapFromGlobal(to.mapToGlobal(onTarget)); }
};

}  // namespace

// The press on the selection starts the drag; moving onto the other grid
// asks it, the release there drops, and the source hears where it ended.
TEST_F(TwoGrids, ADragFromOneGridToAnotherRaisesTheFourEventsInOrder) {
  struct Case {
    const char* what;
    std::function<void()> finish;
    std::vector<std::string> events;
  } cases[] = {
      {"dropped on the other grid",
       [&] {
         SendMouse(from, QEvent::MouseButtonRelease, OverTarget({52, 31}));
       },
       {"start", "over enter 50,30", "over move 52,31", "drop 52,31",
        "end on the other grid 52,31"}},
      {"released beside both grids",
       [&] {
         SendMouse(from, QEvent::MouseMove, OverTarget({-100, 30}));
         SendMouse(from, QEvent::MouseButtonRelease, OverTarget({-100, 30}));
       },
       {"start", "over enter 50,30", "over move 52,31", "over leave -100,30", "end nowhere 0,0"}},
      {"Escape",
       [&] { SendKey(from, Qt::Key_Escape); },
       {"start", "over enter 50,30", "over move 52,31", "over leave 52,31", "end nowhere 0,0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    events.clear();
    int downs = 0;
    from.OnMouseDown = [&](MouseButton, int, int, int) { ++downs; };
    SendMouse(from, QEvent::MouseButtonPress, OnSelectedRow());
    EXPECT_TRUE(Dragging());
    EXPECT_EQ(downs, 0) << "the drag took the press";
    SendMouse(from, QEvent::MouseMove, OverTarget({50, 30}));
    SendMouse(from, QEvent::MouseMove, OverTarget({52, 31}));
    c.finish();
    EXPECT_FALSE(Dragging());
    EXPECT_EQ(events, c.events);
    EXPECT_MODEL_OK(from);
    EXPECT_MODEL_OK(to);
    EXPECT_TRUE(from.IsRowSelected(2)) << "the selection stays";
  }
}

namespace {

// A picture column of white cells; cell (1, 2) shows a 10 x 10 red picture.
struct PictureCell : ::testing::Test {
  RecordingDevice device;
  TtsGrid g;
  TtsSimpleImageList images;
  Bitmap plain{10, 10};
  void SetUp() override {
    SetUpGrid(g, 2, 3, 40, 20, 120, 90);
    g.Col(1)->SetControlType(ctPicture);
    g.Col(1)->SetColor(clWhite);
    g.Color = clWhite;
    g.SetImageList(&images);
    images.AddImage("Red", 10, 10)->Bmp->Image().fill(QColor(255, 0, 0));
    plain.Image().fill(QColor(255, 0, 0));
    g.SetCurrentDataCell(2, 1);
  }
  void TearDown() override { g.SetImageList(nullptr); }
  TColor Centre() {
    g.Invalidate();
    g.Update();
    Rect r = g.GetCellRect(g.DataToDisplayCol(1), g.DataToDisplayRow(2));
    return g.SurfacePixel((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }
};

}  // namespace

// A cell holding an image-list name shows that entry; the entry's
// transparent colour, or a transparent bitmap's own, leaves the cell's
// colour where the picture has that colour.
TEST_F(PictureCell, AnImageListNameIsDrawnWithItsEntry) {
  const TColor red = Color::ToRGB(clRed), white = Color::ToRGB(clWhite);
  auto* entry =
      static_cast<TtsSimpleImageList::Entry*>(images.GetImage(Variant::FromString("Red")));
  ASSERT_NE(entry, nullptr);
  struct Case {
    const char* what;
    bool byName, entryTransparent, bitmapTransparent;
    TColor centre;
  } cases[] = {
      {"the entry", true, false, false, red},
      {"the entry, red transparent", true, true, false, white},
      {"a plain bitmap", false, false, false, red},
      {"a plain bitmap, transparent in red", false, false, true, white},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    entry->Transparent = c.entryTransparent ? clRed : TtsSimpleImageList::clNotSetColor;
    plain.SetTransparent(c.bitmapTransparent);
    plain.SetTransparentColor(clRed);
    g.SetCellValue(1, 2, c.byName ? Variant::FromString("Red") : BitmapToVariant(&plain));
    EXPECT_EQ(Centre(), c.centre);
    EXPECT_MODEL_OK(g);
  }
  g.SetCellValue(1, 2, Variant::FromString("No such picture"));
  EXPECT_EQ(Centre(), white) << "a name the list lacks draws the cell blank";
}

// The check-box style reaches the check-box editor at once; a change of
// which of column and row wins drops stored values that no longer fit.
TEST(AppearanceSetters, CheckBoxStyleReachesTheEditorAndDrawOverlapRevalidates) {
  TtsGrid g;
  g.SetCheckBoxStyle(stCross);
  EXPECT_EQ(g.CheckBoxStyle, stCross);
  EXPECT_EQ(g.CheckControl->Check().CheckBoxStyle, stCross);

  SetUpGrid(g, 2, 3, 40, 17, 200, 100);
  g.Col(1)->SetControlType(ctText);
  g.GridRows->EnsureRow(2)->SetControlType(ctPicture);
  g.SetCellValue(1, 1, Variant::FromString("kept"));
  g.SetCellValue(1, 2, Variant::FromString("text"));
  EXPECT_EQ(g.CellValue(1, 2).ToString(), "text") << "the column's text type wins";
  g.SetDrawOverlap(doDrawRowOnTop);
  EXPECT_TRUE(g.CellValue(1, 2).IsEmpty()) << "a text is no picture of the row";
  EXPECT_EQ(g.CellValue(1, 1).ToString(), "kept");
  EXPECT_MODEL_OK(g);
}
