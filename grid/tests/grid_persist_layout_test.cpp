// Layouts saved to a stream, a file and the registry store and loaded back:
// whole and by groups, by column number and by field name, with and without
// stored values; registry paths; malformed layouts.
#include <unistd.h>
#include <algorithm>
#include <clocale>
#include <filesystem>
#include <functional>
#include <numeric>
#include <random>
#include "cell_stream_samples.h"
#include "errors.h"
#include "grid_model_check.h"
#include "grid_persist_helpers.h"
#include "registry.h"
#include "TS2DStorage.h"
#include "TSCombo.h"
#include "TSGrid_layout.h"

using namespace persist_test;

namespace {
constexpr TtsPropKinds kAllKinds = pkGrid | pkCols | pkRows | pkCells;

std::string SaveLayout(TtsBaseGrid& g, TtsPropKinds kinds, TtsResetGroups groups, bool data) {
  brimo::MemoryStream m;
  g.SaveToStream(m, kinds, groups, data);
  return m.Bytes();
}
void LoadLayout(TtsBaseGrid& g, const std::string& bytes, bool byNumber = true) {
  brimo::MemoryStream m(bytes);
  g.LoadFromStream(m, byNumber);
}

struct TempDir {
  std::filesystem::path dir;
  TempDir() {
    static int n = 0;
    dir = std::filesystem::temp_directory_path() /
          ("brimo_layout_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
    std::filesystem::create_directories(dir);
    brimo::Registry::SetDefaultStorePath((dir / "registry.ini").string());
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};
}  // namespace

TEST(GridLayout, DefaultRoundTripThroughStreamFileAndRegistry) {
  TempDir tmp;
  TtsGrid a;
  Decorate(a);
  {
    TtsGrid b;
    brimo::MemoryStream m;
    a.SaveToStreamDefault(m, true);
    m.SetPosition(0);
    b.LoadFromStream(m, true);
    EXPECT_EQ(CompareGrids(a, b), "") << "stream";
  }
  {
    TtsGrid b;
    std::string file = (tmp.dir / "grid.lay").string();
    a.SaveToFile(file, kAllKinds, TtsResetGroups::All(), true);
    b.LoadFromFile(file, true);
    EXPECT_EQ(CompareGrids(a, b), "") << "file";
  }
  {
    TtsGrid b;
    a.SaveToRegistryDefault("Software\\Brimo\\Grid", "Layout", "", true);
    ASSERT_TRUE(b.LoadFromRegistry("software\\BRIMO\\grid", "layout", true));
    EXPECT_EQ(CompareGrids(a, b), "") << "registry, binary value";
  }
  {
    TtsGrid b;
    std::string file = (tmp.dir / "reg.lay").string();
    a.SaveToRegistryDefault("\\\\HKEY_LOCAL_MACHINE\\Software\\Brimo", "Layout", file, true);
    brimo::Registry r;
    r.SetRootKey(brimo::HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(r.OpenKey("\\Software\\Brimo", false));
    EXPECT_EQ(r.GetDataType("Layout"), brimo::RegDataType::String);
    EXPECT_EQ(r.ReadString("Layout"), std::filesystem::absolute(file).lexically_normal().string());
    ASSERT_TRUE(b.LoadFromRegistry("\\\\hkey_local_machine\\Software\\Brimo", "Layout", true));
    EXPECT_EQ(CompareGrids(a, b), "") << "registry, file name";
  }
  // Reading a layout leaves the grid as it was found: no state behind.
  TtsGrid c;
  LoadLayout(c, SaveLayout(a, kAllKinds, TtsResetGroups::All(), true));
  EXPECT_TRUE(c.ColMatchByNumber);
  EXPECT_EQ(FindPersistState(c), nullptr);
  EXPECT_FALSE(c.IsReading());
  // "Data" holds the store's own bytes.
  std::string bytes = SaveLayout(a, kAllKinds, TtsResetGroups::All(), true);
  brimo::MemoryStream store;
  a.Store->SaveToStream(store);
  EXPECT_EQ(FindBinaryProperty(bytes, "Data"), store.Bytes());
}

// A relative file name with the working folder gone (removed by another
// program): the save raises naming the system's reason, in English under a
// desktop of another language, and the registry value is not written.
TEST(GridLayout, ARegistryLayoutFileWithoutAFullPathGivesTheReasonInEnglish) {
  TempDir tmp;
  const std::filesystem::path was = std::filesystem::current_path();
  const std::filesystem::path gone = tmp.dir / "gone";
  std::filesystem::create_directory(gone);
  ASSERT_EQ(::chdir(gone.c_str()), 0);
  std::filesystem::remove(gone);
  const std::string locale = std::setlocale(LC_ALL, nullptr);
  const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  std::string message;
  TtsGrid a;
  try {
    a.SaveToRegistryDefault("Software\\Brimo\\Gone", "Layout", "grid.lay", false);
  } catch (const std::exception& e) {  // any kind: the folder and locale come back below
    message = e.what();
  }
  std::setlocale(LC_ALL, locale.c_str());
  ASSERT_EQ(::chdir(was.c_str()), 0);
  EXPECT_NE(message.find("grid.lay\": No such file or directory"), std::string::npos) << message;
  brimo::Registry r;
  EXPECT_FALSE(r.OpenKey("\\Software\\Brimo\\Gone", false) && r.ValueExists("Layout"));
  if (!german) GTEST_SKIP() << "no de_DE.UTF-8 locale here: the English reason is not proven";
}

TEST(GridLayout, DisplayOrderSurvivesEveryPermutation) {
  for (int n = 1; n <= 6; ++n) {
    std::vector<int> perm(static_cast<size_t>(n), 0);
    std::iota(perm.begin(), perm.end(), 1);
    TtsGrid a;
    a.SetRows(n);
    a.SetCols(n);
    do {
      for (int p = 1; p <= n; ++p) a.SetDataToDisplayRow(perm[size_t(p - 1)], p);
      for (int p = 1; p <= n; ++p) a.Col(perm[size_t(p - 1)])->SetDisplayCol(p);
      TtsGrid b;
      b.SetRows(n);
      b.SetCols(n);
      // A target that is already shuffled must end in the saved order too.
      for (int p = 1; p <= n; ++p) b.SetDataToDisplayRow(n + 1 - p, p);
      LoadLayout(b, SaveLayout(a, pkCols | pkRows, TtsResetGroups::All(), false));
      for (int p = 1; p <= n; ++p) {
        ASSERT_EQ(b.DisplayToDataRow(p), perm[size_t(p - 1)]) << "rows, n = " << n;
        ASSERT_EQ(b.DisplayToDataCol(p), perm[size_t(p - 1)]) << "columns, n = " << n;
      }
    } while (std::next_permutation(perm.begin(), perm.end()));
  }
}

TEST(GridLayout, GroupSubsetsSaveOnlyTheirGroups) {
  TtsGrid a;
  Decorate(a);
  const std::string formBefore = SaveForm(a);
  std::string bytes = SaveLayout(a, pkCols | pkRows | pkCells, TtsResetGroups{rgColor}, false);
  EXPECT_EQ(SaveForm(a), formBefore);  // the saved grid itself is unchanged
  TtsGrid b;
  LoadLayout(b, bytes);
  EXPECT_EQ(b.Col(2)->Color, 0x0000FF00);
  EXPECT_EQ(b.GridRows->RowObject(3)->Color, 0x00FF0000);
  EXPECT_EQ(b.GetCellColor(2, 5), 0x000000FF);
  EXPECT_EQ(b.Col(1)->HeadingText,
            "Temperature");  // headings keep through every reset, and were saved
  EXPECT_EQ(b.Col(6)->HorzAlignment, htaDefault);  // not a colour: reset on the hidden copy
  EXPECT_EQ(b.Col(3)->DisplayCol, 3);              // display position not saved
  EXPECT_EQ(b.GetCellReadOnlyCached(3, 6), roDefault);

  // Loading a colour-only layout over a set grid resets only colours.
  TtsGrid c;
  c.SetCols(6);
  c.Col(6)->SetHorzAlignment(htaCenter);
  c.Col(5)->SetColor(0x00777777);
  LoadLayout(c, bytes);
  EXPECT_EQ(c.Col(6)->HorzAlignment, htaCenter);
  EXPECT_EQ(c.Col(5)->Color, clNotSet);

  // One alignment group brings the other two.
  std::string align = SaveLayout(a, pkCols, TtsResetGroups{rgAlignment}, false);
  TtsGrid d;
  d.SetCols(6);
  LoadLayout(d, align);
  EXPECT_EQ(d.Col(6)->HorzAlignment, htaRight);
}

TEST(GridLayout, FieldNameRemapping) {
  TtsGrid a;
  Decorate(a);
  // The target has the same field names at other data positions, and an
  // extra column the layout does not know.
  TtsGrid b;
  b.SetCols(7);
  b.SetRows(7);
  b.SetStoreData(true);
  const char* names[] = {"", "X", "V", "H", "T", "P", "Y", "Extra"};
  for (int c = 1; c <= 7; ++c) b.Col(c)->SetFieldName(names[c]);
  for (int r = 1; r <= 7; ++r) b.SetCellValue(7, r, brimo::Variant::FromString("keep"));
  b.SetCellValue(1, 1, brimo::Variant::FromString("keep too"));  // column X: not in the layout
  LoadLayout(b, SaveLayout(a, pkCols | pkRows | pkCells, TtsResetGroups::All(), true), false);
  EXPECT_EQ(b.Cols(), 7);                           // the count does not change
  EXPECT_EQ(b.Col(3)->PrintTotals, true);           // H
  EXPECT_EQ(b.Col(4)->HeadingText, "Temperature");  // T
  EXPECT_EQ(b.Col(5)->Color, 0x0000FF00);           // P
  EXPECT_EQ(b.Col(2)->Width, 64);                   // V
  for (int r = 1; r <= 7; ++r) {
    EXPECT_EQ(Text(b.CellValue(4, r)), Text(a.CellValue(1, r))) << "T row " << r;
    EXPECT_EQ(Text(b.CellValue(5, r)), Text(a.CellValue(2, r))) << "P row " << r;
    EXPECT_EQ(Text(b.CellValue(2, r)), Text(a.CellValue(3, r))) << "V row " << r;
    EXPECT_EQ(Text(b.CellValue(3, r)), Text(a.CellValue(4, r))) << "H row " << r;
    EXPECT_EQ(b.CellValue(7, r).ToString(), "keep") << "unreached column, row " << r;
  }
  EXPECT_EQ(b.CellValue(1, 1).ToString(), "keep too");
  EXPECT_EQ(b.Col(1)->ControlType,
            ctDefault);  // the layout's unnamed column 5 went to a scratch column
  EXPECT_EQ(b.Col(6)->ControlType, ctDefault);
  EXPECT_TRUE(b.ColMatchByNumber);
  EXPECT_EQ(FindPersistState(b), nullptr);
}

TEST(GridLayout, FieldNameLoadWithGridPropertiesKeepsEveryColumn) {
  // A 3-column layout saved with the grid's own properties, loaded by field
  // name into a 6-column grid: the count and the columns the layout does not
  // name stay as they were, with their values.
  TtsGrid a;
  a.SetCols(3);
  a.SetStoreData(true);
  const char* saved[] = {"", "T", "P", "H"};
  for (int c = 1; c <= 3; ++c) {
    a.Col(c)->SetFieldName(saved[c]);
    a.SetCellValue(c, 1, brimo::Variant::FromString(std::string("layout ") + saved[c]));
  }
  a.Col(1)->SetColor(0x00FF0000);
  TtsGrid b;
  b.SetCols(6);
  b.SetStoreData(true);
  const char* names[] = {"", "X", "H", "T", "Y", "P", "Z"};
  for (int c = 1; c <= 6; ++c) {
    b.Col(c)->SetFieldName(names[c]);
    b.Col(c)->SetWidth(40 + c);
    b.SetCellValue(c, 2, brimo::Variant::FromString(std::string("mine ") + names[c]));
  }
  LoadLayout(b, SaveLayout(a, kAllKinds, TtsResetGroups::All(), true), false);
  EXPECT_EQ(b.Cols(), 6);
  EXPECT_EQ(b.Col(3)->Color, 0x00FF0000);  // T
  EXPECT_EQ(b.CellValue(3, 1).ToString(), "layout T");
  EXPECT_EQ(b.CellValue(5, 1).ToString(), "layout P");
  EXPECT_EQ(b.CellValue(2, 1).ToString(), "layout H");
  for (int c : {1, 4, 6}) {
    EXPECT_EQ(b.Col(c)->Width, 40 + c) << "column " << c;
    EXPECT_EQ(b.Col(c)->FieldName, names[c]) << "column " << c;
    EXPECT_EQ(b.CellValue(c, 2).ToString(), std::string("mine ") + names[c]) << "column " << c;
  }
  EXPECT_TRUE(b.ColMatchByNumber);
  EXPECT_MODEL_OK(b);
}

TEST(GridLayout, LayoutWithoutDataKeepsTheGridsValues) {
  TtsGrid a;
  Decorate(a);
  TtsGrid b;
  b.SetStoreData(true);
  b.SetRows(7);
  b.SetCols(6);
  b.SetCellValue(2, 3, brimo::Variant::FromString("mine"));
  LoadLayout(b, SaveLayout(a, kAllKinds, TtsResetGroups::All(), false));
  EXPECT_TRUE(b.GetStoreData());
  EXPECT_EQ(b.CellValue(2, 3).ToString(), "mine");
  EXPECT_EQ(b.Col(2)->Color, 0x0000FF00);
  // With data, the layout's values replace them.
  LoadLayout(b, SaveLayout(a, kAllKinds, TtsResetGroups::All(), true));
  EXPECT_EQ(Text(b.CellValue(2, 3)), Text(a.CellValue(2, 3)));
}

TEST(GridLayout, WidthsHeightsAndPrintTotalsAgainstTheGridsDefaults) {
  TtsGrid a;
  a.SetDefaultColWidth(90);
  a.SetDefaultRowHeight(30);
  a.Col(2)->SetWidth(64);
  a.GridRows->EnsureRow(3)->SetHeight(14);
  a.Col(4)->SetWidth(90);
  a.Col(4)->PrintTotals = true;
  ASSERT_TRUE(a.Col(4)->IsDefault());
  TtsGrid b;
  LoadLayout(b, SaveLayout(a, kAllKinds, TtsResetGroups::All(), false));
  EXPECT_EQ(b.Col(2)->Width, 64);
  EXPECT_EQ(b.Col(1)->Width, a.Col(1)->Width);
  EXPECT_EQ(b.DefaultColWidth(), 90);
  ASSERT_NE(b.GridRows->RowObject(3), nullptr);
  EXPECT_EQ(b.GridRows->RowObject(3)->Height, 14);
  EXPECT_TRUE(b.Col(4)->PrintTotals);
}

TEST(GridLayout, ResetsByGroup) {
  TtsGrid g;
  g.SetStoreData(true);
  g.Col(2)->SetColor(3);
  g.Col(2)->SetHeading("kept");
  g.GridRows->EnsureRow(2)->SetColor(4);
  g.SetDataToDisplayRow(4, 1);
  g.SetRowSelected(3, true);
  g.SetCellColor(1, 1, 5);
  g.SetCellIs3D(1, 1, true);
  g.RangeLeft = 1;
  g.RangeTop = 1;
  g.RangeRight = 2;
  g.RangeBottom = 2;
  g.UpdateSelectionKind();
  ApplyResets(g, pkCols | pkRows | pkCells, TtsResetGroups{rgColor, rgDisplayPos});
  EXPECT_EQ(g.Col(2)->Color, clNotSet);
  EXPECT_EQ(g.Col(2)->HeadingText, "kept");
  EXPECT_EQ(g.GridRows->RowObject(2), nullptr);  // back at its defaults: freed
  EXPECT_EQ(g.DataToDisplayRow(4), 4);
  EXPECT_TRUE(g.GetRowSelected(3));  // selection not in the groups
  EXPECT_EQ(g.GetCellColor(1, 1), clNotSet);
  EXPECT_TRUE(g.GetCellIs3D(1, 1));
  ApplyResets(g, pkRows | pkCells, TtsResetGroups{rgSelection});
  EXPECT_FALSE(g.GetRowSelected(3));
  EXPECT_EQ(g.SelectionKind, gsNone);
}

// Resets and layout loads into grids smaller and larger than a fresh one
// (4 x 4). A reset of the grid or of the cells keeps the grid's counts; a
// reset of the columns (rows) takes the fresh grid's column (row) count. A
// layout by number takes the saved counts; one by field name keeps the
// column count; a cells-only layout keeps both.
TEST(GridLayout, ResetsAndLoadsKeepOrTakeTheCountsTheyShould) {
  // the saved layout: 3 x 3, its columns named, cell (1, 1) coloured
  const char* const kNames[] = {"", "T", "P", "H", "X", "Y", "Z", "W"};
  TtsGrid saved;
  saved.SetCols(3);
  saved.SetRows(3);
  for (int c = 1; c <= 3; ++c) saved.Col(c)->SetFieldName(kNames[c]);
  saved.SetCellColor(1, 1, 0x00123456);
  const std::string all = SaveLayout(saved, kAllKinds, TtsResetGroups::All(), false);
  const std::string cells = SaveLayout(saved, pkCells, TtsResetGroups::All(), false);

  constexpr int kFresh = 4, kSavedCount = 3, kKeep = -1;
  constexpr bool kByNumber = true, kByName = false;
  struct Action {
    const char* Name;
    std::function<void(TtsGrid&)> Run;
    int Cols, Rows;  // kKeep: the grid's own count
  };
  const Action actions[] = {
      {"ResetProps(pkGrid)", [](TtsGrid& g) { g.ResetProps(pkGrid); }, kKeep, kKeep},
      {"ResetProps(pkCols)", [](TtsGrid& g) { g.ResetProps(pkCols); }, kFresh, kKeep},
      {"ResetProps(pkRows)", [](TtsGrid& g) { g.ResetProps(pkRows); }, kKeep, kFresh},
      {"ResetProps(pkCells)", [](TtsGrid& g) { g.ResetProps(pkCells); }, kKeep, kKeep},
      {"ResetProps(pkGrid + pkCells)", [](TtsGrid& g) { g.ResetProps(pkGrid | pkCells); }, kKeep,
       kKeep},
      {"ResetProps(pkCols + pkCells)", [](TtsGrid& g) { g.ResetProps(pkCols | pkCells); }, kFresh,
       kKeep},
      {"ResetProps(all kinds)", [](TtsGrid& g) { g.ResetProps(kAllKinds); }, kFresh, kFresh},
      {"layout by number", [&](TtsGrid& g) { LoadLayout(g, all, kByNumber); }, kSavedCount,
       kSavedCount},
      {"layout by field name", [&](TtsGrid& g) { LoadLayout(g, all, kByName); }, kKeep,
       kSavedCount},
      {"cells-only layout by number", [&](TtsGrid& g) { LoadLayout(g, cells, kByNumber); }, kKeep,
       kKeep},
      {"cells-only layout by field name", [&](TtsGrid& g) { LoadLayout(g, cells, kByName); }, kKeep,
       kKeep},
  };
  const struct { int Cols, Rows; } sizes[] = {{2, 2}, {6, 6}, {2, 7}, {7, 2}};
  for (const Action& a : actions)
    for (const auto& size : sizes) {
      const std::string what = std::string(a.Name) + " into " + std::to_string(size.Cols) + " x " +
                               std::to_string(size.Rows);
      TtsGrid g;
      g.SetCols(size.Cols);
      g.SetRows(size.Rows);
      for (int c = 1; c <= size.Cols; ++c) g.Col(c)->SetFieldName(kNames[c]);
      g.SetCellColor(2, 2, 0x00ABCDEF);
      a.Run(g);
      EXPECT_EQ(g.Cols(), a.Cols == kKeep ? size.Cols : a.Cols) << what;
      EXPECT_EQ(g.Rows(), a.Rows == kKeep ? size.Rows : a.Rows) << what;
      EXPECT_MODEL_OK(g) << what;
    }
  // the cells are reset all the same, and a cells-only layout brings its own
  TtsGrid g;
  g.SetCols(2);
  g.SetRows(2);
  g.SetCellColor(2, 2, 0x00ABCDEF);
  g.ResetProps(pkCells);
  EXPECT_EQ(g.GetCellColor(2, 2), clNotSet);
  g.SetCellColor(2, 2, 0x00ABCDEF);
  LoadLayout(g, cells);
  EXPECT_EQ(g.GetCellColor(2, 2), clNotSet);
  EXPECT_EQ(g.GetCellColor(1, 1), TColor(0x00123456));
}

// The reset step of a layout read empties the grid's shared combo while the
// grid is being read: its list still comes back as a fresh combo list (no
// heading, no row bar, one column, no rows), not as a plain grid.
TEST(GridLayout, TheResetStepLeavesTheSharedComboAFreshList) {
  TtsGrid g;
  brimo::MemoryStream m;
  g.SaveToStreamDefault(m, false);
  TtsComboGrid& list = *g.GetCombo()->ComboGrid();
  list.SetRows(3);
  list.SetHeadingOn(true);
  list.SetRowBarOn(true);
  m.SetPosition(0);
  g.LoadFromStream(m, true);
  EXPECT_FALSE(list.GetHeadingOn());
  EXPECT_FALSE(list.GetRowBarOn());
  EXPECT_EQ(list.Cols(), 1);
  EXPECT_EQ(list.Rows(), 0);
  EXPECT_EQ(CheckGridModel(list), "");
}

TEST(GridLayout, RegistryPaths) {
  TempDir tmp;
  struct Case {
    const char* path;
    bool ok;
    uint32_t root;
    const char* rootName;
    const char* key;
  };
  const Case cases[] = {
      {"\\\\hkey_local_machine\\Software\\X", true, brimo::HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE",
       "\\Software\\X"},
      {"Software\\X", true, 0, "", "Software\\X"},
      {"\\\\HKEY_CURRENT_CONFIG\\X", false, 0, "HKEY_CURRENT_CONFIG", "\\X"},
      {"\\\\HKEY_USERS", true, brimo::HKEY_USERS, "HKEY_USERS", ""},
      {"\\", true, 0, "", "\\"},
  };
  for (const auto& c : cases) {
    uint32_t root;
    std::string rootName, key;
    EXPECT_EQ(ParseRegistryPath(c.path, root, rootName, key), c.ok) << c.path;
    EXPECT_EQ(root, c.root) << c.path;
    EXPECT_EQ(rootName, c.rootName) << c.path;
    EXPECT_EQ(key, c.key) << c.path;
  }
  try {
    OpenRegistryKey("\\\\HKEY_CURRENT_CONFIG\\X", true);
    FAIL() << "no error";
  } catch (const brimo::ERegistryError& e) {
    EXPECT_STREQ(e.what(), "Unknown registry key HKEY_CURRENT_CONFIG");
  }
  TtsGrid g;
  EXPECT_FALSE(g.LoadFromRegistry("Software\\Missing", "Layout", true));
  brimo::Registry r;
  EXPECT_FALSE(r.KeyExists("\\Software\\Missing"));  // not created
  g.SaveToRegistryDefault("Software\\Empty", "Layout", "", false);
  EXPECT_FALSE(g.LoadFromRegistry("Software\\Empty", "Other", true));  // missing value
  ASSERT_TRUE(r.OpenKey("\\Software\\Empty", false));
  r.WriteString("Blank", "");
  EXPECT_FALSE(g.LoadFromRegistry("Software\\Empty", "Blank", true));  // names no file
}

// Truncated, mutated and random bytes read as a form stream or a layout
// raise the read error and leave the grid usable.
TEST(GridLayoutFuzz, MalformedStreamsRaiseReadError) {
  TtsGrid a;
  Decorate(a);
  const std::string layout = SaveLayout(a, kAllKinds, TtsResetGroups::All(), true);
  const std::string subset = SaveLayout(a, kAllKinds, TtsResetGroups{rgColor, rgFont}, true);
  const std::string form = SaveForm(a);
  auto expectReadError = [](const std::function<void()>& f, const std::string& what) {
    try {
      f();
    } catch (const brimo::EReadError&) {
    } catch (const std::exception& e) {
      ADD_FAILURE() << what << ": " << e.what();
    }
  };
  for (const std::string* src : {&layout, &subset, &form}) {
    bool isForm = src == &form;
    for (size_t n = 0; n < src->size(); n += (n < 200 ? 1 : 7)) {
      TtsGrid g;
      std::string bytes = src->substr(0, n);
      EXPECT_THROW(isForm ? LoadForm(g, bytes) : LoadLayout(g, bytes), brimo::EReadError)
          << "truncated at " << n;
      EXPECT_FALSE(g.IsReading());
      EXPECT_EQ(FindPersistState(g), nullptr);
    }
    std::mt19937 rng(99);
    TtsGrid g;
    for (int k = 0; k < 1500; ++k) {
      std::string m = *src;
      int edits = 1 + int(rng() % 3);
      for (int e = 0; e < edits; ++e) m[rng() % m.size()] = char(rng());
      expectReadError([&] { isForm ? LoadForm(g, m) : LoadLayout(g, m, k % 2 == 0); }, "mutated");
    }
    for (int k = 0; k < 500; ++k) {
      std::string m = src->substr(0, 4 + rng() % 40);
      int n = int(rng() % 80);
      for (int i = 0; i < n; ++i) m += char(rng());
      expectReadError([&] { isForm ? LoadForm(g, m) : LoadLayout(g, m); }, "random");
    }
    EXPECT_EQ(FindPersistState(g), nullptr);
  }
}

// The cell store stream that once freed a bitmap still named later, carried
// as a grid's "Data" in a form stream and in a layout: the read error, and
// no bitmap left behind.
TEST(GridLayoutFuzz, DataNamingABitmapAfterItsCellWasOverwritten) {
  TtsGrid a;
  a.SetCols(3);
  a.SetRows(5);
  a.SetStoreData(true);
  a.SetCellValue(1, 1, brimo::Variant::FromString("marker"));
  brimo::MemoryStream store;
  a.Store->SaveToStream(store);
  const int cached = brimo::BitmapCache() ? brimo::BitmapCache()->Count() : 0;
  const std::string form =
      ReplaceBinaryValue(SaveForm(a), store.Bytes(), kBitmapNamedAfterItsCellWasOverwritten);
  const std::string layout =
      ReplaceBinaryValue(SaveLayout(a, kAllKinds, TtsResetGroups::All(), true), store.Bytes(),
                         kBitmapNamedAfterItsCellWasOverwritten);
  {
    TtsGrid g;
    EXPECT_THROW(LoadForm(g, form), brimo::EReadError);
    EXPECT_FALSE(g.IsReading());
  }
  {
    TtsGrid g;
    EXPECT_THROW(LoadLayout(g, layout), brimo::EReadError);
    EXPECT_FALSE(g.IsReading());
    EXPECT_EQ(FindPersistState(g), nullptr);
  }
  EXPECT_EQ(brimo::BitmapCache() ? brimo::BitmapCache()->Count() : 0, cached);
}
