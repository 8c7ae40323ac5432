// The banded report: pagination into a page plan, drawing a plan on a
// painter, PDF, image, printer and the preview dialog.
#include "report.h"
#include <QApplication>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <cmath>

namespace brimo {

double MillimetresToReportPixels(double mm) { return mm / 25.4 * kReportPixelsPerInch; }

ReportItem& ReportBand::Add(ReportItem item) {
  Items.push_back(std::move(item));
  return Items.back();
}

ReportItem* ReportBand::Find(const QString& name) {
  for (ReportItem& item : Items) {
    if (item.Name == name) return &item;
  }
  return nullptr;
}

namespace {
QSizeF PagePoints(const ReportPageSetup& page) {
  QSizeF size = QPageSize(page.Paper).size(QPageSize::Inch);
  if (page.Orientation == QPageLayout::Landscape) size.transpose();
  return size;
}
int RoundPixels(double v) { return static_cast<int>(std::nearbyint(v)); }
}  // namespace

int ReportPageSetup::PageWidth() const {
  return RoundPixels(PagePoints(*this).width() * kReportPixelsPerInch);
}
int ReportPageSetup::PageLength() const {
  return RoundPixels(PagePoints(*this).height() * kReportPixelsPerInch);
}
int ReportPageSetup::PrintableWidth() const {
  return RoundPixels(PagePoints(*this).width() * kReportPixelsPerInch -
                     MillimetresToReportPixels(LeftMm) - MillimetresToReportPixels(RightMm));
}
int ReportPageSetup::PrintableLength() const {
  return RoundPixels(PagePoints(*this).height() * kReportPixelsPerInch -
                     MillimetresToReportPixels(TopMm) - MillimetresToReportPixels(BottomMm));
}

int PlannedPage::Count(BandKind kind) const {
  int n = 0;
  for (const PlacedBand& b : Bands) n += b.Band.Kind == kind ? 1 : 0;
  return n;
}

int PagePlan::DetailCount() const {
  int n = 0;
  for (const PlannedPage& p : Pages) n += p.Count(BandKind::Detail);
  return n;
}

// ---------------------------------------------------------------------------
// Pagination

namespace {
class Paginator {
 public:
  Paginator(Report& report, PagePlan& plan)
      : report_(report),
        plan_(plan),
        top_(RoundPixels(MillimetresToReportPixels(report.Page.TopMm))),
        limit_(report.Page.PageLength() -
               RoundPixels(MillimetresToReportPixels(report.Page.BottomMm))) {}

  // Places a band, starting a new page first when it does not fit below the
  // bands already there (a page that holds only its headers takes it anyway).
  void Place(const ReportBand& band) {
    if (band.Height <= 0) return;
    if (plan_.Pages.empty() || (y_ + band.Height > limit_ && !OnlyHeaders())) NewPage();
    plan_.Pages.back().Bands.push_back(PlacedBand{y_, band});
    y_ += band.Height;
  }

 private:
  bool OnlyHeaders() const {
    for (const PlacedBand& b : plan_.Pages.back().Bands) {
      if (b.Band.Kind == BandKind::Detail || b.Band.Kind == BandKind::Summary) return false;
    }
    return true;
  }
  void NewPage() {
    plan_.Pages.push_back(PlannedPage{static_cast<int>(plan_.Pages.size()) + 1, {}});
    y_ = top_;
    for (const ReportBand* header : {&report_.PageHeader, &report_.ColumnHeader}) {
      if (header->Height <= 0) continue;
      plan_.Pages.back().Bands.push_back(PlacedBand{y_, *header});
      y_ += header->Height;
    }
  }

