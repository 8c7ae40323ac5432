// The dataset binding over a small in-memory dataset: bookmark and position
// order, selected bookmark ranges against a reference set, the bookmark set,
// bound columns (their stream property, and their field label where the grid
// shows, exports and prints headings), and the dataset print path and form.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

#include "TSDBBookmarks.h"
#include "TSDBCol.h"
#include "TSPrintDbGrid.h"
#include "grid_model_check.h"
#include "grid_persist_helpers.h"
#include "grid_view_oracle.h"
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
    SCOPED_TRACE(testing::Message()
                 << int(c.KindA) << ":" << c.A << " vs " << int(c.KindB) << ":" << c.B);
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
  grid.OnGridStatusChanged = [&](TtsGridStatus o, TtsGridStatus s) { statuses.emplace_back(o, s); };
  TtsDatasetSelection sel(&grid);
  sel.Order.Dataset = &ds;
  sel.RangeMode = true;
  int clears = 0;
  sel.OnRowStatesCleared = [&] { ++clears; };
  std::set<int> ref;
  std::mt19937 rng(34);
  auto pick = [&](uint8_t& kind, int& index) {
    // Mostly records, with every kind of gap among them.
    const uint8_t kinds[] = {bpAt,        bpAt,          bpAt,       bpJustBefore,
                             bpJustAfter, bpBeforeFirst, bpAfterLast};
    kind = kinds[rng() % 7];
    index = int(rng() % n);
  };
  for (int step = 0; step < 600; ++step) {
    uint8_t ka, kb;
    int a, b;
    pick(ka, a);
    pick(kb, b);
    const TtsSelectAction action =
        rng() % 3 != 0 ? TtsSelectAction::Select : TtsSelectAction::Deselect;
    const bool select = action == TtsSelectAction::Select;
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
    sel.SelectRange(TtsSelectedRange{Pos(ds, ka, a), Pos(ds, kb, b)}, action);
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
    ASSERT_EQ(grid.SelectionKind, ref.empty() ? gsNone : gsRowsSelected);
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
  for (const char* b : {"k10", "k2", "k9"}) sel.SelectBookmark(b, TtsSelectAction::Select);
  const TtsSelectedList& list = sel.Bookmarks.SelectedList();
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Strings(0), "k2");
  EXPECT_EQ(list.Strings(1), "k9");
  EXPECT_EQ(list.Strings(2), "k10");
  sel.SelectBookmark("k9", TtsSelectAction::Deselect);
  EXPECT_EQ(sel.Bookmarks.SelectedList().Count(), 2);
  EXPECT_TRUE(sel.IsRowSelected(brimo::Variant::FromString("k10")));
  EXPECT_FALSE(sel.IsRowSelected(brimo::Variant::FromString("k9")));
  EXPECT_EQ(grid.SelectionKind, gsRowsSelected);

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
  EXPECT_EQ(grid.SelectionKind, gsNone);
  // Without a dataset the grid's own row selection answers.
  sel.Order.Dataset = nullptr;
  grid.SetRows(5);
  grid.SetRowSelected(2, true);
  EXPECT_TRUE(sel.IsRowSelected(brimo::Variant::FromInteger(2)));
  EXPECT_FALSE(sel.IsRowSelected(brimo::Variant::FromInteger(3)));
}

// A grid with three bound columns over a dataset of a text, a Boolean and a
// calculated field.
struct BoundGrid {
  MemoryDataset ds;
  TtsDataSource source;
  TtsGrid grid;
  TtsDatasetBinding binding{&grid};
  BoundGrid() {
    TtsField& name = ds.AddField("Name");
    name.DisplayLabel = "Fluid name";
    name.DataSize = 24;
    name.DisplayWidth = 12;
    TtsField& flag = ds.AddField("Saturated", ftBoolean);
    flag.DisplayWidth = 1;
    TtsField& total = ds.AddField("Total", ftFloat);
    total.Calculated = true;
    total.Alignment = brimo::taRightJustify;
    ds.Append({"Water", "True", "1"});
    ds.Append({"Ammonia, saturated liquid", std::nullopt, "2"});
    ds.Append({"Argon", "False", "3"});
    source.DataSet = &ds;
    grid.SetCols(3);
    UseBoundColumns(grid, binding);
    binding.SetDataSource(&source);
  }
  TtsDBCol& Col(int c) { return *static_cast<TtsDBCol*>(grid.Col(c)); }
};

