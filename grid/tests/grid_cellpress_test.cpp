// Presses in data cells and on cell buttons, delivered to the grid window as
// Qt mouse events: the current cell they leave, whether editing starts and
// the press goes on to the editor, the order of the button and spin events,
// the spin repeat driven tick by tick, the held button following the
// pointer, and the hover look as pixels on the window surface; the model
// checker after each.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <stdexcept>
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

QRgb Rgb(TColor c) { return Color::ToQColor(c).rgb() & 0xFFFFFF; }

// Four columns of 60 pixels and six rows of 20: 1 text, 2 a plain button,
// 3 a vertical spin button, 4 a combo button.
struct PressGrid : ::testing::Test, GridPointer {
  RecordingDevice device;
  TtsGrid g;
  std::vector<std::string> events;
  uint32_t clock = 100000;
  PressGrid() : GridPointer(g, 4) {}

  void SetUp() override {
    // every press a second after the one before: no double clicks
    SetTickSource([this] { return clock += 1000; });
    WinControl::SetCursorPosProvider([this] { return CursorPos(); });
    SetUpGrid(g, 4, 6, 60, 20, 280, 160);
    g.Col(2)->SetButtonType(btNormal);
    g.Col(3)->SetButtonType(btVertSpin);
    g.Col(4)->SetButtonType(btCombo);
    g.show();
    g.activateWindow();
    g.setFocus();
    auto log = [this](const std::string& s) { events.push_back(s); };
    auto at = [](int c, int r) { return " " + std::to_string(c) + "," + std::to_string(r); };
    g.OnButtonDown = [=](int c, int r) { log("ButtonDown" + at(c, r)); };
    g.OnButtonUp = [=](int c, int r) { log("ButtonUp" + at(c, r)); };
    g.OnButtonClick = [=](int c, int r) { log("ButtonClick" + at(c, r)); };
    auto half = [](TtsSpinHalf h) { return std::string(h == shUpRight ? " up" : " down"); };
    g.OnSpinButtonDown = [=](int c, int r, TtsSpinHalf h) { log("SpinDown" + at(c, r) + half(h)); };
    g.OnSpinButtonUp = [=](int c, int r, TtsSpinHalf h) { log("SpinUp" + at(c, r) + half(h)); };
    g.OnSpinButtonClick = [=](int c, int r, TtsSpinHalf h) {
      log("SpinClick" + at(c, r) + half(h));
    };
    g.OnSpinRepeat = [=](int c, int r, int count, TtsSpinHalf h) {
      log("Repeat" + at(c, r) + half(h) + " " + std::to_string(count));
    };
    g.OnMouseDown = [=](MouseButton, int, int, int) { log("MouseDown"); };
    g.OnComboDropDown = [=](TtsCombo*, int c, int r) { log("ComboDropDown" + at(c, r)); };
    g.OnSpinIncrement = [=](int, int, TtsSpinHalf, Variant& value, int&, int&, bool&) {
      log("Step " + value.ToString());
    };
    g.OnService = [=](const std::string& s) {
      if (s.rfind("Toggle", 0) == 0) log(s);
    };
  }
  void TearDown() override {
    SetTickSource({});
    WinControl::SetCursorPosProvider({});
  }

  std::string Events() {
    std::string all;
    for (const std::string& e : events) all += (all.empty() ? "" : "; ") + e;
    events.clear();
    return all;
  }
  Rect ButtonRect(int c, int r) {
    TtsCellDrawRecord rec;
    g.GetCellDrawInfo(c, r, rec, true);
    return rec.ButtonRect;
  }
  QPoint CellMiddle(int c, int r) {
    Rect rc = g.GetCellRect(c, r);
    return QPoint(rc.Left + 15, (rc.Top + rc.Bottom) / 2);
  }
  // On a cell's button: the upper (lower) half of a spin button.
  QPoint OnButton(int c, int r, TtsSpinHalf h = shUpRight) {
    Rect b = ButtonRect(c, r);
    return QPoint(b.Right - 4, h == shDownLeft ? b.Top + 13 : b.Top + 4);
  }

  // A pointer move with no button held.
  void Hover(QPoint p) { Send(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton); }
  QRgb Pixel(int x, int y) { return g.Surface().pixel(x, y) & 0xFFFFFF; }
};

