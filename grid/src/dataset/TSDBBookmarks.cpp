#include "TSDBBookmarks.h"

#include <algorithm>

#include "TSGrid_model.h"
#include "errors.h"

using brimo::cmpAfter;
using brimo::cmpBefore;
using brimo::cmpEqual;

// ----- order -----

uint8_t TtsBookmarkOrder::CompareBookmarks(const std::string& a, const std::string& b) const {
  if (a == b) return cmpEqual;
  if (TextOrder || !Dataset) return a < b ? cmpBefore : cmpAfter;
  if (a.empty()) return cmpBefore;
  if (b.empty()) return cmpAfter;
  const int c = Dataset->CompareBookmarks(a, b);
  return c < 0 ? cmpBefore : c > 0 ? cmpAfter : cmpEqual;
}

std::string TtsBookmarkOrder::NextBookmark(const std::string& b) const {
  if (!Dataset) return std::string();
  TtsDatasetHold hold(*Dataset);
  Dataset->GotoBookmark(b);
  Dataset->Next();
  return Dataset->Eof() ? std::string() : Dataset->GetBookmark();
}

TtsBkmPos TtsBookmarkOrder::Normalised(const TtsBkmPos& p) const {
  if (p.Position != bpJustAfter) return p;
  std::string next = NextBookmark(p.Bookmark);
  return next.empty() ? TtsBkmPos::AfterLast() : TtsBkmPos{next, bpJustBefore};
}

uint8_t TtsBookmarkOrder::ComparePositions(const TtsBkmPos& a, const TtsBkmPos& b) const {
  if (a.Position == b.Position && (a.Position == bpBeforeFirst || a.Position == bpAfterLast))
    return cmpEqual;
  if (a.Position == bpBeforeFirst || b.Position == bpAfterLast) return cmpBefore;
  if (a.Position == bpAfterLast || b.Position == bpBeforeFirst) return cmpAfter;
  if (a.Bookmark == b.Bookmark)
    return a.Position == b.Position ? cmpEqual : a.Position < b.Position ? cmpBefore : cmpAfter;
  // Different records: a just-after gap may be the just-before gap of the other.
  if (a.Position == bpJustAfter || b.Position == bpJustAfter) {
    TtsBkmPos na = Normalised(a), nb = Normalised(b);
    if (na.Position != a.Position || nb.Position != b.Position) return ComparePositions(na, nb);
  }
  return CompareBookmarks(a.Bookmark, b.Bookmark);
}

TtsBkmPos TtsBookmarkOrder::FirstRecordFrom(const TtsBkmPos& p) const {
  switch (p.Position) {
    case bpAt:
      return p;
    case bpJustBefore:
      return TtsBkmPos::At(p.Bookmark);
    case bpJustAfter: {
      std::string next = NextBookmark(p.Bookmark);
      return next.empty() ? TtsBkmPos::AfterLast() : TtsBkmPos::At(next);
    }
    case bpBeforeFirst: {
      if (!Dataset || Dataset->IsEmpty()) return TtsBkmPos::AfterLast();
      TtsDatasetHold hold(*Dataset);
      Dataset->First();
      return TtsBkmPos::At(Dataset->GetBookmark());
    }
    default:
      return TtsBkmPos::AfterLast();
  }
}

TtsBkmPos TtsBookmarkOrder::NextRecordAfter(const TtsBkmPos& p) const {
  if (p.Position == bpAt) return FirstRecordFrom(TtsBkmPos{p.Bookmark, bpJustAfter});
  return FirstRecordFrom(p);
}

bool TtsBookmarkOrder::CoversRecord(const TtsSelectedRange& r) const {
  TtsBkmPos first = FirstRecordFrom(r.First);
  return first.Position == bpAt && ComparePositions(first, r.Last) != cmpAfter;
}

// ----- bookmark set -----

uint8_t TtsBookmarkSetNode::CompareItem(brimo::TtsCustomSet* set, const brimo::TtsItem& item) {
  auto* bookmarks = dynamic_cast<TtsBookmarkSet*>(set);
  if (!bookmarks || !bookmarks->Order()) return brimo::TtsStringSetNode::CompareItem(set, item);
  return bookmarks->Order()->CompareBookmarks(*item.Str, Value);
}

const std::string* TtsBookmarkSet::Add(const std::string& bookmark) {
  list_.reset();
  return brimo::TtsStringSet::Add(bookmark);
}

void TtsBookmarkSet::Remove(const std::string& bookmark) {
  list_.reset();
  brimo::TtsStringSet::Remove(bookmark);
}

void TtsBookmarkSet::Clear() {
  list_.reset();
  brimo::TtsStringSet::Clear();
}

void TtsBookmarkSet::AssignSet(const brimo::TtsCustomSet& other) {
  if (!dynamic_cast<const TtsBookmarkSet*>(&other))
    throw EInvalidGridOperation("A bookmark set copies only another bookmark set");
  Clear();
  brimo::TtsStringSet::AssignSet(other);
}

const TtsSelectedList& TtsBookmarkSet::SelectedList() {
  if (!list_) {
    auto list = std::make_unique<TtsSelectedList>();
    auto keys = ToList();
    for (int i = 1; i <= keys->Count(); ++i) list->Add(*keys->Item(i).Str);
    list_ = std::move(list);
  }
  return *list_;
}