TEST(DatasetColumns, FieldDerivedPropertiesFollowTheFieldUntilSetByHand) {
  BoundGrid b;
  TtsDBCol& name = b.Col(1);
  EXPECT_EQ(name.GetHeading(), "");
  name.SetFieldName("name");  // found ignoring case; takes the field's own name
  EXPECT_EQ(name.FieldName, "Name");
  EXPECT_EQ(name.GetHeading(), "Fluid name");
  EXPECT_EQ(name.MaxLength, 24);
  EXPECT_EQ(name.ControlType, ctText);
  const int derived = name.Width;
  EXPECT_GT(derived, b.grid.DefaultColWidth());
  EXPECT_EQ(name.AssignedValues, 0);

  TtsDBCol& flag = b.Col(2);
  flag.SetFieldName("Saturated");
  EXPECT_EQ(flag.ControlType, ctCheck);
  EXPECT_TRUE(flag.AllowGrayed);  // not required
  // A width set by hand stays when the field is bound again; one never set
  // is taken from the field again.
  flag.SetWidth(90);
  EXPECT_EQ(flag.AssignedValues, avWidth);
  b.ds.Field(1)->DisplayWidth = 3;
  b.ds.Field(0)->DisplayWidth = 30;
  b.binding.BuildFieldLinks();
  EXPECT_EQ(flag.Width, 90);
  EXPECT_GT(name.Width, derived);

  TtsDBCol& total = b.Col(3);
  total.SetFieldName("Total");
  EXPECT_FALSE(total.CanModify());  // calculated
  EXPECT_TRUE(name.CanModify());
  EXPECT_EQ(total.GetAlignment(), brimo::taRightJustify);
  EXPECT_EQ(total.GetHorzAlignment(), htaRight);
  total.SetHorzAlignment(htaCenter);
  EXPECT_EQ(total.GetHorzAlignment(), htaCenter);
  EXPECT_EQ(total.AssignedValues, avAlignment);
  total.ResetProperties({rgHorzAlignment});
  EXPECT_EQ(total.AssignedValues, 0);
  EXPECT_EQ(total.GetHorzAlignment(), htaRight);
  b.ds.Field(0)->ReadOnly = true;
  EXPECT_TRUE(name.GetReadOnly());
  EXPECT_FALSE(name.CanModify());
  // An own heading wins; without a field the heading is the field name.
  name.SetHeading("Substance");
  EXPECT_EQ(name.GetHeading(), "Substance");
  total.SetFieldName("Missing");
  EXPECT_EQ(total.FieldLink(), nullptr);
  EXPECT_EQ(total.GetHeading(), "Missing");
  EXPECT_EQ(total.Width, b.grid.DefaultColWidth());
}

// A property name and a text value as the form stream holds them.
std::string StringProperty(const std::string& name, const std::string& text) {
  std::string out = name;
  out += char(brimo::ValueTag::String);
  for (int i = 0; i < 4; ++i) out += char((text.size() >> (8 * i)) & 0xFF);
  return out + text;
}

TEST(DatasetColumns, AssignedValuesRoundTripThroughTheFormStream) {
  BoundGrid a;
  a.Col(1).SetFieldName("Name");
  a.Col(1).SetWidth(123);
  a.Col(1).SetMaxLength(5);
  a.Col(2).SetFieldName("Saturated");
  a.Col(2).SetControlType(ctText);
  a.Col(2).SetAllowGrayed(false);
  const std::string bytes = persist_test::SaveForm(a.grid);
  // Written as a one-character text holding the flags.
  EXPECT_NE(
      bytes.find(StringProperty("AssignedValues", std::string(1, char(avWidth | avMaxLength)))),
      std::string::npos);

  BoundGrid b;
  persist_test::LoadForm(b.grid, bytes);
  EXPECT_EQ(b.Col(1).AssignedValues, avWidth | avMaxLength);
  EXPECT_EQ(b.Col(2).AssignedValues, avControlType | avAllowGrayed);
  EXPECT_EQ(b.Col(3).AssignedValues, 0);
  EXPECT_EQ(b.Col(1).Width, 123);
  EXPECT_EQ(b.Col(1).MaxLength, 5);
  // Binding the fields after loading re-derives only what was not set by hand.
  b.binding.BuildFieldLinks();
  for (int c : {1, 2}) b.Col(c).BindFieldLink(b.binding.LinkOf(b.Col(c).FieldName));
  EXPECT_EQ(b.Col(1).Width, 123);
  EXPECT_EQ(b.Col(1).MaxLength, 5);
  EXPECT_EQ(b.Col(2).ControlType, ctText);
  EXPECT_FALSE(b.Col(2).AllowGrayed);
  EXPECT_EQ(b.Col(2).Width, a.Col(2).Width);
}