// A click on another cell makes it current and starts no edit; a click on
// the current cell starts editing with the caret at the press and hands the
// press on to the editor (the grid's OnMouseDown comes once, from the
// editor's press); from there a click on another cell moves without
// starting an edit.
TEST_F(PressGrid, ClickMovesAndOnTheCurrentCellStartsEditing) {
  g.AlwaysShowEditor = false;
  g.SetCellValue(1, 3, Variant::FromString("123456789"));
  Click(CellMiddle(1, 3));
  EXPECT_EQ(g.CurCol, 1);
  EXPECT_EQ(g.CurRow, 3);
  EXPECT_FALSE(g.CurrentCell->EditMode);
  EXPECT_EQ(Events(), "MouseDown");
  EXPECT_MODEL_OK(g);

  Click(CellMiddle(1, 3));
  EXPECT_TRUE(g.CurrentCell->EditMode);
  EXPECT_EQ(g.EditSelectMode, 2);
  EXPECT_EQ(Events(), "MouseDown");            // the press went on to the editor: the caret is
  int caret = g.EditControl->Edit().SelStart;  // inside the text
  EXPECT_GT(caret, 0);
  EXPECT_LT(caret, 9);
  EXPECT_EQ(g.EditControl->Edit().SelLength, 0);
  EXPECT_EQ(g.Press.ForwardClickX, CellMiddle(1, 3).x());
  EXPECT_MODEL_OK(g);

  Click(CellMiddle(1, 5));
  EXPECT_EQ(g.CurRow, 5);
  EXPECT_FALSE(g.CellEditPending);
  EXPECT_MODEL_OK(g);

  // a right press only moves the current cell: the grid's OnMouseDown fires
  // (nothing goes on to the editor)
  g.EnterEditMode(2, false);
  Events();
  Send(QEvent::MouseButtonPress, CellMiddle(1, 2), Qt::RightButton, Qt::RightButton);
  Send(QEvent::MouseButtonRelease, CellMiddle(1, 2), Qt::RightButton, Qt::NoButton);
  EXPECT_EQ(g.CurRow, 2);
  EXPECT_EQ(Events(), "MouseDown");
  EXPECT_MODEL_OK(g);
}

// Presses that refuse: a browse grid edits nothing, a refused leave keeps
// the current cell and fires no button event, a read-only cell's button is
// not a button (the press is an ordinary cell press).
TEST_F(PressGrid, RefusedPressesStartNothing) {
  g.GridMode = gmBrowse;
  Click(CellMiddle(1, 1));
  Click(CellMiddle(1, 1));
  EXPECT_FALSE(g.CurrentCell->EditMode);
  Click(OnButton(2, 2));
  EXPECT_EQ(g.CurCol, 2);
  EXPECT_EQ(Events(), "MouseDown; MouseDown; MouseDown");
  EXPECT_MODEL_OK(g);

  g.GridMode = gmEdit;
  g.RowEditPending = true;
  g.OnEndRowEdit = [](int, bool& cancel) { cancel = true; };
  Click(OnButton(2, 4));
  EXPECT_EQ(g.CurRow, 2);
  EXPECT_EQ(g.Press.MouseStatus, msNone);
  EXPECT_EQ(Events(), "MouseDown");
  g.OnEndRowEdit = nullptr;
  g.RowEditPending = false;

  g.Col(2)->SetReadOnly(true);
  Click(OnButton(2, 4));
  EXPECT_EQ(g.CurRow, 4);
  EXPECT_EQ(Events(), "MouseDown");
  EXPECT_MODEL_OK(g);
}

