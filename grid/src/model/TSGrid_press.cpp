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
  if (!follows_ || value < 1 || value >= itemSlots) {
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

void TtsPressPos::Follow(bool on) {
  if (on == follows_) return;
  const int now = Get();
  follows_ = on;
  *this = now;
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

TtsPressRecord::TtsRemoval TtsPressRecord::FollowRemoved(TtsAxis axis, int p, int k, int items,
                                                         int dragAnchor, TtsRemovalMove move) {
  const bool cols = axis == TtsAxis::Cols;
  auto stepTowards = [&](TtsPressPos& end, int towards) {
    if (end.Axis() != axis || end != p) return;
    end = p > towards || p >= items ? p - 1 : p + 1;
  };
  stepTowards(cols ? DragEndCol : DragEndRow, dragAnchor);
  // The range's anchor whose cell goes steps onto the cell after it (the
  // one before it at the end), which then stands where it stood; held as a
  // display position, it moves up with the cells after the one removed.
  TtsPressPos& anchor = cols ? AnchorCol : AnchorRow;
  if (anchor.Follows()) {
    if (anchor == p) anchor = p < items ? p + 1 : p - 1;
  } else if (anchor > p || (anchor == p && p >= items)) {
    anchor = anchor - 1;
  }
  if (move == rmMoving && MoveSource != p) stepTowards(MoveTarget, MoveSource);
  bool buttonGone = false, hoverGone = false, moveSourceGone = false, borderGone = false;
  ForEach([&](TtsPressPos& pos) {
    if (pos.Axis() != axis || !pos.FollowRemoved(k)) return;
    if (&pos == &ButtonCol || &pos == &ButtonRow) buttonGone = true;
    if (&pos == &HoverCol || &pos == &HoverRow) hoverGone = true;
    if (&pos == &MoveSource) moveSourceGone = true;
    if (&pos == &ResizeItem) borderGone = true;
  });
  if (UpCol.Gone()) UpCol = -1;
  if (UpRow.Gone()) UpRow = -1;
  if (buttonGone) ButtonCol = ButtonRow = -1;
  if (hoverGone) {
    HoverCol = HoverRow = -1;
    HoverSpinHalf = shNone;
  }
  if (borderGone) ResizeItem = -1;
  if (moveSourceGone) MoveSource = MoveTarget = -1;
  TtsRemoval gone;
  gone.Button = buttonGone;
  return gone;
}
