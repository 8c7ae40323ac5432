// Cell buttons: the button objects (sizes, default pictures, who owns a
// face bitmap), the grid's shared objects and their release, the looks of
// a button in a data cell as pixels on the window surface, and the hit
// tests of buttons and spin halves.
#include <gtest/gtest.h>

#include <string>

#include "grid_view_oracle.h"

using brimo::Rect;
using brimo::test::RecordingDevice;
using brimo::test::SetUpGrid;

namespace {

// ----- the button objects -----

TEST(CellButtonObjects, TotalSizesFollowTheGridsDefaultsAndTheEdgeWidth) {
  TtsGrid g;
  struct Case {
    TtsButtonType type;
    int width, height;
  } cases[] = {
      {btCombo, 15, 13},    {btNormal, 15, 13},           {btVertSpin, 15, 19},
      {btHorzSpin, 19, 15}, {btDateTimeDropDown, 15, 13}, {btDateTimePopup, 15, 13},
  };
  // (the horizontal spin button is the vertical one turned: its faces take
  // the spin height as width and the spin width as height)
  for (const Case& k : cases) {
    SCOPED_TRACE(int(k.type));
    TtsCustomButton* b = g.GetCellButton(-1, k.type);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetTotalWidth(), k.width);
    EXPECT_EQ(b->GetTotalHeight(), k.height);
    EXPECT_EQ(b->GetColor(), clNotSet);
  }
  // the spin totals leave the edge width out along their own axis only
  g.ButtonEdgeWidth = 4;
  EXPECT_EQ(g.GetCellButton(-1, btVertSpin)->GetTotalHeight(), 19);
  EXPECT_EQ(g.GetCellButton(-1, btVertSpin)->GetTotalWidth(), 19);
  EXPECT_EQ(g.GetCellButton(-1, btHorzSpin)->GetTotalWidth(), 19);
  EXPECT_EQ(g.GetCellButton(-1, btHorzSpin)->GetTotalHeight(), 19);
  // btNone and btDefault answer the combo button as it stands
  EXPECT_EQ(g.GetCellButton(-1, btNone), g.GetCellButton(-1, btCombo));
}

TEST(CellButtonObjects, DefaultPicturesAndDateTimeStyles) {
  const brimo::Bitmap* arrow = &gridunit::Picture(GridPicture::ArrowCombo);
  const brimo::Bitmap* detail = &gridunit::Picture(GridPicture::ButDetail);
  brimo::Bitmap custom(6, 6);

  TtsComboButton combo(nullptr, arrow, clNotSet, 11, 9);
  EXPECT_TRUE(combo.IsDefaultBitmap());
  EXPECT_EQ(combo.GetBitmap(), arrow);
  EXPECT_EQ(combo.BitmapOwnership(), ButtonBitmapOwnership::Borrowed);
  combo.SetBitmap(&custom);
  EXPECT_FALSE(combo.IsDefaultBitmap());
  EXPECT_EQ(combo.GetBitmap(), &custom);

  TtsDateTimeButton popup(nullptr, detail, clNotSet, 11, 9);
  EXPECT_TRUE(popup.PopupStyle);
  EXPECT_EQ(popup.GetBitmap(), detail);
  EXPECT_TRUE(popup.IsDefaultBitmap());
  TtsDateTimeButton dropDown(nullptr, arrow, clNotSet, 11, 9);
  EXPECT_FALSE(dropDown.PopupStyle);
  EXPECT_EQ(dropDown.GetBitmap(), arrow);
  TtsDateTimeButton own(nullptr, &custom, clNotSet, 11, 9);
  EXPECT_FALSE(own.PopupStyle);
  EXPECT_FALSE(own.IsDefaultBitmap());
  EXPECT_EQ(own.BitmapOwnership(), ButtonBitmapOwnership::Owned);
}

