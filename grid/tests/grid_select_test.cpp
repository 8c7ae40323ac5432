// Selection sets against a reference set, and the current-cell object:
// value loading, typed SetValue, clipboard work under MaxLength, the insert row.
#include <gtest/gtest.h>
#include <QClipboard>
#include <QGuiApplication>

#include <random>
#include <set>

#include "TSEditAdapters.h"
#include "grid_model_check.h"

namespace {

brimo::Object g_picture;  // stands for a bitmap value

// Every query of the selection agrees with a plain ordered set of its items.
std::string Agrees(const TtsSelection& s, const std::set<int>& ref) {
  if (s.Count != int(ref.size())) return "count";
  if (s.First != (ref.empty() ? -1 : *ref.begin())) return "first";
  if (s.Last != (ref.empty() ? -1 : *ref.rbegin())) return "last";
  for (int n = -2; n <= s.GetSize() + 1; ++n) {
    if (s.IsSelected(n) != (ref.count(n) > 0)) return "selected " + std::to_string(n);
    auto up = ref.upper_bound(n);
    if (s.NextSelected(n) != (up == ref.end() ? -1 : *up)) return "next " + std::to_string(n);
    auto lo = ref.lower_bound(n);
    if (s.PrevSelected(n) != (lo == ref.begin() ? -1 : *std::prev(lo)))
      return "prev " + std::to_string(n);
  }
  return "";
}

int RefCount(const std::set<int>& ref, int a, int b) {
  if (a > b) std::swap(a, b);
  int n = 0;
  for (int x : ref) n += x >= a && x <= b;
  return n;
}

TEST(GridSelection, AgreesWithAReferenceSetUnderRandomOperations) {
  std::mt19937 rng(1234);
  TtsSelection s, other;
  std::set<int> ref, otherRef;
  s.SetSize(40);
  other.SetSize(25);
  for (int step = 0; step < 4000; ++step) {
    int op = int(rng() % 100);
    int size = s.GetSize();
    if (op < 45) {  // set or clear one item (0 and beyond the size are refused)
      int n = int(rng() % (size + 4)) - 2;
      bool on = rng() % 3 != 0;
      bool changed = s.Put(n, on);
      bool valid = n >= 1 && n < size;
      bool refChanged = valid && (on ? ref.insert(n).second : ref.erase(n) > 0);
      ASSERT_EQ(changed, refChanged) << step;
    } else if (op < 55) {  // resize
      int ns = int(rng() % 60);
      s.SetSize(ns);
      for (auto it = ref.begin(); it != ref.end();) it = *it >= ns ? ref.erase(it) : std::next(it);
    } else if (op < 60) {
      s.Clear();
      ref.clear();
    } else if (op < 70) {  // assign from another selection, and back
      int n = int(rng() % 30);
      if (other.Put(n, true)) otherRef.insert(n);
      bool changed = s.Assign(other);
      ASSERT_EQ(changed, ref != otherRef) << step;
      ref = otherRef;
      ASSERT_EQ(s.GetSize(), other.GetSize());
      ASSERT_FALSE(s.Assign(other)) << "an equal selection changes nothing";
    } else if (op < 75) {  // a moved item takes its mark along
      if (size < 3) continue;
      int from = 1 + int(rng() % (size - 1)), to = 1 + int(rng() % (size - 1));
      std::vector<bool> marks(size);
      for (int x : ref) marks[x] = true;
      bool m = marks[from];
      marks.erase(marks.begin() + from);
      marks.insert(marks.begin() + to, m);
      ref.clear();
      for (int x = 1; x < size; ++x)
        if (marks[x]) ref.insert(x);
      s.MoveItem(from, to);
    } else {  // counts in ranges, either way round
      int a = int(rng() % (size + 6)) - 3, b = int(rng() % (size + 6)) - 3;
      ASSERT_EQ(s.CountInRange(a, b), RefCount(ref, a, b)) << step << " " << a << ".." << b;
      ASSERT_EQ(s.CountInRange(b, a), s.CountInRange(a, b));
    }
    ASSERT_EQ(Agrees(s, ref), "") << "step " << step;
  }
}

TEST(GridSelection, EdgeCases) {
  TtsSelection s;
  EXPECT_EQ(s.GetSize(), 0);
  EXPECT_FALSE(s.IsSelected(0));
  s.SetSize(10);
  for (int n : {2, 5, 8}) s.Put(n, true);
  struct Q {
    int n;
    bool selected;
  };
  for (Q q : {Q{0, false}, Q{-1, false}, Q{10, false}, Q{5, true}})
    EXPECT_EQ(s.IsSelected(q.n), q.selected) << q.n;
  EXPECT_EQ(s.Put(0, true), false);  // the row bar or heading is never selected
  // shrinking below the last selected item lowers count and last
  s.SetSize(7);
  EXPECT_EQ(s.Count, 2);
  EXPECT_EQ(s.Last, 5);
  // below the first one: nothing left
  s.SetSize(2);
  EXPECT_EQ(s.Count, 0);
  EXPECT_EQ(s.First, -1);
  EXPECT_EQ(s.Last, -1);
  TtsSelection empty;
  EXPECT_FALSE(s.Assign(empty));  // both empty: false without comparing
  EXPECT_EQ(s.GetSize(), 0);
}

// ----- the current-cell object -----

struct EditGrid : ::testing::Test {
  TtsGrid g;
  void SetUp() override {
    g.SetComponentName("Grid1");
    g.HandleNeeded();
    g.SetStoreData(true);
    g.SetCurrentDataCell(1, 1);
  }
};

TEST_F(EditGrid, LoadValueMakesTheEditValueBelongToTheCurrentCell) {
  g.SetCellValue(2, 3, brimo::Variant::FromString("abc"));
  g.SetCurrentDataCell(2, 3);
  EXPECT_TRUE(g.CurrentCell->IsEmpty());
  EXPECT_EQ(g.CurrentCell->GetValue().ToString(), std::string("abc"));
  EXPECT_TRUE(g.CurrentCell->IsAt(2, 3));
  EXPECT_EQ(g.CurrentCell->GetDataCol(), 2);
  EXPECT_EQ(g.CurrentCell->GetDataRow(), 3);
  EXPECT_EQ(g.ValueFetchLock, 0);
  g.CurrentCell->Clear();
  EXPECT_FALSE(g.CurrentCell->IsAt(2, 3));
  // a grid that cannot focus cells answers nothing
  g.SetGridMode(gmListBox);
  EXPECT_TRUE(g.CurrentCell->GetValue().IsEmpty());
  EXPECT_EQ(g.CurrentCell->GetControlType(), ctNone);
  EXPECT_EQ(g.CurrentCell->GetDataCol(), -1);
  EXPECT_EQ(g.CurrentCell->GetTextWidth(), 0);  // no index error of column -1
  EXPECT_EQ(g.CurrentCell->GetTextHeight(), 0);
}

TEST_F(EditGrid, SetValueChecksTheControlType) {
  g.Col(2)->SetControlType(ctCheck);
  g.SetCurrentDataCell(2, 1);
  EXPECT_TRUE(g.CurrentCell->SetValue(brimo::Variant::FromString("Yes"), true, true));
  EXPECT_EQ(g.CurrentCell->EditValue.ToString(), std::string("Yes"));
  EXPECT_TRUE(g.CurrentCell->EditMode);
  g.SetCurrentDataCell(1, 1);  // ctText
  try {
    g.CurrentCell->SetValue(brimo::Variant::FromObject(&g_picture), false, false);
    FAIL() << "a bitmap for a text cell must be refused";
  } catch (const EInvalidGridOperation& e) {
    EXPECT_STREQ(e.what(),
                 "Grid1: Invalid cell value. A text column requires a value of type string");
  }
  EXPECT_FALSE(g.CurrentCell->IsAt(1, 1));
  // a read-only cell does not begin an edit: nothing changes
  g.SkipReadOnly = false;  // the current cell stays on the read-only column
  g.Col(1)->SetReadOnly(true);
  ASSERT_EQ(g.CurDataCol, 1);
  EXPECT_FALSE(g.CurrentCell->SetValue(brimo::Variant::FromString("x"), false, false));
  EXPECT_FALSE(g.CurrentCell->IsAt(1, 1));
  // a grid that cannot edit takes nothing
  g.Col(1)->SetReadOnly(false);
  g.SetGridMode(gmBrowse);
  EXPECT_FALSE(g.CurrentCell->SetValue(brimo::Variant::FromString("x"), false, false));
}

// A value set with an edit start does not select the whole text as a user's
// edit start would: the editor takes the new text as a change, which puts the
// caret at its start with nothing selected, and the current cell reports that.
TEST_F(EditGrid, SetValueWithAnEditStartLeavesTheCaretAtTheStartOfTheNewText) {
  g.SetCellValue(1, 1, brimo::Variant::FromString("abcdef"));
  g.CurrentCell->SetSelStart(2);
  g.CurrentCell->SetSelLength(1);
  ASSERT_EQ(g.CurrentCell->GetSelStart(), 2);
  ASSERT_EQ(g.CurrentCell->GetSelLength(), 1);
  EXPECT_TRUE(g.CurrentCell->SetValue(brimo::Variant::FromString("uvwxyz"), true, false));
  EXPECT_TRUE(g.CurrentCell->EditMode);
  EXPECT_EQ(g.EditControl->Edit().Text, "uvwxyz");
  EXPECT_EQ(g.CurrentCell->GetSelStart(), 0);
  EXPECT_EQ(g.CurrentCell->GetSelLength(), 0);
  EXPECT_EQ(g.EditControl->Edit().SelLength, 0);
  EXPECT_FALSE(g.CurrentCell->AllTextSelected());
  // set again while editing: the same
  g.CurrentCell->SetSelStart(1);
  g.CurrentCell->SetSelLength(2);
  EXPECT_TRUE(g.CurrentCell->SetValue(brimo::Variant::FromString("pq"), true, false));
  EXPECT_EQ(g.EditControl->Edit().Text, "pq");
  EXPECT_EQ(g.CurrentCell->GetSelStart(), 0);
  EXPECT_EQ(g.CurrentCell->GetSelLength(), 0);
}

// Whether all text is selected is answered for the current cell's own
// value: a selection cached while another cell was current does not count.
TEST_F(EditGrid, AllTextSelectedAnswersForTheCurrentCellsValue) {
  g.SetCellValue(1, 1, brimo::Variant::FromString("abc"));
  g.CurrentCell->SetSelStart(1);
  ASSERT_FALSE(g.CurrentCell->AllTextSelected());
  g.SetCurrentDataCell(2, 1);  // an empty cell: its whole (empty) text is selected
  EXPECT_TRUE(g.CurrentCell->AllTextSelected());
  EXPECT_EQ(g.CurrentCell->GetSelStart(), 0);
}

TEST_F(EditGrid, TextFitsMaxLengthCountsCharacters) {
  g.Col(1)->SetMaxLength(5);
  struct Case {
    const char* value;
    int selStart, selLength;
    const char* paste;
    bool fits;
  };
  const Case cases[] = {
      {"abc", 0, 0, "de", true},
      {"abc", 0, 0, "def", false},
      {"abc", 1, 1, "def", true},  // the selection is replaced
      {"\xC3\xA4"
       "bc",
       0, 0, "de", true},  // a two-byte character counts once
      {"\xC3\xA4"
       "bc",
       0, 2, "def", true},  // selecting it frees one character
      {"abc", 0, 0, "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC", false},
  };
  for (const Case& c : cases) {
    g.SetCellValue(1, 1, brimo::Variant::FromString(c.value));
    g.CurrentCell->Clear();
    g.CurrentCell->SetSelStart(c.selStart);
    g.CurrentCell->SetSelLength(c.selLength);
    EXPECT_EQ(g.CurrentCell->TextFitsMaxLength(c.paste), c.fits) << c.value << " + " << c.paste;
  }
  g.Col(1)->SetMaxLength(0);
  EXPECT_TRUE(g.CurrentCell->TextFitsMaxLength(std::string(1000, 'x')));
}

TEST_F(EditGrid, ClipboardWork) {
  TtsClipboard clip;
  SetGridClipboard(&clip);
  g.SetCellValue(1, 1, brimo::Variant::FromString("steam"));
  g.CurrentCell->SetSelStart(1);
  g.CurrentCell->SetSelLength(3);
  EXPECT_TRUE(g.CurrentCell->CopyToClipboard());
  EXPECT_EQ(clip.GetText(), "tea");
  EXPECT_FALSE(g.CurrentCell->AllTextSelected());
  // cut and paste run in the editor window: its change stores the value
  brimo::Variant stored;
  EXPECT_TRUE(g.CurrentCell->CutToClipboard());
  EXPECT_EQ(g.CurrentCell->EditValue.ToString(), std::string("sm"));
  EXPECT_EQ(g.EditControl->Edit().Text, "sm");
  g.ReadStoredCell(1, 1, stored, ctText);
  EXPECT_EQ(stored.ToString(), std::string("sm"));
  g.Col(1)->SetMaxLength(4);
  clip.SetText("xyz");
  EXPECT_FALSE(g.CurrentCell->PasteFromClipboard());  // 2 + 3 > 4
  clip.SetText("xy");
  EXPECT_TRUE(g.CurrentCell->PasteFromClipboard());
  EXPECT_EQ(g.CurrentCell->EditValue.ToString(), std::string("sxym"));
  g.ReadStoredCell(1, 1, stored, ctText);
  EXPECT_EQ(stored.ToString(), std::string("sxym"));
  EXPECT_EQ(g.CurrentCell->SelStart, 3);  // the caret after the pasted text
  EXPECT_EQ(g.CurrentCell->SelLength, 0);
  // without a window nothing acts
  g.DestroyHandle();
  EXPECT_FALSE(g.CurrentCell->CopyToClipboard());
  SetGridClipboard(nullptr);
}

// Without a clipboard of its own the grid uses the system's: text from
// elsewhere is pasted, and what the grid copies is there for others.
TEST_F(EditGrid, SystemClipboardIsTheDefault) {
  SetGridClipboard(nullptr);
  QGuiApplication::clipboard()->setText(QStringLiteral("from elsewhere"));
  EXPECT_TRUE(GridClipboard().HasText());
  EXPECT_EQ(GridClipboard().GetText(), "from elsewhere");
  g.SetCellValue(1, 1, brimo::Variant::FromString("kPa"));
  g.CurrentCell->SetSelStart(0);
  g.CurrentCell->SetSelLength(3);
  EXPECT_TRUE(g.CurrentCell->PasteFromClipboard());
  brimo::Variant stored;
  g.ReadStoredCell(1, 1, stored, ctText);
  EXPECT_EQ(stored.ToString(), std::string("from elsewhere"));
  g.CurrentCell->SetSelStart(5);
  g.CurrentCell->SetSelLength(9);
  EXPECT_TRUE(g.CurrentCell->CopyToClipboard());
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("elsewhere"));
  GridClipboard().Clear();
  EXPECT_FALSE(GridClipboard().HasText());
}

