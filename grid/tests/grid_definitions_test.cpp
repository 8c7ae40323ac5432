// Mask, image-list and date-time definition components with their links,
// and the placement of pictures in cells.
#include <gtest/gtest.h>
#include <algorithm>
#include "errors.h"
#include "graphics.h"
#include "TSCommon.h"
#include "TSDateTimeDef.h"
#include "TSGrid_model.h"
#include "TSImageList.h"
#include "TSMask.h"

using namespace brimo;

namespace {
struct CountingMaskDefs : TtsSimpleMaskDefs {
  int adds = 0, removes = 0;
  void AddLink(TtsMaskLink* l) override {
    ++adds;
    TtsSimpleMaskDefs::AddLink(l);
  }
  void RemoveLink(TtsMaskLink* l) override {
    ++removes;
    TtsSimpleMaskDefs::RemoveLink(l);
  }
};
struct CountingLink : TtsMaskLink {
  int items = 0, lists = 0;
  void ItemChanged(TtsMaskDef*) override { ++items; }
  void ListChanged() override { ++lists; }
};
}  // namespace

TEST(DefinitionLinks, MaskLinkRegistersOnceAndFindsMasks) {
  CountingMaskDefs a, b;
  a.AddMask("Zip", "00000");
  CountingLink l;
  EXPECT_EQ(l.FindMask("Zip"), nullptr);  // no component: none, no failure
  l.SetMaskDefs(&a);
  l.SetMaskDefs(&a);  // the same component: nothing
  EXPECT_EQ(a.adds, 1);
  EXPECT_EQ(a.removes, 0);
  EXPECT_EQ(l.MaskDefs(), &a);
  ASSERT_NE(l.FindMask("zip"), nullptr);
  EXPECT_EQ(l.FindMask(""), nullptr);
  a.ChangeMask("Zip", "00000-0000");
  a.AddMask("Phone", "000-0000");
  EXPECT_EQ(l.items, 1);
  EXPECT_EQ(l.lists, 1);
  l.SetMaskDefs(&b);
  EXPECT_EQ(a.removes, 1);
  EXPECT_EQ(b.adds, 1);
  {
    CountingLink l2;
    l2.SetMaskDefs(&b);
  }  // a dying link unregisters
  EXPECT_EQ(b.Links().size(), 1u);
  auto* c = new TtsSimpleMaskDefs;
  CountingLink l3;
  l3.SetMaskDefs(c);
  delete c;  // a dying component clears its links
  EXPECT_EQ(l3.MaskDefs(), nullptr);
  TtsMaskDefsComponent abstract;
  EXPECT_THROW(abstract.FindMask(Variant::FromString("x")), EAbstractError);
}

TEST(DefinitionLinks, ImageListKeysAndGridRepaint) {
  TtsGrid grid;
  TtsSimpleImageList list;
  list.AddImage("Open", 4, 4, "Folder");
  list.AddImage("Closed", 4, 4);
  TtsGridImageLink link(&grid);
  link.SetImageList(&list);
  EXPECT_EQ(list.IndexOfName("folder.open"), 0);
  EXPECT_EQ(list.GetImage(Variant::FromString("Closed"))->GetImageId(), 2);
  EXPECT_EQ(list.IndexOfImageId(2), 1);
  Variant k;
  EXPECT_TRUE(list.GetNextKey(Variant::FromInteger(0), k));
  EXPECT_EQ(k.ToInt32(), 1);
  EXPECT_FALSE(list.GetNextKey(k, k));
  EXPECT_TRUE(list.GetPriorKey(Variant::FromInteger(1), k));
  EXPECT_FALSE(list.HasImage(Variant::FromInteger(5)));
  grid.ServiceLog.clear();
  list.ChangeImage(0);
  EXPECT_FALSE(grid.ServiceLog.empty());  // the grid repainted
  TtsImageListComponent abstract;
  EXPECT_THROW(abstract.GetListId(), EAbstractError);
}

