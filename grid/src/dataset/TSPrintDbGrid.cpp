#include "TSPrintDbGrid.h"

#include <algorithm>
#include <cmath>

TfmPrintDbGrid::TfmPrintDbGrid(TosCustomGridReport* owner, TtsDatasetBinding& binding)
    : TfmPrintGrid(owner), binding_(binding) {}

int TfmPrintDbGrid::PageLabelLeft(const brimo::ReportItem& label) const {
  return PrintableWidth() - label.Width - 25;
}

bool TfmPrintDbGrid::ColumnFits(int left, int scaledWidth) const {
  const brimo::ReportPageSetup& page = qrGrid.Page;
  const double rightMargin = std::nearbyint(brimo::MillimetresToReportPixels(page.RightMm));
  return left + scaledWidth / 2.0 <= page.PageWidth() - rightMargin;
}

int TfmPrintDbGrid::HeadingFontSize(int scaledSize) const {
  return std::max(scaledSize, kMinHeadingPoints);
}

void TfmPrintDbGrid::BeforeRow(int displayRow) {
  TtsDataset* ds = binding_.Dataset();
  const size_t index = static_cast<size_t>(displayRow - 1);
  if (ds && displayRow >= 1 && index < bookmarks_.size()) ds->GotoBookmark(bookmarks_[index]);
}

TtsField* TfmPrintDbGrid::MemoFieldOf(const TtsCol& col) {
  const auto* bound = dynamic_cast<const TtsDBCol*>(&col);
  TtsFieldLink* link = bound ? bound->FieldLink() : nullptr;
  return link && link->Field->DataType == ftMemo ? link->Field : nullptr;
}

bool TfmPrintDbGrid::PrintsRichText(const TtsCol& col) const { return MemoFieldOf(col) != nullptr; }

// The dataset is on the row's record: the memo's text is the field's.
QString TfmPrintDbGrid::RichTextOf(int dataCol, int dataRow) {
  const TtsCol* col = Grid() ? Grid()->Col(dataCol) : nullptr;
  TtsField* memo = col ? MemoFieldOf(*col) : nullptr;
  if (!memo) return TfmPrintGrid::RichTextOf(dataCol, dataRow);
  return QString::fromStdString(memo->DisplayText());
}

void TfmPrintDbGrid::CollectBookmarks() {
  bookmarks_.clear();
  TtsDataset* ds = binding_.Dataset();
  if (!ds || !ds->Active() || ds->IsEmpty()) return;
  TtsControlsDisabled still(*ds);
  TtsDatasetHold hold(*ds);
  for (ds->First(); !ds->Eof(); ds->Next()) bookmarks_.push_back(ds->GetBookmark());
}

void TfmPrintDbGrid::Run(TtsReportRun kind) {
  CollectBookmarks();
  TtsCustomGrid* grid = Grid();
  if (!grid || grid->Rows() < 1) return;
  grid->BeginUpdate();
  ScopeExit redraw([grid] { grid->EndUpdate(); });
  TtsDataset* ds = binding_.Dataset();
  if (!ds) return;
  TtsDatasetHold hold(*ds);
  try {
    if (kind == TtsReportRun::Print) {
      TfmPrintGrid::PrintReport();
    } else {
      TfmPrintGrid::PreviewReport();
    }
  } catch (const std::exception& e) {
    throw EInvalidGridOperation(std::string("Error previewing report ") + e.what());
  }
}

bool PrepareDbGridForm(TosGridReport& report, TfmPrintDbGrid& form, TtsCustomGrid& grid) {
  bool cancel = false;
  std::string title = grid.PrintTitle, endText;
  TtsPrintOrientation orientation = grid.PrintOrientation;
  if (grid.OnPrintGrid) grid.OnPrintGrid(report, cancel, title, endText, orientation);
  if (cancel) return false;
  form.Title = title;
  form.EndOfReportText = endText;
  form.SetOrientation(orientation);
  form.SetGrid(&grid);
  return true;
}

namespace {

// The form is made for one run: a preview returns only when it was closed.
void RunDbGrid(TosGridReport& report, TtsCustomGrid& grid, TtsDatasetBinding& binding,
               TtsReportRun kind) {
  TtsDataset* ds = binding.Dataset();
  if (!ds) throw EInvalidGridOperation("No active Dataset to Preview!");
  {
    // However the run ends, the dataset returns to the record it was on.
    TtsDatasetHold hold(*ds);
    TfmPrintDbGrid form(&report, binding);
    if (!PrepareDbGridForm(report, form, grid)) return;
    try {
      if (kind == TtsReportRun::Print) {
        form.PrintReport();
      } else {
        form.PreviewReport();
      }
    } catch (const std::exception& e) {
      throw EInvalidGridOperation(std::string("PrintPreview Error - ") + e.what());
    }
  }
  grid.Invalidate();
  const std::string bookmark = ds->GetBookmark();
  if (grid.GridMode == gmListBox && !bookmark.empty())
    binding.Selection.SelectBookmark(bookmark, TtsSelectAction::Select);
}

}  // namespace

void DoPrintDbGrid(TosGridReport& report, TtsCustomGrid& grid, TtsDatasetBinding& binding) {
  RunDbGrid(report, grid, binding, TtsReportRun::Print);
}

void DoPreviewDbGrid(TosGridReport& report, TtsCustomGrid& grid, TtsDatasetBinding& binding) {
  RunDbGrid(report, grid, binding, TtsReportRun::Preview);
}
