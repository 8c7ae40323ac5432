// Printing and previewing a grid bound to a dataset: the print form that
// walks the dataset's records by bookmark, and the report component's
// dataset branch.
//
// The form lays the grid out as the grid print form does; before each row it
// moves the dataset to that row's record, so the grid's print events see the
// record as the dataset's current one. The dataset is back on the record it
// was on when a run ends, also when the run fails.
//
// Its own rules: the page label ends 25 pixels before the printable width's
// end; a column is laid out while its middle lies within the page's right
// margin; heading fonts print at 8 points at least; a hidden row is passed
// over (no band, no colour turn, the detail height left as it was); a column
// bound to a memo field prints the field's text as rich text.
#pragma once
#include <string>
#include <vector>

#include "TSDBCol.h"
#include "TSGridReport.h"

enum class TtsReportRun : uint8_t { Print, Preview };

class TfmPrintDbGrid : public TfmPrintGrid {
 public:
  TfmPrintDbGrid(TosCustomGridReport* owner, TtsDatasetBinding& binding);
  // Each holds the grid's redraw while the report runs.
  void PrintReport() { Run(TtsReportRun::Print); }
  void PreviewReport() { Run(TtsReportRun::Preview); }
  // The bookmarks of all records in order, collected with the dataset's
  // controls disabled; the dataset stays on its record.
  void CollectBookmarks();
  const std::vector<std::string>& Bookmarks() const { return bookmarks_; }
  TtsDatasetBinding& Binding() const { return binding_; }

  static constexpr int kMinHeadingPoints = 8;

 protected:
  int PageLabelLeft(const brimo::ReportItem& label) const override;
  bool ColumnFits(int left, int scaledWidth) const override;
  int HeadingFontSize(int scaledSize) const override;
  bool HiddenRowsTakeNoBand() const override { return true; }
  // Moves the dataset to the row's record.
  void BeforeRow(int displayRow) override;
  bool PrintsRichText(const TtsCol& col) const override;
  QString RichTextOf(int dataCol, int dataRow) override;

 private:
  void Run(TtsReportRun kind);
  // The memo field a column is bound to, or none.
  static TtsField* MemoFieldOf(const TtsCol& col);
  TtsDatasetBinding& binding_;
  std::vector<std::string> bookmarks_;
};

// The report component's dataset branch. Without a data source or dataset:
// "No active Dataset to Preview!". A failed run: "PrintPreview Error - "
// and the message. Afterwards the dataset is on its record again, the current
// cell repainted and, in list-box mode, the current record selected.
bool PrepareDbGridForm(TosGridReport& report, TfmPrintDbGrid& form, TtsCustomGrid& grid);
void DoPrintDbGrid(TosGridReport& report, TtsCustomGrid& grid, TtsDatasetBinding& binding);
void DoPreviewDbGrid(TosGridReport& report, TtsCustomGrid& grid, TtsDatasetBinding& binding);
