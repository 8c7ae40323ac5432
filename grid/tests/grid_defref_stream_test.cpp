// References from a grid, its columns, rows and cells to the definition
// components of its form (mask definitions, image list, date-time
// definitions) through form and layout streams: written by name, found
// again among the reading form's components, filled in when the component
// comes after the grid, left empty when it never comes, and counted exactly
// once per reference on the grid's date-time link.
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include "filer.h"
#include "grid_model_check.h"
#include "stream.h"
#include "TSDateTimeDef.h"
#include "TSGridReport.h"
#include "TSGrid_cell.h"
#include "TSGrid_defrefs.h"
#include "TSGrid_layout.h"
#include "TSGrid_model.h"
#include "TSGrid_persist.h"
#include "TSImageList.h"
#include "TSMask.h"

using brimo::Component;
using brimo::TtsSimpleDateTimeDef;
using brimo::TtsSimpleImageList;
using brimo::TtsSimpleMaskDefs;

namespace {
template <class T>
T* Make(Component* owner, const std::string& name) {
  auto* c = new T(owner);  // the owner frees it
  c->SetName(name);
  return c;
}

// A form: its components first (so the grid dies before them), then a grid
// it owns in the component sense.
struct Form {
  Component owner;
  TtsGrid grid;
  Form() {
    grid.Name = "Grid1";
    grid.Owner = &owner;
    grid.SetCols(5);
    grid.SetRows(6);
  }
  template <class T>
  T* Find(const std::string& name) {
    return dynamic_cast<T*>(owner.FindComponent(name));
  }
};

// The definitions every form of these tests names.
void AddDefinitions(Component& owner) {
  Make<TtsSimpleMaskDefs>(&owner, "Masks")->AddMask("Zip", "00000");
  Make<TtsSimpleImageList>(&owner, "Images");
  Make<TtsSimpleDateTimeDef>(&owner, "DateOnly");
  Make<TtsSimpleDateTimeDef>(&owner, "TimeOnly");
  Make<TtsSimpleDateTimeDef>(&owner, "Stamp");
}

// References on every holder; some definitions are shared.
void Refer(Form& f) {
  TtsGrid& g = f.grid;
  g.SetMaskDefs(f.Find<TtsSimpleMaskDefs>("Masks"));
  g.SetImageList(f.Find<TtsSimpleImageList>("Images"));
  g.SetDateTimeDef(f.Find<TtsSimpleDateTimeDef>("Stamp"));
  g.Col(2)->SetDateTimeDef(f.Find<TtsSimpleDateTimeDef>("DateOnly"));
  g.Col(3)->SetDateTimeDef(f.Find<TtsSimpleDateTimeDef>("DateOnly"));
  g.Col(3)->MaskName = "Zip";
  g.SetRowDateTimeDef(4, f.Find<TtsSimpleDateTimeDef>("TimeOnly"));  // the row's only setting
  g.SetCellDateTimeDef(1, 5, f.Find<TtsSimpleDateTimeDef>("TimeOnly"));
  g.SetCellDateTimeDef(3, 3, f.Find<TtsSimpleDateTimeDef>("Stamp"));
  g.SetCellColor(3, 3, 0x00FF00);
}

// How many references of g a definition counts.
int Uses(brimo::TtsDateTimeDefComponent* d, TtsBaseGrid& g) {
  if (!d) return 0;
  const auto& links = d->Links();
  auto it = std::find(links.begin(), links.end(), g.DateTimeLink.get());
  return it == links.end() ? 0 : d->LinkUses()[size_t(it - links.begin())];
}

std::string Save(TtsBaseGrid& g) {
  brimo::MemoryStream m;
  WriteGridComponent(g, m);
  return m.Bytes();
}

void Load(TtsBaseGrid& g, const std::string& bytes) {
  brimo::MemoryStream m(bytes);
  ReadGridComponent(g, m);
}

// Every reference of Refer, now to f's own components, each counted once.
void ExpectReferred(Form& f) {
  TtsGrid& g = f.grid;
  auto* date = f.Find<TtsSimpleDateTimeDef>("DateOnly");
  auto* time = f.Find<TtsSimpleDateTimeDef>("TimeOnly");
  auto* stamp = f.Find<TtsSimpleDateTimeDef>("Stamp");
  ASSERT_TRUE(date && time && stamp);
  EXPECT_EQ(g.MaskDefs(), f.Find<TtsSimpleMaskDefs>("Masks"));
  EXPECT_EQ(g.ImageList(), f.Find<TtsSimpleImageList>("Images"));
  EXPECT_EQ(g.DateTimeDef, stamp);
  EXPECT_EQ(g.Col(2)->DateTimeDef, date);
  EXPECT_EQ(g.Col(3)->DateTimeDef, date);
  EXPECT_EQ(g.Col(3)->MaskName, "Zip");
  EXPECT_EQ(g.GetRowDateTimeDef(4), time);
  EXPECT_EQ(g.GetCellDateTimeDef(1, 5), time);
  EXPECT_EQ(g.GetCellDateTimeDef(3, 3), stamp);
  EXPECT_EQ(g.GetCellColor(3, 3), 0x00FF00);
  EXPECT_EQ(Uses(date, g), 2);
  EXPECT_EQ(Uses(time, g), 2);
  EXPECT_EQ(Uses(stamp, g), 2);
  const auto& maskLinks = f.Find<TtsSimpleMaskDefs>("Masks")->Links();
  EXPECT_EQ(std::count(maskLinks.begin(), maskLinks.end(), g.MaskLink.get()), 1);
  EXPECT_EQ(WaitingDefRefCount(g), 0);
  EXPECT_MODEL_OK(g);
}
}  // namespace