TEST_F(EditGrid, MoveToInsertRow) {
  g.CurrentCell->MoveToInsertRow(2);  // gmEdit: nothing
  EXPECT_EQ(g.CurRow, 1);
  g.SetGridMode(gmEditInsert);
  g.SelectRows(2, 2, true);
  g.CurrentCell->MoveToInsertRow(2);  // a selection: nothing
  EXPECT_EQ(g.CurRow, 1);
  g.SelectRows(2, 2, false);
  g.Col(3)->SetDisplayCol(1);
  EXPECT_THROW(g.CurrentCell->MoveToInsertRow(9), EInvalidGridOperation);
  g.CurrentCell->MoveToInsertRow(3);
  // entering the insert row made it the last data row
  EXPECT_EQ(g.CurRow, g.RowCount() - 1);
  EXPECT_EQ(g.CurDataRow, g.Rows());
  EXPECT_EQ(g.CurCol, 1);
  EXPECT_EQ(g.CurDataCol, 3);
  EXPECT_MODEL_OK(g);
}

TEST_F(EditGrid, PictureOptionsFollowTheCellOrTheCurrentCell) {
  g.Col(1)->SetStretchPicture(dopOff);
  EXPECT_FALSE(g.CurrentCell->GetStretchPicture());
  EXPECT_TRUE(g.CurrentCell->GetShrinkPicture());  // dopDefault: the object's own field
  g.CurrentCell->Shrink = false;
  EXPECT_FALSE(g.CurrentCell->GetShrinkPicture());
  g.CurrentCell->Start(brimo::Variant::FromString("p"), false);  // starting resets the fields
  EXPECT_TRUE(g.CurrentCell->GetShrinkPicture());
}

}  // namespace
