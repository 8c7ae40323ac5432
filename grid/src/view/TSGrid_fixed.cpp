// Fixed columns and rows: the wanted counts the properties hold and the
// counts in force, which leave at least one column (row) to scroll.
#include <algorithm>

#include "TSGrid_draw.h"

int TtsBaseGrid::EffectiveFixed(TtsAxis axis) const {
  const bool cols = axis == TtsAxis::Cols;
  const int wanted = cols ? FixedColCount : FixedRowCount;
  // the base grid's count holds the row bar (heading) and the insert row
  const int base = cols ? ColCount() : RowCount();
  return std::max(0, std::min(base - 2, wanted));
}

void TtsBaseGrid::SetFixedColCount(int count) {
  if (count < 0 || count == FixedColCount) return;
  FixedColCount = count;
  ApplyFixedCols();
}

void TtsBaseGrid::SetFixedRowCount(int count) {
  if (count < 0 || count == FixedRowCount) return;
  FixedRowCount = count;
  ApplyFixedRows();
}

void TtsBaseGrid::ApplyFixed(TtsAxis axis) {
  const bool cols = axis == TtsAxis::Cols;
  int& applied = cols ? appliedFixedCols_ : appliedFixedRows_;
  const int now = EffectiveFixed(axis);
  if (now == applied) return;
  applied = now;
  if (IsReading()) return;  // the layout read applies its own origin
  HideEditor(cols ? heNormal : heForced);
  // the origin stays beyond the fixed part
  RefreshTopLeft(tlrInPaintLock);
  UpdateScrollBars();
  ShowEditor();
  Invalidate();
}