TEST(GridDefRefStream, RoundTripFindsEveryReferenceInTheReadingForm) {
  Form a;
  AddDefinitions(a.owner);
  Refer(a);
  const std::string bytes = Save(a.grid);
  EXPECT_NE(bytes.find("Stamp"), std::string::npos);  // stored by name

  // The reading form made its components in another order: only the names matter.
  Form b;
  Make<TtsSimpleDateTimeDef>(&b.owner, "Stamp");
  Make<TtsSimpleDateTimeDef>(&b.owner, "TimeOnly");
  Make<TtsSimpleDateTimeDef>(&b.owner, "DateOnly");
  Make<TtsSimpleImageList>(&b.owner, "Images");
  Make<TtsSimpleMaskDefs>(&b.owner, "Masks");
  Load(b.grid, bytes);
  ExpectReferred(b);
  EXPECT_EQ(Save(b.grid), bytes);
  EXPECT_EQ(Uses(a.Find<TtsSimpleDateTimeDef>("DateOnly"), a.grid), 2);  // the writer's untouched

  // Reading the form again replaces the references: no use is counted twice.
  Load(b.grid, bytes);
  ExpectReferred(b);
}

TEST(GridDefRefStream, ComponentsThatComeAfterTheGridFillInItsReferences) {
  Form a;
  AddDefinitions(a.owner);
  Refer(a);
  const std::string bytes = Save(a.grid);

  Form b;
  Load(b.grid, bytes);
  EXPECT_EQ(b.grid.MaskDefs(), nullptr);
  EXPECT_EQ(b.grid.Col(2)->DateTimeDef, nullptr);
  EXPECT_EQ(b.grid.GetRowDateTimeDef(4), nullptr);
  EXPECT_EQ(WaitingDefRefCount(b.grid), 8);
  EXPECT_EQ(b.grid.GetCellColor(3, 3), 0x00FF00);  // the rest of the form is there
  EXPECT_MODEL_OK(b.grid);

  // The components come in three ways: made and named in the form, read
  // from a component stream into the form, and made elsewhere and inserted.
  Make<TtsSimpleMaskDefs>(&b.owner, "Masks");
  Make<TtsSimpleImageList>(&b.owner, "Images");
  TtsSimpleDateTimeDef written;
  written.SetName("DateOnly");
  brimo::MemoryStream m;
  brimo::Writer(m).WriteComponent(written);
  m.SetPosition(0);
  brimo::Reader(m).ReadComponent(*new TtsSimpleDateTimeDef(&b.owner));
  auto* time = new TtsSimpleDateTimeDef;
  time->SetName("TimeOnly");
  b.owner.InsertComponent(time);
  Make<TtsSimpleDateTimeDef>(&b.owner, "Stamp");
  ExpectReferred(b);
}

TEST(GridDefRefStream, MissingOrMismatchedNamesLeaveReferencesEmpty) {
  Form a;
  AddDefinitions(a.owner);
  Refer(a);
  a.grid.SetStoreData(true);
  a.grid.SetCellValue(2, 2, brimo::Variant::FromString("kept"));
  const std::string bytes = Save(a.grid);

  // "Images" names a mask component here and "DateOnly" is missing.
  Form b;
  Make<TtsSimpleMaskDefs>(&b.owner, "Masks");
  Make<TtsSimpleMaskDefs>(&b.owner, "Images");
  auto* time = Make<TtsSimpleDateTimeDef>(&b.owner, "TimeOnly");
  auto* stamp = Make<TtsSimpleDateTimeDef>(&b.owner, "Stamp");
  Load(b.grid, bytes);
  EXPECT_EQ(b.grid.ImageList(), nullptr);
  EXPECT_EQ(b.grid.Col(2)->DateTimeDef, nullptr);
  EXPECT_EQ(b.grid.GetRowDateTimeDef(4), time);
  EXPECT_EQ(Uses(stamp, b.grid), 2);
  EXPECT_EQ(b.grid.CellValue(2, 2).ToString(), "kept");
  EXPECT_EQ(b.grid.Col(3)->MaskName, "Zip");
  EXPECT_EQ(WaitingDefRefCount(b.grid), 2);  // the two columns wait for "DateOnly"

  // Column 2 is set by the program meanwhile: its wait is over; column 3
  // still takes the late component.
  b.grid.Col(2)->SetDateTimeDef(stamp);
  EXPECT_EQ(WaitingDefRefCount(b.grid), 1);
  auto* date = Make<TtsSimpleDateTimeDef>(&b.owner, "DateOnly");
  EXPECT_EQ(b.grid.Col(2)->DateTimeDef, stamp);
  EXPECT_EQ(b.grid.Col(3)->DateTimeDef, date);
  EXPECT_EQ(Uses(stamp, b.grid), 3);
  EXPECT_EQ(Uses(date, b.grid), 1);
  EXPECT_MODEL_OK(b.grid);

  // A grid that goes while it waits leaves nothing behind for the component.
  Component owner;
  {
    TtsGrid g;
    g.Owner = &owner;
    Load(g, bytes);
    EXPECT_EQ(WaitingDefRefCount(g), 8);
  }
  auto* late = Make<TtsSimpleDateTimeDef>(&owner, "Stamp");
  EXPECT_TRUE(late->Links().empty());
}