// ----- selected ranges -----

bool TtsSelectedRanges::Before(const TtsBkmPos& a, const TtsBkmPos& b) const {
  return order_.ComparePositions(a, b) == cmpBefore;
}

void TtsSelectedRanges::Ordered(TtsSelectedRange& r) const {
  if (Before(r.Last, r.First)) std::swap(r.First, r.Last);
}

void TtsSelectedRanges::Reserve(size_t need) {
  if (need > items_.capacity()) items_.reserve(need + 4);
}

void TtsSelectedRanges::Add(TtsSelectedRange r) {
  Ordered(r);
  if (!order_.CoversRecord(r)) return;
  // The first range that does not end, with a record to spare, before r.
  auto lo = std::partition_point(items_.begin(), items_.end(), [&](const TtsSelectedRange& x) {
    return Before(order_.NextRecordAfter(x.Last), r.First);
  });
  // The first range that starts, with a record to spare, after r.
  const TtsBkmPos afterR = order_.NextRecordAfter(r.Last);
  auto hi = std::partition_point(
      lo, items_.end(), [&](const TtsSelectedRange& x) { return !Before(afterR, x.First); });
  if (lo != hi) {
    if (Before(lo->First, r.First)) r.First = lo->First;
    if (Before(r.Last, (hi - 1)->Last)) r.Last = (hi - 1)->Last;
  }
  const auto at = lo - items_.begin();
  items_.erase(lo, hi);
  Reserve(items_.size() + 1);
  items_.insert(items_.begin() + at, r);
}

void TtsSelectedRanges::Remove(TtsSelectedRange r) {
  Ordered(r);
  // Cutting out no record would split a range into two that touch.
  if (!order_.CoversRecord(r)) return;
  // Records before r end at the gap just before its first; after r, just after its last.
  const TtsBkmPos cutFirst = r.First.IsGap() ? r.First : TtsBkmPos{r.First.Bookmark, bpJustBefore};
  const TtsBkmPos cutLast = r.Last.IsGap() ? r.Last : TtsBkmPos{r.Last.Bookmark, bpJustAfter};
  auto lo = std::partition_point(items_.begin(), items_.end(), [&](const TtsSelectedRange& x) {
    return Before(x.Last, r.First);
  });
  auto hi = std::partition_point(
      lo, items_.end(), [&](const TtsSelectedRange& x) { return !Before(r.Last, x.First); });
  if (lo == hi) return;
  std::vector<TtsSelectedRange> kept;
  TtsSelectedRange left{lo->First, cutFirst}, right{cutLast, (hi - 1)->Last};
  if (Before(left.First, r.First) && order_.CoversRecord(left)) kept.push_back(left);
  if (Before(r.Last, right.Last) && order_.CoversRecord(right)) kept.push_back(right);
  const auto at = lo - items_.begin();
  items_.erase(lo, hi);
  Reserve(items_.size() + kept.size());
  items_.insert(items_.begin() + at, kept.begin(), kept.end());
}

int TtsSelectedRanges::Find(const TtsBkmPos& p) const {
  auto it = std::partition_point(items_.begin(), items_.end(),
                                 [&](const TtsSelectedRange& x) { return Before(x.Last, p); });
  if (it == items_.end() || Before(p, it->First)) return -1;
  return static_cast<int>(it - items_.begin());
}

// ----- row selection -----

void TtsDatasetSelection::Changed() {
  if (grid_) {
    grid_->SelectionKind = (Inverted || AnySelected()) ? gsRowsSelected : gsNone;
    grid_->NotifyGridStatus();
  }
  if (OnRowStatesCleared) OnRowStatesCleared();
}

void TtsDatasetSelection::SelectBookmark(const std::string& bookmark, TtsSelectAction action) {
  if (action == TtsSelectAction::Select) {
    Bookmarks.Add(bookmark);
  } else {
    Bookmarks.Remove(bookmark);
  }
  Changed();
}

void TtsDatasetSelection::SelectRange(const TtsSelectedRange& r, TtsSelectAction action) {
  if (action == TtsSelectAction::Select) {
    Ranges.Add(r);
  } else {
    Ranges.Remove(r);
  }
  Changed();
}

void TtsDatasetSelection::Clear() {
  Bookmarks.Clear();
  Ranges.Clear();
  Inverted = false;
  Changed();
}

bool TtsDatasetSelection::IsRowSelected(const brimo::Variant& rowKey) const {
  if (!HasDataset()) return grid_ && grid_->GetRowSelected(rowKey.ToInt32());
  if (rowKey.Type() != brimo::VarType::String) {
    if (grid_) grid_->RaiseGridError("Invalid bookmark value");
    throw EInvalidGridOperation("Invalid bookmark value");
  }
  const std::string bookmark = rowKey.ToString();
  bool on = RangeMode ? Ranges.Find(TtsBkmPos::At(bookmark)) >= 0
                      : const_cast<TtsBookmarkSet&>(Bookmarks).Find(bookmark) != nullptr;
  return on != Inverted;
}
