// The banded report: page plan, preview guard and seams, image and PDF output.
#include <gtest/gtest.h>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include "file_conditions.h"
#include "report.h"

using namespace brimo;

namespace {
// Letter landscape, margins 7/7/7/15 mm: page 1056 x 816, top 26, bottom
// limit 816 - 57 = 759; headers 58 + 24 leave 651 for 20-pixel rows: 32 a page.
struct CountingReport {
  Report R;
  int Records = 0, Next = 0;
  explicit CountingReport(int records) : Records(records) {
    R.PageHeader.Height = 58;
    R.PageHeader.Add({.Kind = ReportItemKind::SystemData,
                      .Data = SystemDataKind::PageNumber,
                      .Name = "page",
                      .Left = 900,
                      .Top = 4,
                      .Width = 100,
                      .Height = 20});
    R.PageHeader.Add({.Kind = ReportItemKind::SystemData,
                      .Data = SystemDataKind::ReportTitle,
                      .Name = "title",
                      .Left = 300,
                      .Top = 30,
                      .Width = 400,
                      .Height = 24});
    R.ColumnHeader.Height = 24;
    R.Summary.Height = 87;
    R.Detail.Add({.Name = "Col1", .Width = 200, .Height = 20});
    R.Title = "Saturated water";
    R.Clock = [] { return QDateTime(QDate(2026, 1, 2), QTime(3, 4)); };
    R.NeedData = [this](Report& r) {
      if (Next >= Records) return false;
      ++Next;
      r.Detail.Height = 20;
      r.Detail.Items[0].Caption = QString("row %1").arg(Next);
      return true;
    };
  }
};
}  // namespace

TEST(ReportPlan, DetailRowsFillPagesUnderTheirHeadersAndTheSummaryEnds) {
  CountingReport c(100);
  const PagePlan plan = c.R.Paginate();
  ASSERT_EQ(plan.Pages.size(), 4u);
  const int perPage[] = {32, 32, 32, 4};
  for (size_t i = 0; i < 4; ++i) {
    const PlannedPage& page = plan.Pages[i];
    EXPECT_EQ(page.Number, static_cast<int>(i) + 1);
    EXPECT_EQ(page.Count(BandKind::Detail), perPage[i]) << "page " << i + 1;
    EXPECT_EQ(page.Bands[0].Band.Kind, BandKind::PageHeader);
    EXPECT_EQ(page.Bands[0].Top, 26);
    EXPECT_EQ(page.Bands[1].Band.Kind, BandKind::ColumnHeader);
    EXPECT_EQ(page.Bands[2].Top, 108);
  }
  EXPECT_EQ(plan.Pages[3].Count(BandKind::Summary), 1);
  EXPECT_EQ(plan.Pages[1].Bands[2].Band.Items[0].Caption, "row 33");
  EXPECT_EQ(plan.DetailCount(), 100);
}

TEST(ReportPlan, ZeroHeightRowsTakeNoRoomAndASummaryThatDoesNotFitMovesOn) {
  CountingReport c(32);
  c.R.NeedData = [&c](Report& r) {
    if (c.Next >= 40) return false;
    ++c.Next;
    r.Detail.Height = c.Next % 5 == 0 ? 0 : 20;  // 8 hidden of 40
    return true;
  };
  const PagePlan plan = c.R.Paginate();
  ASSERT_EQ(plan.Pages.size(), 2u);
  EXPECT_EQ(plan.Pages[0].Count(BandKind::Detail), 32);
  EXPECT_EQ(plan.Pages[1].Count(BandKind::Detail), 0);
  EXPECT_EQ(plan.Pages[1].Count(BandKind::Summary), 1);
}

TEST(ReportRun, RefusedRunShowsNothingAndASecondPreviewWhileOpenIsIgnored) {
  int previews = 0, afterRuns = 0;
  ReportSeamsScope seams({[&](Report& r, const PagePlan&) {
                            ++previews;
                            EXPECT_TRUE(r.PreviewOpen());
                            r.Preview();  // the window is still open
                          },
                          nullptr});
  CountingReport c(3);
  c.R.AfterRun = [&](Report&) { ++afterRuns; };
  c.R.Preview();
  EXPECT_EQ(previews, 1);
  EXPECT_FALSE(c.R.PreviewOpen());
  EXPECT_EQ(afterRuns, 1);  // the refused inner preview did not run

  c.R.BeforePrint = [](Report&) { return false; };
  c.R.Preview();
  EXPECT_EQ(previews, 1);
}

TEST(ReportRun, ASeamThatThrowsLeavesThePreviewClosed) {
  ReportSeamsScope seams(
      {[](Report&, const PagePlan&) { throw ReportError("no paper"); }, nullptr});
  CountingReport c(3);
  EXPECT_THROW(c.R.Preview(), ReportError);
  EXPECT_FALSE(c.R.PreviewOpen());
}

TEST(ReportRender, BandColoursAndTextLandOnTheImage) {
  CountingReport c(2);
  c.R.NeedData = [&c](Report& r) {
    if (c.Next >= 2) return false;
    ++c.Next;
    r.Detail.Height = 20;
    r.Detail.Color = c.Next == 2 ? clYellow : clWhite;
    r.Detail.Items[0].Caption = "XXXXXXXX";
    r.Detail.Items[0].Font = QFont("DejaVu Sans", 10);
    return true;
  };
  const PagePlan plan = c.R.Paginate();
  const QImage page = RenderImage(plan, 0);
  ASSERT_EQ(page.size(), QSize(1056, 816));
  // Second row: top 128; its band runs from the left margin (26) across.
  EXPECT_EQ(page.pixelColor(600, 138), QColor(Qt::yellow));
  EXPECT_EQ(page.pixelColor(600, 118), QColor(Qt::white));
  int dark = 0;
  for (int x = 26; x < 226; ++x) {
    for (int y = 108; y < 128; ++y) dark += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
  }
  EXPECT_GT(dark, 30);
}

TEST(ReportRender, PdfHoldsOnePagePerPlannedPageAndItsText) {
  CountingReport c(70);
  const PagePlan plan = c.R.Paginate();
  ASSERT_EQ(plan.Pages.size(), 3u);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("table.pdf");
  ASSERT_TRUE(RenderPdf(plan, path));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString bytes = QString::fromLatin1(file.readAll());
  EXPECT_EQ(bytes.count(QRegularExpression("/Type\\s*/Page[^s]")), 3);

  const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
  if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  const file_conditions::ProgramRun run =
      file_conditions::RunProgram({QFile::encodeName(pdftotext).toStdString(), "-layout",
                                   QFile::encodeName(path).toStdString(), "-"},
                                  "", std::chrono::seconds(20));
  ASSERT_FALSE(run.hung) << "pdftotext still running at its limit";
  ASSERT_EQ(run.exitCode, 0);
  const QString text = QString::fromStdString(run.output);
  EXPECT_TRUE(text.contains("Saturated water"));
  EXPECT_TRUE(text.contains("row 1"));
  EXPECT_TRUE(text.contains("row 70"));
  EXPECT_EQ(text.count('\f'), 3);
}
