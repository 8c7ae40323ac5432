// Searches for the next or previous enterable column or row, and the first
// and last ones. Display positions throughout; column 0 is the row bar and
// row 0 the heading, so a search never answers either. One routine serves
// both axes (columns: true); the named entry points pick the axis.
#include <algorithm>

#include "TSGrid_model.h"

// A position may take part in a selection unless it is a user-fixed column
// or row while SelectFixed is off. A position of 0 or less, or one past the
// fixed ones, passes on that axis.
bool TtsBaseGrid::CanSelectAt(int displayCol, int displayRow) const {
  bool colPart = displayCol <= 0 || displayCol > EffectiveFixedCols() || SelectFixed;
  if (displayRow <= 0 || displayRow > EffectiveFixedRows()) return colPart;
  return SelectFixed && colPart;
}

int TtsBaseGrid::LastSearchPosition(bool columns) const {
  return columns ? ColCount() - 1 : RowCount() - 1;
}

bool TtsBaseGrid::IsEnterableAt(bool columns, int display, TtsSearchRule rule) const {
  if (display < 1 || display > LastSearchPosition(columns)) return false;
  int data = columns ? DisplayToDataCol(display) : DisplayToDataRow(display);
  const TtsCol* col = columns ? Col(data) : nullptr;
  bool visible = columns ? (col && col->Visible) : IsRowVisible(data);
  if (!visible) return false;
  bool restricted = (rule & srSelectableOnly) || GridMode == gmListBox;
  if (restricted && !(columns ? CanSelectAt(display, -1) : CanSelectAt(-1, display))) return false;
  bool skipping = (rule & srSkipReadOnly) && GridMode != gmListBox;
  bool readOnly = columns ? col->GetReadOnly() : GetRowReadOnly(data);
  return !(skipping && readOnly);
}

bool TtsBaseGrid::FindEnterable(bool columns, int from, int step, TtsSearchRule rule,
                                int& found) const {
  int last = LastSearchPosition(columns);
  int p = from + step;
  if (step > 0)
    p = std::max(p, 1);
  else
    p = std::min(p, last);
  for (; p >= 1 && p <= last; p += step)
    if (IsEnterableAt(columns, p, rule)) {
      found = p;
      return true;
    }
  return false;
}

static TtsSearchRule RuleOf(bool skipReadOnly, bool selectableOnly) {
  return TtsSearchRule((skipReadOnly ? srSkipReadOnly : srAny) |
                       (selectableOnly ? srSelectableOnly : srAny));
}

bool TtsBaseGrid::FindNextCol(int displayCol, bool skipReadOnly, bool selectableOnly,
                              int& found) const {
  return FindEnterable(true, displayCol, 1, RuleOf(skipReadOnly, selectableOnly), found);
}
bool TtsBaseGrid::FindPrevCol(int displayCol, bool skipReadOnly, bool selectableOnly,
                              int& found) const {
  return FindEnterable(true, displayCol, -1, RuleOf(skipReadOnly, selectableOnly), found);
}
bool TtsBaseGrid::FindNextRow(int displayRow, bool skipReadOnly, bool selectableOnly,
                              int& found) const {
  return FindEnterable(false, displayRow, 1, RuleOf(skipReadOnly, selectableOnly), found);
}
bool TtsBaseGrid::FindPrevRow(int displayRow, bool skipReadOnly, bool selectableOnly,
                              int& found) const {
  return FindEnterable(false, displayRow, -1, RuleOf(skipReadOnly, selectableOnly), found);
}

int TtsBaseGrid::FirstEnterableCol(bool skipReadOnly) const {
  int c = 0;
  return FindNextCol(0, skipReadOnly, false, c) ? c : 0;
}

int TtsBaseGrid::LastEnterableCol(bool skipReadOnly) const {
  int c = 0;
  return FindPrevCol(ColCount(), skipReadOnly, false, c) ? c : 0;
}

// The insert row is never the first enterable row: it lies past Rows.
int TtsBaseGrid::FirstEnterableRow(bool skipReadOnly, bool selectableOnly) const {
  int r = 0;
  if (!FindNextRow(0, skipReadOnly, selectableOnly, r)) return 0;
  return r > Rows() ? 0 : r;
}

// The last data row that may be entered; in gmEditInsert the insert row
// when no data row may be.
int TtsBaseGrid::LastEnterableRow(bool skipReadOnly, bool selectableOnly) const {
  int r = 0;
  if (FindPrevRow(Rows() + 1, skipReadOnly, selectableOnly, r)) return r;
  return IsInsertRowShown(RowCount() - 1) ? RowCount() - 1 : 0;
}

int TtsBaseGrid::FirstNonFixedCol() const {
  int c = 0;
  return FindNextCol(FixedDisplayCols() - 1, false, false, c) ? c : 0;
}

int TtsBaseGrid::FirstNonFixedRow() const {
  int r = 0;
  return FindNextRow(FixedDisplayRows() - 1, false, false, r) ? r : FirstScrollableRow();
}
