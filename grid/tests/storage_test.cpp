#include <gtest/gtest.h>
#include <random>
#include "cell_stream_samples.h"
#include "TS2DStorage.h"
#include "errors.h"
#include "stream.h"

using namespace brimo;

namespace {
std::string Bytes(std::initializer_list<int> v) {
  std::string s;
  for (int b : v) s += static_cast<char>(b);
  return s;
}
std::string Saved(const Tts2DStorage& s) {
  MemoryStream m;
  s.SaveToStream(m);
  return m.Bytes();
}
void Load(Tts2DStorage& s, const std::string& bytes, const std::vector<int32_t>* map = nullptr) {
  MemoryStream m(bytes);
  s.LoadFromStream(m, map);
}
}  // namespace

TEST(CellStore, WorkedExampleGoldenBytes) {
  Tts2DStorage s;
  s.SetCell(3, 2, skString, Variant::FromString("ab"));
  EXPECT_EQ(Saved(s),
            Bytes({2, 0, 0, 0, 3, 0, 0, 0, 0, 0, 1, 2, 0, 0, 0, 'a', 'b', 0, 0, 0, 0, 0, 0, 0, 0}));
  Tts2DStorage empty;
  EXPECT_EQ(Saved(empty), std::string(8, '\0'));
}

TEST(CellStore, GrowthAndSparseness) {
  Tts2DStorage s;
  s.SetCell(1, 1, skString, Variant());  // Empty into an absent cell: no growth
  EXPECT_EQ(s.RowCapacity(), 0);
  EXPECT_EQ(s.LastUsedRow(), 0);
  s.SetCell(1, 1, skInteger, Variant::FromInteger(7));
  EXPECT_EQ(s.RowCapacity(), 11);
  EXPECT_EQ(s.RowCapacityOf(1), 11);
  Tts2DStorage h(4, 4);
  h.SetCell(1, 1, skInteger, Variant::FromInteger(7));
  EXPECT_EQ(h.RowCapacity(), 5);
  EXPECT_EQ(h.RowCapacityOf(1), 4);
  h.SetCell(1, 1, skInteger, Variant());  // cleared: the row keeps its arrays
  EXPECT_EQ(h.LastUsedRow(), 1);
  EXPECT_EQ(h.UsedColCount(1), 0);
  EXPECT_EQ(Saved(h), std::string(8, '\0'));
  EXPECT_TRUE(h.GetCell(99, 99).IsEmpty());
  EXPECT_EQ(h.GetCellKind(0, 1), skEmpty);
  EXPECT_THROW(h.SetCell(1, 1, skInteger, Variant::FromString("x")), EVariantError);
  EXPECT_EQ(h.GetCellKind(1, 1), skEmpty);
}

TEST(CellStore, RoundTripOfEveryKind) {
  Tts2DStorage s;
  s.SetCell(1, 1, skString, Variant::FromString(""));
  s.SetCell(2, 1, skString,
            Variant::FromString("Dampf \xC3\xBC"
                                "ber 100 \xC2\xB0"
                                "C"));
  s.SetCell(4, 1, skInteger, Variant::FromInteger(-123456));
  s.SetCell(1, 3, skNull, Variant::Null());
  s.SetCell(2, 3, skPictureName, Variant::FromString("arrow"));
  s.SetCell(5, 200, skInteger, Variant::FromInteger(1));
  Tts2DStorage r;
  Load(r, Saved(s));
  EXPECT_EQ(r.GetCellKind(1, 1), skString);
  EXPECT_EQ(r.GetCell(1, 1).ToString(), "");
  EXPECT_EQ(r.GetCell(2, 1).ToString(),
            "Dampf \xC3\xBC"
            "ber 100 \xC2\xB0"
            "C");
  EXPECT_TRUE(r.GetCell(3, 1).IsEmpty());  // an empty cell between values stays empty
  EXPECT_EQ(r.GetCell(4, 1).ToInt32(), -123456);
  EXPECT_TRUE(r.GetCell(1, 3).IsNull());
  EXPECT_EQ(r.GetCellKind(2, 3), skPictureName);
  EXPECT_EQ(r.GetCell(5, 200).ToInt32(), 1);
  EXPECT_EQ(Saved(r), Saved(s));
}