TEST(DefinitionLinks, DateTimeDefinitionCountsReferencesAndClearsGrids) {
  TtsGrid g1, g2;
  auto* def = new TtsSimpleDateTimeDef;
  TtsGridDateTimeLink l1(&g1);
  TtsDateTimeLink stranger;
  l1.Attach(def);
  l1.Attach(def);
  l1.Detach(def);
  ASSERT_EQ(def->Links().size(), 1u);  // attached twice, detached once: kept
  EXPECT_EQ(def->LinkUses()[0], 1);
  l1.Detach(def);
  EXPECT_TRUE(def->Links().empty());  // the second detach removes it
  stranger.Detach(def);               // never attached: nothing
  EXPECT_TRUE(def->Links().empty());

  // Two grids refer to it through their own links; destroying it clears
  // both before it is gone.
  g1.SetDateTimeDef(def);
  g2.Col(2)->SetDateTimeDef(def);
  ASSERT_EQ(def->Links().size(), 2u);
  EXPECT_EQ(g1.DateTimeDef, def);
  delete def;
  EXPECT_EQ(g1.DateTimeDef, nullptr);
  EXPECT_EQ(g2.Col(2)->DateTimeDef, nullptr);

  brimo::TtsDateTimeDefComponent abstract;
  EXPECT_THROW(abstract.GetDateTimeEditor(), EAbstractError);
  EXPECT_THROW(abstract.NewInstance(), EAbstractError);
  EXPECT_THROW(abstract.ActivateDropDown(), EAbstractError);
}

// The grid's own three links: the components it is given are reached
// through them, every date-time reference it holds is counted on its link,
// and the grid leaves no registration behind when it goes.
TEST(DefinitionLinks, GridRegistersThroughItsOwnLinks) {
  CountingMaskDefs masks, otherMasks;
  TtsSimpleImageList images;
  images.AddImage("Open", 4, 4);
  TtsSimpleDateTimeDef def;
  {
    TtsGrid g;
    EXPECT_EQ(g.MaskDefs(), nullptr);
    EXPECT_EQ(g.ImageList(), nullptr);
    g.SetMaskDefs(&masks);
    g.SetMaskDefs(&masks);  // the same component: nothing
    // the grid's link, then its text editor's (the editor applies the masks)
    EXPECT_EQ(masks.adds, 2);
    EXPECT_EQ(masks.removes, 0);
    ASSERT_EQ(masks.Links().size(), 2u);
    EXPECT_EQ(masks.Links()[0], static_cast<TtsMaskLink*>(g.MaskLink.get()));
    EXPECT_EQ(g.MaskDefs(), &masks);
    g.SetImageList(&images);
    EXPECT_EQ(g.ImageList(), &images);
    g.ServiceLog.clear();
    images.ChangeImage(0);
    EXPECT_NE(std::find(g.ServiceLog.begin(), g.ServiceLog.end(), "Invalidate"),
              g.ServiceLog.end());

    // A combo list grid reads its owner's image list and ignores its own.
    TtsComboGrid list(&g);
    list.SetImageList(nullptr);
    EXPECT_EQ(list.ImageList(), &images);

    // Grid, column, row and cell references: one link, counted four times.
    g.SetDateTimeDef(&def);
    g.Col(1)->SetDateTimeDef(&def);
    g.SetRowDateTimeDef(2, &def);
    g.SetCellDateTimeDef(3, 3, &def);
    ASSERT_EQ(def.Links().size(), 1u);
    EXPECT_EQ(def.Links()[0], static_cast<TtsDateTimeLink*>(g.DateTimeLink.get()));
    EXPECT_EQ(def.LinkUses()[0], 4);
    g.SetCellDateTimeDef(3, 3, nullptr);
    EXPECT_EQ(def.LinkUses()[0], 3);

    // A copy registers the target's own links, not the source's.
    TtsGrid copy;
    copy.Assign(g);
    EXPECT_EQ(copy.MaskDefs(), &masks);
    EXPECT_EQ(copy.ImageList(), &images);
    EXPECT_EQ(masks.Links().size(), 4u);
    ASSERT_EQ(def.Links().size(), 2u);
    EXPECT_EQ(def.LinkUses()[1], 3);
    copy.SetMaskDefs(&otherMasks);  // moves only the copy's registrations
    EXPECT_EQ(masks.Links().size(), 2u);
    EXPECT_EQ(otherMasks.Links().size(), 2u);
  }
  // Both grids gone: no component still knows one of their links.
  EXPECT_TRUE(masks.Links().empty());
  EXPECT_TRUE(otherMasks.Links().empty());
  EXPECT_TRUE(def.Links().empty());
}

