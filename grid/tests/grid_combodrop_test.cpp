// The combo drop-down: opening and closing by the button and the keys with
// their events, where the list opens (right-aligned under the cell, moved
// into the work area), choosing a row by click, by Enter and through
// OnComboGetValue, what chooses nothing, a value the cell cannot take, the
// press of the button handed over to the list, the drop-down registry
// after every close and after a grid dies with its list open, and a list's
// heading or row bar switched on after it was shown.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TSCombo.h"
#include "TSEditAdapters.h"
#include "grid_model_check.h"
#include "grid_view_oracle.h"
#include "input.h"
#include "system.h"

using namespace brimo;
using namespace brimo::test;

namespace {

constexpr int kColWidth = 80, kRowHeight = 20;
constexpr int kComboCol = 2;
const std::vector<std::string> kSubstances = {"Ammonia", "Argon", "Water"};

void SendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
  static quint64 clock = 0;
  Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, Qt::NoModifier);
  e.setTimestamp(++clock);
  QApplication::sendEvent(w, &e);
}

void FillList(TtsCombo& combo, const std::vector<std::string>& texts) {
  TtsComboGrid* list = combo.ComboGrid();
  list->SetStoreData(true);
  list->SetRows(int(texts.size()));
  for (int r = 1; r <= int(texts.size()); ++r)
    list->SetCellValue(1, r, Variant::FromString(texts[size_t(r - 1)]));
}

// A grid of three 80-pixel columns and five 20-pixel rows at (100, 100) of
// a 1920 x 1040 work area, in edit mode, whose second column drops a list
// of three substances. The events of the drop-down are counted.
struct ComboDrop : ::testing::Test {
  RecordingDevice device;
  std::unique_ptr<SystemSourceOverride> screen;
  std::unique_ptr<TtsGrid> grid = std::make_unique<TtsGrid>();
  TtsGrid& g = *grid;
  int inits = 0, dropDowns = 0, rollUps = 0;
  uint32_t clock = 100000;

