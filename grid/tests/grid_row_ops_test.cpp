// The current row's selection, the insert row added and committed by a
// program, and the row and cell resets by group, on a live grid driven by
// mouse events sent to its window. The model checker runs after each step.
#include <gtest/gtest.h>
#include <QApplication>
#include <QMouseEvent>
#include <string>
#include <utility>
#include <vector>
#include "grid_model_check.h"
#include "grid_view_oracle.h"
#include "grid_pointer.h"

using namespace brimo;
using namespace brimo::test;

namespace {
// 3 columns of 40 pixels and 6 rows of 17 under the 15-pixel heading, after
// the 14-pixel row bar.
constexpr int kColWidth = 40, kRowHeight = 17, kHeading = 15, kRowBar = 14;

void Click(QWidget& w, QPoint at) {
  SendMouse(w, QEvent::MouseButtonPress, at);
  SendMouse(w, QEvent::MouseButtonRelease, at);
}

int RowMiddle(int displayRow) { return kHeading + (displayRow - 1) * kRowHeight + kRowHeight / 2; }
QPoint RowBarAt(int displayRow) { return {kRowBar / 2, RowMiddle(displayRow)}; }
QPoint CellAt(int displayCol, int displayRow) {
  return {kRowBar + (displayCol - 1) * kColWidth + kColWidth / 2, RowMiddle(displayRow)};
}
// Within the 3 leftmost pixels of a data cell, where a cell range starts.
QPoint CellEdgeAt(int displayCol, int displayRow) {
  return {kRowBar + (displayCol - 1) * kColWidth + 1, RowMiddle(displayRow)};
}

struct RowOps : ::testing::Test {
  RecordingDevice device;
  TtsGrid g;
  std::vector<std::string> events;
  void SetUp() override {
    SetUpGrid(g, 3, 6, kColWidth, kRowHeight, 300, 200);
    g.show();  // a press on a grid that cannot take the focus does nothing
    g.activateWindow();
    g.setFocus();
    g.OnSelectChanged = [this](TtsSelectType type, bool) {
      events.push_back("Select " + std::to_string(type));
    };
    g.OnInsertRow = [this](int r, bool byUser) {
      events.push_back("Insert " + std::to_string(r) + (byUser ? " user" : ""));
    };
    g.OnRowCountChanged = [this](int o, int n) {
      events.push_back("Rows " + std::to_string(o) + " " + std::to_string(n));
    };
  }
};

TEST_F(RowOps, TheCurrentRowsSelectionFollowsItsDataRow) {
  // data row 5 shown at display row 2: the question is about the data row
  g.SetDataToDisplayRow(5, 2);
  EXPECT_MODEL_OK(g);
  Click(g, RowBarAt(2));
  EXPECT_EQ(g.GetCurrentDataRow(), 5);
  EXPECT_TRUE(g.IsRowSelected(5));
  EXPECT_TRUE(g.IsCurrentRowSelected());
  EXPECT_TRUE(g.GetCurrentRowSelected());
  EXPECT_MODEL_OK(g);

  Click(g, CellAt(1, 4));  // a plain cell press clears the row selection
  EXPECT_EQ(g.GetCurrentDataRow(), g.DisplayToDataRow(4));
  EXPECT_FALSE(g.IsCurrentRowSelected());
  EXPECT_MODEL_OK(g);

  // a set primitive: the row joins the selection without an event
  events.clear();
  g.SelectCurrentRow();
  EXPECT_TRUE(g.IsCurrentRowSelected());
  EXPECT_EQ(g.SelectionKind, gsRowsSelected);
  EXPECT_EQ(g.RowSelection.Count, 1);
  EXPECT_TRUE(events.empty());
  EXPECT_MODEL_OK(g);
}

TEST_F(RowOps, AProgramAddsAndCommitsTheInsertRow) {
  const int rows = g.Rows();
  // outside gmEditInsert both do nothing
  g.AddInsertRow();
  g.CommitInsertRow();
  EXPECT_EQ(g.RowCount(), rows + 1);
  EXPECT_TRUE(events.empty());

  g.SetGridMode(gmEditInsert);
  ASSERT_EQ(g.RowCount(), rows + 2);
  EXPECT_MODEL_OK(g);
  events.clear();
  g.AddInsertRow();  // there is one already
  EXPECT_EQ(g.RowCount(), rows + 2);
  EXPECT_TRUE(events.empty());

  g.CommitInsertRow();
  EXPECT_EQ(g.Rows(), rows + 1);
  EXPECT_EQ(g.RowCount(), rows + 2);
  EXPECT_FALSE(g.IsInsertRowShown(g.RowCount() - 1));
  EXPECT_EQ(events, (std::vector<std::string>{
                        "Rows " + std::to_string(rows) + " " + std::to_string(rows + 1),
                        "Insert " + std::to_string(rows + 1) + " user"}));
  EXPECT_MODEL_OK(g);

  events.clear();
  g.AddInsertRow();
  EXPECT_EQ(g.Rows(), rows + 1);
  EXPECT_EQ(g.RowCount(), rows + 3);
  EXPECT_TRUE(g.IsInsertRowShown(g.RowCount() - 1));
  EXPECT_MODEL_OK(g);

  // the user entering the insert row makes it a data row, as the commit does
  events.clear();
  Click(g, CellAt(1, g.RowCount() - 1));
  EXPECT_EQ(g.Rows(), rows + 2);
  EXPECT_EQ(events, (std::vector<std::string>{
                        "Rows " + std::to_string(rows + 1) + " " + std::to_string(rows + 2),
                        "Insert " + std::to_string(rows + 2) + " user"}));
  g.CommitInsertRow();  // nothing left to commit
  EXPECT_EQ(g.Rows(), rows + 2);
  EXPECT_MODEL_OK(g);
}

TEST_F(RowOps, ResetsWithTheSelectionGroupClearTheSelectionsTheyCover) {
  // a cell range dragged from the left edge of cell (1, 1) to cell (2, 3)
  SendMouse(g, QEvent::MouseButtonPress, CellEdgeAt(1, 1));
  SendMouse(g, QEvent::MouseMove, CellAt(2, 3));
  SendMouse(g, QEvent::MouseButtonRelease, CellAt(2, 3));
  ASSERT_EQ(g.SelectionKind, gsCellsSelected);
  g.SetCellColor(2, 2, TColor(0xFF));
  EXPECT_MODEL_OK(g);

  events.clear();
  g.ResetCellProps(TtsResetGroups{rgColor});  // the range stays, the colour goes
  EXPECT_EQ(g.SelectionKind, gsCellsSelected);
  EXPECT_EQ(g.FindCellElement(2, 2, false), nullptr);
  EXPECT_TRUE(events.empty());
  g.ResetCellProps(TtsResetGroups{rgSelection});
  EXPECT_EQ(g.SelectionKind, gsNone);
  EXPECT_FALSE(g.IsCellSelected(1, 2));
  EXPECT_EQ(events, std::vector<std::string>{"Select " + std::to_string(pslRange)});
  EXPECT_MODEL_OK(g);

  Click(g, RowBarAt(2));
  ASSERT_EQ(g.SelectionKind, gsRowsSelected);
  g.SetRowColor(4, TColor(0xFF));
  events.clear();
  g.ResetRowProps(TtsResetGroups{rgSelection});
  EXPECT_EQ(g.SelectionKind, gsNone);
  EXPECT_EQ(g.RowSelection.Count, 0);
  EXPECT_EQ(g.GetRowColor(4), TColor(0xFF));
  EXPECT_EQ(events, std::vector<std::string>{"Select " + std::to_string(pslRows)});
  g.ResetRowProps(TtsResetGroups{rgColor});
  EXPECT_EQ(g.GridRows->RowObject(4), nullptr);
  EXPECT_MODEL_OK(g);
}

}  // namespace

