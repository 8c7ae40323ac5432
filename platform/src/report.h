// A small banded report: a page setup, four bands (page header, column
// header, detail, summary) holding labels, images and system-data fields, and
// a data source that fills the detail band once per record.
//
// Units: every position and size is in report pixels, 96 to the inch; page
// margins are in millimetres. Fonts given in points are drawn at their point
// size; fonts given in pixels are report pixels.
//
// Paginate() runs the data source once and returns a PagePlan: every band
// instance placed on its page with a snapshot of its items, so tests read the
// plan instead of pixels. The renderers only draw a plan; they never call the
// data source again. Preview and print go through seams (ReportSeams) that
// tests replace; the standard preview is an application-modal
// QPrintPreviewDialog.
//
// Not checked: items lying outside their band are drawn clipped to it;
// a band taller than the page's printable height is placed alone on a page
// and clipped at the bottom margin.
#pragma once
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>
#include "graphics.h"

class QPainter;
class QPrinter;
class QPagedPaintDevice;

namespace brimo {

inline constexpr double kReportPixelsPerInch = 96.0;
double MillimetresToReportPixels(double mm);

// A rich-text item draws its caption as a text document: HTML when the text
// looks like markup, else plain text, wrapped to the item's width in its font.
enum class ReportItemKind : uint8_t { Label, Image, SystemData, RichText };
// Values a system-data field shows, resolved when the plan is made (date and
// time, title) or when its page is placed (page number).
enum class SystemDataKind : uint8_t { DateTime, PageNumber, ReportTitle };
enum class ReportAlign : uint8_t { Left, Right, Center };

struct ReportItem {
  ReportItemKind Kind = ReportItemKind::Label;
  SystemDataKind Data = SystemDataKind::DateTime;
  QString Name{};
  int Left = 0, Top = 0, Width = 0, Height = 0;
  QString Caption{};
  ReportAlign Alignment = ReportAlign::Left;
  QFont Font{};
  TColor TextColor = clBlack;
  TColor Fill = clNone;  // clNone: transparent
  bool WordWrap = false;
  bool FrameTop = false;
  bool Visible = true;
  QImage Picture{};  // drawn centred in the item's rectangle
};

enum class BandKind : uint8_t { PageHeader, ColumnHeader, Detail, Summary };

struct ReportBand {
  BandKind Kind = BandKind::Detail;
  int Height = 0;
  TColor Color = clWhite;
  bool FrameTop = false, FrameBottom = false;
  QFont Font{};
  std::vector<ReportItem> Items{};
  ReportItem& Add(ReportItem item);
  ReportItem* Find(const QString& name);
};

struct ReportPageSetup {
  QPageSize::PageSizeId Paper = QPageSize::Letter;
  QPageLayout::Orientation Orientation = QPageLayout::Landscape;
  double LeftMm = 7, RightMm = 7, TopMm = 7, BottomMm = 15;
  bool Frame = false;  // a black frame around the printable area
  // Page width and length in report pixels for the paper and orientation.
  int PageWidth() const;
  int PageLength() const;
  // Width between the left and the right margin, in report pixels.
  int PrintableWidth() const;
  int PrintableLength() const;
};

// One band instance as it lies on a page: its top in report pixels from the
// page's top edge (the top margin included) and its state when it was placed.
struct PlacedBand {
  int Top = 0;
  ReportBand Band;
};
struct PlannedPage {
  int Number = 1;
  std::vector<PlacedBand> Bands;
  int Count(BandKind kind) const;
};
struct PagePlan {
  ReportPageSetup Page;
  QString Title;
  QDateTime Made;
  std::vector<PlannedPage> Pages;
  int DetailCount() const;
};

class Report;
// Preview and print of a finished plan; tests replace them.
struct ReportSeams {
  std::function<void(Report&, const PagePlan&)> Preview;
  std::function<void(Report&, const PagePlan&)> Print;
};
ReportSeams& CurrentReportSeams();
// Puts the given seams in place for one scope and restores the previous ones.
class ReportSeamsScope {
 public:
  explicit ReportSeamsScope(ReportSeams seams);
  ~ReportSeamsScope();
  ReportSeamsScope(const ReportSeamsScope&) = delete;
  ReportSeamsScope& operator=(const ReportSeamsScope&) = delete;

 private:
  ReportSeams saved_;
};

class ReportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Report {
 public:
  ReportPageSetup Page;
  QString Title;
  QFont Font{};  // the report's font; a form copies it to the bands that follow it
  ReportBand PageHeader{BandKind::PageHeader, 0, clWhite, false, false, {}, {}};
  ReportBand ColumnHeader{BandKind::ColumnHeader, 0, clWhite, false, false, {}, {}};
  ReportBand Detail{BandKind::Detail, 0, clWhite, false, false, {}, {}};
  ReportBand Summary{BandKind::Summary, 0, clWhite, false, false, {}, {}};
  // Called before the plan is made; returning false makes an empty plan.
  std::function<bool(Report&)> BeforePrint;
  // Called once per detail band; fills Detail (its items and height) and
  // returns true, or returns false when no more records follow. A detail band
  // of height 0 takes no room and is not placed.
  std::function<bool(Report&)> NeedData;
  // Called after Print() or Preview() however they ended.
  std::function<void(Report&)> AfterRun;
  // The clock of the date-and-time field; tests fix it.
  std::function<QDateTime()> Clock = [] { return QDateTime::currentDateTime(); };

  PagePlan Paginate();
  // Through the seams: the standard ones preview in an application-modal
  // dialog and print on the default printer. A preview asked for while this
  // report's preview is open does nothing.
  void Preview();
  void Print();
  bool PreviewOpen() const { return previewOpen_; }

 private:
  bool previewOpen_ = false;
};

// Draws one planned page with the painter's origin at the page's top-left
// corner, scaled from report pixels to the device's resolution.
void RenderPage(const PagePlan& plan, int pageIndex, QPainter& painter, int deviceDpi);
// Every page on a printer or PDF writer (the device's page set up from the
// plan); false when the device cannot be painted on.
bool RenderPlan(const PagePlan& plan, QPagedPaintDevice& device);
bool RenderPdf(const PagePlan& plan, const QString& path);
QImage RenderImage(const PagePlan& plan, int pageIndex, int dpi = 96);

// The standard seams: an application-modal QPrintPreviewDialog whose pages
// the plan draws, and the default printer without a dialog.
void StandardPreview(Report& report, const PagePlan& plan);
void StandardPrint(Report& report, const PagePlan& plan);

}  // namespace brimo