TEST(GridDefRefStream, OnlyReferencesTheReaderCanFindAreWritten) {
  struct Case {
    const char* what;
    bool gridOwned, defOwned, named;
  };
  for (const Case& c : {Case{"a named component of the form", true, true, true},
                        Case{"an unnamed component", true, true, false},
                        Case{"a component of another owner", true, false, true},
                        Case{"a grid without an owner", false, true, true}}) {
    Component form, elsewhere;
    auto* def = new TtsSimpleDateTimeDef(c.defOwned ? &form : &elsewhere);
    if (c.named) def->SetName("Stamp");
    TtsGrid g;
    if (c.gridOwned) g.Owner = &form;
    g.Col(1)->SetDateTimeDef(def);
    const bool written = Save(g).find("DateTimeDef") != std::string::npos;
    EXPECT_EQ(written, c.gridOwned && c.defOwned && c.named) << c.what;
  }
}

TEST(GridDefRefStream, LayoutsCarryTheReferencesOfTheirGroups) {
  Form a;
  AddDefinitions(a.owner);
  Refer(a);
  struct Case {
    const char* what;
    TtsResetGroups groups;
    bool colRefs;
  };
  for (const Case& c : {Case{"all groups", TtsResetGroups::All(), true},
                        Case{"only the date-time group", TtsResetGroups{rgDateTimeDef}, true},
                        Case{"only colours", TtsResetGroups{rgColor}, false}}) {
    brimo::MemoryStream m;
    a.grid.SaveToStream(m, pkGrid | pkCols | pkRows | pkCells, c.groups, false);
    Form b;
    AddDefinitions(b.owner);
    m.SetPosition(0);
    b.grid.LoadFromStream(m, true);
    auto* date = b.Find<TtsSimpleDateTimeDef>("DateOnly");
    EXPECT_EQ(b.grid.Col(2)->DateTimeDef, c.colRefs ? date : nullptr) << c.what;
    EXPECT_EQ(Uses(date, b.grid), c.colRefs ? 2 : 0) << c.what;
    EXPECT_EQ(b.grid.MaskDefs(), b.Find<TtsSimpleMaskDefs>("Masks")) << c.what;  // the grid part
    EXPECT_MODEL_OK(b.grid);
  }
}

// The cell facade copies every published property by name, so a cell's
// date-time definition goes along as a reference and is counted again.
TEST(GridDefRefStream, CellFacadeAssignCopiesTheReference) {
  Form f;
  auto* stamp = Make<TtsSimpleDateTimeDef>(&f.owner, "Stamp");
  f.grid.SetCellDateTimeDef(1, 1, stamp);
  TtsCell from(&f.grid, 1, brimo::Variant::FromInteger(1));
  TtsCell to(&f.grid, 2, brimo::Variant::FromInteger(3));
  to.Assign(from);
  EXPECT_EQ(f.grid.GetCellDateTimeDef(2, 3), stamp);
  EXPECT_EQ(Uses(stamp, f.grid), 2);
  EXPECT_MODEL_OK(f.grid);
}

TEST(GridDefRefStream, TheGridsReportIsStoredByNameAndFoundOrAwaitedOnLoad) {
  Form a;
  a.grid.SetGridReport(Make<TosGridReport>(&a.owner, "osGridReport"));
  const std::string bytes = Save(a.grid);
  EXPECT_NE(bytes.find("osGridReport"), std::string::npos);

  Form b;
  auto* report = Make<TosGridReport>(&b.owner, "osGridReport");
  Load(b.grid, bytes);
  EXPECT_EQ(b.grid.GridReport, report);
  EXPECT_EQ(Save(b.grid), bytes);

  // A report made after the grid was read fills the link in; when it goes,
  // the grid forgets it.
  Form c;
  Load(c.grid, bytes);
  EXPECT_EQ(c.grid.GridReport, nullptr);
  EXPECT_EQ(WaitingDefRefCount(c.grid), 1);
  auto* late = Make<TosGridReport>(&c.owner, "osGridReport");
  EXPECT_EQ(c.grid.GridReport, late);
  EXPECT_EQ(WaitingDefRefCount(c.grid), 0);
  delete late;
  EXPECT_EQ(c.grid.GridReport, nullptr);

  // A report the reader could not find again (of no owner) is not written.
  TosGridReport loose;
  Form d;
  d.grid.SetGridReport(&loose);
  EXPECT_EQ(Save(d.grid).find("GridReport"), std::string::npos);
}