  void SetUp() override {
    // every press a second after the one before: no double clicks
    SetTickSource([this] { return clock += 1000; });
    auto source = std::make_unique<FixedSystemSource>();
    source->WorkArea = {0, 0, 1920, 1040};
    screen = std::make_unique<SystemSourceOverride>(std::move(source));
    SetUpGrid(g, 3, 5, kColWidth, kRowHeight, 300, 140);
    g.move(100, 100);
    g.Col(kComboCol)->SetButtonType(btCombo);
    FillList(*ColumnCombo(), kSubstances);
    g.OnComboInit = [this](TtsCombo*, int, int) { ++inits; };
    g.OnComboDropDown = [this](TtsCombo*, int, int) { ++dropDowns; };
    g.OnComboRollUp = [this](TtsCombo*, int, int) { ++rollUps; };
    g.SetCurrentDataCell(kComboCol, 1);
    g.show();
    g.activateWindow();
    g.setFocus();
  }
  void TearDown() override {
    grid.reset();
    SetTickSource({});
    EXPECT_TRUE(TtsBaseGrid::DropDownGrids().empty());
    EXPECT_FALSE(TtsBaseGrid::DropDownHooksInstalled());
  }
  // The column's own definition, made on first use.
  TtsCombo* ColumnCombo() {
    TtsCol* col = g.Col(kComboCol);
    if (!col->GetCombo()) {
      TtsCombo fresh(&g);
      col->AssignCombo(&fresh);
    }
    return col->GetCombo();
  }
  TtsComboGrid& List() { return *g.GetCombo()->ComboGrid(); }
  QWidget& Host() { return g.GetComboDropDownForm(); }
  void Key(uint16_t key, int shift = 0) { g.KeyDown(key, shift); }
  bool Open() { return g.IsComboDroppedDown(); }
  std::string CellText() { return g.CurrentCell->GetValue().ToString(); }
  // The screen point of the cell's bottom-left corner.
  QPoint CellBottomLeft(int dataCol, int dataRow) {
    Rect r = g.GetCellRect(g.DataToDisplayCol(dataCol), g.DataToDisplayRow(dataRow));
    return g.mapToGlobal(QPoint(r.Left, r.Bottom));
  }
  // A grid point over the middle of a data row of the open list.
  QPoint OverListRow(int listRow) {
    Rect r = List().GetCellRect(1, listRow);
    QPoint onList((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    return g.mapFromGlobal(List().mapToGlobal(onList));
  }
};

}  // namespace

TEST_F(ComboDrop, OpensAndClosesByButtonAndKeysWithItsEvents) {
  struct Way {
    const char* what;
    std::function<void()> open, close;
  };
  const Rect cell = g.GetCellRect(g.DataToDisplayCol(kComboCol), 1);
  const QPoint button(cell.Right - 3, (cell.Top + cell.Bottom) / 2);
  const std::vector<Way> ways = {
      {"F4, F4", [&] { Key(VK_F1 + 3); }, [&] { Key(VK_F1 + 3); }},
      {"Alt+Down, Alt+Down", [&] { Key(VK_DOWN, ssAlt); }, [&] { Key(VK_DOWN, ssAlt); }},
      {"F4, Escape", [&] { Key(VK_F1 + 3); }, [&] { Key(VK_ESCAPE); }},
      {"button, button",
       [&] {
         SendMouse(&g, QEvent::MouseButtonPress, button, Qt::LeftButton);
         SendMouse(&g, QEvent::MouseButtonRelease, button, Qt::NoButton);
       },
       [&] {
         SendMouse(&g, QEvent::MouseButtonPress, button, Qt::LeftButton);
         SendMouse(&g, QEvent::MouseButtonRelease, button, Qt::NoButton);
       }},
  };
  int round = 0;
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    ++round;
    way.open();
    ASSERT_TRUE(Open());
    EXPECT_EQ(dropDowns, round);
    EXPECT_EQ(rollUps, round - 1);
    EXPECT_EQ(TtsBaseGrid::DropDownGrids(), std::vector<TtsBaseGrid*>{&g});
    EXPECT_EQ(List().Rows(), 3);
    way.close();
    EXPECT_FALSE(Open());
    EXPECT_EQ(rollUps, round);
    EXPECT_TRUE(TtsBaseGrid::DropDownGrids().empty());
  }
  // the preparation holds for the current cell: one OnComboInit
  EXPECT_EQ(inits, 1);
}