TEST(CellStore, SharedBitmapsAreWrittenOnceAndShareOneNewBitmap) {
  Bitmap pic(2, 2);
  pic.GetCanvas().SetPixel(1, 1, clRed);
  Tts2DStorage s;
  s.SetCell(1, 1, skBitmap, Variant::FromObject(&pic));
  s.SetCell(3, 2, skBitmap, Variant::FromObject(&pic));
  std::string bytes = Saved(s);
  MemoryStream probe(bytes);
  Bitmap once;
  // rows: (8 + 1 + 4) + (8 + 3 + 4) bytes, end mark, count 1, one image
  probe.SetPosition(13 + 8 + 2 + 5 + 4);
  EXPECT_EQ(probe.ReadInt32(), 1);
  once.LoadFromStream(probe);
  EXPECT_EQ(probe.Remaining(), 0);
  {
    Tts2DStorage r;
    Load(r, bytes);
    Bitmap* a = dynamic_cast<Bitmap*>(r.GetCell(1, 1).ToObject());
    Bitmap* b = dynamic_cast<Bitmap*>(r.GetCell(3, 2).ToObject());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, &pic);
    EXPECT_EQ(a->GetCanvas().GetPixel(1, 1), clRed);
    ASSERT_NE(FindCachedBitmap(a), nullptr);
    EXPECT_EQ(FindCachedBitmap(a)->UseCount, 2);
    r.SetCell(1, 1, skInteger, Variant::FromInteger(5));
    EXPECT_EQ(FindCachedBitmap(a)->UseCount, 1);
    r.ClearCell(3, 2);
    EXPECT_EQ(FindCachedBitmap(a), nullptr);  // freed with its last cell
  }
  // a bitmap numbered in the stream but stored in no cell does not stay in the cache
  int before = BitmapCache() ? BitmapCache()->Count() : 0;
  Tts2DStorage r2;
  std::vector<int32_t> dropAll{0, 0, 0};
  Load(r2, bytes, &dropAll);
  EXPECT_EQ(BitmapCache()->Count(), before);
}

TEST(CellStore, ColumnMapAndBulkOperations) {
  Tts2DStorage src;
  src.SetCell(1, 1, skString, Variant::FromString("a"));
  src.SetCell(2, 1, skString, Variant::FromString("b"));
  Tts2DStorage dst;
  dst.SetCell(1, 1, skString, Variant::FromString("keep"));
  dst.SetCell(3, 1, skString, Variant::FromString("old"));
  dst.SetCell(3, 2, skString, Variant::FromString("old2"));
  std::vector<int32_t> map{3, 0};
  Load(dst, Saved(src), &map);
  EXPECT_EQ(dst.GetCell(1, 1).ToString(), "keep");
  EXPECT_EQ(dst.GetCell(3, 1).ToString(), "a");
  EXPECT_TRUE(dst.GetCell(3, 2).IsEmpty());  // the mapped column was cleared first
  EXPECT_TRUE(dst.GetCell(2, 1).IsEmpty());

  Tts2DStorage d(10, 10);
  for (int c = 1; c <= 5; ++c) d.SetCell(c, 1, skInteger, Variant::FromInteger(c));
  d.SetCell(1, 2, skInteger, Variant::FromInteger(9));
  d.DeleteCols(2, 3);
  EXPECT_EQ(d.RowLength(1), 8);  // length 10 less the two deleted
  EXPECT_EQ(d.UsedColCount(1), 3);
  EXPECT_EQ(d.GetCell(2, 1).ToInt32(), 4);
  EXPECT_EQ(d.GetCell(3, 1).ToInt32(), 5);
  EXPECT_EQ(d.GetCell(1, 2).ToInt32(), 9);
  Tts2DStorage one;
  one.SetCell(1, 1, skInteger, Variant::FromInteger(1));
  one.DeleteCols(12, 13);
  EXPECT_EQ(one.GetCell(1, 1).ToInt32(), 1);

  d.SaveRowToBuffer(1);
  d.SetCell(1, 1, skString, Variant::FromString("edited"));
  d.SetCell(9, 1, skInteger, Variant::FromInteger(99));
  d.RestoreRowFromBuffer(1);
  EXPECT_EQ(d.GetCell(1, 1).ToInt32(), 1);
  EXPECT_TRUE(d.GetCell(9, 1).IsEmpty());
  EXPECT_EQ(d.RowCapacityOf(0), 0);  // the scratch row is emptied

  d.DeleteRows(1, 1);
  EXPECT_EQ(d.GetCell(1, 1).ToInt32(), 9);
  Tts2DStorage copy;
  copy.Assign(&d);
  EXPECT_EQ(Saved(copy), Saved(d));
  Tts2DStorage none;
  copy.Assign(&none);
  EXPECT_EQ(copy.LastUsedRow(), 0);
  EXPECT_EQ(copy.RowCapacity(), 0);
}

