// The report component and the print form: layout, banding, totals, the
// print and preview sequence and the lifetimes of form, grid and report.
#include <gtest/gtest.h>
#include <QLocale>
#include <algorithm>
#include "TSGridReport.h"
#include "TSGrid_draw.h"
#include "filer.h"

using brimo::BandKind;
using brimo::PagePlan;
using brimo::Variant;

namespace {
// Sets the locale for one test and puts the previous one back.
struct LocaleScope {
  QLocale Saved;
  explicit LocaleScope(const QLocale& l) { QLocale::setDefault(l); }
  ~LocaleScope() { QLocale::setDefault(Saved); }
};
const QLocale kUS(QLocale::English, QLocale::UnitedStates);

// A results table: temperature, pressure and enthalpy of `rows` states.
struct TableFixture {
  TtsGrid Grid;
  TosGridReport Report;
  explicit TableFixture(int rows, int width = 120) {
    Grid.SetStoreData(true);
    Grid.SetCols(3);
    Grid.SetRows(rows);
    const char* headings[] = {"T [C]", "p [bar]", "h [kJ/kg]"};
    for (int c = 1; c <= 3; ++c) {
      Grid.Col(c)->HeadingText = headings[c - 1];
      Grid.Col(c)->Width = width;
    }
    for (int r = 1; r <= rows; ++r) {
      Grid.SetCellValue(1, r, Variant::FromString(std::to_string(r)));
      Grid.SetCellValue(2, r, Variant::FromString("1.50"));
      Grid.SetCellValue(3, r, Variant::FromString("$2.00"));
    }
    Grid.SetGridReport(&Report);
    Grid.PrintTitle = "Saturated water";
  }
  // The plan print and preview would produce.
  PagePlan Plan() {
    EXPECT_TRUE(Report.PrepareGridForm(Grid));
    return PrintGridForm()->Plan();
  }
  ~TableFixture() { Grid.SetGridReport(nullptr); }
};

std::vector<TColor> DetailColours(const PagePlan& plan) {
  std::vector<TColor> out;
  for (const auto& page : plan.Pages) {
    for (const auto& placed : page.Bands) {
      if (placed.Band.Kind == BandKind::Detail) out.push_back(placed.Band.Color);
    }
  }
  return out;
}
QString SummaryText(const PagePlan& plan, const QString& name) {
  for (const auto& placed : plan.Pages.back().Bands) {
    if (placed.Band.Kind != BandKind::Summary) continue;
    for (const auto& item : placed.Band.Items) {
      if (item.Name == name) return item.Caption;
    }
  }
  return "<none>";
}
}  // namespace

TEST(GridReport, WithoutAReportPrintAndPreviewRaiseTheSameMessage) {
  TtsGrid g;
  for (auto run : {&TtsCustomGrid::PrintGrid, &TtsCustomGrid::PreviewGrid}) {
    try {
      (g.*run)();
      ADD_FAILURE() << "no error";
    } catch (const EInvalidGridOperation& e) {
      EXPECT_STREQ(e.what(),
                   "Tessaly requires a GridReport component to be associated to this grid to "
                   "support printing !");
    }
  }
}

TEST(GridReport, ThreePageTablePlanUnderAUSLocale) {
  LocaleScope us(kUS);
  TableFixture t(100);
  t.Grid.Col(2)->PrintTotals = true;
  t.Grid.Col(3)->PrintTotals = true;
  t.Report.ShowRecordCount = false;
  const PagePlan plan = t.Plan();
  TfmPrintGrid& form = *PrintGridForm();
  // Letter landscape, 7 mm margins: 1003 pixels wide; three 120-pixel columns fit.
  EXPECT_EQ(form.PrintableWidth(), 1003);
  EXPECT_DOUBLE_EQ(form.Scale(), 1.0);
  // Free height 816 - 58 - 19 - 26 - 57 = 656, 40 lines: 16 pixels a row, 41 a page.
  EXPECT_EQ(form.DetailHeight(), 16);
  ASSERT_EQ(plan.Pages.size(), 3u);
  EXPECT_EQ(plan.Pages[0].Count(BandKind::Detail), 41);
  EXPECT_EQ(plan.Pages[2].Count(BandKind::Detail), 18);
  EXPECT_EQ(plan.Title, "Saturated water");
  const auto& header = plan.Pages[1].Bands[1].Band;
  ASSERT_EQ(header.Kind, BandKind::ColumnHeader);
  ASSERT_EQ(header.Items.size(), 3u);
  // Left edges 6 (clear of the page frame's line), 6 + 120 + 8, ...: widths
  // unscaled, spacing 2 mm = 8 pixels.
  EXPECT_EQ(header.Items[0].Left, 6);
  EXPECT_EQ(header.Items[1].Left, 134);
  EXPECT_EQ(header.Items[2].Left, 262);
  EXPECT_EQ(header.Items[2].Caption, "h [kJ/kg]");
  EXPECT_EQ(SummaryText(plan, "Total2"), "150.00");
  EXPECT_EQ(SummaryText(plan, "Total3"), "$200.00");
  EXPECT_EQ(SummaryText(plan, "laRecordCount"), "100 Records ");
  EXPECT_EQ(plan.Pages[0].Bands[2].Band.Items[0].Caption, "1");
}