TEST(DatasetColumns, AMalformedAssignedValuesIsAReadError) {
  BoundGrid a;
  a.Col(1).SetFieldName("Name");
  a.Col(1).SetWidth(77);
  std::string bytes = persist_test::SaveForm(a.grid);
  const std::string one = StringProperty("AssignedValues", std::string(1, char(avWidth)));
  const size_t at = bytes.find(one);
  ASSERT_NE(at, std::string::npos);
  bytes.replace(at, one.size(),
                StringProperty("AssignedValues", std::string(1, char(avWidth)) + 'x'));
  BoundGrid b;
  try {
    persist_test::LoadForm(b.grid, bytes);
    ADD_FAILURE() << "no error";
  } catch (const brimo::EReadError& e) {
    EXPECT_NE(std::string(e.what()).find("Invalid AssignedValues"), std::string::npos) << e.what();
  }
}

TEST(DatasetColumns, WidestTextWalksEveryRecordAndReturnsTheDatasetAlsoOnAnError) {
  BoundGrid b;
  TtsDBCol& name = b.Col(1);
  name.SetFieldName("Name");
  b.ds.SetRecNo(1);
  const int widest = name.GetMaxTextWidth();
  EXPECT_GT(widest, 0);
  EXPECT_EQ(b.ds.RecNo(), 1);
  EXPECT_EQ(b.grid.RedrawLockCount, 0);
  b.ds.SetRecNo(2);
  b.ds.FailNextAfter = 1;  // reading the second record fails
  EXPECT_THROW(name.GetMaxTextWidth(), std::runtime_error);
  EXPECT_EQ(b.ds.RecNo(), 2);
  EXPECT_EQ(b.grid.RedrawLockCount, 0);
}