TEST_F(ComboDrop, OpensRightAlignedUnderTheCellAndStaysInTheWorkArea) {
  struct Case {
    const char* what;
    QPoint gridAt;     // the grid window's screen position
    int listColWidth;  // the list's column width
    int dataRow;
    // the host's screen position, from the cell's bottom-left corner and
    // the list's size
    std::function<QPoint(QPoint cell, QSize list)> expected;
  };
  const Case cases[] = {
      {"narrower than its column: right-aligned",
       {100, 100},
       40,
       1,
       [](QPoint cell, QSize list) {
         return QPoint(cell.x() + kColWidth - list.width(), cell.y());
       }},
      {"wider than its column: left-aligned",
       {100, 100},
       200,
       1,
       [](QPoint cell, QSize) { return cell; }},
      {"past the right edge: moved left",
       {1800, 100},
       200,
       1,
       [](QPoint cell, QSize list) { return QPoint(1920 - list.width(), cell.y()); }},
      {"past the bottom: above the cell",
       {100, 960},
       200,
       3,
       // (the cell's bottom lies above its 1-pixel line)
       [](QPoint cell, QSize list) {
         return QPoint(cell.x(), cell.y() - (kRowHeight - 1) - list.height());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g.move(c.gridAt);
    ColumnCombo()->ComboGrid()->SetDefaultColWidth(c.listColWidth);
    g.RefreshCombo(false);
    g.SetCurrentDataCell(kComboCol, c.dataRow);
    g.ToggleComboDropDown(kComboCol, c.dataRow);
    ASSERT_TRUE(Open());
    const QSize list = Host().size();
    EXPECT_EQ(list, List().size());
    EXPECT_EQ(Host().pos(), c.expected(CellBottomLeft(kComboCol, c.dataRow), list));
    g.ToggleComboDropDown(kComboCol, c.dataRow);
    EXPECT_FALSE(Open());
  }
}

TEST_F(ComboDrop, SizesTheListForItsDropDownRowsAndColumns) {
  TtsCombo* combo = ColumnCombo();
  combo->ComboGrid()->SetDefaultColWidth(70);
  struct Case {
    const char* what;
    int rows;  // list rows
    int dropDownRows;
    int shownRows;
    bool vertBar;
  } cases[] = {
      {"fewer rows than it may show", 3, 4, 3, false},
      {"more rows: a scroll bar", 6, 4, 4, true},
      {"an empty list is one row high", 0, 4, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    combo->ComboGrid()->SetRows(c.rows);
    combo->SetDropDownRows(c.dropDownRows);
    g.RefreshCombo(false);
    g.ToggleCurrentCombo();
    ASSERT_TRUE(Open());
    const int bar = List().WindowScrollBars().Thickness(SB_VERT);
    // the list's own frame (a client edge) on both sides
    const int frame = 2 * EdgeWidthOf(List().EdgeStyle());
    EXPECT_EQ(frame, 4);
    EXPECT_EQ(List().height(), c.shownRows * List().DefaultRowHeight() + frame);
    EXPECT_EQ(List().width(), 70 + frame + (c.vertBar ? bar : 0));
    g.ToggleCurrentCombo();
  }
}

TEST_F(ComboDrop, ChoosesByClickByEnterAndThroughOnComboGetValue) {
  struct Case {
    const char* what;
    const char* supplied;  // OnComboGetValue's answer, or none
    std::function<void(ComboDrop&)> choose;
    const char* expected;
  };
  auto click = [](ComboDrop& t) {
    QPoint at = t.List().mapFromGlobal(t.g.mapToGlobal(t.OverListRow(2)));
    SendMouse(&t.List(), QEvent::MouseButtonPress, at, Qt::LeftButton);
    SendMouse(&t.List(), QEvent::MouseButtonRelease, at, Qt::NoButton);
  };
  auto enter = [](ComboDrop& t) {
    t.Key(VK_DOWN);
    t.Key(VK_RETURN);
  };
  const Case cases[] = {
      {"a click on the second row", nullptr, click, "Argon"},
      {"Down and Enter", nullptr, enter, "Argon"},
      {"a click, the event's value", "Xenon", click, "Xenon"},
      {"Enter, the event's value", "Xenon", enter, "Xenon"},
  };
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g.SetCurrentDataCell(kComboCol, ++row);  // a fresh cell each time
    int asked = 0;
    g.OnComboGetValue = [&](TtsCombo*, int col, int gridRow, int comboRow, Variant& value) {
      ++asked;
      EXPECT_EQ(col, kComboCol);
      EXPECT_EQ(gridRow, row);
      EXPECT_EQ(comboRow, 2);
      if (c.supplied) value = Variant::FromString(c.supplied);
    };
    const int rolled = rollUps;
    g.ToggleCurrentCombo();
    ASSERT_TRUE(Open());
    c.choose(*this);
    EXPECT_FALSE(Open());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(rollUps, rolled + 1);
    EXPECT_EQ(CellText(), c.expected);
    EXPECT_TRUE(TtsBaseGrid::DropDownGrids().empty());
  }
}

// With the list open, the arrows go to the list unless the editor's text
// is only partly selected (a bare caret counts as partly): Up and Down in
// a multi-line editor, Left and Right in any editable one. Selections count
// characters, so accented text wholly selected is whole.
TEST_F(ComboDrop, ArrowsReachTheOpenListUnlessTheTextIsPartlySelected) {
  struct Case {
    const char* what;
    const char* text;
    bool multiLine;
    int selStart, selLength;  // in characters; -1: the whole text
    uint16_t key;
    bool toList;
  };
  const Case cases[] = {
      {"Down, two lines wholly selected", "Z\xc3\xbcrich\r\nBern", true, 0, -1, VK_DOWN, true},
      {"Down, two lines partly selected", "Z\xc3\xbcrich\r\nBern", true, 1, 3, VK_DOWN, false},
      {"Down, two lines, a bare caret", "Z\xc3\xbcrich\r\nBern", true, 2, 0, VK_DOWN, false},
      {"Down, one line partly selected", "Z\xc3\xbcrich", false, 1, 3, VK_DOWN, true},
      {"Right, wholly selected", "Z\xc3\xbcrich", false, 0, -1, VK_RIGHT, true},
      {"Right, a bare caret", "Z\xc3\xbcrich", false, 2, 0, VK_RIGHT, false},
  };
  constexpr int kWholeText = 1000;  // more characters than any case has
  g.Col(kComboCol)->SetWordWrap(wwOn);
  g.SetDefaultRowHeight(3 * kRowHeight);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g.SetCurrentDataCell(kComboCol, 1);
    g.SetCellValue(kComboCol, 1, Variant::FromString(c.text));
    g.EnterEditMode(0, false);
    g.Update();
    TtsCustomGridControl& editor = *g.ActiveControl();
    ASSERT_TRUE(editor.GetVisible());
    ASSERT_EQ(editor.IsMultiLine(), c.multiLine);
    g.ToggleCurrentCombo();
    ASSERT_TRUE(Open());
    editor.SetSelStart(c.selStart);
    editor.SetSelLength(c.selLength < 0 ? kWholeText : c.selLength);
    List().KeyboardNavigation = false;  // set by every key the list handles
    Key(c.key);
    EXPECT_TRUE(Open());
    EXPECT_EQ(List().KeyboardNavigation, c.toList);
    g.CloseDropDowns(false);
    g.LeaveEditMode();
  }
}

// Inside a dialog, Escape with the list open and nothing edited closes the
// list and leaves the dialog open; the next Escape is the dialog's. The
// keys are real key events sent to the window with the focus, passed on to
// its parents when it does not take them.
TEST(ComboDropInDialog, EscapeClosesTheOpenListNotTheDialog) {
  RecordingDevice device;
  QDialog dialog;
  TtsGrid g;
  SetUpGrid(g, 3, 5, kColWidth, kRowHeight, 300, 140);
  g.setParent(&dialog);
  g.Col(kComboCol)->SetButtonType(btCombo);
  TtsCombo definition(&g);
  g.Col(kComboCol)->AssignCombo(&definition);
  FillList(*g.Col(kComboCol)->GetCombo(), kSubstances);
  dialog.resize(320, 160);
  dialog.show();
  QApplication::setActiveWindow(&dialog);
  g.SetCurrentDataCell(kComboCol, 1);
  g.setFocus();
  if (!g.CurrentCell->EditMode) {
    ASSERT_TRUE(g.EnterEditMode(0, false));
  }
  g.Update();
  auto press = [](int qtKey) {
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    QKeyEvent down(QEvent::KeyPress, qtKey, Qt::NoModifier);
    QApplication::sendEvent(focused, &down);
    QKeyEvent up(QEvent::KeyRelease, qtKey, Qt::NoModifier);
    QApplication::sendEvent(focused, &up);
  };
  press(Qt::Key_F4);
  ASSERT_TRUE(g.IsComboDroppedDown());
  ASSERT_EQ(QApplication::focusWidget(), g.ActiveControl()->Control.get());
  press(Qt::Key_Escape);
  EXPECT_FALSE(g.IsComboDroppedDown());
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), 0);
  press(Qt::Key_Escape);
  EXPECT_FALSE(dialog.isVisible()) << "with nothing open Escape is the dialog's";
  g.setParent(nullptr);
}