TEST(GridReport, WideColumnsShrinkByOneScaleAndTheFontFollows) {
  TableFixture t(3, 400);
  t.Grid.Font.SetSize(8);
  t.Grid.PrintCols = 0;
  t.Report.Margins.LeftMargin = t.Report.Margins.RightMargin = 7;
  const PagePlan plan = t.Plan();
  TfmPrintGrid& form = *PrintGridForm();
  // The first column's 6-pixel indent and a pixel a column for rounding stay
  // free, so the last column still fits.
  EXPECT_NEAR(form.Scale(), 1200.0 / (1003 - 6 - 16 - 3), 1e-9);
  const auto& detail = plan.Pages[0].Bands[2].Band;
  ASSERT_EQ(detail.Items.size(), 3u);
  EXPECT_EQ(detail.Items[0].Width, 326);  // 400 / scale: 6 + 3 x 326 + 2 x 8 <= 1003
  EXPECT_EQ(form.DetailFontSize(), 7);
  t.Report.MinFontSize = 9;
  t.Plan();
  EXPECT_EQ(PrintGridForm()->DetailFontSize(), 9);
}

TEST(GridReport, HiddenAndUnselectedColumnsDoNotPrint) {
  TableFixture t(2);
  t.Grid.Col(2)->Visible = false;
  t.Plan();
  EXPECT_EQ(PrintGridForm()->PrintedColumns(), (std::vector<int>{1, 3}));
  t.Grid.Col(2)->Visible = true;
  t.Grid.ColSelectMode = csMulti;
  t.Grid.SelectCols(2, 2, true);
  t.Plan();
  EXPECT_EQ(PrintGridForm()->PrintedColumns(), (std::vector<int>{2}));
}

TEST(GridReport, BandedRowsAlternateAndACancelledRowTakesNoTurn) {
  TableFixture t(5);
  t.Report.PrintLineMode = lmBanded;
  t.Report.PrintBandColor = brimo::clYellow;
  t.Grid.MoveRowDisplay(1, 5);  // display row 5 now holds data row 1
  std::vector<int> seen;
  std::vector<QString> firstCells;
  t.Grid.OnPrintRow = [&](int displayRow, bool& cancel) {
    seen.push_back(displayRow);
    cancel = displayRow == 2;  // data row 3
  };
  const PagePlan plan = t.Plan();
  // The event names display positions; the printed values follow the moved row.
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5}));
  for (const auto& placed : plan.Pages[0].Bands) {
    if (placed.Band.Kind == BandKind::Detail) firstCells.push_back(placed.Band.Items[0].Caption);
  }
  EXPECT_EQ(firstCells, (std::vector<QString>{"2", "4", "5", "1"}));
  EXPECT_EQ(DetailColours(plan), (std::vector<TColor>{brimo::clWhite, brimo::clYellow,
                                                      brimo::clWhite, brimo::clYellow}));
  EXPECT_EQ(PrintGridForm()->RecordCount(), 4);
}

TEST(GridReport, DetailTextSitsInTheMiddleOfItsBand) {
  TableFixture t(1);
  const PagePlan plan = t.Plan();
  const auto& label = plan.Pages[0].Bands[2].Band.Items[0];
  const int room = PrintGridForm()->DetailHeight() - std::abs(t.Grid.Font.Height());
  EXPECT_NEAR(label.Top, room / 2.0, 0.5);
}