// The row count reaches the event through its own overridable step, which
// sees every count change the grid makes (the heading and the insert row
// left out of both counts) and passes on only a real change.
TEST(RowCountNotice, AnOverrideSeesEveryChangeAndTheEventOnlyARealOne) {
  struct CountingGrid : TtsGrid {
    std::vector<std::pair<int, int>> notices;
    void NotifyRowCountChanged(int oldCount, int newCount) override {
      notices.emplace_back(oldCount, newCount);
      TtsGrid::NotifyRowCountChanged(oldCount, newCount);
    }
  };
  RecordingDevice device;
  CountingGrid g;
  SetUpGrid(g, 3, 6, kColWidth, kRowHeight, 300, 200);
  std::vector<std::pair<int, int>> fired;
  g.OnRowCountChanged = [&fired](int o, int n) { fired.emplace_back(o, n); };
  g.notices.clear();

  // the notices that carry a change; the grid may also pass equal counts
  auto changes = [&g] {
    std::vector<std::pair<int, int>> out;
    for (const auto& n : g.notices)
      if (n.first != n.second) out.push_back(n);
    return out;
  };
  g.SetRows(9);
  EXPECT_EQ(changes(), (std::vector<std::pair<int, int>>{{6, 9}}));
  EXPECT_EQ(fired, changes());

  // the insert row shown: the data count stays 9, so no event
  g.notices.clear();
  fired.clear();
  g.SetGridMode(gmEditInsert);
  ASSERT_EQ(g.RowCount(), 11);
  EXPECT_TRUE(changes().empty());
  EXPECT_TRUE(fired.empty());

  g.SetRows(4);
  EXPECT_EQ(fired, (std::vector<std::pair<int, int>>{{9, 4}}));
  EXPECT_MODEL_OK(g);
}
