// The dataset binding over a small in-memory dataset: bookmark and position
// order, selected bookmark ranges against a reference set, the bookmark set,
// bound columns and their stream property, and the dataset print path.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "TSDBBookmarks.h"
#include "grid_model_check.h"
#include "memory_dataset.h"

namespace {

using brimo::cmpAfter;
using brimo::cmpBefore;
using brimo::cmpEqual;

// Records 0..n-1 with one text field "Name" holding "r<index>".
void Fill(MemoryDataset& ds, int n) {
  for (int i = 0; i < n; ++i) ds.Append({"r" + std::to_string(i)});
}

TtsBkmPos Pos(MemoryDataset& ds, uint8_t kind, int index) {
  if (kind == bpBeforeFirst) return TtsBkmPos::BeforeFirst();
  if (kind == bpAfterLast) return TtsBkmPos::AfterLast();
  return TtsBkmPos{ds.BookmarkAt(index), kind};
}

TEST(DatasetBookmarks, BookmarksAndPositionsFollowTheDatasetsOrder) {
  MemoryDataset ds({"Name"});
  Fill(ds, 12);  // bookmarks k1..k12: "k10" sorts before "k9" as text
  TtsBookmarkOrder order;
  order.Dataset = &ds;
  EXPECT_EQ(order.CompareBookmarks("k9", "k10"), cmpBefore);
  EXPECT_EQ(order.CompareBookmarks("k10", "k10"), cmpEqual);
  EXPECT_EQ(order.CompareBookmarks("", "k1"), cmpBefore);
  EXPECT_EQ(order.CompareBookmarks("k1", ""), cmpAfter);
  order.TextOrder = true;
  EXPECT_EQ(order.CompareBookmarks("k9", "k10"), cmpAfter);
  order.TextOrder = false;

  struct Case {
    uint8_t KindA;
    int A;
    uint8_t KindB;
    int B;
    uint8_t Want;
  };
  const Case cases[] = {
      {bpBeforeFirst, 0, bpBeforeFirst, 0, cmpEqual},
      {bpAfterLast, 0, bpAfterLast, 0, cmpEqual},
      {bpBeforeFirst, 0, bpJustBefore, 0, cmpBefore},
      {bpAfterLast, 0, bpJustAfter, 11, cmpAfter},
      {bpJustBefore, 3, bpAt, 3, cmpBefore},
      {bpJustAfter, 3, bpAt, 3, cmpAfter},
      {bpAt, 8, bpAt, 9, cmpBefore},  // k9 before k10
      // The gap after one record is the gap before the next.
      {bpJustAfter, 3, bpJustBefore, 4, cmpEqual},
      {bpJustAfter, 3, bpAt, 4, cmpBefore},
      {bpAt, 4, bpJustAfter, 3, cmpAfter},
      {bpJustAfter, 11, bpAfterLast, 0, cmpBefore},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.KindA) << ":" << c.A << " vs " << int(c.KindB) << ":"
                                    << c.B);
    EXPECT_EQ(order.ComparePositions(Pos(ds, c.KindA, c.A), Pos(ds, c.KindB, c.B)), c.Want);
  }
  // Looking at neighbouring records leaves the dataset where it was.
  ds.SetRecNo(5);
  order.ComparePositions(Pos(ds, bpJustAfter, 3), Pos(ds, bpJustBefore, 4));
  EXPECT_EQ(ds.RecNo(), 5);
}

TtsSelectedRange Range(MemoryDataset& ds, int first, int last) {
  return TtsSelectedRange{TtsBkmPos::At(ds.BookmarkAt(first)), TtsBkmPos::At(ds.BookmarkAt(last))};
}

std::vector<std::pair<int, int>> Spans(MemoryDataset& ds, const TtsSelectedRanges& ranges) {
  std::vector<std::pair<int, int>> out;
  auto index = [&](const TtsBkmPos& p) {
    for (int i = 0; i < ds.RecordCount(); ++i)
      if (ds.BookmarkAt(i) == p.Bookmark) return i;
    return -1;
  };
  for (int i = 0; i < ranges.Count(); ++i)
    out.emplace_back(index(ranges.Item(i).First), index(ranges.Item(i).Last));
  return out;
}

