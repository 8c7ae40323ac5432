// Rows of a dataset grid kept as bookmarks: positions between and at
// records, their order, the bookmark set of single selected rows, and the
// sorted list of selected bookmark ranges.
//
// A position names a record (at a bookmark) or a gap between records (before
// the first, just before or just after a bookmark, after the last). A range
// covers the records whose "at" position lies between its First and Last,
// both included; a range covering no record is never kept. Deciding whether
// a gap position lies before another moves the dataset to look at the
// neighbouring record and returns it to where it was.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TSDataset.h"
#include "TSSetLib.h"
#include "variant.h"

class TtsBaseGrid;

enum TtsBkmPosition : uint8_t { bpBeforeFirst, bpJustBefore, bpAt, bpJustAfter, bpAfterLast };

struct TtsBkmPos {
  std::string Bookmark;  // empty before the first and after the last record
  uint8_t Position = bpAt;
  static TtsBkmPos BeforeFirst() { return TtsBkmPos{std::string(), bpBeforeFirst}; }
  static TtsBkmPos AfterLast() { return TtsBkmPos{std::string(), bpAfterLast}; }
  static TtsBkmPos At(std::string b) { return TtsBkmPos{std::move(b), bpAt}; }
  bool IsGap() const { return Position != bpAt; }
};

struct TtsSelectedRange {
  TtsBkmPos First, Last;
};

// The order of bookmarks and positions under one dataset. Codes are those of
// the sets: cmpBefore when the first argument sorts before the second.
class TtsBookmarkOrder {
 public:
  TtsDataset* Dataset = nullptr;
  bool TextOrder = false;  // bookmarks ordered as plain texts

  uint8_t CompareBookmarks(const std::string& a, const std::string& b) const;
  uint8_t ComparePositions(const TtsBkmPos& a, const TtsBkmPos& b) const;
  // The first record at or after a position; after-last when there is none.
  TtsBkmPos FirstRecordFrom(const TtsBkmPos& p) const;
  // The first record strictly after a position; after-last when there is none.
  TtsBkmPos NextRecordAfter(const TtsBkmPos& p) const;
  // Whether a range covers at least one record.
  bool CoversRecord(const TtsSelectedRange& r) const;

 private:
  // The bookmark of the record after the given one, empty after the last.
  std::string NextBookmark(const std::string& b) const;
  // A just-after gap as the just-before gap of the next record (or after-last).
  TtsBkmPos Normalised(const TtsBkmPos& p) const;
};

// Bookmark texts of selected rows, in the set's order.
class TtsSelectedList {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  const std::string& Strings(int index) const { return items_.at(static_cast<size_t>(index)); }
  void Add(const std::string& s) { items_.push_back(s); }

 private:
  std::vector<std::string> items_;
};

class TtsBookmarkSetNode : public brimo::TtsStringSetNode {
 public:
  using brimo::TtsStringSetNode::TtsStringSetNode;
  uint8_t CompareItem(brimo::TtsCustomSet* set, const brimo::TtsItem& item) override;
};

// A set of bookmarks in the dataset's bookmark order, with a list of its
// members that is built on first use after each change.
class TtsBookmarkSet : public brimo::TtsStringSet {
 public:
  explicit TtsBookmarkSet(const TtsBookmarkOrder* order = nullptr) : order_(order) {}
  ~TtsBookmarkSet() override { Clear(); }
  const TtsBookmarkOrder* Order() const { return order_; }
  const std::string* Add(const std::string& bookmark);
  void Remove(const std::string& bookmark);
  void Clear() override;
  // Copies another bookmark set; EInvalidGridOperation for any other kind of set.
  void AssignSet(const brimo::TtsCustomSet& other) override;
  const TtsSelectedList& SelectedList();

 protected:
  brimo::TtsSetNode* CreateNode(const brimo::TtsItem& key) override {
    return new TtsBookmarkSetNode(*key.Str);
  }

 private:
  const TtsBookmarkOrder* order_;
  std::unique_ptr<TtsSelectedList> list_;
};

// Selected ranges, sorted and apart: no two overlap or touch (touching ranges
// have no record between them and are kept as one).
class TtsSelectedRanges {
 public:
  explicit TtsSelectedRanges(const TtsBookmarkOrder& order) : order_(order) {}
  int Count() const { return static_cast<int>(items_.size()); }
  int Capacity() const { return static_cast<int>(items_.capacity()); }
  const TtsSelectedRange& Item(int index) const { return items_.at(static_cast<size_t>(index)); }
  // A range given last-first is taken first-last.
  void Add(TtsSelectedRange r);
  void Remove(TtsSelectedRange r);
  void Clear() { items_.clear(); }
  // The index of the range covering the position, or -1.
  int Find(const TtsBkmPos& p) const;

 private:
  bool Before(const TtsBkmPos& a, const TtsBkmPos& b) const;
  void Ordered(TtsSelectedRange& r) const;
  void Reserve(size_t need);
  const TtsBookmarkOrder& order_;
  std::vector<TtsSelectedRange> items_;
};

enum class TtsSelectAction : uint8_t { Select, Deselect };

// The row selection of a dataset grid: single bookmarks, or ranges in range
// mode; inverted, it lists the rows that are not selected. Without a dataset
// the grid's own row selection answers.
class TtsDatasetSelection {
 public:
  explicit TtsDatasetSelection(TtsBaseGrid* grid) : grid_(grid) {}
  TtsBookmarkOrder Order;
  TtsBookmarkSet Bookmarks{&Order};
  TtsSelectedRanges Ranges{Order};
  bool RangeMode = false;
  bool Inverted = false;
  // The record buffer's cached row states are stale; called after every change.
  std::function<void()> OnRowStatesCleared;

  void SelectBookmark(const std::string& bookmark, TtsSelectAction action);
  void SelectRange(const TtsSelectedRange& r, TtsSelectAction action);
  void Clear();
  // A row key: the grid's data row without a dataset, else a bookmark text
  // ("Invalid bookmark value" otherwise).
  bool IsRowSelected(const brimo::Variant& rowKey) const;
  bool AnySelected() const { return Bookmarks.Count() > 0 || Ranges.Count() > 0; }

 private:
  bool HasDataset() const { return Order.Dataset != nullptr; }
  void Changed();
  TtsBaseGrid* grid_;
};