// A button made with a bitmap of its own holds a copy; SetBitmap frees
// that copy and borrows the caller's bitmap, which the button never frees.
// (The sanitizer build reports a leak or a double free here.)
TEST(CellButtonObjects, AnOwnedCopyIsFreedOnceAndABorrowedBitmapNever) {
  brimo::Bitmap given(8, 5), caller(7, 3);
  caller.Image().setPixel(2, 1, qRgb(0, 0, 0));
  {
    TtsNormalButton b(nullptr, &given, clNotSet, 11, 9);
    ASSERT_EQ(b.BitmapOwnership(), ButtonBitmapOwnership::Owned);
    EXPECT_NE(b.GetBitmap(), &given);  // a copy, not the caller's
    EXPECT_EQ(b.GetBitmap()->Width(), 8);
    b.SetBitmap(&caller);
    EXPECT_EQ(b.BitmapOwnership(), ButtonBitmapOwnership::Borrowed);
    EXPECT_EQ(b.GetBitmap(), &caller);
    b.SetBitmap(&caller);  // the same bitmap again changes nothing
    EXPECT_EQ(b.GetBitmap(), &caller);
  }
  // both bitmaps are still the caller's and intact
  EXPECT_EQ(caller.Width(), 7);
  EXPECT_EQ(caller.Image().pixel(2, 1) & 0xFFFFFF, 0u);
  EXPECT_EQ(given.Width(), 8);
}

TEST(CellButtonObjects, AColumnsOwnButtonIsCopiedForTheColumnAndServesItsNormalCells) {
  TtsGrid g;
  g.SetCols(2);
  g.SetRows(2);
  brimo::Bitmap picture(9, 7);
  TtsNormalButton mine(&g, &picture, clNotSet, 13, 9);
  g.Col(2)->AssignCellButton(&mine);
  TtsCustomButton* own = g.GetCellButton(g.DataToDisplayCol(2), btNormal);
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, &mine);
  EXPECT_EQ(own->GetButtonWidth(), 13);
  EXPECT_EQ(own->GetBitmap()->Width(), 9);
  EXPECT_NE(g.GetCellButton(g.DataToDisplayCol(1), btNormal), own);
}

// Width and height changes drop the shared buttons that show the built-in
// picture (made again at the new size); a changed picture is kept.
TEST(CellButtonObjects, ReleaseDropsDefaultButtonsAndKeepsChangedPictures) {
  TtsGrid g;
  brimo::Bitmap mine(5, 5);
  g.GetCellButton(-1, btCombo)->SetBitmap(&mine);
  g.GetCellButton(-1, btNormal);
  g.GetCellButton(-1, btVertSpin);
  g.SetDefaultButtonWidth(20);
  EXPECT_EQ(g.GetCellButton(-1, btCombo)->GetButtonWidth(), 11);
  EXPECT_EQ(g.GetCellButton(-1, btCombo)->GetBitmap(), &mine);
  EXPECT_EQ(g.GetCellButton(-1, btNormal)->GetButtonWidth(), 20);
  g.SetSpinButtonWidth(7);
  EXPECT_EQ(g.GetCellButton(-1, btVertSpin)->GetButtonWidth(), 7);
  EXPECT_EQ(g.GetCellButton(-1, btHorzSpin)->GetButtonHeight(), 7);
}

// ----- in the grid -----

QRgb Rgb(TColor c) { return brimo::Color::ToQColor(c).rgb() & 0xFFFFFF; }

// 3 columns of 60 pixels, 5 rows of 20: column 1 combo, 2 vertical spin,
// 3 horizontal spin. Probes stay off the current cell (1, 1).
struct CellButtons : ::testing::Test {
  RecordingDevice device;
  TtsGrid g;
  void SetUp() override {
    SetUpGrid(g, 3, 5, 60, 20, 220, 140);
    g.Col(1)->SetButtonType(btCombo);
    g.Col(2)->SetButtonType(btVertSpin);
    g.Col(3)->SetButtonType(btHorzSpin);
    Repaint();
  }
  void Repaint() {
    g.Invalidate();
    g.Update();
  }
  Rect ButtonRect(int c, int r) {
    TtsCellDrawRecord rec;
    g.GetCellDrawInfo(c, r, rec, true);
    return rec.ButtonRect;
  }
  Rect CellRect(int c, int r) {
    TtsCellDrawRecord rec;
    g.GetCellDrawInfo(c, r, rec, true);
    return rec.CellRect;
  }
  QRgb At(int x, int y) { return g.Surface().pixel(x, y) & 0xFFFFFF; }
  bool AnyBlack(const Rect& r) {
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x)
        if (At(x, y) == 0) return true;
    return false;
  }
};