TEST(DatasetBookmarks, RangesMergeWhenTheyTouchAndSplitWhenCut) {
  MemoryDataset ds({"Name"});
  Fill(ds, 20);
  TtsBookmarkOrder order;
  order.Dataset = &ds;
  TtsSelectedRanges ranges(order);
  using Spans_ = std::vector<std::pair<int, int>>;

  ranges.Add(Range(ds, 2, 4));
  ranges.Add(Range(ds, 10, 12));
  EXPECT_EQ(Spans(ds, ranges), (Spans_{{2, 4}, {10, 12}}));
  ranges.Add(Range(ds, 3, 11));  // bridges both
  EXPECT_EQ(Spans(ds, ranges), (Spans_{{2, 12}}));
  ranges.Add(Range(ds, 14, 13));  // given last-first; touches 12
  EXPECT_EQ(Spans(ds, ranges), (Spans_{{2, 14}}));

  ranges.Remove(Range(ds, 6, 8));  // the middle: two ranges remain
  ASSERT_EQ(ranges.Count(), 2);
  EXPECT_EQ(ranges.Find(TtsBkmPos::At(ds.BookmarkAt(5))), 0);
  EXPECT_EQ(ranges.Find(TtsBkmPos::At(ds.BookmarkAt(6))), -1);
  EXPECT_EQ(ranges.Find(TtsBkmPos::At(ds.BookmarkAt(8))), -1);
  EXPECT_EQ(ranges.Find(TtsBkmPos::At(ds.BookmarkAt(9))), 1);
  EXPECT_EQ(ranges.Item(0).Last.Position, bpJustBefore);
  EXPECT_EQ(ranges.Item(1).First.Position, bpJustAfter);
  // Selecting the cut again joins the pieces into one range.
  ranges.Add(Range(ds, 6, 8));
  ASSERT_EQ(ranges.Count(), 1);
  EXPECT_EQ(ranges.Find(TtsBkmPos::At(ds.BookmarkAt(7))), 0);
  // A range that covers no record is not kept.
  ranges.Add(TtsSelectedRange{Pos(ds, bpJustAfter, 17), Pos(ds, bpJustBefore, 18)});
  EXPECT_EQ(ranges.Count(), 1);
  EXPECT_GE(ranges.Capacity(), ranges.Count());
}

// Where a position lies on a line of gaps and records: gap before record i is
// 2i, record i is 2i+1, so the gap after record i is the gap before record i+1.
int Coordinate(uint8_t kind, int index, int n) {
  switch (kind) {
    case bpBeforeFirst:
      return 0;
    case bpJustBefore:
      return 2 * index;
    case bpAt:
      return 2 * index + 1;
    case bpJustAfter:
      return 2 * index + 2;
    default:
      return 2 * n;
  }
}