// The events of a press on a button and its release, in order, by button
// type and where the release lands. A press on a button of another cell
// makes that cell current first; the events fire for it.
TEST_F(PressGrid, ButtonEventOrderByTypeAndRelease) {
  g.Col(3)->SetSpinOptions(1 << spoAutoIncrement);  // no repeat: the order alone
  struct Case {
    const char* name;
    int col;
    TtsSpinHalf half;
    bool releaseOff;  // released over another cell
    const char* events;
  } cases[] = {
      {"plain", 2, shNone, false, "ButtonDown 2,3; MouseDown; ButtonClick 2,3; ButtonUp 2,3"},
      {"plain released off", 2, shNone, true, "ButtonDown 2,3; MouseDown; ButtonUp 2,3"},
      {"spin up", 3, shUpRight, false,
       "SpinDown 3,3 up; Repeat 3,3 up 1; Step 1; MouseDown; SpinClick 3,3 up; "
       "SpinUp 3,3 up"},
      // (the cell holds the 1 the case before stepped to)
      {"spin down released off", 3, shDownLeft, true,
       "SpinDown 3,3 down; Repeat 3,3 down 1; Step 0; MouseDown; "
       "SpinUp 3,3 down"},
      {"combo", 4, shNone, false, "ComboDropDown 4,3; MouseDown; ButtonClick 4,3; ButtonUp 4,3"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Click(CellMiddle(1, 1));
    Events();
    QPoint p = OnButton(k.col, 3, k.half);
    Down(p);
    EXPECT_EQ(g.CurCol, k.col);
    EXPECT_EQ(g.CurRow, 3);
    EXPECT_EQ(g.Press.MouseStatus, msButtonDown);
    Up(k.releaseOff ? CellMiddle(1, 5) : p);
    EXPECT_EQ(Events(), k.events);
    EXPECT_EQ(g.Press.MouseStatus, msNone);
    EXPECT_EQ(g.Press.ButtonCol, -1);
    EXPECT_MODEL_OK(g);
  }
}

// A held spin half fires one repeat at once, the next only after the start
// delay, then at the repeat delay; off the button the press shows released
// and repeats stop, back on it they start again with the start delay; each
// repeat steps the value (OnSpinIncrement sees it).
TEST_F(PressGrid, SpinRepeatsStopOffTheButtonAndResume) {
  Click(CellMiddle(3, 2));
  Events();
  g.ServiceLog.clear();
  QPoint up = OnButton(3, 2, shUpRight);
  Down(up);
  EXPECT_EQ(Events(), "SpinDown 3,2 up; Repeat 3,2 up 1; Step 1; MouseDown");
  EXPECT_EQ(g.SpinTimer, int(gtSpin));
  EXPECT_NE(std::find(g.ServiceLog.begin(), g.ServiceLog.end(), "SetTimer 2 500"),
            g.ServiceLog.end());
  g.WMTimer(gtSpin);  // the start delay ran out
  g.WMTimer(gtSpin);
  EXPECT_EQ(Events(), "Repeat 3,2 up 2; Step 2; Repeat 3,2 up 3; Step 3");
  EXPECT_EQ(g.Press.ButtonCol, 3);
  EXPECT_MODEL_OK(g);

  Drag(OnButton(3, 2, shDownLeft));  // the other half: released
  EXPECT_EQ(g.Press.ButtonCol, -1);
  EXPECT_EQ(g.SpinTimer, 0);
  g.WMTimer(gtSpin);
  Drag(CellMiddle(1, 4));  // off the cell
  g.WMTimer(gtSpin);
  EXPECT_EQ(Events(), "");

  g.ServiceLog.clear();
  Drag(up);  // back: pressed again, counting anew after the start delay
  EXPECT_EQ(g.Press.ButtonCol, 3);
  EXPECT_EQ(g.Press.PressedSpinHalf, shUpRight);
  EXPECT_NE(std::find(g.ServiceLog.begin(), g.ServiceLog.end(), "SetTimer 2 500"),
            g.ServiceLog.end());
  g.WMTimer(gtSpin);
  EXPECT_EQ(Events(), "Repeat 3,2 up 1; Step 4");

  Up(up);
  EXPECT_EQ(Events(), "SpinClick 3,2 up; SpinUp 3,2 up");
  EXPECT_EQ(g.SpinTimer, 0);
  EXPECT_MODEL_OK(g);
}

// A failing spin handler leaves no button pressed and no repeat running.
// (The press goes to the grid's handler itself: an exception must not
// cross Qt's event delivery.)
TEST_F(PressGrid, AFailingSpinHandlerReleasesThePress) {
  Click(CellMiddle(3, 2));
  g.OnSpinButtonDown = [](int, int, TtsSpinHalf) { throw std::runtime_error("handler"); };
  QPoint p = OnButton(3, 2);
  EXPECT_THROW(g.MouseDown(mbLeft, ssLeft, p.x(), p.y()), std::runtime_error);
  EXPECT_EQ(g.Press.ButtonCol, -1);
  EXPECT_EQ(g.SpinTimer, 0);
  g.MouseUp(mbLeft, 0, p.x(), p.y());
  EXPECT_EQ(g.Press.MouseStatus, msNone);
  EXPECT_MODEL_OK(g);
}

// With flat buttons the button under the pointer is drawn hot (a raised
// face of clBtnFace, lit on its left) and the 50 ms button timer starts;
// moving off draws it flat again.
TEST_F(PressGrid, HoverDrawsTheButtonHot) {
  g.FlatButtons = true;
  g.InactiveButtonState = ibsPicture;
  g.Invalidate();
  g.Update();
  Rect b = ButtonRect(2, 4);
  QRgb window = Rgb(g.Color);
  EXPECT_EQ(Pixel(b.Left + 3, b.Top + 5), window);

  Hover(OnButton(2, 4));
  EXPECT_EQ(g.Press.HoverCol, 2);
  EXPECT_EQ(g.Press.HoverRow, 4);
  EXPECT_EQ(g.ButtonTimer, int(gtButton));
  EXPECT_EQ(Pixel(b.Left + 3, b.Top + 5), Rgb(brimo::clBtnFace));
  EXPECT_EQ(Pixel(b.Left + 1, b.Top + 5), Rgb(brimo::clBtnHighlight));

  Hover(CellMiddle(1, 4));
  EXPECT_EQ(g.Press.HoverCol, -1);
  EXPECT_EQ(Pixel(b.Left + 3, b.Top + 5), window);
  EXPECT_TRUE(SurfaceMatchesRepaint(g));
  EXPECT_MODEL_OK(g);
}

}  // namespace