TEST_F(CellButtons, TheButtonTakesTheRightEndOfTheContent) {
  TtsCellDrawRecord rec;
  g.GetCellDrawInfo(1, 2, rec, true);
  EXPECT_TRUE(rec.HasButton);
  EXPECT_EQ(rec.ButtonRect.Right, rec.CellRect.Right);
  EXPECT_EQ(rec.ButtonRect.Width(), 15);
  EXPECT_EQ(rec.ContentRect.Right, rec.CellRect.Right - 15);
  EXPECT_EQ(g.CellButtonTotalWidth(2, 2), 15);
  EXPECT_EQ(g.CellButtonTotalWidth(3, 2), 19);
  g.Col(1)->SetButtonType(btNone);
  EXPECT_EQ(g.CellButtonAt(1, 2), nullptr);
  EXPECT_EQ(g.CellButtonTotalWidth(1, 2), 0);
}

// The combo button's look by state: where its edges and arrow are and what
// colour its face has.
TEST_F(CellButtons, ComboLooksByState) {
  const QRgb face = Rgb(brimo::clBtnFace), light = Rgb(brimo::clBtnHighlight),
             shadow = Rgb(brimo::clBtnShadow), window = Rgb(g.Color);
  struct Case {
    const char* name;
    bool flat;
    TtsInactiveButtonState inactive;
    bool pressed, hot, readOnly;
    QRgb leftEdge;   // first column of the face, below its top
    QRgb inside;     // inside the face, left of the arrow
    int arrowShift;  // the arrow moves 1 right and down when pressed; -1 none
  } cases[] = {
      {"flat background", true, ibsBackGround, false, false, false, window, face, 0},
      {"raised background", false, ibsBackGround, false, false, false, light, face, 0},
      {"pressed", false, ibsBackGround, true, false, false, shadow, face, 1},
      {"pressed flat", true, ibsBackGround, true, false, false, shadow, face, 1},
      {"hot flat", true, ibsBackGround, false, true, false, light, face, 0},
      {"picture only", false, ibsPicture, false, false, false, window, window, 0},
      {"nothing", false, ibsNone, false, false, false, window, window, -1},
      {"read-only cell", false, ibsBackGround, false, false, true, window, window, -1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    g.FlatButtons = k.flat;
    g.InactiveButtonState = k.inactive;
    g.Col(1)->SetReadOnly(k.readOnly);
    g.SetMouseStatus(k.pressed ? msButtonDown : msNone);
    g.Press.ButtonCol = k.pressed ? 1 : -1;
    g.Press.ButtonRow = k.pressed ? 3 : -1;
    g.Press.HoverCol = k.hot ? 1 : -1;
    g.Press.HoverRow = k.hot ? 3 : -1;
    Repaint();
    Rect b = ButtonRect(1, 3), cell = CellRect(1, 3);
    EXPECT_EQ(At(b.Left + 1, b.Top + 5), k.leftEdge);
    EXPECT_EQ(At(b.Left + 3, b.Top + 5), k.inside);
    // the arrow's top row is 5 black pixels
    int x = cell.Right - 10, y = cell.Top + 4;
    if (k.arrowShift < 0) {
      EXPECT_FALSE(AnyBlack(b));
    } else {
      x += k.arrowShift;
      y += k.arrowShift;
      for (int i = 0; i < 5; ++i) EXPECT_EQ(At(x + i, y), 0u) << "arrow pixel " << i;
      EXPECT_NE(At(x - 1, y), 0u);
    }
  }
  g.SetMouseStatus(msNone);
}

// Spin buttons: the pressed half is sunken, the other raised; inactive
// spin buttons without a background are not drawn at all.
TEST_F(CellButtons, SpinHalvesByState) {
  const QRgb light = Rgb(brimo::clBtnHighlight), shadow = Rgb(brimo::clBtnShadow),
             window = Rgb(g.Color);
  g.FlatButtons = false;
  struct Case {
    const char* name;
    TtsInactiveButtonState inactive;
    TtsSpinHalf pressed;
    QRgb upEdge, downEdge;
  } cases[] = {
      {"both raised", ibsBackGround, shNone, light, light},
      {"up pressed", ibsBackGround, shUpRight, shadow, light},
      {"down pressed", ibsBackGround, shDownLeft, light, shadow},
      {"inactive, picture only", ibsPicture, shNone, window, window},
      {"inactive, nothing", ibsNone, shNone, window, window},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    g.InactiveButtonState = k.inactive;
    g.SetMouseStatus(k.pressed ? msButtonDown : msNone);
    g.Press.ButtonCol = k.pressed ? 2 : -1;
    g.Press.ButtonRow = k.pressed ? 3 : -1;
    g.Press.PressedSpinHalf = k.pressed;
    Repaint();
    Rect b = ButtonRect(2, 3);
    EXPECT_EQ(At(b.Left + 1, b.Top + 4), k.upEdge);
    EXPECT_EQ(At(b.Left + 1, b.Top + 13), k.downEdge);
    EXPECT_EQ(AnyBlack(b), k.inactive == ibsBackGround);  // the arrows
  }
  g.SetMouseStatus(msNone);
  g.ClearButtonPress();
}

// Hit tests: the button's left edge is outside, its right edge inside; a
// drop-down list combo reacts anywhere in its cell; browsing ignores
// buttons unless they are always detected; spin halves.
TEST_F(CellButtons, HitTests) {
  Rect b = ButtonRect(1, 3), cell = CellRect(1, 3);
  int y = b.Top + 3;
  EXPECT_FALSE(g.IsOverCellButton(cell.Right - 15, y, 3, 1));
  EXPECT_TRUE(g.IsOverCellButton(cell.Right - 14, y, 3, 1));
  EXPECT_TRUE(g.IsOverCellButton(cell.Right, y, 3, 1));
  EXPECT_FALSE(g.IsButtonHit(cell.Left + 5, y, 3, 1));
  g.Col(1)->SetDropDownStyle(ddDropDownList);
  EXPECT_TRUE(g.IsButtonHit(cell.Left + 5, y, 3, 1));

  g.SetGridMode(gmBrowse);
  EXPECT_FALSE(g.IsOverCellButton(cell.Right - 2, y, 3, 1));
  g.AlwaysDetectButton = true;
  EXPECT_TRUE(g.IsOverCellButton(cell.Right - 2, y, 3, 1));
  g.AlwaysDetectButton = false;
  g.SetGridMode(gmEdit);

  Rect v = ButtonRect(2, 3);
  EXPECT_EQ(g.SpinHalfAt(v.Left + 5, v.Top + 2, 3, 2), shUpRight);
  EXPECT_EQ(g.SpinHalfAt(v.Left + 5, v.Top + 12, 3, 2), shDownLeft);
  EXPECT_EQ(g.SpinHalfAt(v.Left - 5, v.Top + 2, 3, 2), shNone);
  Rect h = ButtonRect(3, 3);
  EXPECT_EQ(g.SpinHalfAt(h.Right - 3, h.Top + 3, 3, 3), shUpRight);
  EXPECT_EQ(g.SpinHalfAt(h.Left + 3, h.Top + 3, 3, 3), shDownLeft);
  EXPECT_TRUE(g.IsOnSpinHalf(h.Left + 3, h.Top + 3, shDownLeft, 3, 3));
  EXPECT_FALSE(g.IsOnSpinHalf(h.Left + 3, h.Top + 3, shNone, 3, 3));
}

// Releasing the states draws the buttons back to normal; states left
// outside the grid by a smaller grid are forgotten.
TEST_F(CellButtons, ReleaseAndValidateStates) {
  g.FlatButtons = true;
  g.Press.HoverCol = 1;
  g.Press.HoverRow = 3;
  Repaint();
  Rect b = ButtonRect(1, 3);
  ASSERT_EQ(At(b.Left + 1, b.Top + 5), Rgb(brimo::clBtnHighlight));
  g.ReleaseButtonStates();
  EXPECT_EQ(g.Press.HoverCol, -1);
  EXPECT_EQ(At(b.Left + 1, b.Top + 5), Rgb(g.Color));
  EXPECT_TRUE(brimo::test::SurfaceMatchesRepaint(g));

  g.Press.ButtonCol = 3;
  g.Press.ButtonRow = 5;
  g.Press.PressedSpinHalf = shUpRight;
  g.Press.SpinRepeatCount = 4;
  g.SetRows(3);  // the smaller grid forgets the press
  EXPECT_EQ(g.Press.ButtonRow, -1);
  EXPECT_EQ(g.Press.PressedSpinHalf, shNone);
  EXPECT_EQ(g.Press.SpinRepeatCount, 0);
}

// A button redrawn at once looks as a full repaint draws it in the same
// state, also in a selected (inverted) row.
TEST_F(CellButtons, ImmediateRedrawMatchesARepaint) {
  g.FlatButtons = false;
  g.SelectRows(3, 3, true);
  Repaint();
  struct Case {
    const char* name;
    int col, row;
    TtsButtonLook look;
    TtsSpinHalf half;
  } cases[] = {
      {"hot combo", 1, 2, blHot, shNone},
      {"pressed combo", 1, 2, blPressed, shNone},
      {"pressed combo, selected row", 1, 3, blPressed, shNone},
      {"pressed up half", 2, 2, blPressed, shUpRight},
      {"pressed left half, selected row", 3, 3, blPressed, shDownLeft},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    bool pressed = k.look == blPressed;
    g.SetMouseStatus(pressed ? msButtonDown : msNone);
    g.Press.ButtonCol = pressed ? k.col : -1;
    g.Press.ButtonRow = pressed ? k.row : -1;
    g.Press.PressedSpinHalf = k.half;
    g.Press.HoverCol = pressed ? -1 : k.col;
    g.Press.HoverRow = pressed ? -1 : k.row;
    g.RedrawCellButton(k.col, k.row, k.look, brimo::clBtnFace, k.half, shsBoth);
    EXPECT_TRUE(brimo::test::SurfaceMatchesRepaint(g));
    g.ReleaseButtonStates();
    EXPECT_TRUE(brimo::test::SurfaceMatchesRepaint(g));
  }
  g.SetMouseStatus(msNone);
}

// An exception from a spin step ends the press before it passes on.
struct ThrowingSpinGrid : TtsGrid {
  int steps = 0;
  void SpinRepeat(int, int, TtsSpinHalf, int count) override {
    steps = count;
    throw std::runtime_error("step refused");
  }
};

TEST(CellButtonSpin, ARefusedStepEndsThePressAndTheCountStartsAgainAtOne) {
  RecordingDevice device;
  ThrowingSpinGrid g;
  SetUpGrid(g, 2, 3, 60, 20, 160, 100);
  g.Col(1)->SetButtonType(btVertSpin);
  g.FocusGrid();
  g.SetMouseStatus(msButtonDown);
  g.SetMouseCapture(true);
  auto press = [&] {
    g.Press.ButtonCol = g.Press.ButtonRow = 1;
    g.Press.PressedSpinHalf = shDownLeft;
    g.Press.SpinRepeatCount = 0;
    g.StartSpinTimer(true);
  };
  press();
  EXPECT_THROW(g.WMTimer(gtSpin), std::runtime_error);
  EXPECT_EQ(g.steps, 1);
  EXPECT_EQ(g.Press.ButtonCol, -1);
  EXPECT_EQ(g.SpinTimer, 0);
  press();
  EXPECT_THROW(g.WMTimer(gtSpin), std::runtime_error);
  EXPECT_EQ(g.steps, 1);
  g.SetMouseCapture(false);
  g.SetMouseStatus(msNone);
}

}  // namespace