  Report& report_;
  PagePlan& plan_;
  int top_, limit_;
  int y_ = 0;
};
}  // namespace

PagePlan Report::Paginate() {
  PagePlan plan;
  plan.Page = Page;
  if (BeforePrint && !BeforePrint(*this)) return plan;
  plan.Page = Page;  // BeforePrint may lay out the page
  plan.Title = Title;
  plan.Made = Clock ? Clock() : QDateTime::currentDateTime();
  Paginator pages(*this, plan);
  while (NeedData && NeedData(*this)) pages.Place(Detail);
  pages.Place(Summary);
  return plan;
}

// ---------------------------------------------------------------------------
// Seams, preview and print

ReportSeams& CurrentReportSeams() {
  static ReportSeams seams{StandardPreview, StandardPrint};
  return seams;
}

ReportSeamsScope::ReportSeamsScope(ReportSeams seams) : saved_(CurrentReportSeams()) {
  CurrentReportSeams() = std::move(seams);
}
ReportSeamsScope::~ReportSeamsScope() { CurrentReportSeams() = std::move(saved_); }

namespace {
// Runs AfterRun however the run ends.
struct AfterRunGuard {
  Report& R;
  ~AfterRunGuard() {
    if (R.AfterRun) R.AfterRun(R);
  }
};
}  // namespace

void Report::Preview() {
  if (previewOpen_) return;
  previewOpen_ = true;
  struct OpenFlag {
    bool& Flag;
    ~OpenFlag() { Flag = false; }
  } open{previewOpen_};
  AfterRunGuard after{*this};
  const PagePlan plan = Paginate();
  if (plan.Pages.empty()) return;
  if (CurrentReportSeams().Preview) CurrentReportSeams().Preview(*this, plan);
}

void Report::Print() {
  AfterRunGuard after{*this};
  const PagePlan plan = Paginate();
  if (plan.Pages.empty()) return;
  if (CurrentReportSeams().Print) CurrentReportSeams().Print(*this, plan);
}

// ---------------------------------------------------------------------------
// Drawing

namespace {
QFont ReportFont(const QFont& f) {
  QFont font(f);
  if (font.pointSizeF() > 0) {
    font.setPixelSize(std::max(1, RoundPixels(font.pointSizeF() * kReportPixelsPerInch / 72.0)));
  }
  return font;
}

QString ItemText(const ReportItem& item, const PagePlan& plan, int pageNumber) {
  if (item.Kind != ReportItemKind::SystemData) return item.Caption;
  switch (item.Data) {
    case SystemDataKind::DateTime:
      return QLocale().toString(plan.Made, QLocale::ShortFormat);
    case SystemDataKind::PageNumber:
      return QString::number(pageNumber);
    case SystemDataKind::ReportTitle:
      return plan.Title;
  }
  return {};
}

int QtAlignment(ReportAlign a) {
  switch (a) {
    case ReportAlign::Right:
      return Qt::AlignRight;
    case ReportAlign::Center:
      return Qt::AlignHCenter;
    case ReportAlign::Left:
      break;
  }
  return Qt::AlignLeft;
}

void DrawItem(QPainter& p, const ReportItem& item, const QRect& band, const PagePlan& plan,
              int pageNumber) {
  if (!item.Visible) return;
  const QRect r(band.left() + item.Left, band.top() + item.Top, item.Width, item.Height);
  if (item.Fill != clNone) p.fillRect(r, Color::ToQColor(item.Fill));
  if (item.FrameTop) {
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(r.topLeft(), r.topRight());
  }
  if (item.Kind == ReportItemKind::Image) {
    if (item.Picture.isNull()) return;
    const QSize s = item.Picture.size().boundedTo(r.size());
    const QRect target(r.left() + (r.width() - s.width()) / 2,
                       r.top() + (r.height() - s.height()) / 2, s.width(), s.height());
    p.drawImage(target, item.Picture);
    return;
  }
  if (item.Kind == ReportItemKind::RichText) {
    QTextDocument document;
    document.setDefaultFont(ReportFont(item.Font));
    document.setDocumentMargin(0);
    if (Qt::mightBeRichText(item.Caption)) {
      document.setHtml(item.Caption);
    } else {
      document.setPlainText(item.Caption);
    }
    document.setTextWidth(item.Width);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Color::ToQColor(item.TextColor));
    context.clip = QRectF(0, 0, item.Width, item.Height);
    p.save();
    p.translate(r.topLeft());
    p.setClipRect(context.clip, Qt::IntersectClip);
    document.documentLayout()->draw(&p, context);
    p.restore();
    return;
  }
  p.setFont(ReportFont(item.Font));
  p.setPen(Color::ToQColor(item.TextColor));
  int flags = QtAlignment(item.Alignment) | Qt::AlignTop;
  if (item.WordWrap) flags |= Qt::TextWordWrap;
  p.drawText(r, flags, ItemText(item, plan, pageNumber));
}
}  // namespace

