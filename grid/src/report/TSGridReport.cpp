// The report component and the print form of a grid.
#include "TSGridReport.h"
#include <QPainter>
#include <cmath>
#include "TSGrid_draw.h"
#include "TSGrid_cell.h"
#include "TSGrid_defrefs.h"
#include "TSImageList.h"
#include "filer.h"
#include "graphics.h"

using brimo::ReportAlign;
using brimo::ReportItem;
using brimo::ReportItemKind;
using brimo::SystemDataKind;

namespace {
std::unique_ptr<TfmPrintGrid> gPrintForm;
// Set while the form's report runs: the form is freed when the run ends.
bool gFreeFormAfterRun = false;

const char kNoReport[] =
    "Tessaly requires a GridReport component to be associated to this grid to support printing !";
const char kDefaultMenuOptions[] = "Preview...|Print...|Export...";

// Nearest whole number, halves to the even neighbour.
int Nearest(double v) { return static_cast<int>(std::nearbyint(v)); }

QPageSize::PageSizeId PageSizeOf(TtsPaperSize p) {
  switch (p) {
    case psLetter:
    case psLetterSmall:
    case psNote:
      return QPageSize::Letter;
    case psTabloid:
    case psqr11X17:
      return QPageSize::Tabloid;
    case psLedger:
      return QPageSize::Ledger;
    case psLegal:
      return QPageSize::Legal;
    case psStatement:
      return QPageSize::Statement;
    case psExecutive:
      return QPageSize::ExecutiveStandard;
    case psA3:
      return QPageSize::A3;
    case psA4:
    case psA4Small:
      return QPageSize::A4;
    case psA5:
      return QPageSize::A5;
    case psB4:
      return QPageSize::B4;
    case psB5:
      return QPageSize::B5;
    case psFolio:
      return QPageSize::Folio;
    case psQuarto:
      return QPageSize::Quarto;
    case psqr10X14:
      return QPageSize::Imperial10x14;
    case psEnv9:
      return QPageSize::Envelope9;
    case psEnv10:
      return QPageSize::Envelope10;
    case psEnv11:
      return QPageSize::Envelope11;
    case psEnv12:
      return QPageSize::Envelope12;
    case psEnv14:
      return QPageSize::Envelope14;
    case psCSheet:
      return QPageSize::ArchC;
    case psDSheet:
      return QPageSize::ArchD;
    case psESheet:
      return QPageSize::ArchE;
    case psDefault:
    case psCustom:
      break;
  }
  return QPageSize::Letter;
}

ReportAlign AlignOf(TtsHorzAlignment a) {
  switch (a) {
    case htaRight:
      return ReportAlign::Right;
    case htaCenter:
      return ReportAlign::Center;
    case htaLeft:
    case htaDefault:
      break;
  }
  return ReportAlign::Left;
}

QFont FontOf(const TsFont& f) { return f.ToQFont(); }

// A 16 x 16 picture of a 12 x 12 box, ticked or empty.
QImage BoxPicture(bool ticked) {
  QImage image(16, 16, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setPen(Qt::black);
  p.drawRect(2, 2, 11, 11);
  if (ticked) {
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(4, 8, 7, 11);
    p.drawLine(7, 11, 12, 4);
  }
  return image;
}

bool IsNoColor(TColor c) { return c == brimo::clNone || c == clNotSet; }
}  // namespace

// ---------------------------------------------------------------------------
// Report component

TosCustomGridReport::TosCustomGridReport(brimo::Component* owner) : brimo::Component(owner) {
  SetMenuOptionsText(kDefaultMenuOptions);
}

const brimo::PropTable& TosCustomGridReport::StaticProps() {
  static const brimo::PropTable t{"TosCustomGridReport", &brimo::Component::StaticProps()};
  return t;
}

namespace {
const std::vector<std::string> kPaperSizeNames = {
    "psDefault",   "psLetter", "psLetterSmall", "psTabloid", "psLedger", "psLegal",  "psStatement",
    "psExecutive", "psA3",     "psA4",          "psA4Small", "psA5",     "psB4",     "psB5",
    "psFolio",     "psQuarto", "psqr10X14",     "psqr11X17", "psNote",   "psEnv9",   "psEnv10",
    "psEnv11",     "psEnv12",  "psEnv14",       "psCSheet",  "psDSheet", "psESheet", "psCustom"};
const std::vector<std::string> kPrintLineModeNames = {"lmNone", "lmBanded", "lmLine"};

const brimo::PropTable& MarginsProps() {
  static const brimo::PropTable t = [] {
    brimo::PropTable t{"TosReportPageMargins"};
    brimo::PropBuilder<TosReportPageMargins> b{t};
    b.Int(
        "RightMargin", [](TosReportPageMargins& m) { return m.RightMargin; },
        [](TosReportPageMargins& m, int v) { m.RightMargin = v; });
    b.Int(
        "LeftMargin", [](TosReportPageMargins& m) { return m.LeftMargin; },
        [](TosReportPageMargins& m, int v) { m.LeftMargin = v; });
    b.Int(
        "BottomMargin", [](TosReportPageMargins& m) { return m.BottomMargin; },
        [](TosReportPageMargins& m, int v) { m.BottomMargin = v; });
    b.Int(
        "TopMargin", [](TosReportPageMargins& m) { return m.TopMargin; },
        [](TosReportPageMargins& m, int v) { m.TopMargin = v; });
    return t;
  }();
  return t;
}

// A picture streams its image as "Data", a bitmap file image, when it holds
// one; reading replaces it (a malformed image fails the read).
const brimo::PropTable& PictureProps() {
  static const brimo::PropTable t = [] {
    brimo::PropTable t{"TPicture"};
    t.Define = [](void* o, brimo::Filer& f) {
      QImage& image = *static_cast<QImage*>(o);
      f.DefineBinaryProperty(
          "Data",
          [&image](brimo::Stream& s) {
            brimo::Bitmap bmp;
            bmp.LoadFromStream(s);
            image = bmp.Image();
          },
          [&image](brimo::Stream& s) {
            brimo::Bitmap bmp;
            bmp.Image() = image;
            bmp.SaveToStream(s);
          },
          !image.isNull());
    };
    return t;
  }();
  return t;
}
}  // namespace

const brimo::PropTable& TosGridReport::StaticProps() {
  using R = TosCustomGridReport;
  using brimo::Variant;
  using brimo::WithDefault;
  static const brimo::PropTable t = [] {
    brimo::PropTable t{"TosGridReport", &TosCustomGridReport::StaticProps()};
    brimo::PropBuilder<R> b{t};
    const auto text = [&b](const char* name, std::string R::*field) {
      b.Str(
          name, [field](R& r) { return r.*field; },
          [field](R& r, const std::string& v) { r.*field = v; });
    };
    const auto flag = [&b](const char* name, bool R::*field, bool declared) {
      WithDefault(
          b.Bool(
              name, [field](R& r) { return r.*field; }, [field](R& r, bool v) { r.*field = v; }),
          Variant::FromBoolean(declared));
    };
    const auto number = [&b](const char* name, int R::*field, int declared) {
      WithDefault(
          b.Int(
              name, [field](R& r) { return r.*field; }, [field](R& r, int v) { r.*field = v; }),
          Variant::FromInteger(declared));
    };
    text("DateTimeLabel", &R::DateTimeLabel);
    text("PageLabel", &R::PageLabel);
    WithDefault(b.Enum(
                    "PaperSize", kPaperSizeNames, [](R& r) { return int(r.PaperSize); },
                    [](R& r, int v) { r.PaperSize = TtsPaperSize(v); }),
                Variant::FromInteger(psLetter));
    text("EndOfReportLabel", &R::EndOfReportLabel);
    text("RecordCountLabel", &R::RecordCountLabel);
    b.Class("TitleFont", [](R& r) { return FontTarget(&r.TitleFont); });
    flag("ShowDateTime", &R::ShowDateTime, true);
    flag("ShowPageCount", &R::ShowPageCount, true);
    flag("ShowEndOfReport", &R::ShowEndOfReport, true);
    flag("ShowRecordCount", &R::ShowRecordCount, true);
    flag("ShowTitleSection", &R::ShowTitleSection, true);
    flag("ProvideGridMenu", &R::ProvideGridMenu, false);
    b.Class("TitleImage", [](R& r) { return brimo::PropTarget{&PictureProps(), &r.TitleImage}; });
    b.Str(
        "MenuOptionsText", [](R& r) { return r.GetMenuOptionsText(); },
        [](R& r, const std::string& v) { r.SetMenuOptionsText(v); });
    number("ColumnSpacing", &R::ColumnSpacing, 2);
    b.Class("Margins", [](R& r) { return brimo::PropTarget{&MarginsProps(), &r.Margins}; });
    WithDefault(b.Enum(
                    "PrintLineMode", kPrintLineModeNames, [](R& r) { return int(r.PrintLineMode); },
                    [](R& r, int v) { r.PrintLineMode = TosPrintLineMode(v); }),
                Variant::FromInteger(lmNone));
    WithDefault(b.Int(
                    "PrintBandColor", [](R& r) { return int(r.PrintBandColor); },
                    [](R& r, int v) { r.PrintBandColor = TColor(v); }),
                Variant::FromInteger(int(brimo::clNone)));
    number("MinFontSize", &R::MinFontSize, 0);
    return t;
  }();
  return t;
}

TosCustomGridReport::~TosCustomGridReport() {
  for (TtsCustomGrid* g : grids_) g->GridReport = nullptr;
}

void TosCustomGridReport::SetMenuOptionsText(const std::string& text) {
  menuOptionsText_ = text;
  if (text.empty()) {
    for (std::string& caption : captions_) caption.clear();
    return;
  }
  // A caption the text has no part for keeps its value; the export caption
  // takes everything after the second bar, further bars included.
  const size_t first = text.find('|');
  captions_[0] = text.substr(0, first);
  if (first == std::string::npos) return;
  const size_t second = text.find('|', first + 1);
  captions_[1] = text.substr(first + 1, second - first - 1);
  if (second == std::string::npos) return;
  captions_[2] = text.substr(second + 1);
}

TosGridReport::~TosGridReport() {
  if (!gPrintForm) return;
  if (gPrintForm->qrGrid.PreviewOpen()) {
    gFreeFormAfterRun = true;  // the open preview still draws from it
    return;
  }
  gPrintForm.reset();
}

// Only grids of this library come here; a dataset grid prints through
// DoPrintDbGrid/DoPreviewDbGrid with its binding.
void TosGridReport::Print(TtsCustomGrid& grid) { DoPrintGrid(grid); }
void TosGridReport::Preview(TtsCustomGrid& grid) { DoPreviewGrid(grid); }

bool TosGridReport::PrepareGridForm(TtsCustomGrid& grid) {
  bool cancel = false;
  std::string title = grid.PrintTitle, endText;
  TtsPrintOrientation orientation = grid.PrintOrientation;
  if (grid.OnPrintGrid) grid.OnPrintGrid(*this, cancel, title, endText, orientation);
  if (cancel) return false;
  if (!gPrintForm) gPrintForm = std::make_unique<TfmPrintGrid>(this);
  gPrintForm->Title = title;
  gPrintForm->EndOfReportText = endText;
  gPrintForm->SetOrientation(orientation);
  gPrintForm->SetGrid(&grid);
  return true;
}

void TosGridReport::DoPrintGrid(TtsCustomGrid& grid) { Run(grid, RunKind::Print); }
void TosGridReport::DoPreviewGrid(TtsCustomGrid& grid) { Run(grid, RunKind::Preview); }

void TosGridReport::Run(TtsCustomGrid& grid, RunKind kind) {
  const int dataRow = grid.GetCurrentDataRow();
  if (!PrepareGridForm(grid)) return;
  TfmPrintGrid& form = *gPrintForm;
  try {
    if (kind == RunKind::Print) {
      form.PrintReport();
    } else {
      form.PreviewReport();
    }
  } catch (const std::exception& e) {
    throw EInvalidGridOperation(std::string("Error previewing report ") + e.what());
  }
  if (dataRow > 0) grid.SetCurrentDataRow(dataRow);
  grid.Invalidate();
  if (grid.GridMode == gmListBox && dataRow > 0) {
    // Rows are selected by display position: the current data row's own
    // position, which is its number only while no row has moved.
    const int row = grid.GetCurrentDataRow();
    grid.SelectRows(grid.DataToDisplayRow(row), grid.DataToDisplayRow(row), true);
  }
}

// ---------------------------------------------------------------------------
// The grid's side

TtsCustomGrid::~TtsCustomGrid() {
  if (GridReport) GridReport->Unbind(this);
  ForgetPrintedGrid(this);
}

void TtsCustomGrid::SetGridReport(TosCustomGridReport* report) {
  ForgetWaitingDefRef(*this, drGridReport);
  if (GridReport != report) {
    if (GridReport) GridReport->Unbind(this);
    GridReport = report;
    if (GridReport) GridReport->Bind(this);
  }
  // the next right click adds the entries again with this report's captions
  if (report && !(ComponentState & (csLoading | csReading))) RemoveGridMenuItems();
}

void TtsCustomGrid::PrintGrid() {
  if (!GridReport) throw EInvalidGridOperation(kNoReport);
  GridReport->Print(*this);
}

void TtsCustomGrid::PreviewGrid() {
  if (!GridReport) throw EInvalidGridOperation(kNoReport);
  GridReport->Preview(*this);
}

TfmPrintGrid* PrintGridForm() { return gPrintForm.get(); }

void ForgetPrintedGrid(TtsCustomGrid* grid) {
  if (gPrintForm && gPrintForm->Grid() == grid) gPrintForm->SetGrid(nullptr);
}

// ---------------------------------------------------------------------------
// Totals

void AccumulateReportTotal(TosReportTotal& total, const QString& caption, const QLocale& locale) {
  QString text = caption.trimmed();
  if (text.isEmpty()) return;
  const QString currency = locale.currencySymbol();
  const QString thousands = locale.groupSeparator(), decimal = locale.decimalPoint();
  bool negative = false;
  for (qsizetype i = text.size() - 1; i >= 0; --i) {
    const QChar ch = text[i];
    // The currency symbol is matched whole: a symbol of several letters
    // ("CHF", "kr") taken one character at a time would stop the walk at
    // its letters and drop every currency value of such a locale.
    const qsizetype from = i - currency.size() + 1;
    if (!currency.isEmpty() && from >= 0 && text.mid(from, currency.size()) == currency) {
      text.remove(from, currency.size());
      i = from;
      total.TotalKind = TosReportTotal::Currency;
    } else if (!thousands.isEmpty() && QString(ch) == thousands) {
      text.remove(i, 1);
    } else if (QString(ch) == decimal) {
      total.TotalKind = TosReportTotal::Decimal;
    } else if (ch == '(' || ch == ')') {
      text.remove(i, 1);
      negative = true;
    } else if (ch == '!' || ch == '#' || ch == '%' || ch == '&' || ch == '*' || ch == '@' ||
               ch == '^' || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')) {
      return;
    }
  }
  bool ok = false;
  double value = locale.toDouble(text.trimmed(), &ok);
  if (!ok) value = 0;
  if (negative) value = -std::fabs(value);
  total.Negative = negative || value < 0;
  total.Sum += value;
}

QString FormatReportTotal(const TosReportTotal& total, const QLocale& locale) {
  if (total.TotalKind == TosReportTotal::Integer) {
    return QString::number(static_cast<long long>(std::nearbyint(total.Sum)));
  }
  QString digits = locale.toString(std::fabs(total.Sum), 'f', 2);
  if (total.TotalKind == TosReportTotal::Currency) digits = locale.currencySymbol() + digits;
  return total.Sum < 0 ? "(" + digits + ")" : digits;
}

// ---------------------------------------------------------------------------
// Print form

namespace {
ReportItem Label(const QString& name, int left, int top, int width, int height,
                 const QString& caption, const QFont& font) {
  ReportItem item;
  item.Name = name;
  item.Left = left;
  item.Top = top;
  item.Width = width;
  item.Height = height;
  item.Caption = caption;
  item.Font = font;
  return item;
}
QFont ArialPixels(int pixels, bool bold) {
  QFont f("Arial");
  f.setPixelSize(pixels);
  f.setBold(bold);
  return f;
}
}  // namespace

TfmPrintGrid::TfmPrintGrid(TosCustomGridReport* owner)
    : owner_(owner), ticked_(BoxPicture(true)), unticked_(BoxPicture(false)) {
  qrGrid.Page.Frame = true;
  qrGrid.Page.LeftMm = qrGrid.Page.RightMm = 6.61458333333333;
  qrGrid.Page.TopMm = 7.9375;
  qrGrid.Page.BottomMm = 12.7;
  qrGrid.PageHeader.Height = 58;
  qrGrid.PageHeader.Add(
      Label("qlDateTimeLabel", 4, 0, 52, 16, "Date Time:", ArialPixels(11, false)));
  ReportItem dateTime = Label("qsDateTime", 56, 0, 160, 16, {}, ArialPixels(11, false));
  dateTime.Kind = ReportItemKind::SystemData;
  dateTime.Data = SystemDataKind::DateTime;
  qrGrid.PageHeader.Add(dateTime);
  ReportItem title = Label("qrReportTitle", 0, 32, 600, 24, {}, ArialPixels(19, true));
  title.Kind = ReportItemKind::SystemData;
  title.Data = SystemDataKind::ReportTitle;
  title.Alignment = ReportAlign::Center;
  qrGrid.PageHeader.Add(title);
  qrGrid.PageHeader.Add(Label("qlPageLabel", 940, 0, 28, 16, "Page:", ArialPixels(11, false)));
  ReportItem pageNo = Label("qsPageNo", 968, 0, 40, 16, {}, ArialPixels(11, false));
  pageNo.Kind = ReportItemKind::SystemData;
  pageNo.Data = SystemDataKind::PageNumber;
  qrGrid.PageHeader.Add(pageNo);
  ReportItem image = Label("qiTitleImage", 220, 4, 560, 25, {}, {});
  image.Kind = ReportItemKind::Image;
  qrGrid.PageHeader.Add(image);
  qrGrid.Font = ArialPixels(19, false);
  qrGrid.ColumnHeader.Height = 24;
  qrGrid.ColumnHeader.FrameBottom = true;
  qrGrid.Detail.Height = 22;
  qrGrid.Summary.Height = 87;
  qrGrid.Summary.Add(Label("laRecordCount", 20, 44, 300, 18, "0 Records", ArialPixels(12, true)));
  qrGrid.Summary.Add(
      Label("qlEndOfReport", 20, 64, 400, 18, "*** End of Report ***", ArialPixels(13, true)));
  qrGrid.BeforePrint = [this](brimo::Report&) {
    rowCursor_ = 1;
    recordCount_ = 0;
    if (!grid_) return false;
    BuildLayout(*grid_);
    return grid_->Rows() > 0;
  };
  qrGrid.NeedData = [this](brimo::Report&) { return NeedData(); };
}

TfmPrintGrid::~TfmPrintGrid() = default;

void TfmPrintGrid::RunGuarded(void (brimo::Report::*run)()) {
  rowCursor_ = 1;
  struct Reset {
    TfmPrintGrid& Form;
    ~Reset() {
      Form.rowCursor_ = 1;
      Form.recordCount_ = 0;
    }
  } reset{*this};
  (qrGrid.*run)();
}

void TfmPrintGrid::PrintReport() { RunGuarded(&brimo::Report::Print); }

void TfmPrintGrid::PreviewReport() {
  RunGuarded(&brimo::Report::Preview);
  if (gFreeFormAfterRun && gPrintForm.get() == this) {
    gFreeFormAfterRun = false;
    gPrintForm.reset();  // this form is gone from here on
  }
}

brimo::PagePlan TfmPrintGrid::Plan() {
  brimo::PagePlan plan = qrGrid.Paginate();
  rowCursor_ = 1;
  return plan;
}

int TfmPrintGrid::ColumnSpacingPixels() {
  if (spacingCache_ == 0 && owner_ && owner_->ColumnSpacing > 0) {
    spacingCache_ = Nearest(brimo::MillimetresToReportPixels(owner_->ColumnSpacing));
  }
  return owner_ && owner_->ColumnSpacing > 0 ? spacingCache_ : 0;
}

int TfmPrintGrid::ScaledWidth(int w) const { return Nearest(w / scale_); }

bool TfmPrintGrid::IsPrintable(int display) const {
  TtsCol* col = grid_->Col(grid_->DataColAt(display));
  if (!col || !col->Visible) return false;
  return grid_->ColSelectMode == csNone || grid_->ColSelection.Count == 0 ||
         (grid_->ColSelection.IsSelected(display) && grid_->ColSelectMode == csMulti);
}

namespace {
// The first column's left edge in the band. The page frame is drawn on the
// band's left edge: 2 pixels in, the first column's heading and numbers
// touched the frame's line, so the column starts 6 pixels (about 1.5 mm)
// in.
constexpr int kFirstColumnLeft = 6;
}  // namespace

void TfmPrintGrid::ComputeScale() {
  scale_ = 1;
  long long total = 0;
  int count = 0;
  for (int d = 1; d <= grid_->Cols(); ++d) {
    if (IsPrintable(d)) {
      total += grid_->Col(grid_->DataColAt(d))->Width;
      ++count;
    }
    if (grid_->PrintCols > 0 && count >= grid_->PrintCols) break;
  }
  // The first column's indent, and the half pixel rounding may add to each
  // column, are kept free so a shrunken last column still fits.
  const int available = PrintableWidth() - kFirstColumnLeft - count -
                        Nearest(ColumnSpacingPixels() * double(count - 1));
  if (total > available && available > 0) scale_ = std::fabs(double(total) / available);
}

void TfmPrintGrid::ApplyReportSettings() {
  brimo::ReportBand& header = qrGrid.PageHeader;
  ReportItem& dateLabel = *header.Find("qlDateTimeLabel");
  ReportItem& date = *header.Find("qsDateTime");
  ReportItem& pageLabel = *header.Find("qlPageLabel");
  ReportItem& pageNo = *header.Find("qsPageNo");
  ReportItem& title = *header.Find("qrReportTitle");
  ReportItem& image = *header.Find("qiTitleImage");
  ReportItem& endLine = *qrGrid.Summary.Find("qlEndOfReport");
  ReportItem& count = *qrGrid.Summary.Find("laRecordCount");
  const QFontMetrics small(dateLabel.Font);
  if (!owner_) {
    dateLabel.Caption = "DateTime:";
    pageLabel.Caption = "Page:";
    endLine.Caption = "*** END OF REPORT ***";
    for (ReportItem* item : {&dateLabel, &date, &pageLabel, &pageNo, &endLine, &count}) {
      item->TextColor = brimo::clBlack;
    }
    title.Font = QFont("Arial", 14, QFont::Bold);  // corrected from "Aria", no font
    title.TextColor = brimo::clBlack;
    image.Picture = QImage();
    header.Height = 58;
  } else {
    const TosReportPageMargins& m = owner_->Margins;
    qrGrid.Page.LeftMm = m.LeftMargin;
    qrGrid.Page.RightMm = m.RightMargin;
    qrGrid.Page.TopMm = m.TopMargin;
    qrGrid.Page.BottomMm = m.BottomMargin;
    qrGrid.Detail.Color =
        owner_->PrintLineMode == lmBanded ? owner_->PrintBandColor : brimo::clWhite;
    qrGrid.Page.Paper = PageSizeOf(owner_->PaperSize);
    dateLabel.Caption = QString::fromStdString(owner_->DateTimeLabel);
    dateLabel.Width = small.horizontalAdvance(dateLabel.Caption);
    date.Left = dateLabel.Left + dateLabel.Width + 5;
    pageLabel.Caption = QString::fromStdString(owner_->PageLabel);
    pageLabel.Width = small.horizontalAdvance(pageLabel.Caption);
    endLine.Caption = QString::fromStdString(owner_->EndOfReportLabel);
    const auto shown = [](bool on) { return on ? brimo::clBlack : brimo::clWhite; };
    dateLabel.TextColor = date.TextColor = shown(owner_->ShowDateTime);
    pageLabel.TextColor = pageNo.TextColor = shown(owner_->ShowPageCount);
    endLine.TextColor = shown(owner_->ShowEndOfReport);
    count.TextColor = shown(owner_->ShowRecordCount);
    header.Height = owner_->ShowTitleSection ? 58 : 0;
    title.Font = FontOf(owner_->TitleFont);
    title.TextColor = brimo::Color::ToRGB(owner_->TitleFont.FontColor());
    image.Picture = owner_->TitleImage;
    qrGrid.Detail.FrameTop = owner_->PrintLineMode == lmLine;
  }
  pageLabel.Left = PrintableWidth() - pageLabel.Width - 25;
  image.Left = Nearest(PrintableWidth() / 2.0 - Nearest(image.Width / 2.0));
}

void TfmPrintGrid::ResetLayout() {
  qrGrid.ColumnHeader.Items.clear();
  qrGrid.Detail.Items.clear();
  auto& summary = qrGrid.Summary.Items;
  std::erase_if(summary, [](const ReportItem& i) { return i.Name.startsWith("Total"); });
  columns_.clear();
  totals_.clear();
  spacingCache_ = 0;
}

void TfmPrintGrid::BuildLayout(TtsCustomGrid& grid) {
  ResetLayout();
  grid_ = &grid;
  int x = kFirstColumnLeft;
  qrGrid.Page.Orientation =
      orientation_ == pmPortrait ? QPageLayout::Portrait : QPageLayout::Landscape;
  qrGrid.Title = QString::fromStdString(Title);
  TsFont reportFont;
  reportFont.SetName(grid.Font.Name());
  reportFont.SetSize(grid.Font.Size());
  qrGrid.Font = FontOf(reportFont);
  // The column header and summary bands follow the report's font.
  qrGrid.ColumnHeader.Font = qrGrid.Summary.Font = qrGrid.Font;
  ApplyReportSettings();
  ReportItem& pageLabel = *qrGrid.PageHeader.Find("qlPageLabel");
  ReportItem& pageNo = *qrGrid.PageHeader.Find("qsPageNo");
  ReportItem& title = *qrGrid.PageHeader.Find("qrReportTitle");
  pageLabel.Left = PageLabelLeft(pageLabel);
  pageNo.Left = pageLabel.Left + pageLabel.Width + 4;
  title.Width = PrintableWidth();
  title.Left = 0;  // centred across the page header
  qrGrid.ColumnHeader.Height = grid.GetHeadingOn() ? grid.GetHeadingHeight() + 4 : 0;
  const int freeHeight = qrGrid.Page.PageLength() - qrGrid.PageHeader.Height -
                         qrGrid.ColumnHeader.Height -
                         Nearest(brimo::MillimetresToReportPixels(qrGrid.Page.TopMm)) -
                         Nearest(brimo::MillimetresToReportPixels(qrGrid.Page.BottomMm));
  const int lines = grid.PrintLinesPerPage > 0 ? grid.PrintLinesPerPage : 40;
  detailHeight_ = Nearest(double(freeHeight) / lines);
  qrGrid.Detail.Height = detailHeight_;
  lastCol_ = grid.Cols();
  if (grid.PrintCols > 0 && grid.Cols() > grid.PrintCols) lastCol_ = grid.PrintCols;
  ComputeScale();
  recordCount_ = 0;
  TsFont detailFont = grid.Font;
  int size = Nearest(grid.Font.Size() / scale_);
  if (owner_ && size < owner_->MinFontSize) size = owner_->MinFontSize;
  detailFont.SetSize(size);
  detailFontSize_ = size;
  // The detail band carries the grid font whole, its style and colour too: a
  // label that follows the band again for a row printed with the grid's
  // formats keeps the grid's text look instead of falling back to plain black.
  qrGrid.Detail.Font = FontOf(detailFont);
  detailFontColor_ = IsNoColor(grid.Font.FontColor()) ? brimo::clBlack
                                                      : brimo::Color::ToRGB(grid.Font.FontColor());
  int printed = 1;
  for (int r = 1; printed <= lastCol_ && r <= grid.Cols(); ++r) {
    if (!IsPrintable(r)) continue;
    TtsCol& col = *grid.Col(grid.DataColAt(r));
    const int w = col.Width;
    if (!ColumnFits(x, ScaledWidth(w))) {
      lastCol_ = r - 1;
      break;
    }
    const TtsWordWrap wrap = col.WordWrap;
    if (grid.GetHeadingOn()) {
      TsFont headingFont = *grid.EffectiveHeadingFont(grid.DataColAt(r));
      headingFont.SetName(qrGrid.Font.family().toStdString());
      headingFont.SetSize(HeadingFontSize(Nearest(headingFont.Size() / scale_)));
      headingFont.SetStyle(brimo::fsBold | brimo::fsUnderline);
      ReportItem heading =
          Label(QString("Header%1").arg(r), x, 4, ScaledWidth(w), qrGrid.ColumnHeader.Height - 2,
                QString::fromStdString(col.GetHeading()), FontOf(headingFont));
      // A heading that wraps on screen wraps on paper too: the band is as
      // high as the screen's heading row.
      heading.WordWrap = wrap == wwOn || (grid.WordWrap == wwOn && wrap == wwDefault) ||
                         grid.EffectiveHeadingWordWrap(grid.DataColAt(r)) != wwOff;
      heading.Alignment = AlignOf(col.GetHorzAlignment());
      qrGrid.ColumnHeader.Add(heading);
    }
    PrintedColumn pc{r, grid.DataColAt(r), CellControl::Text, QString("Col%1").arg(r), -1};
    if (grid.PrintTotals && col.PrintTotals) {
      ReportItem total =
          Label(QString("Total%1").arg(r), x, 4, ScaledWidth(w), 18, {}, qrGrid.Summary.Font);
      total.Font.setBold(true);
      total.FrameTop = true;
      total.Alignment = AlignOf(col.GetHorzAlignment());
      qrGrid.Summary.Add(total);
      pc.Total = static_cast<int>(totals_.size());
      totals_.push_back(TosReportTotal{pc.DataCol, total.Name});
    }
    if (PrintsRichText(col)) {
      pc.Control = CellControl::RichText;
      ReportItem text = Label(pc.Item, x, 0, ScaledWidth(w), detailHeight_, {}, qrGrid.Detail.Font);
      text.Kind = ReportItemKind::RichText;
      qrGrid.Detail.Add(text);
    } else if (col.ControlType == ctPicture || col.ControlType == ctCheck) {
      pc.Control = col.ControlType == ctCheck ? CellControl::Check : CellControl::Picture;
      ReportItem picture =
          Label(pc.Item, x + Nearest(w / 2.0) - 6, 0, ScaledWidth(w), detailHeight_, {}, {});
      picture.Kind = ReportItemKind::Image;
      qrGrid.Detail.Add(picture);
    } else {
      const QFont font = qrGrid.Detail.Font;
      ReportItem label = Label(pc.Item, x, 0, ScaledWidth(w), detailHeight_, {}, font);
      label.Alignment = AlignOf(col.GetHorzAlignment());
      if (grid.PrintWithGridFormats) {
        label.TextColor = detailFontColor_;
      } else {
        label.Font.setBold(false);
        label.Font.setItalic(false);
        label.Font.setUnderline(false);
        label.TextColor = brimo::clBlack;
      }
      // Centred in the band: half the room the text leaves (not a quarter),
      // so a banded row's colour and the line above each row frame the text
      // evenly; the label reaches the band's bottom.
      label.Top = Nearest((detailHeight_ - std::abs(detailFont.Height())) / 2.0);
      label.Height = detailHeight_ - label.Top;
      label.WordWrap = wrap == wwOn || (wrap == wwDefault && grid.WordWrap != wwOff);
      qrGrid.Detail.Add(label);
    }
    columns_.push_back(pc);
    x += ScaledWidth(w) + ColumnSpacingPixels();
    ++printed;
  }
}

std::vector<int> TfmPrintGrid::PrintedColumns() const {
  std::vector<int> out;
  for (const PrintedColumn& pc : columns_) out.push_back(pc.Display);
  return out;
}

int TfmPrintGrid::PageLabelLeft(const ReportItem& /*label*/) const { return PrintableWidth() - 50; }

bool TfmPrintGrid::ColumnFits(int left, int scaledWidth) const {
  return left + scaledWidth <= PrintableWidth();
}

QString TfmPrintGrid::RichTextOf(int dataCol, int dataRow) {
  return QString::fromStdString(grid_->CellValue(dataCol, dataRow).ToString());
}

bool TfmPrintGrid::NeedData() {
  if (!grid_) return false;
  int displayRow = rowCursor_;
  for (;; displayRow = ++rowCursor_) {
    if (displayRow > grid_->Rows()) return false;
    BeforeRow(displayRow);
    if (!HiddenRowsTakeNoBand() || grid_->GetRowVisible(grid_->DataRowAt(displayRow))) break;
    // Passed over; the totals still follow the last row.
    if (displayRow == grid_->Rows() && grid_->PrintTotals) FormatTotals();
  }
  // Visibility is a data row's setting: asked of the row at this display
  // position, so a moved row keeps its own.
  const int dataRow = grid_->DataRowAt(displayRow);
  if (!grid_->GetRowVisible(dataRow)) {
    qrGrid.Detail.Height = 0;
  } else {
    bool cancel = false;
    grid_->DoPrintRow(displayRow, cancel);
    if (cancel) {
      qrGrid.Detail.Height = 0;
    } else {
      if (owner_ && owner_->PrintLineMode == lmBanded && owner_->PrintBandColor != brimo::clNone) {
        qrGrid.Detail.Color =
            qrGrid.Detail.Color == owner_->PrintBandColor ? brimo::clWhite : owner_->PrintBandColor;
      }
      FillRow(displayRow);
      ++recordCount_;
    }
  }
  ++rowCursor_;
  // The totals follow the last row whether it printed, was cancelled or is hidden.
  if (displayRow == grid_->Rows() && grid_->PrintTotals) FormatTotals();
  qrGrid.Summary.Find("laRecordCount")->Caption = QString("%1 Records ").arg(recordCount_);
  return true;
}

void TfmPrintGrid::FillRow(int displayRow) {
  qrGrid.Detail.Height = detailHeight_;
  const int dataRow = grid_->DataRowAt(displayRow);
  for (const PrintedColumn& pc : columns_) {
    bool cancel = false;
    grid_->DoPrintCell(pc.Display, dataRow, cancel);
    ReportItem& item = *qrGrid.Detail.Find(pc.Item);
    switch (pc.Control) {
      case CellControl::Check: {
        bool ticked = false;
        if (!cancel) {
          try {
            ticked = !grid_->CellValue(pc.DataCol, dataRow).IsEmpty() &&
                     GetCellCheckState(grid_, pc.DataCol, dataRow) == 1;
          } catch (const std::exception&) {
            ticked = false;
          }
        }
        item.Picture = cancel ? QImage() : (ticked ? ticked_ : unticked_);
        break;
      }
      case CellControl::Picture: {
        item.Picture = QImage();
        brimo::TtsImageListComponent* images = grid_->ImageList();
        if (!cancel && images) {
          const std::string name = grid_->CellValue(pc.DataCol, dataRow).ToString();
          const int index = images->IndexOfName(name);
          brimo::TtsImageEntry* entry =
              index >= 0 ? images->GetImage(brimo::Variant::FromInteger(index)) : nullptr;
          if (entry && entry->GetBitmap()) item.Picture = entry->GetBitmap()->Image();
        }
        break;
      }
      case CellControl::RichText:
        item.Caption = cancel ? QString() : RichTextOf(pc.DataCol, dataRow);
        break;
      case CellControl::Text:
        if (grid_->PrintWithGridFormats) ApplyCellFormats(item, pc, dataRow);
        item.Caption =
            cancel ? QString()
                   : QString::fromStdString(grid_->CellValue(pc.DataCol, dataRow).ToString());
        if (pc.Total >= 0 && !item.Caption.trimmed().isEmpty()) {
          AccumulateReportTotal(totals_[static_cast<size_t>(pc.Total)], item.Caption, QLocale());
        }
        break;
    }
  }
}

void TfmPrintGrid::ApplyCellFormats(ReportItem& item, const PrintedColumn& pc, int dataRow) {
  TtsBaseGrid& g = *grid_;
  item.Font = qrGrid.Detail.Font;
  item.TextColor = detailFontColor_;
  item.Fill = qrGrid.Detail.Color;
  TtsCol& col = *g.Col(pc.DataCol);
  TColor color = g.GetCellColor(pc.DataCol, dataRow);
  if (IsNoColor(color)) {
    const TColor rowColor = g.GetRowColor(dataRow), colColor = col.Color;
    const bool rowFirst = g.DrawOverlap == doDrawRowOnTop;
    color = rowFirst ? (IsNoColor(rowColor) ? colColor : rowColor)
                     : (IsNoColor(colColor) ? rowColor : colColor);
  }
  if (!IsNoColor(color)) item.Fill = brimo::Color::ToRGB(color);
  TsFont* font = g.GetCellFont(pc.DataCol, dataRow);
  if (!font) {
    TsFont* rowFont = g.GetRowFont(dataRow);
    TsFont* colFont = col.OwnFont ? col.GetFont() : nullptr;
    font = g.DrawOverlap == doDrawRowOnTop ? (rowFont ? rowFont : colFont)
                                           : (colFont ? colFont : rowFont);
  }
  if (font) {
    TsFont shrunk = *font;
    // The detail size stays: a cell, row or column font at its screen size
    // would overflow a column the layout shrank to fit the page.
    shrunk.SetSize(detailFontSize_);
    item.Font = FontOf(shrunk);
    if (!IsNoColor(font->FontColor())) item.TextColor = brimo::Color::ToRGB(font->FontColor());
  }
  if (g.HasDrawInfoHandler()) {
    drawInfoFont_ = TsFont();
    drawInfoFont_.SetColor(brimo::clNone);
    drawInfoFont_.SetStyle(0);
    TtsDrawInfo info;
    info.Font = &drawInfoFont_;
    info.Color = brimo::clNone;
    info.WordWrap = wwOn;
    info.HorzAlignment = htaLeft;
    g.GetDrawInfo(pc.DataCol, dataRow, info);
    item.Fill = IsNoColor(info.Color) ? qrGrid.Detail.Color : brimo::Color::ToRGB(info.Color);
    item.TextColor = IsNoColor(drawInfoFont_.FontColor())
                         ? detailFontColor_
                         : brimo::Color::ToRGB(drawInfoFont_.FontColor());
    const uint8_t style = drawInfoFont_.Style();
    item.Font.setBold(style & brimo::fsBold);
    item.Font.setItalic(style & brimo::fsItalic);
    item.Font.setUnderline(style & brimo::fsUnderline);
    item.Font.setStrikeOut(style & brimo::fsStrikeOut);
  }
}

void TfmPrintGrid::FormatTotals() {
  const QLocale locale;
  for (const TosReportTotal& total : totals_) {
    if (ReportItem* label = qrGrid.Summary.Find(total.Label)) {
      label->Caption = FormatReportTotal(total, locale);
    }
  }
}
