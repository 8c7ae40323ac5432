// Tracked press positions: a data index read and written as a display
// position (see TSGrid_press.h).
#include "TSGrid_press.h"

#include "TSGrid_model.h"

namespace {
// Data items of the axis (the insert row included): 1 .. count - 1.
int ItemSlots(const TtsBaseGrid& g, TtsAxis axis) {
  return axis == TtsAxis::Cols ? g.ColCount() : g.RowCount();
}
}  // namespace

int TtsPressPos::Get() const {
  if (!tracked_) return raw_;
  if (unit_ == puData) return data_;
  // an item the grid no longer holds (a count shrunk without removing it,
  // as when the insert row is dropped) names nothing
  if (data_ >= ItemSlots(grid_, axis_)) return -1;
  return axis_ == TtsAxis::Cols ? grid_.DataToDisplayCol(data_) : grid_.DataToDisplayRow(data_);
}

TtsPressPos& TtsPressPos::operator=(int value) {
  const int itemSlots = ItemSlots(grid_, axis_);
  if (value < 1 || value >= itemSlots) {
    // outside, the heading or row bar, gone, or past the last item: kept
    // as it is (fixed positions that no change of order moves)
    tracked_ = false;
    raw_ = value;
    return *this;
  }
  tracked_ = true;
  if (unit_ == puData)
    data_ = value;
  else
    data_ = axis_ == TtsAxis::Cols ? grid_.DisplayToDataCol(value) : grid_.DisplayToDataRow(value);
  return *this;
}

bool TtsPressPos::FollowRemoved(int k) {
  if (!tracked_ || data_ < k) return false;
  if (data_ > k) {
    --data_;
    return false;
  }
  tracked_ = false;
  raw_ = kGone;
  return true;
}