TEST(GridReport, DrawInfoColoursTheTextButNotItsSize) {
  TableFixture t(2);
  t.Grid.OnGetDrawInfo = [](int, int dataRow, TtsDrawInfo& info) {
    if (dataRow == 2) info.Font->SetColor(brimo::clRed);
    info.Font->SetSize(30);
  };
  const PagePlan plan = t.Plan();
  const auto& row1 = plan.Pages[0].Bands[2].Band.Items[0];
  const auto& row2 = plan.Pages[0].Bands[3].Band.Items[0];
  EXPECT_EQ(row1.TextColor, brimo::clBlack);
  EXPECT_EQ(row2.TextColor, brimo::clRed);
  EXPECT_EQ(row2.Font.pixelSize(), row1.Font.pixelSize());
}

TEST(GridReport, TheReportTakesTheGridFontsNameAndSizeAndTheTotalsFollowIt) {
  TableFixture t(2, 400);
  t.Grid.Font.SetName("DejaVu Serif");
  t.Grid.Font.SetSize(12);
  t.Grid.Font.SetStyle(brimo::fsItalic);
  t.Grid.PrintTotals = true;
  t.Grid.Col(1)->PrintTotals = true;
  const PagePlan plan = t.Plan();
  TfmPrintGrid& form = *PrintGridForm();
  ASSERT_GT(form.Scale(), 1.0);  // the detail font shrinks, the report's does not
  EXPECT_EQ(form.qrGrid.Font.family(), "DejaVu Serif");
  EXPECT_EQ(form.qrGrid.Font.pixelSize(), 16);  // 12 points
  EXPECT_FALSE(form.qrGrid.Font.italic());
  const auto& summary = plan.Pages.back().Bands.back().Band;
  ASSERT_EQ(summary.Kind, BandKind::Summary);
  const auto total = std::find_if(summary.Items.begin(), summary.Items.end(),
                                  [](const auto& i) { return i.Name == "Total1"; });
  ASSERT_NE(total, summary.Items.end());
  EXPECT_EQ(total->Font.family(), "DejaVu Serif");
  EXPECT_EQ(total->Font.pixelSize(), 16);
  EXPECT_TRUE(total->Font.bold());
  EXPECT_EQ(plan.Pages[0].Bands[1].Band.Items[0].Font.family(), "DejaVu Serif");  // heading
  EXPECT_LT(plan.Pages[0].Bands[2].Band.Items[0].Font.pixelSize(), 16);           // detail
}

// A font colour of clNone, from a cell's own font or from OnGetDrawInfo,
// prints in the detail band's text colour (the grid font's), not in white.
TEST(GridReport, ANoneFontColourPrintsInTheDetailBandsColour) {
  TableFixture t(3);
  t.Grid.PrintWithGridFormats = true;
  t.Grid.Font.SetColor(brimo::clNavy);
  TsFont cellFont = t.Grid.Font;
  cellFont.SetColor(brimo::clNone);
  t.Grid.SetCellFont(1, 1, &cellFont);
  cellFont.SetColor(brimo::clRed);
  t.Grid.SetCellFont(1, 2, &cellFont);
  PagePlan plan = t.Plan();
  const auto colourOf = [&plan](int band) {
    return plan.Pages[0].Bands[band].Band.Items[0].TextColor;
  };
  EXPECT_EQ(colourOf(2), brimo::clNavy);
  EXPECT_EQ(colourOf(3), brimo::clRed);
  EXPECT_EQ(colourOf(4), brimo::clNavy);  // a row after a red one follows the band again

  t.Grid.OnGetDrawInfo = [](int, int dataRow, TtsDrawInfo& info) {
    if (dataRow == 3) info.Font->SetColor(brimo::clGreen);
  };
  plan = t.Plan();
  EXPECT_EQ(colourOf(2), brimo::clNavy);
  EXPECT_EQ(colourOf(3), brimo::clNavy);  // the handler left the font colour at clNone
  EXPECT_EQ(colourOf(4), brimo::clGreen);
}

TEST(ReportTotals, TextsAddUpUnderAUSLocale) {
  struct Case {
    std::vector<QString> Texts;
    QString Caption;
  };
  const std::vector<Case> cases = {
      {{"1,234.50", "-34.50", "$2.00"}, "$1,202.00"},
      {{"3", "4"}, "7"},
      {{"12 kg", "5"}, "5"},
      {{"10.00", "(2.50)"}, "7.50"},  // parentheses subtract
      {{"1.00", "(3.00)"}, "(2.00)"},
      {{"abc"}, "0"},
      {{"1e"}, "0"},
  };
  for (const Case& c : cases) {
    TosReportTotal total;
    for (const QString& text : c.Texts) AccumulateReportTotal(total, text, kUS);
    EXPECT_EQ(FormatReportTotal(total, kUS), c.Caption) << c.Texts.front().toStdString();
  }
}

