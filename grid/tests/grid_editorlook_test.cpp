// The in-place editor as the user sees it, driven by key and mouse events
// sent to a live grid: the editor takes the current cell's painted look
// (OnGetDrawInfo's colours and font, the edit colours), the current cell's
// selection operations reach the editor window, a row selection ends edit
// mode, SetCellValue outside the grid does nothing, a combo list is
// prepared again after a column resize and let go after its own sizes
// change, and the bullet sort picture. The model checker runs after each
// step.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <memory>
#include <string>
#include <vector>

#include "TSCombo.h"
#include "TSEditAdapters.h"
#include "grid_model_check.h"
#include "grid_view_oracle.h"
#include "input.h"
#include "system.h"
#include "grid_pointer.h"

using namespace brimo;
using namespace brimo::test;

namespace {

constexpr int kColWidth = 80, kRowHeight = 20;
constexpr TColor kMaroon = 0x000080, kNavy = 0x800000;  // $00BBGGRR
constexpr TColor kYellow = 0x00FFFF, kWhite = 0xFFFFFF;

void SendKey(QWidget& w, int qtKey, const QString& text = {}) {
  QKeyEvent down(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
  QCoreApplication::sendEvent(&w, &down);
  QKeyEvent up(QEvent::KeyRelease, qtKey, Qt::NoModifier, text);
  QCoreApplication::sendEvent(&w, &up);
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

void Click(QWidget& w, QPoint at) {
  SendMouse(w, QEvent::MouseButtonPress, at);
  SendMouse(w, QEvent::MouseButtonRelease, at);
  QCoreApplication::processEvents();
}

QRgb Rgb(TColor c) { return Color::ToQColor(c).rgb(); }

// Three text columns of 80 pixels and four rows of 20 under the 15-pixel
// heading and beside the 14-pixel row bar, shown with the focus; presses a
// second apart (no double clicks).
struct LiveGrid : ::testing::Test {
  std::unique_ptr<TtsGrid> grid = std::make_unique<TtsGrid>();
  TtsGrid& g = *grid;
  uint32_t clock = 100000;

  void SetUp() override {
    SetTickSource([this] { return clock += 1000; });
    SetUpGrid(g, 3, 4, kColWidth, kRowHeight, 300, 140);
    for (int r = 1; r <= 4; ++r)
      for (int c = 1; c <= 3; ++c)
        g.SetCellValue(c, r, Variant::FromString("WWWW" + std::to_string(c * 10 + r)));
    g.SetCurrentDataCell(1, 1);
    g.show();
    g.activateWindow();
    g.setFocus();
    g.Update();
  }
  void TearDown() override {
    grid.reset();
    SetTickSource({});
  }
  QPoint CellPoint(int c, int r) {
    Rect cell = g.GetCellRect(g.DataToDisplayCol(c), g.DataToDisplayRow(r));
    return QPoint(cell.Left + cell.Width() / 2, cell.Top + cell.Height() / 2);
  }
  TtsGridEditBox& Box() { return g.EditControl->Edit(); }
  bool EditorShown() { return g.EditControl->GetVisible(); }
  // Paints whatever is due: the grid, then its editor window.
  void Settle() {
    QCoreApplication::processEvents();
    g.Update();
    g.EditControl->Control->Update();
  }
};

// ----- the editor takes the cell's painted look -----

// Units rows (odd) maroon with white text, result rows (even) navy with
// yellow bold text, as the program's results grid paints them.
struct EditorLook : LiveGrid {
  void SetUp() override {
    LiveGrid::SetUp();
    g.OnGetDrawInfo = [](int, int r, TtsDrawInfo& info) {
      info.Color = r % 2 ? kMaroon : kNavy;
      info.Font->SetColor(r % 2 ? kWhite : kYellow);
      if (r % 2 == 0) info.Font->SetStyle(info.Font->Style() | brimo::fsBold);
    };
    g.Invalidate();
    Settle();
  }
  // Pixels of the shown editor: its background at the right end (the text
  // is short and left-aligned) and whether any pixel is in the text colour.
  QRgb EditorBackground() {
    const QImage& s = g.EditControl->Control->Surface();
    return s.pixel(s.width() - 2, s.height() / 2);
  }
  bool EditorShowsTextIn(TColor c) {
    const QImage& s = g.EditControl->Control->Surface();
    for (int y = 0; y < s.height(); ++y)
      for (int x = 0; x < s.width() / 2; ++x)
        if ((s.pixel(x, y) | 0xFF000000u) == Rgb(c)) return true;
    return false;
  }
};

TEST_F(EditorLook, TheEditorShowsItsRowsColoursAndFontFromOnGetDrawInfo) {
  SendKey(g, Qt::Key_F2);
  Settle();
  ASSERT_TRUE(EditorShown());
  EXPECT_MODEL_OK(g);
  EXPECT_EQ(g.EditControl->GetColor(), kMaroon);
  EXPECT_EQ(g.EditControl->GetFont().FontColor(), kWhite);
  EXPECT_EQ(EditorBackground(), Rgb(kMaroon));
  EXPECT_TRUE(EditorShowsTextIn(kWhite));

  SendKey(Box(), Qt::Key_Down);  // the editor moves on to a result row
  Settle();
  ASSERT_TRUE(EditorShown());
  EXPECT_EQ(g.CurDataRow, 2);
  EXPECT_MODEL_OK(g);
  EXPECT_EQ(g.EditControl->GetColor(), kNavy);
  EXPECT_EQ(g.EditControl->GetFont().FontColor(), kYellow);
  EXPECT_TRUE(g.EditControl->GetFont().Style() & brimo::fsBold);
  EXPECT_EQ(EditorBackground(), Rgb(kNavy));
  SendKey(Box(), Qt::Key_End);  // the moved-to text is selected: the caret to its end
  Settle();
  EXPECT_TRUE(EditorShowsTextIn(kYellow));

  // typing keeps the look; the cell under the editor is painted through it
  SendKey(Box(), 0, "Z");
  Settle();
  EXPECT_EQ(EditorBackground(), Rgb(kNavy));
  EXPECT_MODEL_OK(g);
  EXPECT_TRUE(SurfaceMatchesRepaint(g));
}

TEST_F(EditorLook, EditColoursWinOverTheCellsLook) {
  constexpr TColor kGreen = 0x008000, kBlack = 0x000000;
  g.EditColor = kGreen;
  g.EditFontColor = kBlack;
  SendKey(g, Qt::Key_F2);
  Settle();
  ASSERT_TRUE(EditorShown());
  EXPECT_EQ(EditorBackground(), Rgb(kGreen));
  EXPECT_TRUE(EditorShowsTextIn(kBlack));
  EXPECT_FALSE(EditorShowsTextIn(kWhite));
  EXPECT_MODEL_OK(g);
}

// ----- the current cell's selection reaches the editor window -----

TEST_F(LiveGrid, SelectionOperationsReachTheEditorWindow) {
  SendKey(g, Qt::Key_F2);  // edit mode, the caret at the end of "WWWW11"
  Settle();
  ASSERT_TRUE(EditorShown());
  g.CurrentCell->SetSelStart(1);
  g.CurrentCell->SetSelLength(3);
  EXPECT_EQ(Box().SelStart, 1);
  EXPECT_EQ(Box().SelLength, 3);
  EXPECT_EQ(g.CurrentCell->GetSelStart(), 1);
  EXPECT_EQ(g.CurrentCell->GetSelLength(), 3);
  EXPECT_MODEL_OK(g);
  SendKey(Box(), 0, "x");  // typing replaces what the window selects
  EXPECT_EQ(Box().Text, "Wx11");
  EXPECT_EQ(g.CellValue(1, 1).ToString(), "Wx11");
  EXPECT_MODEL_OK(g);

  g.CurrentCell->RefreshEditor();
  EXPECT_EQ(Box().SelStart, 0);
  EXPECT_EQ(Box().SelLength, 4);
  EXPECT_TRUE(g.CurrentCell->AllTextSelected());
  SendKey(Box(), 0, "y");
  EXPECT_EQ(g.CellValue(1, 1).ToString(), "y");
  EXPECT_MODEL_OK(g);
}

// ----- a selection ends edit mode -----

TEST_F(LiveGrid, ARowSelectionEndsEditMode) {
  g.SetAlwaysShowEditor(false);
  g.RowSelectMode = rsMulti;
  SendKey(g, Qt::Key_F2);
  Settle();
  ASSERT_TRUE(g.CurrentCell->EditMode);
  ASSERT_TRUE(EditorShown());
  Click(g, QPoint(5, CellPoint(1, 2).y()));  // the row bar of row 2
  EXPECT_EQ(g.SelectionKind, gsRowsSelected);
  EXPECT_FALSE(g.CurrentCell->EditMode);
  EXPECT_FALSE(EditorShown());
  EXPECT_MODEL_OK(g);
  Click(g, CellPoint(2, 3));  // back to a cell: the editor stays away
  Settle();
  EXPECT_EQ(g.SelectionKind, gsNone);
  EXPECT_FALSE(g.CurrentCell->EditMode);
  EXPECT_FALSE(EditorShown());
  EXPECT_MODEL_OK(g);
  EXPECT_TRUE(SurfaceMatchesRepaint(g));
}

TEST_F(LiveGrid, AnEditorThatAlwaysShowsComesBackAfterASelection) {
  g.RowSelectMode = rsMulti;
  ASSERT_TRUE(g.AlwaysShowEditor);
  SendKey(g, Qt::Key_F2);
  Click(g, QPoint(5, CellPoint(1, 2).y()));
  EXPECT_TRUE(g.CurrentCell->EditMode);
  EXPECT_FALSE(EditorShown()) << "a selected row takes no editor";
  Click(g, CellPoint(2, 3));
  Settle();
  EXPECT_TRUE(EditorShown());
  EXPECT_MODEL_OK(g);
}

// ----- SetCellValue outside the grid -----

TEST_F(LiveGrid, SetCellValueOutsideTheGridDoesNothing) {
  ASSERT_TRUE(g.ErrorSwitch);  // index errors are reported elsewhere
  const std::pair<int, int> outside[] = {{0, 1}, {4, 1}, {1, 0}, {1, 5}, {-1, -1}, {99, 99}};
  for (auto [c, r] : outside) {
    SCOPED_TRACE(std::to_string(c) + ", " + std::to_string(r));
    EXPECT_NO_THROW(g.SetCellValue(c, r, Variant::FromString("out")));
    EXPECT_MODEL_OK(g);
  }
  for (int r = 1; r <= 4; ++r)
    for (int c = 1; c <= 3; ++c)
      EXPECT_EQ(g.CellValue(c, r).ToString(), "WWWW" + std::to_string(c * 10 + r));
  g.Update();
  EXPECT_TRUE(SurfaceMatchesRepaint(g));
}

// ----- the combo list and sizes -----

// The second column drops a list of three substances.
struct ComboSizes : LiveGrid {
  std::unique_ptr<SystemSourceOverride> screen;
  int inits = 0;
  void SetUp() override {
    auto source = std::make_unique<FixedSystemSource>();
    source->WorkArea = {0, 0, 1920, 1040};
    screen = std::make_unique<SystemSourceOverride>(std::move(source));
    LiveGrid::SetUp();
    g.Col(2)->SetButtonType(btCombo);
    // the grid's own list, filled when it is prepared for a cell
    g.OnComboInit = [this](TtsCombo* combo, int, int) {
      ++inits;
      Fill(*combo->ComboGrid());
    };
    g.SetCurrentDataCell(2, 1);
  }
  static void Fill(TtsComboGrid& list) {
    list.SetStoreData(true);
    list.SetRows(3);
    for (int r = 1; r <= 3; ++r) list.SetCellValue(1, r, Variant::FromString("item"));
  }
  void TearDown() override {
    LiveGrid::TearDown();
    screen.reset();
  }
  TtsCombo* Definition() { return g.Col(2)->EnsureOwnCombo(); }
  TtsComboGrid& List() { return *g.GetCombo()->ComboGrid(); }
  QPoint Button(int r) {
    Rect cell = g.GetCellRect(g.DataToDisplayCol(2), g.DataToDisplayRow(r));
    return QPoint(cell.Right - 4, cell.Top + cell.Height() / 2);
  }
};

TEST_F(ComboSizes, AColumnResizePreparesTheNextDropDownAgain) {
  Click(g, Button(1));  // opens
  ASSERT_TRUE(g.IsComboDroppedDown());
  Click(g, Button(1));  // closes
  ASSERT_FALSE(g.IsComboDroppedDown());
  EXPECT_EQ(inits, 1);
  EXPECT_EQ(List().DefaultColWidth(), kColWidth + 10);
  Click(g, Button(1));
  Click(g, Button(1));
  EXPECT_EQ(inits, 1) << "the same cell's list stays prepared";
  EXPECT_MODEL_OK(g);

  // the column's border dragged 40 pixels to the right
  const int border = g.GetCellRect(g.DataToDisplayCol(2), 0).Right;
  SendMouse(g, QEvent::MouseButtonPress, QPoint(border, 7));
  g.MoveResizeLine(border + 40, 7);
  SendMouse(g, QEvent::MouseButtonRelease, QPoint(border + 40, 7));
  ASSERT_EQ(g.Col(2)->Width, kColWidth + 40);
  EXPECT_MODEL_OK(g);
  Click(g, Button(1));
  ASSERT_TRUE(g.IsComboDroppedDown());
  EXPECT_EQ(inits, 2) << "prepared again for the new width";
  EXPECT_EQ(List().DefaultColWidth(), kColWidth + 40 + 10);
  Click(g, Button(1));
  EXPECT_MODEL_OK(g);
}

TEST_F(ComboSizes, AnOpenListsSizeChangesLetTheOwnerCopyItAgain) {
  Fill(*Definition()->ComboGrid());  // the column's own list
  Click(g, Button(1));
  ASSERT_TRUE(g.IsComboDroppedDown());
  TtsComboGrid& list = List();
  // every row or every column of the open list at once: the owner takes
  // the list afresh next time
  g.BoundCombo = Definition();
  list.SetDefaultRowHeight(kRowHeight + 4);
  EXPECT_EQ(g.BoundCombo, nullptr);
  g.BoundCombo = Definition();
  list.SetDefaultColWidth(list.DefaultColWidth() + 6);
  EXPECT_EQ(g.BoundCombo, nullptr);
  EXPECT_MODEL_OK(list);
  // one row grows
  g.BoundCombo = Definition();
  list.GridRows->EnsureRow(1)->SetHeight(2 * kRowHeight);
  EXPECT_EQ(g.BoundCombo, nullptr);
  EXPECT_MODEL_OK(list);
  // one row hidden: its height goes to 0 like any other change of one
  g.BoundCombo = Definition();
  list.GridRows->EnsureRow(2)->SetVisible(false);
  EXPECT_EQ(g.BoundCombo, nullptr);
  EXPECT_MODEL_OK(list);
  // the open list's window grows
  g.BoundCombo = Definition();
  list.SetBounds(list.x(), list.y(), list.width() + 20, list.height() + 20);
  EXPECT_EQ(g.BoundCombo, nullptr);
  Click(g, Button(1));
  EXPECT_FALSE(g.IsComboDroppedDown());
  EXPECT_MODEL_OK(g);
}

// ----- sort pictures -----

TEST_F(LiveGrid, TheBulletSortPictureIsDrawnInItsHeading) {
  g.HeadingButton = hbCell;
  const Rect head = g.GetCellRect(g.DataToDisplayCol(2), 0);
  auto darkPixels = [&] {
    g.Invalidate();
    g.Update();
    int n = 0;
    const QImage& s = g.Surface();
    for (int y = head.Top; y < head.Bottom; ++y)
      for (int x = head.Right - 14; x < head.Right; ++x)
        if (s.pixel(x, y) == Rgb(brimo::clBtnText)) ++n;
    return n;
  };
  EXPECT_EQ(darkPixels(), 0);
  g.Col(2)->SetSortPicture(spBullet);
  EXPECT_EQ(darkPixels(), 4 + 6 * 4 + 4) << "the bullet's pixels";
  g.Col(2)->SetSortPicture(spUp);
  EXPECT_GT(darkPixels(), 4 + 6 * 4 + 4);
  EXPECT_MODEL_OK(g);
  EXPECT_TRUE(SurfaceMatchesRepaint(g));
}

}  // namespace
