// Drop-downs of the grid: the registry of grids with an open drop-down, the
// watcher that closes them on an outside press or a lost activation, the
// common close, and the fitting of a drop-down into the work area.
#include <QApplication>
#include <algorithm>

#include "TSGrid_model.h"
#include "system.h"

using namespace brimo;

namespace {

// One per process, touched on the user-interface thread only (the watcher's
// handlers run inside the event flow there), so it needs no lock.
struct DropDownRegistry {
  std::vector<TtsBaseGrid*> grids;  // first registered first
  std::unique_ptr<DropDownWatcher> watcher;
};

DropDownRegistry& Registry() {
  static DropDownRegistry registry;
  return registry;
}

bool IsRegistered(const TtsBaseGrid* grid) {
  const auto& grids = Registry().grids;
  return std::find(grids.begin(), grids.end(), grid) != grids.end();
}

// The press belongs to the grid: on its window or a window on it (the
// editor), on its combo list or on its date-time drop-down.
bool PressBelongsTo(TtsBaseGrid* grid, QWidget* pressed) {
  return pressed == grid || grid->isAncestorOf(pressed) || grid->IsComboDropDownWindow(pressed) ||
         grid->IsDateTimeDropDownWindow(pressed);
}

// Both handlers walk a copy, since a close unregisters its grid (and may
// destroy another), and skip a grid that has left the registry meanwhile:
// such a grid may be gone and is never touched.
void CloseOnPress(QWidget* pressed) {
  const auto visit = Registry().grids;
  for (auto it = visit.rbegin(); it != visit.rend(); ++it) {
    TtsBaseGrid* grid = *it;
    if (!IsRegistered(grid)) continue;
    if (PressBelongsTo(grid, pressed)) break;
    if (grid->IsDesignGrid() && !grid->IsDateTimeDroppedDown()) break;
    grid->CloseDropDowns(false);
  }
}

void CloseOnDeactivation() {
  const auto visit = Registry().grids;
  for (auto it = visit.rbegin(); it != visit.rend(); ++it) {
    TtsBaseGrid* grid = *it;
    if (!IsRegistered(grid)) continue;
    if (grid->IsDesignGrid() && !grid->IsDateTimeDroppedDown()) continue;
    grid->CloseDropDowns(false);
  }
}

}  // namespace

void TtsBaseGrid::InstallDropDownHooks(TtsBaseGrid* grid) {
  auto& registry = Registry();
  if (!registry.watcher)
    registry.watcher = std::make_unique<DropDownWatcher>(CloseOnPress, CloseOnDeactivation);
  // listed once however often it opens, so the one removal of any close
  // leaves no entry behind that would keep the watcher alive
  if (!IsRegistered(grid)) registry.grids.push_back(grid);
}

void TtsBaseGrid::RemoveDropDownHooks(TtsBaseGrid* grid) {
  auto& registry = Registry();
  std::erase(registry.grids, grid);
  if (registry.grids.empty()) registry.watcher.reset();
}

std::vector<TtsBaseGrid*> TtsBaseGrid::DropDownGrids() { return Registry().grids; }

bool TtsBaseGrid::DropDownHooksInstalled() { return Registry().watcher != nullptr; }

void TtsBaseGrid::CloseDropDowns(bool activateParent) {
  Rec("CloseDropDowns " + std::to_string(activateParent));
  if (CloseComboDropDown(activateParent, true))
    EndComboDropDown();
  else if (CloseDateTimeDropDown(activateParent, true))
    EndDateTimeDropDown();
}

bool TtsBaseGrid::IsDateTimeDroppedDown() const {
  if (DateTimeDropDownForm && DateTimeDropDownForm->isVisible()) return true;
  // a picker that shows its control somewhere else of its own
  QWidget* control = DateTimePicker ? DateTimePicker->GetControl() : nullptr;
  return control && control->parentWidget() != DateTimeDropDownForm.get();
}

bool TtsBaseGrid::IsDateTimeDropDownWindow(const QWidget* window) const {
  if (!window) return false;
  // the picker's control, also where it shows away from the drop-down form
  const QWidget* control = DateTimePicker ? DateTimePicker->GetControl() : nullptr;
  if (control && (window == control || control->isAncestorOf(window))) return true;
  return DateTimeDropDownForm &&
         (window == DateTimeDropDownForm.get() || DateTimeDropDownForm->isAncestorOf(window));
}

DropDownHost& TtsBaseGrid::DateTimeDropDownHost() {
  if (!DateTimeDropDownForm) DateTimeDropDownForm = std::make_unique<DropDownHost>(this);
  return *DateTimeDropDownForm;
}

bool TtsBaseGrid::CloseDateTimeDropDown(bool activateParent, bool repaint) {
  if (!IsDateTimeDroppedDown() && !DateTimeModalRunning) return false;
  if (DateTimeDropDownMode()) {
    DateTimeDropDownForm->hide();
    RemoveDropDownHooks(this);
  } else if (DateTimeDropDownForm) {
    DateTimeDropDownForm->close();
  }
  DateTimeModalRunning = false;
  const bool destroying = Destroying();
  if (repaint && !destroying) update();
  if (activateParent && !destroying && window() == QApplication::activeWindow()) window()->show();
  return true;
}

Point TtsBaseGrid::FitIntoWorkArea(const Rect& workArea, Point at, Size size, int cellRise) {
  if (at.X + size.cx > workArea.Right) at.X = std::max(workArea.Left, workArea.Right - size.cx);
  if (at.Y + size.cy > workArea.Bottom) at.Y = std::max(workArea.Top, at.Y - cellRise - size.cy);
  return at;
}

namespace {

// The work area of the screen holding the grid's middle, in absolute
// desktop coordinates (a screen beside the primary one starts past 0).
Rect GridWorkArea(const QWidget& grid) {
  QPoint middle = grid.mapToGlobal(grid.rect().center());
  return System().WorkAreaAt({middle.x(), middle.y()});
}

}  // namespace

Point TtsBaseGrid::FitDropDownToWorkArea(int, int dataRow, Point at, Size size) {
  // the grid draws its own lines: the row's bottom line is HorzLineWidth
  int cellRise = TCustomGrid_ts::GetRowHeight(DataToDisplayRow(dataRow)) - HorzLineWidth;
  return FitIntoWorkArea(GridWorkArea(*this), at, size, cellRise);
}

Point TtsBaseGrid::CentreInWorkArea(Size size) {
  Rect workArea = GridWorkArea(*this);
  return {workArea.Left + (workArea.Width() - size.cx) / 2,
          workArea.Top + (workArea.Height() - size.cy) / 2};
}