TEST(ReportTotals, AMultiCharacterCurrencySymbolIsRecognisedWhole) {
  const QLocale sweden(QLocale::Swedish, QLocale::Sweden);  // "12,50 kr"
  TosReportTotal suffixed;
  AccumulateReportTotal(suffixed, sweden.toCurrencyString(12.5), sweden);
  AccumulateReportTotal(suffixed, sweden.toCurrencyString(1000.0), sweden);
  EXPECT_DOUBLE_EQ(suffixed.Sum, 1012.5);

  const QLocale swiss(QLocale::German, QLocale::Switzerland);
  ASSERT_EQ(swiss.currencySymbol(), "CHF");
  TosReportTotal prefixed;
  AccumulateReportTotal(prefixed, "CHF 12.50", swiss);
  EXPECT_DOUBLE_EQ(prefixed.Sum, 12.5);
  EXPECT_EQ(prefixed.TotalKind, TosReportTotal::Currency);
  EXPECT_EQ(FormatReportTotal(prefixed, swiss), "CHF12.50");
}

TEST(GridReportRun, PreviewRestoresTheRowAndSelectsItInListMode) {
  TableFixture t(5);
  t.Grid.GridMode = gmListBox;
  t.Grid.SetCurrentDataRow(3);
  int previews = 0;
  brimo::ReportSeamsScope seams({[&](brimo::Report&, const PagePlan& plan) {
                                   ++previews;
                                   EXPECT_EQ(plan.DetailCount(), 5);
                                 },
                                 nullptr});
  t.Grid.PreviewGrid();
  EXPECT_EQ(previews, 1);
  EXPECT_EQ(t.Grid.GetCurrentDataRow(), 3);
  EXPECT_TRUE(t.Grid.RowSelection.IsSelected(t.Grid.DataToDisplayRow(3)));
}

TEST(GridReportRun, HandlerChangesTitleOrCancelsAndFailuresAreReported) {
  TableFixture t(2);
  PagePlan seen;
  brimo::ReportSeamsScope seams(
      {[&](brimo::Report&, const PagePlan& plan) { seen = plan; }, nullptr});
  t.Grid.OnPrintGrid = [](TosCustomGridReport&, bool&, std::string& title, std::string&,
                          TtsPrintOrientation& o) {
    title = "Superheated steam";
    o = pmPortrait;
  };
  t.Grid.PreviewGrid();
  EXPECT_EQ(seen.Title, "Superheated steam");
  EXPECT_EQ(seen.Page.Orientation, QPageLayout::Portrait);
  EXPECT_EQ(t.Grid.PrintTitle, "Saturated water");

  t.Grid.OnPrintGrid = [](TosCustomGridReport&, bool& cancel, std::string&, std::string&,
                          TtsPrintOrientation&) { cancel = true; };
  seen = PagePlan{};
  t.Grid.PreviewGrid();
  EXPECT_TRUE(seen.Pages.empty());

  t.Grid.OnPrintGrid = nullptr;
  t.Grid.OnPrintCell = [](int, int, bool&) { throw std::runtime_error("no value"); };
  try {
    t.Grid.PrintGrid();
    ADD_FAILURE() << "no error";
  } catch (const EInvalidGridOperation& e) {
    EXPECT_STREQ(e.what(), "Error previewing report no value");
  }
}

TEST(GridReportRun, FormAndReportForgetWhatGoesAway) {
  auto grid = std::make_unique<TtsGrid>();
  {
    TosGridReport first;
    grid->SetGridReport(&first);
    grid->SetCols(1);
    grid->SetRows(1);
    brimo::ReportSeamsScope seams({[](brimo::Report&, const PagePlan&) {}, nullptr});
    grid->PreviewGrid();
    ASSERT_NE(PrintGridForm(), nullptr);
    EXPECT_EQ(PrintGridForm()->Grid(), grid.get());
    {
      TosGridReport second;  // destroying any report frees the form
    }
    EXPECT_EQ(PrintGridForm(), nullptr);
    grid->PreviewGrid();
    EXPECT_EQ(PrintGridForm()->Owner(), &first);
    grid.reset();  // the form forgets the grid
    EXPECT_EQ(PrintGridForm()->Grid(), nullptr);
    EXPECT_TRUE(PrintGridForm()->Plan().Pages.empty());
  }
  EXPECT_EQ(PrintGridForm(), nullptr);

  TtsGrid g, copy;
  {
    TosGridReport report;
    g.SetGridReport(&report);
    copy.AssignGridProps(g, "");
    EXPECT_EQ(copy.GridReport, &report);
  }
  EXPECT_EQ(g.GridReport, nullptr);
  EXPECT_EQ(copy.GridReport, nullptr);
}