void RenderPage(const PagePlan& plan, int pageIndex, QPainter& painter, int deviceDpi) {
  const PlannedPage& page = plan.Pages.at(static_cast<size_t>(pageIndex));
  painter.save();
  const double scale = deviceDpi / kReportPixelsPerInch;
  painter.scale(scale, scale);
  const int left = RoundPixels(MillimetresToReportPixels(plan.Page.LeftMm));
  const int width = plan.Page.PrintableWidth();
  for (const PlacedBand& placed : page.Bands) {
    const ReportBand& band = placed.Band;
    const QRect r(left, placed.Top, width, band.Height);
    painter.save();
    painter.setClipRect(r);
    if (band.Color != clNone) painter.fillRect(r, Color::ToQColor(band.Color));
    painter.setPen(QPen(Qt::black, 1));
    if (band.FrameTop) painter.drawLine(r.topLeft(), r.topRight());
    for (const ReportItem& item : band.Items) DrawItem(painter, item, r, plan, page.Number);
    if (band.FrameBottom) {
      painter.setPen(QPen(Qt::black, 1));
      painter.drawLine(r.bottomLeft(), r.bottomRight());
    }
    painter.restore();
  }
  if (plan.Page.Frame) {
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    const int top = RoundPixels(MillimetresToReportPixels(plan.Page.TopMm));
    painter.drawRect(QRect(left, top, width, plan.Page.PrintableLength()));
  }
  painter.restore();
}

bool RenderPlan(const PagePlan& plan, QPagedPaintDevice& device) {
  device.setPageLayout(QPageLayout(QPageSize(plan.Page.Paper), plan.Page.Orientation,
                                   QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
  QPainter painter;
  if (!painter.begin(&device)) return false;
  for (size_t i = 0; i < plan.Pages.size(); ++i) {
    if (i > 0 && !device.newPage()) return false;
    RenderPage(plan, static_cast<int>(i), painter, device.logicalDpiX());
  }
  return painter.end();
}

bool RenderPdf(const PagePlan& plan, const QString& path) {
  QPdfWriter writer(path);
  writer.setResolution(300);
  writer.setTitle(plan.Title);
  return RenderPlan(plan, writer);
}

QImage RenderImage(const PagePlan& plan, int pageIndex, int dpi) {
  const double scale = dpi / kReportPixelsPerInch;
  QImage image(RoundPixels(plan.Page.PageWidth() * scale),
               RoundPixels(plan.Page.PageLength() * scale), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  RenderPage(plan, pageIndex, painter, dpi);
  return image;
}

namespace {
// The printer draws from the page's top-left corner; our margins are drawn.
void PreparePrinter(QPrinter& printer, const PagePlan& plan) {
  printer.setFullPage(true);
  printer.setPageSize(QPageSize(plan.Page.Paper));
  printer.setPageOrientation(plan.Page.Orientation);
  printer.setDocName(plan.Title);
}
}  // namespace

void StandardPreview(Report& /*report*/, const PagePlan& plan) {
  QPrinter printer(QPrinter::HighResolution);
  PreparePrinter(printer, plan);
  QPrintPreviewDialog dialog(&printer, QApplication::activeWindow());
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.setWindowTitle(plan.Title.isEmpty() ? QStringLiteral("Preview") : plan.Title);
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                   [&plan](QPrinter* target) { RenderPlan(plan, *target); });
  dialog.exec();
}

void StandardPrint(Report& /*report*/, const PagePlan& plan) {
  QPrinter printer(QPrinter::HighResolution);
  PreparePrinter(printer, plan);
  if (!printer.isValid()) throw ReportError("no printer is available");
  if (!RenderPlan(plan, printer)) throw ReportError("the printer could not be started");
}

}  // namespace brimo
