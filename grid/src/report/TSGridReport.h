// The report component a grid prints and previews through, and the print
// form that turns one grid into a banded report.
//
// Units: report positions and sizes are report pixels (96 to the inch),
// margins and column spacing millimetres, fonts points. Grid column widths
// are grid pixels; the form divides them (and the fonts) by one scale factor
// when the printed columns do not fit the page.
//
// The whole program has one print form. The first report component that
// needs it creates it; destroying any report component frees it (after a
// preview that is still open has closed). A grid that is destroyed is
// forgotten by the form and by the report it named, so neither a preview nor
// a later print reaches it.
#pragma once
#include <QImage>
#include <QLocale>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include "TSGrid_model.h"
#include "persistent.h"
#include "report.h"

enum TtsPaperSize : uint8_t {
  psDefault,
  psLetter,
  psLetterSmall,
  psTabloid,
  psLedger,
  psLegal,
  psStatement,
  psExecutive,
  psA3,
  psA4,
  psA4Small,
  psA5,
  psB4,
  psB5,
  psFolio,
  psQuarto,
  psqr10X14,
  psqr11X17,
  psNote,
  psEnv9,
  psEnv10,
  psEnv11,
  psEnv12,
  psEnv14,
  psCSheet,
  psDSheet,
  psESheet,
  psCustom
};
enum TosPrintLineMode : uint8_t { lmNone, lmBanded, lmLine };

struct TosReportPageMargins {
  int32_t RightMargin = 7, LeftMargin = 7, BottomMargin = 15, TopMargin = 7;
};

// The settings of a printed grid: a component, so a form holds it by name
// and a grid's GridReport names it in the form's stream.
class TosCustomGridReport : public brimo::Component {
 public:
  explicit TosCustomGridReport(brimo::Component* owner = nullptr);
  ~TosCustomGridReport() override;
  TosCustomGridReport(const TosCustomGridReport&) = delete;
  TosCustomGridReport& operator=(const TosCustomGridReport&) = delete;
  static const brimo::PropTable& StaticProps();
  const brimo::PropTable& Props() const override { return StaticProps(); }

  std::string DateTimeLabel = "DateTime:", PageLabel = "Page:";
  std::string EndOfReportLabel = "*** END OF REPORT ***", RecordCountLabel = "Records";
  TsFont TitleFont;
  bool ShowDateTime = true, ShowPageCount = true, ShowEndOfReport = true, ShowRecordCount = true;
  bool ProvideGridMenu = false;
  bool ShowTitleSection = true;
  QImage TitleImage;
  TtsPaperSize PaperSize = psLetter;
  int ColumnSpacing = 2;
  TosReportPageMargins Margins;
  TosPrintLineMode PrintLineMode = lmNone;
  TColor PrintBandColor = brimo::clNone;
  int MinFontSize = 0;

  const std::string& GetMenuOptionsText() const { return menuOptionsText_; }
  // Keeps the text and its three captions, separated by vertical bars.
  void SetMenuOptionsText(const std::string& text);
  const std::string& PreviewCaption() const { return captions_[0]; }
  const std::string& PrintCaption() const { return captions_[1]; }
  const std::string& ExportCaption() const { return captions_[2]; }

  virtual void Print(TtsCustomGrid& /*grid*/) {}
  virtual void Preview(TtsCustomGrid& /*grid*/) {}

  // Grids that name this report; they forget it when it goes.
  void Bind(TtsCustomGrid* grid) { grids_.insert(grid); }
  void Unbind(TtsCustomGrid* grid) { grids_.erase(grid); }

 private:
  std::string menuOptionsText_;
  std::string captions_[3];
  std::set<TtsCustomGrid*> grids_;
};

// Publishes the settings (streamed with their declared defaults: PaperSize
// psLetter, the Show flags true, ProvideGridMenu false, ColumnSpacing 2,
// PrintLineMode lmNone, PrintBandColor clNone, MinFontSize 0; the labels,
// fonts, margins and menu texts are always written, a title picture when it
// holds one) and prints.
class TosGridReport : public TosCustomGridReport {
 public:
  using TosCustomGridReport::TosCustomGridReport;
  ~TosGridReport() override;
  static const brimo::PropTable& StaticProps();
  const brimo::PropTable& Props() const override { return StaticProps(); }
  void Print(TtsCustomGrid& grid) override;
  void Preview(TtsCustomGrid& grid) override;
  // Runs OnPrintGrid and hands the grid to the print form; false when the
  // handler cancelled.
  virtual bool PrepareGridForm(TtsCustomGrid& grid);
  virtual void DoPrintGrid(TtsCustomGrid& grid);
  virtual void DoPreviewGrid(TtsCustomGrid& grid);

 private:
  enum class RunKind : uint8_t { Print, Preview };
  void Run(TtsCustomGrid& grid, RunKind kind);
};