TEST(GridReportRun, AReportDestroyedDuringItsPreviewFreesTheFormAfterwards) {
  TableFixture t(2);
  auto other = std::make_unique<TosGridReport>();
  brimo::ReportSeamsScope seams({[&](brimo::Report&, const PagePlan&) {
                                   other.reset();
                                   EXPECT_NE(PrintGridForm(), nullptr);
                                 },
                                 nullptr});
  t.Grid.PreviewGrid();
  EXPECT_EQ(PrintGridForm(), nullptr);
}

namespace {
std::string SaveReport(TosGridReport& r) {
  brimo::ComponentRoot root(r);
  return brimo::SaveRootToBytes(root);
}
void LoadReport(TosGridReport& r, const std::string& bytes) {
  brimo::ComponentRoot root(r);
  brimo::LoadRootFromBytes(root, bytes);
}
}  // namespace

TEST(GridReportComponent, ANewReportWritesNothingWithADeclaredDefault) {
  TosGridReport fresh;
  const std::string bytes = SaveReport(fresh);
  for (const char* n : {"PaperSize", "ColumnSpacing", "PrintBandColor", "ShowDateTime",
                        "ShowPageCount", "ShowEndOfReport", "ShowRecordCount", "ShowTitleSection",
                        "ProvideGridMenu", "PrintLineMode", "MinFontSize", "TitleImage"})
    EXPECT_EQ(bytes.find(n), std::string::npos) << n;
  // Those without one are written as they are.
  for (const char* n : {"DateTimeLabel", "PageLabel", "EndOfReportLabel", "RecordCountLabel",
                        "MenuOptionsText", "TitleFont.Name", "Margins.BottomMargin"})
    EXPECT_NE(bytes.find(n), std::string::npos) << n;
  TosGridReport read;
  read.PaperSize = psA4;
  read.ColumnSpacing = 9;
  LoadReport(read, bytes);
  // what a stream leaves out keeps the reader's value
  EXPECT_EQ(read.PaperSize, psA4);
  EXPECT_EQ(read.ColumnSpacing, 9);
}

TEST(GridReportComponent, EverySettingRoundTripsThroughAFormStream) {
  TosGridReport a;
  a.SetName("osGridReport");
  a.DateTimeLabel = "Printed:";
  a.PaperSize = psA4;
  a.ShowEndOfReport = false;
  a.ShowRecordCount = false;
  a.ProvideGridMenu = true;
  a.SetMenuOptionsText("View|Paper|File");
  a.ColumnSpacing = 5;
  a.Margins.LeftMargin = 20;
  a.Margins.BottomMargin = 3;
  a.PrintLineMode = lmBanded;
  a.PrintBandColor = 0x00C0FFC0;
  a.MinFontSize = 6;
  a.TitleFont.SetSize(14);
  a.TitleImage = QImage(4, 3, QImage::Format_RGB32);
  a.TitleImage.fill(QColor(200, 30, 40));
  const std::string bytes = SaveReport(a);

  TosGridReport b;
  LoadReport(b, bytes);
  EXPECT_EQ(b.Name(), "osGridReport");
  EXPECT_EQ(b.DateTimeLabel, "Printed:");
  EXPECT_EQ(b.PaperSize, psA4);
  EXPECT_FALSE(b.ShowEndOfReport);
  EXPECT_FALSE(b.ShowRecordCount);
  EXPECT_TRUE(b.ShowDateTime);
  EXPECT_TRUE(b.ProvideGridMenu);
  EXPECT_EQ(b.PrintCaption(), "Paper");
  EXPECT_EQ(b.ColumnSpacing, 5);
  EXPECT_EQ(b.Margins.LeftMargin, 20);
  EXPECT_EQ(b.Margins.BottomMargin, 3);
  EXPECT_EQ(b.Margins.TopMargin, 7);
  EXPECT_EQ(b.PrintLineMode, lmBanded);
  EXPECT_EQ(b.PrintBandColor, 0x00C0FFC0);
  EXPECT_EQ(b.MinFontSize, 6);
  EXPECT_EQ(b.TitleFont.Size(), 14);
  ASSERT_EQ(b.TitleImage.size(), QSize(4, 3));
  EXPECT_EQ(b.TitleImage.pixelColor(3, 2), QColor(200, 30, 40));
  EXPECT_EQ(SaveReport(b), bytes);
}
