// The grid window's messages: what each one sent to an offscreen grid does
// (wheel, size, focus, dialog code, cursor, timers, scroll-bar steps,
// clipboard commands, fonts, context menu), and the automatic-scroll wait
// broken off by input waiting for the window.
#include <gtest/gtest.h>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include "event_wait.h"
#include "grid_view_oracle.h"
#include "input.h"
#include "system.h"

using namespace brimo;
using namespace brimo::test;

namespace {
// 3 columns of 20 pixels and 100 rows of 10 under a 15-pixel heading in a
// 120 x 95 window: eight whole rows show (15 + 8 x 10 = 95).
void SetUpTall(TtsGrid& g) { SetUpGrid(g, 3, 100, 20, 10, 120, 95); }

bool Logged(const TtsGrid& g, const std::string& line) {
  return std::find(g.ServiceLog.begin(), g.ServiceLog.end(), line) != g.ServiceLog.end();
}

void Wheel(QWidget& w, int notches, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWheelEvent e(QPointF(40, 40), QPointF(40, 40), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                modifiers, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(&w, &e);
}

}  // namespace

// Wheel notches scroll by the system's wheel lines, at most a window of
// whole rows; a handler that takes the wheel, or a modifier key, leaves the
// view where it is (with a modifier the current row moves instead).
TEST(GridMessages, WheelScrollsByTheSystemsLines) {
  struct Case {
    const char* Name;
    int Lines, Notches;
    Qt::KeyboardModifiers Modifiers;
    bool HandlerTakesIt;
    int TopRow, CurRow;
  } cases[] = {
      {"3 lines, one notch down", 3, -1, Qt::NoModifier, false, 4, 1},
      {"3 lines, two notches down", 3, -2, Qt::NoModifier, false, 7, 1},
      {"a page per notch", WHEEL_PAGESCROLL, -1, Qt::NoModifier, false, 9, 1},
      {"0 lines still scroll one", 0, -1, Qt::NoModifier, false, 2, 1},
      {"up at the top", 3, 1, Qt::NoModifier, false, 1, 1},
      {"taken by the handler", 3, -1, Qt::NoModifier, true, 1, 1},
      {"with Ctrl the current row moves", 3, -1, Qt::ControlModifier, false, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto source = std::make_unique<FixedSystemSource>();
    source->WheelLines = c.Lines;
    SystemSourceOverride system(std::move(source));
    RecordingDevice device;
    TtsGrid g;
    SetUpTall(g);
    g.ChangeCurrentCell(1, 1, false, false);
    int handled = 0;
    g.OnMouseWheelDown = g.OnMouseWheelUp = [&](int, Point) {
      ++handled;
      return c.HandlerTakesIt;
    };
    Wheel(g, c.Notches, c.Modifiers);
    EXPECT_EQ(g.TopRow(), c.TopRow);
    EXPECT_EQ(g.Row(), c.CurRow);
    EXPECT_EQ(handled, std::abs(c.Notches));  // the event fires once per notch
    EXPECT_TRUE(SurfaceMatchesRepaint(g));
  }
}

// A step back at the first row stops after closing the drop-downs (the
// scroll handler, which redraws the focus, does not run); a step on at the
// last origin still runs the handler, which leaves the origin.
TEST(GridMessages, ScrollBarStepsAtTheEnds) {
  RecordingDevice device;
  TtsGrid g;
  SetUpTall(g);
  g.ServiceLog.clear();
  g.WMVScroll(SB_LINEUP, 0);
  g.WMVScroll(SB_PAGEUP, 0);
  EXPECT_EQ(g.ServiceLog, std::vector<std::string>(2, "CloseDropDowns 0"));
  g.WMVScroll(SB_BOTTOM, 0);
  int bottom = g.TopRow();
  EXPECT_EQ(bottom, g.GetMaxTopRow());
  g.ServiceLog.clear();
  g.WMVScroll(SB_LINEDOWN, 0);
  EXPECT_EQ(g.TopRow(), bottom);
  EXPECT_TRUE(Logged(g, "ShowFocus 1"));
  EXPECT_EQ(g.WindowScrollBars().GetScrollPos(SB_VERT), g.GetVertScrollPos());
}

// A size change lays the bars out again and raises OnResize (not while
// the grid is loaded).
TEST(GridMessages, SizeChangeUpdatesTheScrollBars) {
  RecordingDevice device;
  TtsGrid g;
  SetUpGrid(g, 3, 12, 20, 10, 120, 95);
  int resized = 0;
  g.OnResize = [&] { ++resized; };
  ScrollBarUnit& bars = g.WindowScrollBars();
  EXPECT_TRUE(bars.IsShown(SB_VERT));
  g.SetBounds(0, 0, 120, 200);  // all 12 rows fit
  EXPECT_FALSE(bars.IsShown(SB_VERT));
  EXPECT_EQ(g.ClientWidth(), 120);
  g.SetBounds(0, 0, 40, 60);  // neither way fits
  EXPECT_TRUE(bars.IsShown(SB_VERT));
  EXPECT_TRUE(bars.IsShown(SB_HORZ));
  EXPECT_GT(resized, 0);
  int before = resized;
  g.ComponentState |= csLoading;
  g.SetBounds(0, 0, 120, 95);
  g.ComponentState &= ~csLoading;
  EXPECT_EQ(resized, before);
}

// The focus mark appears when the grid gets the focus and goes when it
// loses it; the window shows what a full repaint would.
TEST(GridMessages, FocusInAndOutRepaintTheFocusMark) {
  RecordingDevice device;
  TtsGrid g;
  SetUpGrid(g, 4, 6, 20, 10, 140, 80);
  g.FocusBorder = fbSingle;
  g.ChangeCurrentCell(2, 2, false, false);  // cell x 34..54, y 25..35
  g.show();
  QApplication::setActiveWindow(&g);
  g.Invalidate();
  g.Update();
  const TColor white = Color::ToRGB(brimo::clWhite), black = Color::ToRGB(brimo::clBlack);
  g.clearFocus();
  QCoreApplication::processEvents();
  g.Update();
  EXPECT_EQ(g.SurfacePixel(40, 25), white);
  g.setFocus();
  ASSERT_TRUE(g.hasFocus());
  g.Update();
  EXPECT_EQ(g.SurfacePixel(40, 25), black);
  EXPECT_TRUE(Logged(g, "ShowEditor"));
  EXPECT_TRUE(SurfaceMatchesRepaint(g));
  g.clearFocus();
  g.Update();
  EXPECT_EQ(g.SurfacePixel(40, 25), white);
  EXPECT_TRUE(SurfaceMatchesRepaint(g));
  g.hide();
}

// Tab is asked for only while WantTabs is on, Ctrl is up and the grid edits
// or shows a focus rectangle; arrows and characters always.
TEST(GridMessages, DialogCode) {
  constexpr int arrows = DLGC_WANTARROWS, tab = DLGC_WANTTAB, chars = DLGC_WANTCHARS;
  struct Case {
    const char* Name;
    bool WantTabs, CtrlDown;
    TtsGridMode Mode;
    bool RowSelected;
    TtsFocusBorder Border;
    int Code;
  } cases[] = {
      {"editing", true, false, gmEdit, false, fbDot, arrows | tab | chars},
      {"Ctrl down", true, true, gmEdit, false, fbDot, arrows | chars},
      {"WantTabs off", false, false, gmEdit, false, fbDot, arrows | chars},
      {"browsing with a focus frame", true, false, gmBrowse, false, fbDot, arrows | tab | chars},
      {"browsing without a focus frame", true, false, gmBrowse, false, fbNone, arrows | chars},
      {"list box", true, false, gmListBox, false, fbDot, arrows | chars},
      {"editing with a row selected", true, false, gmEdit, true, fbDot, arrows | chars},
  };
  RecordingDevice device;
  TtsGrid g;
  SetUpGrid(g, 3, 5, 20, 10, 120, 95);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    g.WantTabs = c.WantTabs;
    g.GridMode = c.Mode;
    g.FocusBorder = c.Border;
    g.SelectRows(2, 2, c.RowSelected);
    SetKeyboardShiftStateSource([&] { return c.CtrlDown ? ssCtrl : 0; });
    EXPECT_EQ(g.WMGetDlgCode(), c.Code);
  }
  SetKeyboardShiftStateSource(nullptr);
}

// No cell chooses a cursor of its own yet, so the base grid's apply: over
// a column border the split cursor (with column sizing on), over a cell the
// arrow; the point is kept in screen coordinates.
TEST(GridMessages, CursorFollowsThePointer) {
  RecordingDevice device;
  TtsGrid g;
  SetUpGrid(g, 3, 5, 20, 10, 120, 95);
  auto move = [&](int x, int y) {
    QMouseEvent e(QEvent::MouseMove, QPointF(x, y), g.mapToGlobal(QPointF(x, y)), Qt::NoButton,
                  Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&g, &e);
  };
  move(24, 7);  // a column heading: columns may be selected there
  EXPECT_EQ(g.CursorShape(), TtsBaseGrid::crColSelect);
  QPoint screen = g.mapToGlobal(QPoint(24, 7));
  EXPECT_EQ(g.LastHitPoint.X, screen.x());
  EXPECT_EQ(g.LastHitPoint.Y, screen.y());
  move(40, 40);  // a text cell that shows its editor: the I-beam
  EXPECT_EQ(g.CursorShape(), crIBeam);
}

// Each timer reaches its own handler; the spin timer steps first after
// its start delay and then at the repeat delay.
TEST(GridMessages, TimersRouteToTheirHandlers) {
  RecordingDevice device;
  TtsGrid g;
  SetUpGrid(g, 3, 5, 20, 10, 120, 95);
  g.ServiceLog.clear();
  g.StartButtonTimer();
  // a real 50 ms timer of the window
  EXPECT_TRUE(RunEventsUntil([&g] { return Logged(g, "CheckButtonUnderMouse"); }));
  g.StopTimer(g.ButtonTimer);

  // a spin half held down with the mouse captured keeps the repeat alive
  g.FocusGrid();
  g.SetMouseStatus(msButtonDown);
  g.SetMouseCapture(true);
  g.Press.ButtonCol = g.Press.ButtonRow = 1;
  g.Press.PressedSpinHalf = shUpRight;
  g.ServiceLog.clear();
  g.StartSpinTimer(true);
  EXPECT_TRUE(Logged(g, "SetTimer 2 500"));
  g.WMTimer(gtSpin);
  EXPECT_TRUE(Logged(g, "SpinRepeatTick"));
  EXPECT_TRUE(Logged(g, "SetTimer 2 80"));
  g.ServiceLog.clear();
  g.WMTimer(gtSpin);  // the repeat delay stays
  EXPECT_FALSE(Logged(g, "SetTimer 2 80"));
  g.SetMouseCapture(false);
  g.SetMouseStatus(msNone);
  g.ClearButtonPress();

  int elapsed = 0;
  g.OnScrollDelayElapsed = [&] { ++elapsed; };
  g.WMTimer(kScrollDelayTimer);
  EXPECT_EQ(elapsed, 1);
}

// Copy, cut and paste sent to the grid act on the current text cell; a
// check-box cell or a grid without a window does nothing.
TEST(GridMessages, ClipboardCommands) {
  TtsClipboard clip;
  SetGridClipboard(&clip);
  RecordingDevice device;
  TtsGrid g;
  SetUpGrid(g, 3, 5, 20, 10, 120, 95);
  g.ChangeCurrentCell(1, 1, false, false);
  g.SetCellValue(1, 1, Variant::FromString("steam"));
  g.CurrentCell->SetSelStart(1);
  g.CurrentCell->SetSelLength(3);
  g.WMCopy();
  EXPECT_EQ(clip.GetText(), "tea");
  g.WMCut();
  EXPECT_EQ(g.CurrentCell->EditValue.ToString(), std::string("sm"));
  clip.SetText("xy");
  g.WMPaste();
  EXPECT_EQ(g.CurrentCell->EditValue.ToString(), std::string("sxym"));

  clip.Clear();
  g.Col(1)->SetControlType(ctCheck);
  g.WMCopy();
  EXPECT_FALSE(clip.HasText());
  g.Col(1)->SetControlType(ctText);
  g.DestroyHandle();
  g.WMCopy();
  EXPECT_FALSE(clip.HasText());
  SetGridClipboard(nullptr);
}

// A change of the grid's font reaches the columns that keep a copy of it
// and the next measure; a parent's font reaches the heading font only
// while that follows the parent.
TEST(GridMessages, FontChanges) {
  QWidget parent;
  parent.resize(200, 200);
  TtsGrid g;
  g.setParent(&parent);
  SetUpGrid(g, 3, 5, 60, 10, 190, 95);
  g.SetCellValue(2, 1, Variant::FromString("Enthalpy"));
  TsFont own;
  g.Col(1)->SetKeepFont(true);
  g.Col(1)->SetFont(&own);
  g.Col(1)->SetParentFont(true);  // keeps its copy, which follows the grid's font
  int before = g.GetCellTextHeightOf(2, 1);
  g.Update();
  g.Font.SetSize(20);
  EXPECT_EQ(g.Col(1)->GetFont()->Size(), 20);
  EXPECT_GT(g.GetCellTextHeightOf(2, 1), before);
  EXPECT_TRUE(g.PaintPending());

  struct Case {
    const char* Name;
    bool HeadingFollows;
    int ParentPoints, HeadingPoints;
  } cases[] = {{"heading follows the parent", true, 15, 15},
               {"heading has its own font", false, 17, 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    g.HeadingParentFont = c.HeadingFollows;
    QFont f = parent.font();
    f.setPixelSize(c.ParentPoints * 96 / 72);
    parent.setFont(f);
    EXPECT_EQ(g.HeadingFont->Size(), c.HeadingPoints);
    EXPECT_EQ(g.HeadingParentFont, c.HeadingFollows);
  }
  g.setParent(nullptr);
}

// Alt and a heading's accelerator character click that heading (letter
// case aside, the first in display order); a hidden grid takes none.
TEST(GridMessages, AcceleratorCharacterClicksItsHeading) {
  RecordingDevice device;
  TtsGrid g;
  SetUpGrid(g, 3, 5, 20, 10, 120, 95);
  g.Col(1)->SetHeading("&Temperature");
  g.Col(2)->SetHeading("P&ressure");
  g.Col(3)->SetHeading("&Rate");
  g.MoveColDisplay(3, 1);  // Rate is shown first now
  std::vector<int> clicked;
  g.OnHeadingClick = [&](int dataCol) { clicked.push_back(dataCol); };
  g.show();
  auto altKey = [&](int key, const char* text) {
    QKeyEvent e(QEvent::KeyPress, key, Qt::AltModifier, QString::fromUtf8(text));
    QCoreApplication::sendEvent(&g, &e);
  };
  altKey(Qt::Key_T, "t");
  altKey(Qt::Key_R, "R");
  altKey(Qt::Key_Q, "q");
  EXPECT_EQ(clicked, (std::vector<int>{1, 3}));
  g.hide();
  EXPECT_FALSE(g.CMDialogChar("t"));
}

// Alt and a character no heading takes, typed into a focused grid inside a
// form: the character is offered to the form's own windows only, never to
// Qt's widgets (the grid's scroll bars, a label, a button), and a heading's
// accelerator still clicks its heading. The key events go through the
// application as a real key press does.
TEST(GridMessages, AltCharacterInAFormReachesOnlyOurWindows) {
  RecordingDevice device;
  QWidget form;
  form.resize(300, 200);
  QLabel label("&Label", &form);
  QPushButton button("&Button", &form);
  button.move(0, 150);
  TtsGrid g;
  g.setParent(&form);
  SetUpGrid(g, 8, 100, 60, 10, 250, 120);  // wider and taller: both scroll bars show
  g.Col(2)->SetHeading("&Temperature");
  std::vector<int> clicked;
  g.OnHeadingClick = [&](int dataCol) { clicked.push_back(dataCol); };
  form.show();
  g.setFocus();
  ASSERT_FALSE(g.findChildren<QScrollBar*>().isEmpty());
  // the grid and its editor windows; no scroll bar, label or button
  const QList<WinControl*> ours = form.findChildren<WinControl*>();
  EXPECT_TRUE(ours.contains(&g));
  for (WinControl* w : ours)
    EXPECT_NE(dynamic_cast<WinControl*>(static_cast<QWidget*>(w)), nullptr);
  EXPECT_EQ(qobject_cast<WinControl*>(&label), nullptr);
  struct Case {
    int Key;
    const char* Text;
    std::vector<int> Clicked;
  } cases[] = {{Qt::Key_K, "k", {}},  {Qt::Key_O, "o", {}},    {Qt::Key_Z, "z", {}},
               {Qt::Key_1, "1", {}},  {Qt::Key_G, "g", {}},    {Qt::Key_L, "l", {}},
               {Qt::Key_T, "t", {2}}, {Qt::Key_T, "T", {2, 2}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    QKeyEvent press(QEvent::KeyPress, c.Key, Qt::AltModifier, QString::fromUtf8(c.Text));
    QApplication::sendEvent(&g, &press);
    QKeyEvent release(QEvent::KeyRelease, c.Key, Qt::AltModifier, QString::fromUtf8(c.Text));
    QApplication::sendEvent(&g, &release);
    EXPECT_EQ(clicked, c.Clicked);
  }
  g.setParent(nullptr);
}

// The grid's own menu comes up only when the grid provides one.
TEST(GridMessages, ContextMenuOnlyWhenTheGridProvidesOne) {
  RecordingDevice device;
  TtsGrid g;
  SetUpGrid(g, 3, 5, 20, 10, 120, 95);
  EXPECT_FALSE(g.DoContextPopup(Point{30, 30}));
  g.ProvideGridMenu = true;
  EXPECT_TRUE(g.DoContextPopup(Point{30, 30}));
  ASSERT_NE(g.OwnGridMenu(), nullptr);
  EXPECT_EQ(g.OwnGridMenu()->Count(), 3);
  g.OwnGridMenu()->Menu().hide();
  // OnContextPopup is asked first: when it handles the request, no menu
  bool asked = false;
  g.OnContextPopup = [&](Point p, bool& handled) {
    asked = p.X == 30 && p.Y == 30;
    handled = true;
  };
  EXPECT_TRUE(g.DoContextPopup(Point{30, 30}));
  EXPECT_TRUE(asked);
  EXPECT_FALSE(g.OwnGridMenu()->Menu().isVisible());
}

// An Escape press or a mouse message waiting for the window breaks the
// automatic-scroll wait off at once: false, no timer, the wait's start
// kept; once the window has taken the input the same wait goes on.
TEST(GridScrolling, WaitBrokenOffByWaitingInput) {
  auto escape = [] { return new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier); };
  auto press = [] {
    return new QMouseEvent(QEvent::MouseButtonPress, QPointF(110, 90), QPointF(110, 90),
                           Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  };
  auto otherKey = [] { return new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier); };
  struct Case {
    const char* Name;
    std::function<QEvent*()> Make;
    bool BreaksOff;
  } cases[] = {
      {"Escape", escape, true}, {"mouse press", press, true}, {"a letter", otherKey, false}};
  uint32_t now = 1000;
  SetTickSource([&] { return now; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    RecordingDevice device;
    TtsGrid g;
    SetUpTall(g);
    g.ScrollSpeed = spLow;
    EXPECT_FALSE(g.WaitScrollDelay(0, 0, kScrollAxisVert));
    uint32_t start = g.Press.ScrollWaitStart;
    PostInput(&g, c.Make());
    EXPECT_EQ(g.EscapePending() || g.MouseMessagePending(), c.BreaksOff);
    now += 50;
    EXPECT_FALSE(g.WaitScrollDelay(0, 0, kScrollAxisVert));
    EXPECT_EQ(g.TimerActive(kScrollDelayTimer), !c.BreaksOff);
    EXPECT_EQ(g.Press.ScrollWaitStart, start);
    QCoreApplication::processEvents();  // the window takes the input
    EXPECT_FALSE(g.EscapePending() || g.MouseMessagePending());
    EXPECT_FALSE(g.WaitScrollDelay(0, 0, kScrollAxisVert));
    EXPECT_TRUE(g.TimerActive(kScrollDelayTimer));
    now += 150;  // 200 ms since the wait began
    EXPECT_TRUE(g.WaitScrollDelay(0, 0, kScrollAxisVert));
  }
  SetTickSource(nullptr);
}