// Placement of a picture in a cell, as (dest left, top, width, height;
// source left, top, width, height) for each set of options.
TEST(DrawPicture, GeometryTable) {
  struct Case {
    const char* what;
    Rect cell;
    int sw, sh;
    bool center, stretch, shrink, keep;
    Rect dest, src;  // as left, top, right, bottom
  };
  const Case cases[] = {
      {"40x20 in 100x100 keep stretch center",
       {0, 0, 100, 100},
       40,
       20,
       true,
       true,
       true,
       true,
       {0, 25, 100, 75},
       {0, 0, 40, 20}},
      {"40x20 in 100x100 keep center, no stretch",
       {0, 0, 100, 100},
       40,
       20,
       true,
       false,
       true,
       true,
       {30, 40, 70, 60},
       {0, 0, 40, 20}},
      {"7 wide in 10, center, no stretch, no keep: round(1.5)=2",
       {0, 0, 10, 10},
       7,
       10,
       true,
       false,
       false,
       false,
       {2, 0, 9, 10},
       {0, 0, 7, 10}},
      {"7 wide in 10, center, no stretch, keep: 3 div 2 = 1",
       {0, 0, 10, 10},
       7,
       10,
       true,
       false,
       false,
       true,
       {1, 0, 8, 10},
       {0, 0, 7, 10}},
      {"9 wide in 10, center, no keep: round(0.5)=0",
       {0, 0, 10, 10},
       9,
       10,
       true,
       false,
       false,
       false,
       {0, 0, 9, 10},
       {0, 0, 9, 10}},
      {"cell offset, no centre",
       {5, 7, 25, 27},
       10,
       10,
       false,
       false,
       false,
       false,
       {5, 7, 15, 17},
       {0, 0, 10, 10}},
      {"larger picture cropped from its middle",
       {0, 0, 10, 10},
       15,
       20,
       true,
       false,
       false,
       false,
       {0, 0, 10, 10},
       {2, 5, 12, 15}},  // round(2.5)=2, round(5)=5
      {"larger picture cropped at the corner",
       {0, 0, 10, 10},
       15,
       20,
       false,
       false,
       false,
       false,
       {0, 0, 10, 10},
       {0, 0, 10, 10}},
      {"larger picture shrunk whole",
       {0, 0, 10, 10},
       15,
       20,
       true,
       false,
       true,
       false,
       {0, 0, 10, 10},
       {0, 0, 15, 20}},
      {"larger picture shrunk keeping ratio",
       {0, 0, 30, 30},
       60,
       20,
       true,
       false,
       true,
       true,
       {0, 10, 30, 20},
       {0, 0, 60, 20}},
      {"larger picture cropped to 30 x 20, then fitted keeping ratio",
       {0, 0, 30, 30},
       60,
       20,
       true,
       true,
       false,
       true,
       {0, 5, 30, 25},
       {15, 0, 45, 20}},
      {"smaller stretched without ratio",
       {0, 0, 50, 40},
       10,
       20,
       true,
       true,
       false,
       false,
       {0, 0, 50, 40},
       {0, 0, 10, 20}},
      {"tall into wide, keep stretch center",
       {0, 0, 90, 30},
       10,
       20,
       true,
       true,
       true,
       true,
       {37, 0, 52, 30},
       {0, 0, 10, 20}},  // width round(0.5 * 30) = 15, moved (90 - 15) div 2 = 37
  };
  for (const auto& c : cases) {
    PicturePlacement p = PictureGeometry(c.cell, c.sw, c.sh, c.center, c.stretch, c.shrink, c.keep);
    EXPECT_EQ(p.Dest, c.dest) << c.what;
    EXPECT_EQ(p.Source, c.src) << c.what;

    // The same on an image: each picture pixel carries its own (x, y) in
    // red and green, so the drawn box and its corner pixels show where
    // the picture landed and which part of it was taken.
    Bitmap pic(c.sw, c.sh);
    for (int y = 0; y < c.sh; ++y)
      for (int x = 0; x < c.sw; ++x) pic.GetCanvas().SetPixel(x, y, 0x00800000 | (y << 8) | x);
    Bitmap target(120, 120);
    Canvas& cv = target.GetCanvas();
    cv.GetBrush().Color = 0x00FF0000;
    DrawPicture(cv, c.cell, &pic, 0x1FFFFFFF, c.center, c.stretch, c.shrink, c.keep);
    Rect box{1000, 1000, -1, -1};
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 120; ++x)
        if (((cv.GetPixel(x, y) >> 16) & 0xFF) == 0x80) {
          box.Left = std::min(box.Left, x);
          box.Top = std::min(box.Top, y);
          box.Right = std::max(box.Right, x + 1);
          box.Bottom = std::max(box.Bottom, y + 1);
        }
    EXPECT_EQ(box, c.dest) << "drawn: " << c.what;
    EXPECT_EQ(cv.GetPixel(c.dest.Left, c.dest.Top), 0x00800000 | (c.src.Top << 8) | c.src.Left)
        << c.what;
    if (c.dest.Width() == c.src.Width() && c.dest.Height() == c.src.Height()) {
      EXPECT_EQ(cv.GetPixel(c.dest.Right - 1, c.dest.Bottom - 1),
                0x00800000 | ((c.src.Bottom - 1) << 8) | (c.src.Right - 1))
          << c.what;
    }
    EXPECT_EQ(cv.GetPixel(c.cell.Left, c.cell.Bottom - 1) == 0x00FF0000,
              !(c.dest.Left == c.cell.Left && c.dest.Bottom == c.cell.Bottom))
        << "fill: " << c.what;
  }
}