TEST(CellStore, HostileStreamsRaiseTheReadError) {
  auto i32 = [](int32_t v) {
    std::string s(4, '\0');
    for (int k = 0; k < 4; ++k) s[k] = char((uint32_t(v) >> (8 * k)) & 0xFF);
    return s;
  };
  const std::string cases[] = {
      "",
      i32(1) + i32(0x7FFFFFFF),                             // cell count beyond the bytes left
      i32(1) + i32(-5),                                     // negative cell count
      i32(1) + i32(1) + "\x01" + i32(0x7FFFFFF0),           // string longer than the stream
      i32(1) + i32(1) + "\x01" + i32(-1),                   // negative string length
      i32(0x7FFFFFFF) + i32(0),                             // row number beyond every sane grid
      i32(1) + i32(1) + "\x03" + i32(0) + i32(0) + i32(0),  // bitmap number 0
      i32(1) + i32(1) + "\x03" + i32(0x7FFFFFFF),           // bitmap number beyond the limit
      i32(0) + i32(0x7FFFFFFF),                             // bitmap count beyond the bytes left
      i32(0) + i32(1) + "BM" + i32(60) + std::string(50, '\0'),  // an image that is not one
  };
  for (const std::string& c : cases) {
    Tts2DStorage s;
    EXPECT_THROW(Load(s, c), EReadError) << "case of " << c.size() << " bytes";
  }
}

// Every truncation of a valid stream, and random bytes, must raise the read
// error; mutated streams must either read or raise it. Never anything else.
TEST(CellStreamFuzz, TruncatedRandomAndMutatedStreams) {
  Bitmap pic(3, 2);
  Tts2DStorage s;
  s.SetCell(1, 1, skString, Variant::FromString("text"));
  s.SetCell(2, 1, skInteger, Variant::FromInteger(42));
  s.SetCell(1, 2, skNull, Variant::Null());
  s.SetCell(3, 2, skBitmap, Variant::FromObject(&pic));
  s.SetCell(4, 3, skPictureName, Variant::FromString("p"));
  s.SetCell(1, 4, skBitmap, Variant::FromObject(&pic));
  const std::string valid = Saved(s);
  {
    Tts2DStorage ok;
    EXPECT_NO_THROW(Load(ok, valid));
  }
  for (size_t n = 0; n < valid.size(); ++n) {
    Tts2DStorage r;
    EXPECT_THROW(Load(r, valid.substr(0, n)), EReadError) << "truncated to " << n;
  }
  std::mt19937 rng(2026);
  std::uniform_int_distribution<int> byte(0, 255), len(0, 300);
  for (int k = 0; k < 3000; ++k) {
    std::string junk(static_cast<size_t>(len(rng)), '\0');
    for (char& c : junk) c = static_cast<char>(byte(rng));
    Tts2DStorage r;
    EXPECT_THROW(Load(r, junk), EReadError) << "random case " << k;
  }
  std::uniform_int_distribution<size_t> where(0, valid.size() - 1);
  for (int k = 0; k < 3000; ++k) {
    std::string m = valid;
    for (int flips = 0; flips < 1 + k % 4; ++flips) m[where(rng)] = static_cast<char>(byte(rng));
    Tts2DStorage r;
    try {
      Load(r, m);
    } catch (const EReadError&) {}
  }
  EXPECT_EQ(BitmapCache() ? BitmapCache()->Count() : 0, 0);  // nothing left behind in the cache
}

TEST(CellStore, BitmapNumberOutlivesTheCellThatFirstHeldIt) {
  ASSERT_EQ(kBitmapNamedAfterItsCellWasOverwritten.size(), 28u);
  const int cached = BitmapCache() ? BitmapCache()->Count() : 0;
  {
    Tts2DStorage s;
    EXPECT_THROW(Load(s, kBitmapNamedAfterItsCellWasOverwritten), EReadError);
    EXPECT_EQ(s.GetCellKind(1, 4), skNull);
    ASSERT_EQ(s.GetCellKind(2, 4), skBitmap);  // the cells read so far stay stored
    Bitmap* b = dynamic_cast<Bitmap*>(s.GetCell(2, 4).ToObject());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(FindCachedBitmap(b)->UseCount, 1);  // the cell's reference, the reader's is gone
  }
  EXPECT_EQ(BitmapCache() ? BitmapCache()->Count() : 0, cached);

  // Completed, the same records read whole: number 1 is one bitmap
  // throughout, and the image at the end of the stream lands in it.
  MemoryStream image;
  Bitmap(3, 2).SaveToStream(image);
  const std::string whole = kBitmapNamedAfterItsCellWasOverwritten + Bytes({0, 0, 0, 0, 0}) +
                            Bytes({1, 0, 0, 0}) + image.Bytes();
  {
    Tts2DStorage s;
    Load(s, whole);
    Bitmap* b = dynamic_cast<Bitmap*>(s.GetCell(2, 4).ToObject());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Width(), 3);
    EXPECT_EQ(b->Height(), 2);
    EXPECT_EQ(BitmapCache()->Count(), cached + 1);
  }
  EXPECT_EQ(BitmapCache() ? BitmapCache()->Count() : 0, cached);
}
