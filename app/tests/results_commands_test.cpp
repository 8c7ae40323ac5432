// The results commands on the main window's results grid: the clipboard
// texts of the three copy cases (a range dragged in each direction), delete
// with the units-row question, cut, select all, the comma-separated export,
// the preview's title and page settings, and the hidden paste.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMouseEvent>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include "Main.h"
#include "ResultsCommands.h"
#include "SSHolder.h"
#include "TSGrid_select.h"
#include "Water.h"
#include "UnitConv.h"
#include "TSScopeExit.h"
#include "report.h"
#include "input.h"

using namespace brimo;

namespace {

constexpr uint8_t kUnits = 1, kEnglishUnits = 3, kResult = 0;

class ResultsCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(progDir.isValid() && cfgDir.isValid());
    TMainForm::ProgramFolderOverride = progDir.path();
    TMainForm::ConfigFolderOverride = cfgDir.path() + "/Brimo";
    holder = new TSSHolderForm(nullptr);
    form = new TMainForm();
    form->show();
    QApplication::setActiveWindow(form);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    UnitsRowQuestionHook = [this](const QString& text) {
      questions << text;
      return answer;
    };
  }
  void TearDown() override {
    UnitsRowQuestionHook = nullptr;
    SaveDialogHook = nullptr;
    delete form;
    delete holder;
    TMainForm::ProgramFolderOverride.clear();
    TMainForm::ConfigFolderOverride.clear();
  }
  TtsGrid& Grid() { return *form->GridResults; }
  // Three columns "#", "Temp", "Phase" and the given rows (a units row
  // where its flag says so), nothing selected.
  void Fill(const std::vector<std::pair<uint8_t, std::vector<std::string>>>& rows) {
    Grid().SetRows(0);
    form->CurrentRowProps().clear();
    Grid().SetCols(3);
    const char* headings[] = {"#", "Temp", "Phase"};
    for (int c = 1; c <= 3; ++c) Grid().Col(c)->SetHeading(headings[c - 1]);
    for (const auto& [flag, cells] : rows) AddResultRow(Grid(), cells, flag);
    Grid().SelectRows(1, Grid().Rows(), false);
  }
  void FillUnitsAndResults() {
    Fill({{kUnits, {"", "C", ""}},
          {kResult, {"1", "20", "Liquid"}},
          {kResult, {"2", "100", "Sat. Mix"}},
          {kUnits, {"", "F", ""}},
          {kResult, {"3", "212", "Vapor"}}});
  }
  std::vector<std::string> FirstCells() {
    std::vector<std::string> out;
    for (int r = 1; r <= Grid().Rows(); ++r) out.push_back(Grid().CellValue(2, r).ToString());
    return out;
  }
  QString Clipboard() { return QApplication::clipboard()->text(); }

  QTemporaryDir progDir, cfgDir;
  TMainForm* form = nullptr;
  TSSHolderForm* holder = nullptr;
  TUnitsRowAnswer answer = TUnitsRowAnswer::Cancel;
  QStringList questions;
};

TEST_F(ResultsCommandsTest, CopyTextsOfRowsColumnsAndRange) {
  FillUnitsAndResults();
  // Rows 2 and 5 (in grid order) under a heading line of every column.
  Grid().SelectRows(5, 5, true);
  Grid().SelectRows(2, 2, true);
  form->miCopy->trigger();
  EXPECT_EQ(Clipboard(), "#\tTemp\tPhase\r\n1\t20\tLiquid\r\n3\t212\tVapor\r\n");
  // Column 2: its heading, then every row's value.
  Grid().SelectRows(1, Grid().Rows(), false);
  Grid().SelectCols(2, 2, true);
  form->miCopy->trigger();
  EXPECT_EQ(Clipboard(), "Temp\r\nC\r\n20\r\n100\r\nF\r\n212\r\n");
  // A cell range: its cells row by row, no heading line.
  Grid().SelectCols(1, Grid().Cols(), false);
  Grid().RangeLeft = 2, Grid().RangeTop = 2, Grid().RangeRight = 3, Grid().RangeBottom = 3;
  Grid().SelectionKind = gsCellsSelected;
  form->GridResultsSelectChanged();
  ASSERT_TRUE(form->miCopy->isEnabled());
  form->miCopy->trigger();
  EXPECT_EQ(Clipboard(), "20\tLiquid\r\n100\tSat. Mix\r\n");
}