TEST(DrawPicture, PixelsOnAnImage) {
  Bitmap target(100, 100);
  Canvas& cv = target.GetCanvas();
  cv.GetBrush().Color = 0x00FF0000;  // blue fill ($00BBGGRR)
  Bitmap pic(40, 20);
  Canvas& pc = pic.GetCanvas();
  pc.GetBrush().Color = 0x000000FF;  // red picture
  pc.FillRect(Rect{0, 0, 40, 20});
  pc.GetBrush().Color = 0x0000FF00;  // with a green (transparent) left half
  pc.FillRect(Rect{0, 0, 20, 20});

  DrawPicture(cv, Rect{0, 0, 100, 100}, &pic, 0x1FFFFFFF, true, false, true, true);
  EXPECT_EQ(cv.GetPixel(29, 50), 0x00FF0000);  // fill left of the picture
  EXPECT_EQ(cv.GetPixel(30, 40), 0x0000FF00);  // picture's corner at (30, 40)
  EXPECT_EQ(cv.GetPixel(69, 59), 0x000000FF);
  EXPECT_EQ(cv.GetPixel(70, 59), 0x00FF0000);
  EXPECT_EQ(cv.GetPixel(50, 60), 0x00FF0000);

  DrawPicture(cv, Rect{0, 0, 100, 100}, &pic, 0x0000FF00, true, true, true, true);
  EXPECT_EQ(cv.GetPixel(10, 50), 0x00FF0000);  // transparent half shows the fill
  EXPECT_EQ(cv.GetPixel(90, 50), 0x000000FF);  // 100 x 50, 25 down
  EXPECT_EQ(cv.GetPixel(90, 24), 0x00FF0000);
  EXPECT_EQ(cv.GetPixel(90, 25), 0x000000FF);
  EXPECT_EQ(cv.GetPixel(90, 75), 0x00FF0000);

  Bitmap empty;
  cv.GetBrush().Color = 0x00123456;
  DrawPicture(cv, Rect{0, 0, 100, 100}, &empty, 0x1FFFFFFF, true, true, true, true);
  EXPECT_EQ(cv.GetPixel(50, 50), 0x00123456);  // only filled
}