TEST(DatasetBookmarks, SelectionAgreesWithAReferenceSetUnderRandomSelectsAndDeselects) {
  const int n = 30;
  MemoryDataset ds({"Name"});
  Fill(ds, n);
  TtsGrid grid;
  std::vector<std::pair<int, int>> statuses;
  grid.OnGridStatusChanged = [&](int o, int s) { statuses.emplace_back(o, s); };
  TtsDatasetSelection sel(&grid);
  sel.Order.Dataset = &ds;
  sel.RangeMode = true;
  int clears = 0;
  sel.OnRowStatesCleared = [&] { ++clears; };
  std::set<int> ref;
  std::mt19937 rng(34);
  auto pick = [&](uint8_t& kind, int& index) {
    // Mostly records, with every kind of gap among them.
    const uint8_t kinds[] = {bpAt, bpAt, bpAt, bpJustBefore, bpJustAfter, bpBeforeFirst,
                             bpAfterLast};
    kind = kinds[rng() % 7];
    index = int(rng() % n);
  };
  for (int step = 0; step < 600; ++step) {
    uint8_t ka, kb;
    int a, b;
    pick(ka, a);
    pick(kb, b);
    const bool select = rng() % 3 != 0;
    int ca = Coordinate(ka, a, n), cb = Coordinate(kb, b, n);
    if (ca > cb) std::swap(ca, cb);
    for (int i = 0; i < n; ++i) {
      const int c = 2 * i + 1;
      if (c < ca || c > cb) continue;
      if (select) {
        ref.insert(i);
      } else {
        ref.erase(i);
      }
    }
    sel.SelectRange(TtsSelectedRange{Pos(ds, ka, a), Pos(ds, kb, b)}, select);
    ds.SetRecNo(step % n);

    SCOPED_TRACE(step);
    for (int i = 0; i < n; ++i)
      ASSERT_EQ(sel.IsRowSelected(brimo::Variant::FromString(ds.BookmarkAt(i))), ref.count(i) > 0)
          << "record " << i;
    // Sorted, each covering a record, and a record apart from the next.
    for (int r = 0; r < sel.Ranges.Count(); ++r) {
      ASSERT_TRUE(sel.Order.CoversRecord(sel.Ranges.Item(r)));
      if (r > 0) {
        const TtsBkmPos gap = sel.Order.NextRecordAfter(sel.Ranges.Item(r - 1).Last);
        ASSERT_EQ(sel.Order.ComparePositions(gap, sel.Ranges.Item(r).First), cmpBefore);
      }
    }
    ASSERT_EQ(grid.SelectionKind, ref.empty() ? selNone : selRows);
    ASSERT_EQ(ds.RecNo(), step % n);  // comparing never moved the dataset
  }
  EXPECT_EQ(clears, 600);
  EXPECT_FALSE(statuses.empty());
  // Inverted, the listed rows are the ones not selected.
  sel.Inverted = true;
  for (int i = 0; i < n; ++i)
    EXPECT_EQ(sel.IsRowSelected(brimo::Variant::FromString(ds.BookmarkAt(i))), ref.count(i) == 0);
}

TEST(DatasetBookmarks, BookmarkSetKeepsDatasetOrderAndRebuildsItsListAfterChanges) {
  MemoryDataset ds({"Name"});
  Fill(ds, 12);
  TtsGrid grid;
  TtsDatasetSelection sel(&grid);
  sel.Order.Dataset = &ds;
  for (const char* b : {"k10", "k2", "k9"}) sel.SelectBookmark(b, true);
  const TtsSelectedList& list = sel.Bookmarks.SelectedList();
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Strings(0), "k2");
  EXPECT_EQ(list.Strings(1), "k9");
  EXPECT_EQ(list.Strings(2), "k10");
  sel.SelectBookmark("k9", false);
  EXPECT_EQ(sel.Bookmarks.SelectedList().Count(), 2);
  EXPECT_TRUE(sel.IsRowSelected(brimo::Variant::FromString("k10")));
  EXPECT_FALSE(sel.IsRowSelected(brimo::Variant::FromString("k9")));
  EXPECT_EQ(grid.SelectionKind, selRows);

  TtsBookmarkSet copy(&sel.Order);
  copy.AssignSet(sel.Bookmarks);
  EXPECT_EQ(copy.SelectedList().Count(), 2);
  brimo::TtsStringSet plain;
  EXPECT_THROW(copy.AssignSet(plain), EInvalidGridOperation);

  // A row key that is not a bookmark text.
  try {
    sel.IsRowSelected(brimo::Variant::FromInteger(3));
    ADD_FAILURE() << "no error";
  } catch (const EInvalidGridOperation& e) {
    EXPECT_NE(std::string(e.what()).find("Invalid bookmark value"), std::string::npos);
  }
  sel.Clear();
  EXPECT_EQ(grid.SelectionKind, selNone);
  // Without a dataset the grid's own row selection answers.
  sel.Order.Dataset = nullptr;
  grid.SetRows(5);
  grid.SetRowSelected(2, true);
  EXPECT_TRUE(sel.IsRowSelected(brimo::Variant::FromInteger(2)));
  EXPECT_FALSE(sel.IsRowSelected(brimo::Variant::FromInteger(3)));
}

}  // namespace