TEST_F(ComboDrop, AHeadingClickOrAnEmptyListChoosesNothingAndCloses) {
  struct Case {
    const char* what;
    std::function<void(ComboDrop&)> prepare;
    std::function<void(ComboDrop&)> choose;
  };
  const Case cases[] = {
      {"a click on the list's heading",
       [](ComboDrop& t) { t.ColumnCombo()->ComboGrid()->SetHeadingOn(true); },
       [](ComboDrop& t) {
         QPoint heading(10, t.List().brimo::TCustomGrid_ts::GetRowHeight(0) / 2);
         SendMouse(&t.List(), QEvent::MouseButtonPress, heading, Qt::LeftButton);
         SendMouse(&t.List(), QEvent::MouseButtonRelease, heading, Qt::NoButton);
       }},
      {"Enter on an empty list", [](ComboDrop& t) { t.ColumnCombo()->ComboGrid()->SetRows(0); },
       [](ComboDrop& t) { t.Key(VK_RETURN); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int asked = 0;
    g.OnComboGetValue = [&](TtsCombo*, int, int, int, Variant&) { ++asked; };
    c.prepare(*this);
    g.RefreshCombo(false);
    const std::string before = CellText();
    g.ToggleCurrentCombo();
    ASSERT_TRUE(Open());
    c.choose(*this);
    EXPECT_FALSE(Open());
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(CellText(), before);
    EXPECT_EQ(rollUps, dropDowns);
  }
}

TEST_F(ComboDrop, AValueTheCellCannotTakeRaisesWithTheListClosedAndTheEditorShown) {
  g.EnterEditMode(0, true);
  ASSERT_NE(g.ActiveControl(), nullptr);
  ASSERT_TRUE(g.ActiveControl()->GetVisible());
  g.ToggleCurrentCombo();
  ASSERT_TRUE(Open());
  // the list's own cell loading gives a number for a text cell
  List().OnCellLoaded = [](int, int, Variant& value) { value = Variant::FromDouble(1.5); };
  try {
    Key(VK_RETURN);
    ADD_FAILURE() << "no error";
  } catch (const EInvalidGridOperation& e) {
    EXPECT_NE(std::string(e.what()).find(
                  "Invalid cell value. A text column requires a value of type string"),
              std::string::npos)
        << e.what();
  }
  EXPECT_FALSE(Open());
  EXPECT_EQ(rollUps, 1);
  EXPECT_TRUE(g.ActiveControl()->GetVisible());
}

TEST_F(ComboDrop, TheHeldButtonsPressGoesToTheListAndItsReleaseChooses) {
  const Rect cell = g.GetCellRect(g.DataToDisplayCol(kComboCol), 1);
  const QPoint button(cell.Right - 3, (cell.Top + cell.Bottom) / 2);
  SendMouse(&g, QEvent::MouseButtonPress, button, Qt::LeftButton);
  ASSERT_TRUE(Open());
  EXPECT_FALSE(List().MouseCapture());
  // into the list: it takes the press on its current (first) row
  SendMouse(&g, QEvent::MouseMove, OverListRow(1), Qt::LeftButton);
  EXPECT_TRUE(List().MouseCapture());
  EXPECT_FALSE(g.MouseCapture());
  // down to the third row, where the button comes up
  SendMouse(&g, QEvent::MouseMove, OverListRow(3), Qt::LeftButton);
  EXPECT_EQ(List().CurDataRow, 3);
  SendMouse(&g, QEvent::MouseButtonRelease, OverListRow(3), Qt::NoButton);
  EXPECT_FALSE(Open());
  EXPECT_EQ(CellText(), "Water");
  EXPECT_EQ(g.Press.MouseStatus, msNone);
  EXPECT_EQ(List().Press.MouseStatus, msNone);
}

// While the held pointer is outside the list's rows the list shows no
// chosen row; back inside, the row under the pointer is chosen again.
TEST_F(ComboDrop, TheListChoosesNoRowWhileThePointerIsOutsideIt) {
  const Rect cell = g.GetCellRect(g.DataToDisplayCol(kComboCol), 1);
  const QPoint button(cell.Right - 3, (cell.Top + cell.Bottom) / 2);
  SendMouse(&g, QEvent::MouseButtonPress, button, Qt::LeftButton);
  ASSERT_TRUE(Open());
  SendMouse(&g, QEvent::MouseMove, OverListRow(1), Qt::LeftButton);
  SendMouse(&g, QEvent::MouseMove, OverListRow(2), Qt::LeftButton);
  TtsComboGrid& list = List();
  ASSERT_EQ(list.CurDataRow, 2);
  EXPECT_TRUE(list.GetRowSelected(2));
  // beside the list at the same height: the row stays current, unselected
  const QPoint beside = OverListRow(2) + QPoint(list.width(), 0);
  SendMouse(&g, QEvent::MouseMove, beside, Qt::LeftButton);
  EXPECT_EQ(list.CurDataRow, 2);
  EXPECT_FALSE(list.GetRowSelected(2));
  // further down outside the list: the current row follows, nothing chosen
  SendMouse(&g, QEvent::MouseMove, OverListRow(3) + QPoint(list.width(), 0), Qt::LeftButton);
  EXPECT_EQ(list.CurDataRow, 3);
  EXPECT_EQ(list.RowSelection.Count, 0);
  // back inside: chosen again
  SendMouse(&g, QEvent::MouseMove, OverListRow(3), Qt::LeftButton);
  EXPECT_TRUE(list.GetRowSelected(3));
  EXPECT_EQ(list.RowSelection.Count, 1);
  SendMouse(&g, QEvent::MouseButtonRelease, OverListRow(3), Qt::NoButton);
  EXPECT_FALSE(Open());
  EXPECT_EQ(CellText(), "Water");
}

TEST_F(ComboDrop, AGridDestroyedWithItsListOpenLeavesTheRegistryEmpty) {
  g.ToggleCurrentCombo();
  ASSERT_TRUE(Open());
  ASSERT_FALSE(TtsBaseGrid::DropDownGrids().empty());
  grid.reset();  // TearDown checks the registry and the watcher
  EXPECT_EQ(rollUps, 1);
}

// A definition's heading or row bar switched on after its list was shown:
// the list that drops next is copied again and sized with it. A list made
// for another column meanwhile (its heading and row bar set off) leaves the
// definition bound. In design state the list open in place takes its new
// size at once.
TEST_F(ComboDrop, AHeadingOrRowBarSwitchedOnSizesTheListThatDrops) {
  struct Case {
    const char* what;
    void (TtsBaseGrid::*set)(bool);
    int wider, taller;
  } cases[] = {
      {"heading", &TtsBaseGrid::SetHeadingOn, 0, 15},
      {"row bar", &TtsBaseGrid::SetRowBarOn, 14, 0},
  };
  TtsCombo* definition = ColumnCombo();
  TtsComboGrid& own = *definition->ComboGrid();
  auto pressButton = [&](int dataRow) {
    const Rect cell = g.GetCellRect(g.DataToDisplayCol(kComboCol), g.DataToDisplayRow(dataRow));
    const QPoint button(cell.Right - 3, (cell.Top + cell.Bottom) / 2);
    SendMouse(&g, QEvent::MouseButtonPress, button, Qt::LeftButton);
    SendMouse(&g, QEvent::MouseButtonRelease, button, Qt::NoButton);
  };
  auto keyDown = [&] {
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&g, &down);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&g, &up);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    (own.*c.set)(false);
    g.SetCurrentDataCell(kComboCol, 1);
    // dropped in two rows: the second copy has the first one's size
    pressButton(1);
    ASSERT_TRUE(Open());
    pressButton(1);
    keyDown();
    ASSERT_EQ(g.CurDataRow, 2);
    pressButton(2);
    ASSERT_TRUE(Open());
    const int width = List().width(), height = List().height();
    pressButton(2);
    ASSERT_FALSE(Open());
    EXPECT_EQ(g.BoundCombo, definition);
    {
      TtsCombo other(&g);
      g.Col(3)->AssignCombo(&other);
    }
    EXPECT_EQ(g.BoundCombo, definition) << "another column's new list";
    (own.*c.set)(true);
    EXPECT_EQ(g.BoundCombo, nullptr);
    keyDown();
    pressButton(3);
    ASSERT_TRUE(Open());
    EXPECT_EQ(List().width(), width + c.wider);
    EXPECT_EQ(List().height(), height + c.taller);
    EXPECT_MODEL_OK(g);
    EXPECT_MODEL_OK(List());
    pressButton(3);
    EXPECT_FALSE(Open());
  }

  // In design state the list shows in place: switched on, it grows at once.
  g.ComponentState |= csDesigning;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("design, ") + c.what);
    (own.*c.set)(false);
    g.RefreshCombo(false);
    g.ToggleCurrentCombo();
    ASSERT_TRUE(Open());
    const int width = List().width(), height = List().height();
    (List().*c.set)(true);
    EXPECT_EQ(List().width(), width + c.wider);
    EXPECT_EQ(List().height(), height + c.taller);
    EXPECT_MODEL_OK(List());
    g.ToggleCurrentCombo();
    EXPECT_FALSE(Open());
  }
  g.ComponentState &= ~csDesigning;
}
