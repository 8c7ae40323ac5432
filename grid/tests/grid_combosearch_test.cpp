// Typing into combo cells: type-ahead search of the list (incremental on a
// sorted value column, first-character cycling otherwise) with a clock the
// tests set, auto-fill in its three letter-case modes, the value event
// overriding list texts, own compares, and the search's building blocks
// (the halving search's insertion point, the empty-compare rule, scrolling
// the list to a found row). Keys go to the grid's editor window as a user
// types them.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QKeyEvent>
#include <cstring>
#include <string>
#include <vector>
#include "TSEditAdapters.h"
#include "grid_model_check.h"
#include "grid_view_oracle.h"

using namespace brimo;
using namespace brimo::test;

namespace {
constexpr int kComboCol = 1, kOtherCol = 2;
constexpr int kSelectAll = 0;
constexpr bool kNoRepaint = false;
constexpr bool kWhole = TtsBaseGrid::kComboWholeText;
constexpr bool kLeading = TtsBaseGrid::kComboLeadingText;
constexpr bool kSorted = true, kUnsorted = false;

void SendKey(QWidget& w, int qtKey, const QString& text = {}) {
  QKeyEvent down(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
  QCoreApplication::sendEvent(&w, &down);
  QKeyEvent up(QEvent::KeyRelease, qtKey, Qt::NoModifier, text);
  QCoreApplication::sendEvent(&w, &up);
  QCoreApplication::sendPostedEvents();
}

// A grid of two text columns and three rows; column 1 drops down a list of
// its own, filled with the given texts.
struct ComboCell {
  RecordingDevice device;
  TtsGrid g;
  uint32_t now = 1000;

  ComboCell() {
    SetUpGrid(g, 2, 3, 80, 17, 300, 120);
    g.TickCount = [this] { return now; };
    TtsCombo blank(&g);
    g.Col(kComboCol)->SetButtonType(btCombo);
    g.Col(kComboCol)->AssignCombo(&blank);
  }

  TtsCombo& Def() { return *g.Col(kComboCol)->GetCombo(); }
  void Fill(const std::vector<std::string>& texts, bool sorted) {
    TtsComboGrid& list = *Def().ComboGrid();
    list.SetStoreData(true);
    list.SetRows(int(texts.size()));
    for (size_t i = 0; i < texts.size(); ++i)
      list.SetCellValue(1, int(i) + 1, Variant::FromString(texts[i]));
    Def().SetValueColSorted(sorted);
    Def().SetAutoSearch(asTop);
    g.RefreshCombo(false);
  }
  bool StartEditing(TtsDropDownStyle style) {
    g.Col(kComboCol)->SetDropDownStyle(style);
    g.SetCurrentDataCell(kComboCol, 1);
    return g.EnterEditMode(kSelectAll, kNoRepaint);
  }
  TtsGridEditBox& Box() { return g.EditControl->Edit(); }
  void Type(const std::string& text) {
    for (char ch : text) SendKey(Box(), 0, QString(QChar(ch)));
  }
  // The user moves down a row, finishing the cell's edit.
  void Leave() { SendKey(g, Qt::Key_Down); }
  std::string CellText() { return g.CurrentCell->Editor.Text; }
  TtsComboGrid& Shared() { return *g.GetCombo()->ComboGrid(); }
};

const std::vector<std::string> kFruit = {"Apple", "Apricot", "Banana"};
}  // namespace

// Keys within 2000 ms of each other add up on a sorted list; a pause starts
// over; the one letter typed again steps on to the next row starting with it.
TEST(ComboSearch, SortedTypeAheadAddsUpKeysWithinTwoSeconds) {
  struct Key {
    char ch;
    uint32_t at;
  };
  struct Case {
    const char* name;
    std::vector<Key> keys;
    const char* text;
  } cases[] = {
      {"a p r", {{'a', 0}, {'p', 100}, {'r', 200}}, "Apricot"},
      {"a, then b at once", {{'a', 0}, {'b', 1999}}, "Apple"},
      {"a, then b after 2 s", {{'a', 0}, {'b', 2000}}, "Banana"},
      {"a a", {{'a', 0}, {'a', 100}}, "Apricot"},
      {"a a a wraps", {{'a', 0}, {'a', 100}, {'a', 200}}, "Apple"},
      {"A p in capitals", {{'A', 0}, {'P', 100}}, "Apple"},
      {"nothing starts with z", {{'z', 0}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ComboCell f;
    f.Fill(kFruit, kSorted);
    ASSERT_TRUE(f.StartEditing(ddDropDownList));
    for (const Key& k : c.keys) {
      f.now = 50000 + k.at;
      f.Type(std::string(1, k.ch));
    }
    EXPECT_EQ(f.CellText(), c.text);
    EXPECT_EQ(f.g.CellValue(kComboCol, 1).ToString(), c.text);
    f.g.SetCurrentDataCell(kOtherCol, 2);
    EXPECT_EQ(f.g.ComboSearchText, "") << "a cell change ends the search";
    EXPECT_MODEL_OK(f.g);
  }
}

// On an unsorted list the same letter steps through the rows starting with
// it and wraps to the first; another letter jumps to its first row.
TEST(ComboSearch, UnsortedTypeAheadCyclesThroughRowsOfTheLetter) {
  const std::vector<std::string> list = {"Banana", "apple", "Blueberry", "Cherry", "bean"};
  struct Case {
    const char* keys;
    const char* text;
    int listRow;
  } cases[] = {
      {"b", "Banana", 1},    {"bb", "Blueberry", 3}, {"bbb", "bean", 5},
      {"bbbb", "Banana", 1}, {"bba", "apple", 2},    {"x", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ComboCell f;
    f.Fill(list, kUnsorted);
    ASSERT_TRUE(f.StartEditing(ddDropDownList));
    f.Type(c.keys);  // pauses do not matter on an unsorted list
    EXPECT_EQ(f.CellText(), c.text);
    if (c.listRow > 0) {
      EXPECT_EQ(f.Shared().GetCurrentDataRow(), c.listRow);
    }
  }
}

// Auto-fill completes typed text from the list with the added letters
// selected; the convert-case mode decides when the list's letter case is
// taken: while typing, on leaving the cell, or never.
TEST(ComboSearch, AutoFillCompletesInTheThreeCaseModes) {
  struct Case {
    TtsConvertCase mode;
    const char* typed;
    const char* shown;
    int selStart, selLength;
    const char* left;  // the cell's value after leaving it
  } cases[] = {
      {afcOnEdit, "ban", "Banana", 3, 3, "Banana"},
      {afcNone, "ban", "banana", 3, 3, "banana"},
      {afcOnExit, "ban", "banana", 3, 3, "Banana"},
      {afcOnExit, "banana", "banana", 6, 0, "Banana"},
      {afcNone, "banana", "banana", 6, 0, "banana"},
      {afcOnEdit, "apx", "Apx", 3, 0, "Apx"},  // the list's case as far as it matched
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.mode)) + " " + c.typed);
    ComboCell f;
    f.Fill(kFruit, kSorted);
    f.Def().SetAutoFill(true);
    f.Def().SetAutoFillConvertCase(c.mode);
    ASSERT_TRUE(f.StartEditing(ddDropDown));
    f.Type(c.typed);
    EXPECT_EQ(f.Box().Text, c.shown);
    EXPECT_EQ(f.CellText(), c.shown);
    EXPECT_EQ(f.Box().SelStart, c.selStart);
    EXPECT_EQ(f.Box().SelLength, c.selLength);
    f.Leave();
    EXPECT_EQ(f.g.CellValue(kComboCol, 1).ToString(), c.left);
    EXPECT_MODEL_OK(f.g);
  }
}

// A value supplied by OnComboGetValue is taken instead of the list's text,
// by type-ahead and by auto-fill alike.
TEST(ComboSearch, TheValueEventOverridesTheListText) {
  struct Case {
    const char* name;
    TtsDropDownStyle style;
    const char* typed;
    const char* shown;
  } cases[] = {
      {"type-ahead", ddDropDownList, "apr", "row 2"},
      {"auto-fill", ddDropDown, "ban", "BANANA SPLIT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ComboCell f;
    f.Fill(kFruit, kSorted);
    f.Def().SetAutoFill(true);
    std::vector<std::string> asked;
    f.g.OnComboGetValue = [&](TtsCombo* combo, int col, int row, int comboRow, Variant& v) {
      EXPECT_EQ(combo, f.g.GetCombo());
      asked.push_back(std::to_string(col) + " " + std::to_string(row) + " " +
                      std::to_string(comboRow));
      v = Variant::FromString(comboRow == 3 ? "BANANA SPLIT" : "row " + std::to_string(comboRow));
    };
    ASSERT_TRUE(f.StartEditing(c.style));
    f.Type(c.typed);
    EXPECT_EQ(f.CellText(), c.shown);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().substr(0, 4), "1 1 ") << "the grid's current data cell";
  }
}

// ctOwn: OnComboCompareValue fires first and OnComboLCompareValue, with the
// compared length, last; the result the last handler leaves is the answer.
TEST(ComboSearch, OwnCompareTakesTheLastEventsAnswer) {
  ComboCell f;
  f.Fill(kFruit, kSorted);
  f.Def().SetCompareType(ctOwn);
  std::vector<std::string> order;
  f.g.OnComboCompareValue = [&](const std::string&, const std::string&, int& res) {
    order.push_back("whole");
    res = 1;  // would send every search to the lower half
  };
  f.g.OnComboLCompareValue = [&](const std::string& a, const std::string& b, int n, int& res) {
    order.push_back("leading " + std::to_string(n));
    res = std::strncmp(a.c_str(), b.c_str(), size_t(n));  // case-sensitive, byte order
  };
  ASSERT_TRUE(f.StartEditing(ddDropDownList));
  f.Type("Apr");
  EXPECT_EQ(f.CellText(), "Apricot");
  ASSERT_GE(order.size(), 2u);
  EXPECT_EQ(order[0], "whole");
  EXPECT_EQ(order[1].substr(0, 8), "leading ");
  f.g.ClearComboSearchText();
  f.Type("a");  // lower case is not in the list under this compare
  EXPECT_EQ(f.CellText(), "Apricot");
}

// The halving search answers the first matching row, or the row after which
// the text would go. A whole-text match needs a list text at least as long
// as the text; a leading match also takes a list text the text begins with.
TEST(ComboSearch, SortedFindAnswersTheMatchOrTheInsertionPoint) {
  ComboCell f;
  f.Fill({"Apple", "Apricot", "Banana", "Cherry"}, kSorted);
  f.g.PrepareCombo(kComboCol, 1);
  struct Case {
    const char* text;
    bool whole;
    int row;
    bool found;
  } cases[] = {
      {"a", kLeading, 1, true},      {"ap", kWhole, 1, true},
      {"apr", kWhole, 2, true},      {"APPLE", kWhole, 1, true},
      {"b", kWhole, 3, true},        {"apz", kWhole, 2, false},
      {"bz", kWhole, 3, false},      {"0", kWhole, 1, false},
      {"zebra", kWhole, 4, false},   {"applesauce", kWhole, 1, false},
      {"bananas", kWhole, 3, false}, {"bananas", kLeading, 3, true},
  };
  for (const Case& c : cases) {
    int row = -1;
    EXPECT_EQ(f.g.FindComboValue(c.text, c.whole, row), c.found) << c.text;
    EXPECT_EQ(row, c.row) << c.text;
  }
}

// A compare of no characters: equal when both texts are empty, else the
// empty text sorts first; both letter-case compares follow it.
TEST(ComboSearch, CompareOfNoCharactersOrdersEmptyTextsFirst) {
  ComboCell f;
  struct Case {
    const char* a;
    const char* b;
    int result;
  } cases[] = {{"", "", 0}, {"a", "", 1}, {"", "a", -1}, {"a", "b", 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(f.g.CompareComboCase(c.a, c.b, 0), c.result) << c.a << "|" << c.b;
    EXPECT_EQ(f.g.CompareComboNoCase(c.a, c.b, 0), c.result) << c.a << "|" << c.b;
  }
  EXPECT_EQ(f.g.CompareComboNoCase("Apple", "aPx", 2), 0);
  EXPECT_NE(f.g.CompareComboCase("Apple", "aPx", 2), 0);
}

// Escape with a type-ahead search running only ends the search; the next
// Escape undoes the edit.
TEST(ComboSearch, EscapeFirstEndsTheSearchThenUndoes) {
  ComboCell f;
  f.Fill(kFruit, kSorted);
  f.g.SetCellValue(kComboCol, 1, Variant::FromString("Banana"));
  ASSERT_TRUE(f.StartEditing(ddDropDownList));
  f.Type("ap");
  ASSERT_EQ(f.CellText(), "Apple");
  ASSERT_EQ(f.g.ComboSearchText, "ap");
  int undone = 0;
  f.g.OnUndoCellEdit = [&](int, int, bool, bool&) { ++undone; };
  SendKey(f.Box(), Qt::Key_Escape);
  EXPECT_EQ(undone, 0);
  EXPECT_EQ(f.g.ComboSearchText, "");
  EXPECT_EQ(f.CellText(), "Apple");
  EXPECT_TRUE(f.g.CellEditPending);
  SendKey(f.Box(), Qt::Key_Escape);
  EXPECT_EQ(undone, 1);
  EXPECT_FALSE(f.g.CellEditPending);
  // the cell and the editor show the value from before the search again
  EXPECT_EQ(f.g.CellValue(kComboCol, 1).ToString(), "Banana");
  EXPECT_EQ(f.CellText(), "Banana");
}

// A found row is scrolled to the top, the bottom or the middle of the
// DropDownRows the list shows.
TEST(ComboSearch, AFoundRowIsScrolledWhereAutoSearchSays) {
  std::vector<std::string> texts;
  for (int i = 1; i <= 10; ++i) texts.push_back("item " + std::to_string(i));
  struct Case {
    TtsComboAutoSearchType where;
    int top;
  } cases[] = {{asTop, 5}, {asBottom, 2}, {asCenter, 4}};
  for (const Case& c : cases) {
    ComboCell f;
    f.Fill(texts, kUnsorted);
    f.Def().SetDropDownRows(4);
    f.Def().SetAutoSearch(c.where);
    f.g.PrepareCombo(kComboCol, 1);
    TtsComboGrid& list = f.Shared();
    list.SetBounds(0, 0, 100, 4 * list.DefaultRowHeight());
    list.HandleNeeded();
    f.g.ScrollComboToRow(5);
    EXPECT_EQ(list.GetCurrentDataRow(), 5) << int(c.where);
    EXPECT_EQ(list.TopRow(), c.top) << int(c.where);
  }
}

// A character of several bytes is searched for once it is whole, and
// compared as one character in either letter case.
TEST(ComboSearch, MultiByteCharactersAreSearchedWhole) {
  ComboCell f;
  f.Fill({"Zebra", "\xC3\x84pfel", "\xC3\xA4hnlich"}, kUnsorted);
  ASSERT_TRUE(f.StartEditing(ddDropDownList));
  SendKey(f.Box(), 0, QString::fromUtf8("\xC3\xA4"));
  EXPECT_EQ(f.CellText(), "\xC3\x84pfel");
  SendKey(f.Box(), 0, QString::fromUtf8("\xC3\xA4"));
  EXPECT_EQ(f.CellText(), "\xC3\xA4hnlich");
}

// With the list moved away from the cell's own text (F4, then Down keys on
// the open list), the letter typed steps on from the list's current row,
// not from the row of the cell's text.
TEST(ComboSearch, UnsortedTypeAheadStepsOnFromTheListsCurrentRow) {
  ComboCell f;
  f.Fill({"Banana", "Blueberry", "Cherry", "bean"}, kUnsorted);
  f.g.SetCellValue(kComboCol, 1, Variant::FromString("Banana"));
  ASSERT_TRUE(f.StartEditing(ddDropDownList));
  f.g.show();
  SendKey(f.Box(), Qt::Key_F4);
  ASSERT_TRUE(f.g.IsComboDroppedDown());
  EXPECT_EQ(f.Shared().GetCurrentDataRow(), 1) << "the list opens at the cell's text";
  SendKey(f.Box(), Qt::Key_Down);
  SendKey(f.Box(), Qt::Key_Down);
  EXPECT_EQ(f.Shared().GetCurrentDataRow(), 3);
  EXPECT_EQ(f.CellText(), "Banana") << "moving in the list chooses nothing";
  f.Type("b");
  EXPECT_EQ(f.CellText(), "bean");
  EXPECT_EQ(f.Shared().GetCurrentDataRow(), 4);
  EXPECT_MODEL_OK(f.g);
  f.g.CloseDropDowns(false);
}