// The message of what a call throws, or "" when it throws nothing.
template <class F>
std::string ErrorOf(F call) {
  try {
    call();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

TEST(DatasetPrint, WithoutADatasetNothingIsPrinted) {
  TtsGrid grid;
  TtsDatasetBinding binding(&grid);
  TosGridReport report;
  int runs = 0;
  brimo::ReportSeamsScope seams({[&](brimo::Report&, const brimo::PagePlan&) { ++runs; },
                                 [&](brimo::Report&, const brimo::PagePlan&) { ++runs; }});
  EXPECT_EQ(ErrorOf([&] { DoPreviewDbGrid(report, grid, binding); }),
            "No active Dataset to Preview!");
  TtsDataSource empty;
  binding.SetDataSource(&empty);
  EXPECT_EQ(ErrorOf([&] { DoPrintDbGrid(report, grid, binding); }),
            "No active Dataset to Preview!");
  EXPECT_EQ(runs, 0);
}

TEST(DatasetPrint, EachRowIsPrintedOnItsRecordAndTheDatasetComesBack) {
  BoundGrid b;
  b.grid.SetRows(3);
  b.grid.GridMode = gmListBox;
  b.Col(1).SetFieldName("Name");
  TosGridReport report;
  std::vector<std::string> seen;
  int disabledWhilePrinting = -1, redrawHeld = -1;
  b.grid.OnPrintRow = [&](int, bool&) {
    seen.push_back(b.ds.GetBookmark());
    disabledWhilePrinting = b.ds.DisableCount;
    redrawHeld = b.grid.RedrawLockCount;
  };
  int previews = 0;
  brimo::ReportSeamsScope seams({[&](brimo::Report&, const brimo::PagePlan& plan) {
                                   ++previews;
                                   EXPECT_EQ(plan.DetailCount(), 3);
                                 },
                                 nullptr});
  b.ds.SetRecNo(1);
  DoPreviewDbGrid(report, b.grid, b.binding);
  EXPECT_EQ(previews, 1);
  EXPECT_EQ(seen, (std::vector<std::string>{"k1", "k2", "k3"}));
  EXPECT_EQ(disabledWhilePrinting, 0);  // controls are held only while bookmarks are collected
  EXPECT_EQ(redrawHeld, 1);
  EXPECT_EQ(b.ds.RecNo(), 1);
  EXPECT_EQ(b.ds.DisableCount, 0);
  EXPECT_EQ(b.grid.RedrawLockCount, 0);
  EXPECT_TRUE(b.binding.Selection.IsRowSelected(brimo::Variant::FromString("k2")));
}

TEST(DatasetPrint, AFailedRunIsReportedAndReturnsTheDatasetToItsRecord) {
  BoundGrid b;
  b.grid.SetRows(3);
  b.Col(1).SetFieldName("Name");
  TosGridReport report;
  brimo::ReportSeamsScope seams({[](brimo::Report&, const brimo::PagePlan&) {},
                                 [](brimo::Report&, const brimo::PagePlan&) {}});
  int printed = 0;
  b.grid.OnPrintCell = [&](int, int, bool&) {
    if (++printed == 2) throw std::runtime_error("no value");
  };
  b.ds.SetRecNo(2);
  EXPECT_EQ(ErrorOf([&] { DoPrintDbGrid(report, b.grid, b.binding); }),
            "PrintPreview Error - Error previewing report no value");
  EXPECT_GE(b.ds.GotoCount, 2);  // it had moved on to print the records
  EXPECT_EQ(b.ds.RecNo(), 2);
  EXPECT_EQ(b.grid.RedrawLockCount, 0);
  // A handler that cancels leaves everything as it was.
  b.grid.OnPrintCell = nullptr;
  b.grid.OnPrintGrid = [](TosCustomGridReport&, bool& cancel, std::string&, std::string&,
                          TtsPrintOrientation&) { cancel = true; };
  const int moves = b.ds.GotoCount;
  DoPrintDbGrid(report, b.grid, b.binding);
  EXPECT_EQ(b.ds.GotoCount, moves);
}

// The bound column's heading is reached through the column object wherever
// the grid shows one: the heading drawn on screen, the CSV export and the
// printed column header all show the field's label.
TEST(DatasetColumns, TheFieldLabelIsTheHeadingOnScreenInTheExportAndInPrint) {
  BoundGrid b;
  b.grid.SetStoreData(true);
  b.grid.SetRows(1);
  b.Col(1).SetFieldName("Name");
  b.Col(2).SetFieldName("Saturated");
  b.Col(3).SetHeading("Sum");  // an own heading wins over the field
  b.Col(3).SetFieldName("Total");
  {
    brimo::test::RecordingDevice device;
    b.grid.SetBounds(0, 0, 400, 100);
    b.grid.HandleNeeded();
    b.grid.Update();
    b.grid.Invalidate();
    b.grid.Update();
    std::vector<std::string> headings;
    for (const auto& t : device.Texts())
      if (t.Y < b.grid.GetHeadingHeight()) headings.push_back(t.Text);
    EXPECT_EQ(headings, (std::vector<std::string>{"Fluid name", "Saturated", "Sum"}));
  }
  const std::string csv = b.grid.BuildCSVText();
  EXPECT_EQ(csv.substr(0, csv.find('\n')), "\"Fluid name\",\"Saturated\",\"Sum\",\r") << csv;

  TosGridReport report;
  std::vector<QString> printed;
  brimo::ReportSeamsScope seams({[&](brimo::Report&, const brimo::PagePlan& plan) {
                                   for (const auto& placed : plan.Pages.at(0).Bands)
                                     if (placed.Band.Kind == brimo::BandKind::ColumnHeader)
                                       for (const auto& item : placed.Band.Items)
                                         printed.push_back(item.Caption);
                                 },
                                 nullptr});
  DoPreviewDbGrid(report, b.grid, b.binding);
  EXPECT_EQ(printed, (std::vector<QString>{"Fluid name", "Saturated", "Sum"}));
}

// What the two print forms make of one grid, where their rules differ.
struct FormLayout {
  int PageLabelRoom = 0;  // printable width - its left - its width
  std::vector<int> Columns;
  int SmallestHeadingPixels = 0;
};

// The pixel size of a font of the given points, as the print form sets it.
int PixelsOfPoints(int points) {
  TsFont f;
  f.SetSize(points);
  return -f.Height();
}

template <class Form>
FormLayout LayOut(Form& form, TtsCustomGrid& grid) {
  form.SetGrid(&grid);
  form.Plan();
  FormLayout out;
  const brimo::ReportItem& label = *form.qrGrid.PageHeader.Find("qlPageLabel");
  out.PageLabelRoom = form.PrintableWidth() - label.Left - label.Width;
  out.Columns = form.PrintedColumns();
  out.SmallestHeadingPixels = 1000;
  for (const auto& item : form.qrGrid.ColumnHeader.Items)
    out.SmallestHeadingPixels = std::min(out.SmallestHeadingPixels, item.Font.pixelSize());
  return out;
}

TEST(DatasetPrint, TheDatasetFormsOwnLayoutRulesAgainstTheGridForms) {
  struct Case {
    const char* Rule;
    int Cols, Width, SpacingMm;
    std::function<int(const FormLayout&)> Measure;
    int GridForm, DatasetForm;
  };
  // Landscape letter with 7 mm margins: 1056 report pixels wide, 26 of
  // them each margin, 1003 printable.
  const Case cases[] = {
      // The label's text is empty here, so it has no width.
      {"room after the page label", 3, 100, 2, [](const FormLayout& l) { return l.PageLabelRoom; },
       50, 25},
      // Spacing too wide to shrink into: no scaling, columns at 2, 480 and
      // 958. The third ends past the printable width (1058 > 1003) but its
      // middle (1008) lies within page width - right margin (1030).
      {"columns laid out with 100 mm gaps", 4, 100, 100,
       [](const FormLayout& l) { return int(l.Columns.size()); }, 2, 3},
      // Three 1000-pixel columns on 1003: scale about 3; 8 points shrink to 3.
      {"smallest heading font", 3, 1000, 2,
       [](const FormLayout& l) { return l.SmallestHeadingPixels; }, PixelsOfPoints(3),
       PixelsOfPoints(8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Rule);
    BoundGrid b;
    b.grid.SetStoreData(true);
    b.grid.SetCols(c.Cols);
    b.grid.SetRows(2);
    for (int col = 1; col <= c.Cols; ++col) b.grid.Col(col)->SetWidth(c.Width);
    b.grid.HeadingFont->SetSize(8);
    TosGridReport report;
    report.ColumnSpacing = c.SpacingMm;
    report.PageLabel.clear();
    TfmPrintGrid gridForm(&report);
    TfmPrintDbGrid datasetForm(&report, b.binding);
    datasetForm.CollectBookmarks();
    const FormLayout plain = LayOut(gridForm, b.grid), bound = LayOut(datasetForm, b.grid);
    EXPECT_EQ(c.Measure(plain), c.GridForm);
    EXPECT_EQ(c.Measure(bound), c.DatasetForm);
  }
}

// A hidden row is passed over: no band, no colour turn, and the rows
// around it print at the full detail height on their own records.
TEST(DatasetPrint, AHiddenRowTakesNoTurnAndTheOthersKeepTheDetailHeight) {
  BoundGrid b;
  b.ds.Append({"Neon", "True", "4"});
  b.grid.SetStoreData(true);
  b.grid.SetRows(4);
  b.grid.SetRowVisible(2, false);
  b.Col(1).SetFieldName("Name");
  TosGridReport report;
  report.PrintLineMode = lmBanded;
  report.PrintBandColor = brimo::clYellow;
  std::vector<std::string> records;
  b.grid.OnPrintRow = [&](int, bool&) { records.push_back(b.ds.GetBookmark()); };
  TfmPrintDbGrid form(&report, b.binding);
  form.CollectBookmarks();
  form.SetGrid(&b.grid);
  const brimo::PagePlan plan = form.Plan();
  std::vector<std::pair<int, TColor>> details;
  for (const auto& placed : plan.Pages.at(0).Bands)
    if (placed.Band.Kind == brimo::BandKind::Detail)
      details.emplace_back(placed.Band.Height, placed.Band.Color);
  const int h = form.DetailHeight();
  EXPECT_EQ(details, (std::vector<std::pair<int, TColor>>{
                         {h, brimo::clWhite}, {h, brimo::clYellow}, {h, brimo::clWhite}}));
  EXPECT_EQ(records, (std::vector<std::string>{"k1", "k3", "k4"}));
  EXPECT_EQ(form.RecordCount(), 3);
}

// A column bound to a memo field prints the field's text of each record as
// rich text (the grid's own cells hold nothing), drawn as a text document.
TEST(DatasetPrint, AMemoColumnPrintsEachRecordsTextAsRichText) {
  MemoryDataset ds;
  ds.AddField("Name");
  ds.AddField("Notes", ftMemo);
  ds.Append({"Water", "<b>Wet</b> steam above 100 C"});
  ds.Append({"Argon", "Inert"});
  TtsDataSource source{&ds};
  TtsGrid grid;
  TtsDatasetBinding binding(&grid);
  grid.SetCols(2);
  UseBoundColumns(grid, binding);
  binding.SetDataSource(&source);
  grid.SetRows(2);
  auto& notes = *static_cast<TtsDBCol*>(grid.Col(2));
  notes.SetFieldName("Notes");
  notes.SetWidth(300);
  TosGridReport report;
  brimo::PagePlan plan;
  brimo::ReportSeamsScope seams(
      {[&](brimo::Report&, const brimo::PagePlan& p) { plan = p; }, nullptr});
  DoPreviewDbGrid(report, grid, binding);
  std::vector<QString> texts;
  const brimo::ReportItem* first = nullptr;
  int firstTop = 0;
  for (const auto& placed : plan.Pages.at(0).Bands) {
    if (placed.Band.Kind != brimo::BandKind::Detail) continue;
    for (const auto& item : placed.Band.Items) {
      if (item.Kind != brimo::ReportItemKind::RichText) continue;
      texts.push_back(item.Caption);
      if (!first) {
        first = &item;
        firstTop = placed.Top;
      }
    }
  }
  EXPECT_EQ(texts, (std::vector<QString>{"<b>Wet</b> steam above 100 C", "Inert"}));
  ASSERT_NE(first, nullptr);
  // The markup is read, not printed: the drawn text is about as wide as
  // "Wet steam above 100 C", far short of the tags written out.
  const QImage page = brimo::RenderImage(plan, 0);
  const int left =
      int(std::nearbyint(brimo::MillimetresToReportPixels(plan.Page.LeftMm))) + first->Left;
  int inkLeft = page.width(), inkRight = -1;
  for (int y = firstTop + first->Top; y < firstTop + first->Top + first->Height; ++y)
    for (int x = left; x < left + first->Width; ++x)
      if (qGray(page.pixel(x, y)) < 128) {
        inkLeft = std::min(inkLeft, x);
        inkRight = std::max(inkRight, x);
      }
  ASSERT_GE(inkRight, inkLeft) << "nothing drawn";
  const QFontMetrics metrics(first->Font);
  EXPECT_LT(inkRight - inkLeft, metrics.horizontalAdvance("<b>Wet</b> steam above 100 C") - 20);
  EXPECT_GT(inkRight - inkLeft, metrics.horizontalAdvance("steam above 100 C"));
}

}  // namespace

namespace {
// Where the ink of a cell's text lies: the leftmost and rightmost pixel
// columns of the cell's content that differ from its background.
std::pair<int, int> InkSpan(const TtsGrid& grid, const brimo::Rect& cell) {
  const QImage& s = grid.Surface();
  const QRgb background = s.pixel(cell.Left + 1, cell.Top + 1);
  int left = -1, right = -1;
  for (int x = cell.Left + 1; x < cell.Right - 1; ++x)
    for (int y = cell.Top + 1; y < cell.Bottom - 1; ++y)
      if (s.pixel(x, y) != background) {
        if (left < 0) left = x;
        right = x;
        break;
      }
  return {left, right};
}
}  // namespace

TEST(DatasetColumns, AColumnOfARightAlignedFieldIsDrawnAndPrintedRightAligned) {
  BoundGrid b;
  b.grid.SetStoreData(true);
  b.grid.SetRows(2);
  b.Col(1).SetFieldName("Name");
  b.Col(3).SetFieldName("Total");  // right-aligned field
  b.grid.Col(1)->SetWidth(120);
  b.grid.Col(3)->SetWidth(120);
  for (int c : {1, 3}) b.grid.SetCellValue(c, 2, brimo::Variant::FromString("42"));
  b.grid.SetBounds(0, 0, 400, 100);
  b.grid.HandleNeeded();
  b.grid.Invalidate();
  b.grid.Update();
  // Row 2 is not the current row: no editor or focus mark over it.
  const brimo::Rect name = b.grid.GetCellRect(1, 2), total = b.grid.GetCellRect(3, 2);
  const auto [nameLeft, nameRight] = InkSpan(b.grid, name);
  const auto [totalLeft, totalRight] = InkSpan(b.grid, total);
  ASSERT_GE(nameLeft, 0);
  ASSERT_GE(totalLeft, 0);
  EXPECT_LT(nameRight, name.Left + name.Width() / 2);
  EXPECT_GT(totalLeft, total.Left + total.Width() / 2);
  EXPECT_GE(totalRight, total.Right - 8);

  // The page plan: heading and details of the bound column right-aligned.
  TosGridReport report;
  std::map<QString, brimo::ReportAlign> printed;
  brimo::ReportSeamsScope seams({[&](brimo::Report&, const brimo::PagePlan& plan) {
                                   for (const auto& placed : plan.Pages.at(0).Bands)
                                     for (const auto& item : placed.Band.Items)
                                       printed[item.Name] = item.Alignment;
                                 },
                                 nullptr});
  DoPreviewDbGrid(report, b.grid, b.binding);
  EXPECT_EQ(printed.at("Header1"), brimo::ReportAlign::Left);
  EXPECT_EQ(printed.at("Col1"), brimo::ReportAlign::Left);
  EXPECT_EQ(printed.at("Header3"), brimo::ReportAlign::Right);
  EXPECT_EQ(printed.at("Col3"), brimo::ReportAlign::Right);

  // Set by hand, the column's own alignment wins again.
  b.Col(3).SetHorzAlignment(htaLeft);
  EXPECT_EQ(b.grid.EffectiveHorzAlignment(3, 2), htaLeft);
}

TEST(DatasetColumns, AReadOnlyFieldMakesItsCellsReadOnly) {
  BoundGrid b;
  b.grid.SetRows(2);
  b.Col(1).SetFieldName("Name");
  EXPECT_FALSE(b.grid.IsCellReadOnly(1, 1));
  b.ds.Field(0)->ReadOnly = true;
  EXPECT_TRUE(b.grid.IsCellReadOnly(1, 1));
  EXPECT_FALSE(b.grid.IsCellReadOnly(2, 1));
}

TEST(DatasetColumns, ComboDatasourceGoesThroughTheColumnsComboList) {
  brimo::Component form;  // outlives the grids that name its components
  auto* lookup = new TtsDataSource(nullptr, &form);
  lookup->SetName("Lookup");
  BoundGrid a;
  a.grid.Owner = &form;
  TtsDBCol& col = a.Col(1);
  col.SetComboDatasource(lookup);
  EXPECT_EQ(col.GetComboDatasource(), nullptr);  // no combo: nothing to keep it
  col.SetButtonType(btCombo);
  col.EnsureOwnCombo();
  col.SetComboDatasource(lookup);
  EXPECT_EQ(col.GetComboDatasource(), lookup);
  EXPECT_EQ(col.GetCombo()->ComboGrid()->DataSource, lookup);

  // Written by name after the combo it goes into, and found again.
  const std::string bytes = persist_test::SaveForm(a.grid);
  EXPECT_NE(bytes.find("Lookup"), std::string::npos);
  BoundGrid b;
  b.grid.Owner = &form;
  persist_test::LoadForm(b.grid, bytes);
  EXPECT_EQ(b.Col(1).GetComboDatasource(), lookup);
  EXPECT_EQ(b.Col(2).GetComboDatasource(), nullptr);

  // A copied column takes it with its combo.
  BoundGrid c;
  c.Col(1).Assign(col);
  EXPECT_EQ(c.Col(1).GetComboDatasource(), lookup);
  col.SetComboDatasource(nullptr);
  EXPECT_EQ(col.GetComboDatasource(), nullptr);
}

// A layout load is tried on a hidden copy of the grid first; the copy has
// the grid's kind of columns, so a bound grid's layout reads back whole.
TEST(DatasetColumns, AssignedValuesRoundTripThroughALayout) {
  BoundGrid a;
  a.Col(1).SetFieldName("Name");
  a.Col(1).SetWidth(123);
  a.Col(1).SetMaxLength(5);
  brimo::MemoryStream m;
  a.grid.SaveToStreamDefault(m, false);
  BoundGrid b;
  m.SetPosition(0);
  b.grid.LoadFromStream(m, true);
  EXPECT_EQ(b.Col(1).AssignedValues, avWidth | avMaxLength);
  EXPECT_EQ(b.Col(1).Width, 123);
  EXPECT_EQ(b.Col(1).MaxLength, 5);
}