// Picture cells stored at design time keep their image list and image id, so
// a picture renamed in the list reads back under its new name.
TEST(StoredPictures, DesignTimeKeysFollowRenamedPictures) {
  TtsSimpleImageList list;
  list.ListId = "pumps";
  auto* open = list.AddImage("Open", 4, 4, "Valve");
  list.AddImage("Closed", 4, 4);
  TtsGrid g;
  g.SetImageList(&list);
  g.SetStoreData(true);
  g.Col(1)->SetControlType(ctPicture);
  g.ComponentState |= csDesigning;
  const Variant openName = Variant::FromString("Valve.Open");
  g.SetCellValue(1, 1, openName);
  g.SetCellValue(1, 2, Variant::FromString("Unknown"));
  EXPECT_EQ(g.Store->GetCell(1, 1).ToString(), MakeCellKey("Valve.Open", 0, open->Id));
  EXPECT_EQ(g.Store->GetCell(1, 2).ToString(), "Unknown");  // no such picture: plain
  EXPECT_EQ(g.ImageListIds, std::vector<std::string>{"pumps"});
  EXPECT_EQ(g.CellValue(1, 1).ToString(), "Valve.Open");

  open->Name = "Opened";  // renamed in the list
  EXPECT_EQ(g.CellValue(1, 1).ToString(), "Valve.Opened");
  EXPECT_EQ(g.Store->GetCell(1, 1).ToString(), MakeCellKey("Valve.Opened", 0, open->Id));

  // A plain name the list knows gets its numbers when read at design time.
  g.Store->SetCell(1, 3, skPictureName, Variant::FromString("Closed"));
  EXPECT_EQ(g.CellValue(1, 3).ToString(), "Closed");
  EXPECT_EQ(g.Store->GetCell(1, 3).ToString(), MakeCellKey("Closed", 0, 2));

  // Another list, or a list number beyond the ids: the name part, untouched.
  TtsSimpleImageList other;
  other.ListId = "fans";
  g.SetImageList(&other);
  EXPECT_EQ(g.CellValue(1, 1).ToString(), "Valve.Opened");
  g.Store->SetCell(1, 4, skPictureName, Variant::FromString(MakeCellKey("Lost", 7, 1)));
  EXPECT_EQ(g.CellValue(1, 4).ToString(), "Lost");
  g.Store->SetCell(1, 4, skPictureName, Variant::FromString(std::string("Odd\x01x\x01y")));
  EXPECT_EQ(g.CellValue(1, 4).ToString(), "Odd");

  // Outside design state a name is stored as it is.
  g.ComponentState &= uint8_t(~csDesigning);
  g.SetImageList(&list);
  g.SetCellValue(1, 2, Variant::FromString("Closed"));
  EXPECT_EQ(g.Store->GetCell(1, 2).ToString(), "Closed");
}

// Copies, resets and deletes keep each grid's count equal to the references
// it holds, so a definition that goes away still reaches every copy.
TEST(DefinitionLinks, CopiesResetsAndDeletesKeepTheCounts) {
  auto* def = new TtsSimpleDateTimeDef;
  TtsGrid g;
  g.SetCellDateTimeDef(2, 2, def);
  g.SetRowDateTimeDef(3, def);
  g.Col(1)->SetDateTimeDef(def);
  g.SetDateTimeDef(def);
  TtsGrid whole, cells, rows;
  whole.Assign(g);
  cells.AssignFrom(g, pkCells, false);
  rows.AssignFrom(g, pkRows, false);
  ASSERT_EQ(def->Links().size(), 4u);
  EXPECT_EQ(def->LinkUses(), (std::vector<int>{4, 4, 1, 1}));
  whole.ResetProps(pkCells);
  rows.DeleteRows(3, 3);
  EXPECT_EQ(def->LinkUses(), (std::vector<int>{4, 3, 1}));  // rows' link dropped at 0
  delete def;
  EXPECT_EQ(whole.Col(1)->DateTimeDef, nullptr);
  EXPECT_EQ(whole.DateTimeDef, nullptr);
  EXPECT_EQ(cells.GetCellDateTimeDef(2, 2), nullptr);
}