// A cell range dragged with the mouse in any direction copies (Ctrl+C) the
// same cells, row by row from its top-left cell, and a paste starts at that
// cell.
TEST_F(ResultsCommandsTest, ARangeDraggedInAnyDirectionCopiesAndPastesFromItsTopLeftCell) {
  TtsClipboard clipboard;
  SetGridClipboard(&clipboard);
  uint32_t clock = 100000;
  SetTickSource([&clock] { return clock; });
  ScopeExit restore([] {
    SetGridClipboard(nullptr);
    SetTickSource({});
  });
  struct Case {
    const char* Name;
    int FromCol, FromRow, ToCol, ToRow;
  } cases[] = {
      {"down-right", 2, 2, 3, 4},
      {"down-left", 3, 2, 2, 4},
      {"up-right", 2, 4, 3, 2},
      {"up-left", 3, 4, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    FillUnitsAndResults();
    TtsGrid& g = Grid();
    auto send = [&g](QEvent::Type type, QPoint p, Qt::MouseButton button,
                     Qt::MouseButtons held) {
      QMouseEvent e(type, QPointF(p), QPointF(g.mapToGlobal(p)), button, held, Qt::NoModifier);
      QApplication::sendEvent(&g, &e);
    };
    // cell rectangles are in client coordinates, inside the grid's frame
    auto widgetPoint = [&g](int x, int y) {
      const Point screen = g.ClientToScreen(Point{x, y});
      return g.mapFromGlobal(QPoint(screen.X, screen.Y));
    };
    const Rect from = g.GetCellRect(c.FromCol, c.FromRow), to = g.GetCellRect(c.ToCol, c.ToRow);
    const QPoint edge = widgetPoint(from.Left + 1, (from.Top + from.Bottom) / 2);
    const QPoint target = widgetPoint((to.Left + to.Right) / 2, (to.Top + to.Bottom) / 2);
    clock += 1000;  // a press of its own, never the second of a double click
    send(QEvent::MouseButtonPress, edge, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, target, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, target, Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(g.SelectionKind, gsCellsSelected);
    clipboard.Clear();
    QTest::keyClick(&g, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard.GetText(), "20\tLiquid\r\n100\tSat. Mix\r\nF\t\r\n");
    clipboard.SetText("a\tb");
    form->miEditPasteClick();
    EXPECT_EQ(g.CellValue(2, 2).ToString(), "a");
    EXPECT_EQ(g.CellValue(3, 2).ToString(), "b");
    EXPECT_EQ(g.CellValue(2, 4).ToString(), "F");
    EXPECT_EQ(g.CellValue(3, 4).ToString(), "");
  }
}

TEST_F(ResultsCommandsTest, DeleteAsksAboutUnitsRowsAndFollowsTheAnswer) {
  struct Case {
    TUnitsRowAnswer answer;
    std::vector<std::string> left;
    TArrRowProps flags;
  };
  const Case cases[] = {
      {TUnitsRowAnswer::Cancel, {"C", "20", "100", "F", "212"}, {1, 0, 0, 1, 0}},
      {TUnitsRowAnswer::No, {"C", "F", "212"}, {1, 1, 0}},
      {TUnitsRowAnswer::Yes, {"F", "212"}, {1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.answer));
    FillUnitsAndResults();
    questions.clear();
    answer = c.answer;
    Grid().SelectRows(1, 3, true);  // one units row, two result rows
    form->miDelete->trigger();
    EXPECT_EQ(questions, QStringList{kDeleteUnitsRowQuestion});
    EXPECT_EQ(FirstCells(), c.left);
    EXPECT_EQ(form->CurrentRowProps(), c.flags);
  }
  // No units row selected: no question, the result row goes.
  FillUnitsAndResults();
  questions.clear();
  Grid().SelectRows(3, 3, true);
  form->miDelete->trigger();
  EXPECT_TRUE(questions.isEmpty());
  EXPECT_EQ(FirstCells(), (std::vector<std::string>{"C", "20", "F", "212"}));
  EXPECT_EQ(form->CurrentRowProps(), (TArrRowProps{1, 0, 1, 0}));
}

// Yes keeps a selected units row only where result rows that stay below it
// would otherwise stand under another system's units row or under none.
TEST_F(ResultsCommandsTest, DeleteKeepsTheUnitsRowsThatRowsLeftBelowThemNeed) {
  struct Case {
    const char* what;
    std::vector<std::pair<uint8_t, std::vector<std::string>>> rows;
    int first, last;  // the rows selected
    const char* question;
    std::vector<std::string> left;
  };
  const std::vector<std::pair<uint8_t, std::vector<std::string>>> twoSystems = {
      {kUnits, {"", "C", ""}},
      {kResult, {"1", "20", ""}},
      {kEnglishUnits, {"", "F", ""}},
      {kResult, {"2", "68", ""}},
      {kUnits, {"", "C", ""}},
      {kResult, {"3", "25", ""}}};
  const Case cases[] = {
      {"the F row alone", twoSystems, 3, 3, kDeleteNeededUnitsRowQuestion,
       {"C", "20", "F", "68", "C", "25"}},
      {"the F row with its result", twoSystems, 3, 4, kDeleteUnitsRowQuestion,
       {"C", "20", "C", "25"}},
      {"the first row alone", twoSystems, 1, 1, kDeleteNeededUnitsRowQuestion,
       {"C", "20", "F", "68", "C", "25"}},
      {"a second C row under the first",
       {{kUnits, {"", "C", ""}},
        {kResult, {"1", "20", ""}},
        {kUnits, {"", "C", ""}},
        {kResult, {"2", "25", ""}}},
       3, 3, kDeleteUnitsRowQuestion, {"C", "20", "25"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fill(c.rows);
    questions.clear();
    answer = TUnitsRowAnswer::Yes;
    Grid().SelectRows(c.first, c.last, true);
    form->miDelete->trigger();
    EXPECT_EQ(questions, QStringList{c.question});
    EXPECT_EQ(FirstCells(), c.left);
    EXPECT_EQ(int(form->CurrentRowProps().size()), Grid().Rows());
  }
}

// Every selection of a few small tables, with each answer, against what
// the answer promises: Cancel deletes nothing; No deletes the selected
// result rows; Yes deletes the selected result rows and every selected
// units row but those the result rows left below them need; and every
// result row left stands under a units row of the system it stood under.
TEST_F(ResultsCommandsTest, DeleteOfEverySelectionLeavesEachRowUnderItsOwnUnits) {
  const std::vector<std::vector<uint8_t>> tables = {
      {1, 0, 3, 0, 0, 1, 0},  // groups of two systems, the first and last rows
      {3, 1, 0, 1, 0, 3, 0},  // an empty units row, two groups of one system
      {0, 1, 0, 0, 2, 0, 1},  // a row under no units row, an empty last one
  };
  // The system each of `rows` (indices into `flags`) stands under, in that
  // order: the last units row at or above it; 0 under none.
  auto under = [](const std::vector<uint8_t>& flags, const std::vector<size_t>& rows) {
    std::vector<uint8_t> out;
    uint8_t above = 0;
    for (size_t i : rows) {
      if (IsUnitsRowFlag(flags[i])) above = flags[i];
      out.push_back(above);
    }
    return out;
  };
  // Whether every result row of `left` stands under its own system.
  auto ownUnits = [&](const std::vector<uint8_t>& flags, const std::vector<size_t>& left) {
    std::vector<size_t> all(flags.size());
    for (size_t i = 0; i < all.size(); ++i) all[i] = i;
    const std::vector<uint8_t> before = under(flags, all), after = under(flags, left);
    for (size_t k = 0; k < left.size(); ++k)
      if (!IsUnitsRowFlag(flags[left[k]]) && after[k] != before[left[k]]) return false;
    return true;
  };
  for (const std::vector<uint8_t>& flags : tables) {
    const size_t n = flags.size();
    std::vector<std::pair<uint8_t, std::vector<std::string>>> rows;
    for (size_t i = 0; i < n; ++i) rows.push_back({flags[i], {"", std::to_string(i), ""}});
    for (unsigned mask = 1; mask < (1u << n); ++mask) {
      auto selected = [mask](size_t i) { return (mask >> i & 1) != 0; };
      bool unitsSelected = false;
      for (size_t i = 0; i < n; ++i) unitsSelected = unitsSelected || (selected(i) && flags[i]);
      QString yesQuestion;
      for (TUnitsRowAnswer a :
           {TUnitsRowAnswer::Yes, TUnitsRowAnswer::No, TUnitsRowAnswer::Cancel}) {
        if (!unitsSelected && a != TUnitsRowAnswer::Yes) break;  // no question, no answer
        SCOPED_TRACE(::testing::Message() << "table " << int(&flags - tables.data()) << " mask "
                                          << mask << " answer " << int(a));
        Fill(rows);
        for (size_t i = 0; i < n; ++i)
          if (selected(i)) Grid().SelectRows(int(i) + 1, int(i) + 1, true);
        questions.clear();
        answer = a;
        form->miDelete->trigger();
        std::vector<size_t> left;
        TArrRowProps leftFlags;
        for (const std::string& id : FirstCells()) {
          left.push_back(std::stoul(id));
          leftFlags.push_back(flags[left.back()]);
        }
        ASSERT_EQ(form->CurrentRowProps(), leftFlags);
        ASSERT_EQ(questions.size(), unitsSelected ? 1 : 0);
        if (a == TUnitsRowAnswer::Yes && unitsSelected) yesQuestion = questions[0];
        if (unitsSelected) {
          EXPECT_EQ(questions[0], yesQuestion);  // the same whatever the answer
        }
        std::vector<bool> kept(n);
        for (size_t i : left) kept[i] = true;
        for (size_t i = 0; i < n; ++i) {
          const bool expected = a == TUnitsRowAnswer::Cancel || !selected(i) ||
                                (flags[i] && a == TUnitsRowAnswer::No);
          if (a == TUnitsRowAnswer::Yes && selected(i) && flags[i]) continue;
          EXPECT_EQ(kept[i], expected) << "row " << i;
        }
        EXPECT_TRUE(ownUnits(flags, left));
        if (a != TUnitsRowAnswer::Yes) continue;
        // A selected units row left is needed: without it a row below would
        // stand under other units; and the question said that it stays.
        bool keptSelectedUnits = false;
        for (size_t k = 0; k < left.size(); ++k) {
          if (!selected(left[k]) || !flags[left[k]]) continue;
          keptSelectedUnits = true;
          std::vector<size_t> without = left;
          without.erase(without.begin() + long(k));
          EXPECT_FALSE(ownUnits(flags, without)) << "row " << left[k] << " kept for nothing";
        }
        if (unitsSelected) {
          EXPECT_EQ(questions[0],
                    keptSelectedUnits ? kDeleteNeededUnitsRowQuestion : kDeleteUnitsRowQuestion);
        }
      }
    }
  }
}

TEST_F(ResultsCommandsTest, SelectAllThenDeleteAnsweredNoLeavesTheUnitsRows) {
  FillUnitsAndResults();
  answer = TUnitsRowAnswer::No;
  form->miSelectAll->trigger();
  EXPECT_EQ(Grid().RowSelection.Count, 5);
  form->miDelete->trigger();
  EXPECT_EQ(FirstCells(), (std::vector<std::string>{"C", "F"}));
  EXPECT_EQ(form->CurrentRowProps(), (TArrRowProps{1, 1}));
}

TEST_F(ResultsCommandsTest, RowsWithoutAFlagAreDeletedAsResultRows) {
  FillUnitsAndResults();
  form->CurrentRowProps().resize(2);  // rows 3..5 have no flag
  Grid().SelectRows(2, 5, true);
  form->miDelete->trigger();
  EXPECT_TRUE(questions.isEmpty());
  EXPECT_EQ(FirstCells(), (std::vector<std::string>{"C"}));
  EXPECT_EQ(form->CurrentRowProps(), (TArrRowProps{1}));
}

TEST_F(ResultsCommandsTest, CutCopiesThenDeletes) {
  FillUnitsAndResults();
  Grid().SelectRows(2, 3, true);
  form->miCut->trigger();
  EXPECT_EQ(Clipboard(), "#\tTemp\tPhase\r\n1\t20\tLiquid\r\n2\t100\tSat. Mix\r\n");
  EXPECT_EQ(FirstCells(), (std::vector<std::string>{"C", "F", "212"}));
  EXPECT_FALSE(form->miCut->isEnabled());  // nothing selected any more
}

TEST_F(ResultsCommandsTest, ExportWritesQuotedCsvWithCrLf) {
  Fill({{kUnits, {"", "C", ""}},
        {kResult, {"1", "20,5", "Liquid"}},
        {kResult, {"2", "say \"hi\"", "two\nlines"}}});
  QString asked;
  const QString path = cfgDir.path() + "/out.csv";
  SaveDialogHook = [&](const QString& title, const QString& filter, const QString& ext) {
    asked = title + "|" + filter + "|" + ext;
    return path;
  };
  form->miExport->trigger();
  EXPECT_EQ(asked,
            "Export table to file|CSV (comma separated values) files (*.csv);;All files (*.*)|csv");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll().toStdString(),
            "#,Temp,Phase\r\n"
            ",C,\r\n"
            "1,\"20,5\",Liquid\r\n"
            "2,\"say \"\"hi\"\"\",\"two\nlines\"\r\n");
}

TEST_F(ResultsCommandsTest, ExportCancelledOrOfAnEmptyTable) {
  Fill({});
  const QString path = cfgDir.path() + "/empty.csv";
  SaveDialogHook = [](const QString&, const QString&, const QString&) { return QString(); };
  form->miExport->trigger();
  EXPECT_FALSE(QFile::exists(path));
  SaveDialogHook = [&](const QString&, const QString&, const QString&) { return path; };
  form->miExport->trigger();
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll().toStdString(), "#,Temp,Phase\r\n");
}

TEST_F(ResultsCommandsTest, ExportToAnUnwritablePlaceRaisesTheReasonAndKeepsNoFile) {
  FillUnitsAndResults();
  const QString path = cfgDir.path() + "/no/such/folder/out.csv";
  EXPECT_THROW(WriteResultsFile(path, ResultsCsvText(Grid())), std::runtime_error);
  EXPECT_FALSE(QFile::exists(path));
}

TEST_F(ResultsCommandsTest, PreviewCarriesTheTablesTitle) {
  FillUnitsAndResults();
  int previews = 0;
  QString title;
  ReportSeams seams;
  seams.Preview = [&](Report& r, const PagePlan&) {
    ++previews;
    title = r.Title;
  };
  ReportSeamsScope scope(seams);
  form->MainTabs->setCurrentIndex(ttAir);
  FillUnitsAndResults();
  form->miPrint->trigger();
  EXPECT_EQ(previews, 1);
  EXPECT_EQ(title, "Air");
  EXPECT_EQ(Grid().PrintTitle, "Air");
  EXPECT_EQ(Grid().GridReport, form->osGridReport.get());
}

TEST_F(ResultsCommandsTest, PrintedResultsEndWithNeitherAnEndLineNorARecordCount) {
  FillUnitsAndResults();
  PagePlan plan;
  ReportSeams seams;
  seams.Preview = [&](Report&, const PagePlan& p) { plan = p; };
  ReportSeamsScope scope(seams);
  form->miPrint->trigger();
  ASSERT_FALSE(plan.Pages.empty());
  EXPECT_EQ(plan.DetailCount(), 5);
  EXPECT_EQ((std::vector<double>{plan.Page.LeftMm, plan.Page.RightMm, plan.Page.TopMm,
                                 plan.Page.BottomMm}),
            (std::vector<double>{7, 7, 7, 15}));
  // What shows on the white page: the date and page labels, not the
  // summary's end line or record count.
  QStringList shown;
  for (const PlannedPage& page : plan.Pages)
    for (const PlacedBand& placed : page.Bands)
      for (const ReportItem& item : placed.Band.Items)
        if (item.Visible && item.TextColor != clWhite && !item.Caption.isEmpty())
          shown << item.Caption;
  EXPECT_TRUE(shown.contains("DateTime:") && shown.contains("Page:"))
      << shown.join("|").toStdString();
  for (const QString& text : shown) {
    EXPECT_FALSE(text.contains("END OF REPORT")) << text.toStdString();
    EXPECT_FALSE(text.contains("Records")) << text.toStdString();
  }
  const TosGridReport& r = *form->osGridReport;
  EXPECT_EQ(r.EndOfReportLabel, "*** END OF REPORT ***");
  EXPECT_EQ(r.RecordCountLabel, "Records");
  EXPECT_FALSE(r.ShowEndOfReport || r.ShowRecordCount);
  EXPECT_TRUE(r.ShowDateTime && r.ShowPageCount && r.ShowTitleSection);
}

TEST_F(ResultsCommandsTest, PasteWritesAClipboardTableFromTheRangesTopLeftCell) {
  struct Case {
    const char* text;
    std::vector<std::vector<std::string>> table;
  } splits[] = {
      {"a\tb\tc\r\nd\te\tf\r\n", {{"a", "b", "c"}, {"d", "e", "f"}}},
      {"a\n\n\r\nb\tc", {{"a", ""}, {"b", "c"}}},  // a run of line ends is one
      {"\tx\t\r", {{"", "x", ""}}},
      {"", {}},
  };
  for (const Case& c : splits) EXPECT_EQ(SplitClipboardTable(c.text), c.table) << c.text;

  TtsClipboard clipboard;
  SetGridClipboard(&clipboard);
  ScopeExit restore([] { SetGridClipboard(nullptr); });
  FillUnitsAndResults();
  auto selectCell = [this](int col, int row) {
    Grid().RangeLeft = Grid().RangeRight = col;
    Grid().RangeTop = Grid().RangeBottom = row;
    Grid().SelectionKind = gsCellsSelected;
  };
  // Two rows of three cells from column 1 of row 2.
  clipboard.SetText("7\t8\t9\r\n10\t11\t12\r\n");
  selectCell(1, 2);
  form->miEditPasteClick();
  EXPECT_EQ(Grid().CellValue(1, 2).ToString(), "7");
  EXPECT_EQ(Grid().CellValue(3, 2).ToString(), "9");
  EXPECT_EQ(Grid().CellValue(1, 3).ToString(), "10");
  EXPECT_EQ(Grid().CellValue(3, 3).ToString(), "12");
  EXPECT_EQ(FirstCells(), (std::vector<std::string>{"C", "8", "11", "F", "212"}));
  // From column 2 of the last row: what lies beyond the grid is skipped,
  // and the grid keeps its size.
  selectCell(2, 5);
  form->miEditPasteClick();
  EXPECT_EQ(Grid().Rows(), 5);
  EXPECT_EQ(Grid().Cols(), 3);
  EXPECT_EQ(Grid().CellValue(2, 5).ToString(), "7");
  EXPECT_EQ(Grid().CellValue(3, 5).ToString(), "8");
  EXPECT_EQ(Grid().CellValue(1, 5).ToString(), "3");
  // The item stays hidden and disabled.
  EXPECT_FALSE(form->miPaste->isVisible() || form->miPaste->isEnabled());
}

TEST_F(ResultsCommandsTest, CalculateGraphListsWatersDomeAndCriticalIsobarInEnglishUnits) {
  CurrentUnits = 1;
  TWaterObj water;
  const std::string text = DiagramDataText(water);
  EXPECT_EQ(CurrentUnits, 1);  // computed in English units, then restored
  const QStringList lines = QString::fromStdString(text).split("\r\n");
  ASSERT_TRUE(lines.size() > 10);
  EXPECT_EQ(lines[0], "T-S Graph");
  EXPECT_EQ(lines[1], "(");
  EXPECT_TRUE(lines.contains("T-S Crit Graph") && lines.contains("P-V Graph"));
  EXPECT_EQ(lines.filter("// Critical point").size(), 2);  // T-s and P-v
  // Water's saturated liquid at 350 psia: 431.8 F, s 0.61 Btu/lbm/R (the
  // model's own entropy reference).
  EXPECT_TRUE(lines[2].startsWith("    ( x : 0.6")) << lines[2].toStdString();
  EXPECT_TRUE(lines[2].contains(";  y : 431.")) << lines[2].toStdString();
  EXPECT_TRUE(lines[2].endsWith(" ),")) << lines[2].toStdString();
}

}  // namespace