// One column's total in the summary band.
struct TosReportTotal {
  enum Kind : uint8_t { Integer = 0, Decimal = 1, Currency = 2 };
  int DataCol = 0;
  QString Label;  // the summary item showing it
  Kind TotalKind = Integer;
  double Sum = 0;
  bool Negative = false;  // the last value added was marked negative
};

// Adds a printed text to a total under the given locale: thousand separators
// and the currency symbol (of any length) are dropped, a value in
// parentheses or with a minus sign subtracts, a text holding a letter or one
// of ! # % & * @ ^ adds nothing, and a text that does not convert counts 0.
void AccumulateReportTotal(TosReportTotal& total, const QString& text, const QLocale& locale);
// The caption of a total: an integer, or grouped with two decimals (negative
// in parentheses), with the locale's currency symbol before the digits for a
// currency total.
QString FormatReportTotal(const TosReportTotal& total, const QLocale& locale);

// The print form: lays a grid out on the report's bands and feeds its rows.
class TfmPrintGrid {
 public:
  explicit TfmPrintGrid(TosCustomGridReport* owner);
  virtual ~TfmPrintGrid();
  TfmPrintGrid(const TfmPrintGrid&) = delete;
  TfmPrintGrid& operator=(const TfmPrintGrid&) = delete;

  std::string Title, EndOfReportText;
  brimo::Report qrGrid;

  void SetGrid(TtsCustomGrid* grid) { grid_ = grid; }
  TtsCustomGrid* Grid() const { return grid_; }
  void SetOrientation(TtsPrintOrientation o) { orientation_ = o; }
  TosCustomGridReport* Owner() const { return owner_; }
  void PrintReport();
  void PreviewReport();
  // The page plan of the stored grid, as print and preview lay it out.
  brimo::PagePlan Plan();

  int PrintableWidth() const { return qrGrid.Page.PrintableWidth(); }
  int ColumnSpacingPixels();
  int ScaledWidth(int w) const;
  double Scale() const { return scale_; }
  int DetailHeight() const { return detailHeight_; }
  int DetailFontSize() const { return detailFontSize_; }  // points
  int RecordCount() const { return recordCount_; }
  int LastColumn() const { return lastCol_; }
  const std::vector<TosReportTotal>& Totals() const { return totals_; }
  // Display positions of the laid-out columns, in order.
  std::vector<int> PrintedColumns() const;

  void BuildLayout(TtsCustomGrid& grid);

 protected:
  // Where the print form of another kind of grid lays out or feeds rows
  // differently. This form puts the page label 50 pixels before the
  // printable width's end, fits a column while it ends within the printable
  // width, shrinks the heading fonts with the scale alone, gives a hidden
  // row a band of no height, and prints no column as rich text.
  virtual int PageLabelLeft(const brimo::ReportItem& label) const;
  virtual bool ColumnFits(int left, int scaledWidth) const;
  virtual int HeadingFontSize(int scaledSize) const { return scaledSize; }
  virtual bool HiddenRowsTakeNoBand() const { return false; }
  // Called before a row's visibility, print event and cells are asked for.
  virtual void BeforeRow(int /*displayRow*/) {}
  virtual bool PrintsRichText(const TtsCol& /*col*/) const { return false; }
  // The text of a rich-text cell: the cell's value.
  virtual QString RichTextOf(int dataCol, int dataRow);

 private:
  enum class CellControl : uint8_t { Text, Check, Picture, RichText };
  struct PrintedColumn {
    int Display = 0, DataCol = 0;
    CellControl Control = CellControl::Text;
    QString Item;  // name of its detail item
    int Total = -1;
  };
  bool IsPrintable(int display) const;
  void ComputeScale();
  void ApplyReportSettings();
  void ResetLayout();
  bool NeedData();
  void FillRow(int displayRow);
  void ApplyCellFormats(brimo::ReportItem& item, const PrintedColumn& pc, int dataRow);
  void FormatTotals();
  void RunGuarded(void (brimo::Report::*run)());

  TosCustomGridReport* owner_;
  TtsCustomGrid* grid_ = nullptr;
  TtsPrintOrientation orientation_ = pmLandscape;
  int rowCursor_ = 1, lastCol_ = 0, detailHeight_ = 22, recordCount_ = 0;
  double scale_ = 1;
  int detailFontSize_ = 8;
  TColor detailFontColor_ = brimo::clBlack;  // the detail band's text colour
  int spacingCache_ = 0;
  std::vector<PrintedColumn> columns_;
  std::vector<TosReportTotal> totals_;
  TsFont drawInfoFont_;
  QImage ticked_, unticked_;
};

// The program's one print form, or none.
TfmPrintGrid* PrintGridForm();
// Called by a grid that goes away.
void ForgetPrintedGrid(TtsCustomGrid* grid);
