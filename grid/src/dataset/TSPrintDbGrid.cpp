#include "TSPrintDbGrid.h"

#include <utility>

TfmPrintDbGrid::TfmPrintDbGrid(TosCustomGridReport* owner, TtsDatasetBinding& binding)
    : TfmPrintGrid(owner), binding_(binding) {
  auto before = std::move(qrGrid.BeforePrint);
  qrGrid.BeforePrint = [this, before](brimo::Report& r) {
    cursor_ = 0;
    return before(r);
  };
  auto need = std::move(qrGrid.NeedData);
  qrGrid.NeedData = [this, need](brimo::Report& r) {
    TtsDataset* ds = binding_.Dataset();
    if (ds && cursor_ < bookmarks_.size()) ds->GotoBookmark(bookmarks_[cursor_]);
    ++cursor_;
    return need(r);
  };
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
