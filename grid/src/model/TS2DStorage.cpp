#include "TS2DStorage.h"
#include "errors.h"
#include "stream.h"
#include <cstring>
#include <functional>
#include <map>

namespace brimo {

// ====================================================================== bitmap cache
TtsBitmapElement::~TtsBitmapElement() {
  if (OwnsBitmap) delete BitmapRef;
}

uint8_t TtsBitmapElement::CompareKey(TtsCustomSet*, const TtsSearchKey& key) {
  const void* k = key.empty() ? nullptr : key[0].Ref;
  const void* mine = BitmapRef;
  if (mine == k) return cmpEqual;
  return std::less<const void*>()(mine, k) ? cmpAfter : cmpBefore;
}

uint8_t TtsBitmapElement::Compare(TtsCustomSet* set, TtsSetElement* other) {
  auto* o = static_cast<TtsBitmapElement*>(other);
  return CompareKey(set, TtsSearchKey{TtsKeyValue::OfRef(o->BitmapRef)});
}

TtsBitmapElement* TtsBitmapSet::FindBitmap(Bitmap* b) {
  return static_cast<TtsBitmapElement*>(Find(TtsSearchKey{TtsKeyValue::OfRef(b)}));
}

TtsBitmapElement* TtsBitmapSet::FindOrAddBitmap(Bitmap* b) {
  TtsBitmapElement* e = FindBitmap(b);
  if (!e) {
    e = new TtsBitmapElement(b);
    Add(e);
  }
  return e;
}

void TtsBitmapSet::ReleaseBitmap(Bitmap* b) {
  TtsBitmapElement* e = FindBitmap(b);
  if (!e) return;
  if (--e->UseCount <= 0) Remove(TtsSearchKey{TtsKeyValue::OfRef(b)});
}

static std::unique_ptr<TtsBitmapSet>& CacheRef() {
  static std::unique_ptr<TtsBitmapSet> cache;
  return cache;
}
TtsBitmapSet* BitmapCache() { return CacheRef().get(); }

TtsBitmapElement* NewCachedBitmap() {
  if (!CacheRef()) CacheRef() = std::make_unique<TtsBitmapSet>();
  auto* bmp = new Bitmap();
  TtsBitmapElement* e = CacheRef()->FindOrAddBitmap(bmp);
  e->OwnsBitmap = true;
  return e;
}

TtsBitmapElement* FindCachedBitmap(Bitmap* b) {
  return CacheRef() ? CacheRef()->FindBitmap(b) : nullptr;
}

void CachedBitmapRef(Bitmap* b, bool release) {
  if (!CacheRef()) return;
  if (release) {
    CacheRef()->ReleaseBitmap(b);
    return;
  }
  if (TtsBitmapElement* e = CacheRef()->FindBitmap(b)) ++e->UseCount;
}

// ====================================================================== store
Tts2DStorage::~Tts2DStorage() { ClearFrom(0, true); }

int32_t Tts2DStorage::RowLength(int32_t row) const {
  return (row >= 0 && row < RowCapacity()) ? rows_[static_cast<size_t>(row)].Length : 0;
}
int32_t Tts2DStorage::RowCapacityOf(int32_t row) const {
  return (row >= 0 && row < RowCapacity()) ? rows_[static_cast<size_t>(row)].Capacity : 0;
}

void Tts2DStorage::ReleaseValue(uint8_t kind, intptr_t value) {
  if (kind == skString || kind == skPictureName)
    delete reinterpret_cast<std::string*>(value);
  else if (kind == skBitmap && value)
    CachedBitmapRef(reinterpret_cast<Bitmap*>(value), true);
}

uint8_t Tts2DStorage::GetCellKind(int32_t col, int32_t row) const {
  if (row < 0 || row >= RowCapacity() || col < 1) return skEmpty;
  const RowSlot& r = rows_[static_cast<size_t>(row)];
  if (col > r.Length) return skEmpty;
  return r.Kinds[static_cast<size_t>(col - 1)];
}

Variant Tts2DStorage::GetCell(int32_t col, int32_t row) const {
  uint8_t k = GetCellKind(col, row);
  if (k == skEmpty) return Variant();
  intptr_t v = rows_[static_cast<size_t>(row)].Values[static_cast<size_t>(col - 1)];
  switch (k) {
    case skString:
    case skPictureName:
      return Variant::FromString(*reinterpret_cast<std::string*>(v));
    case skInteger:
      return Variant::FromInteger(static_cast<int32_t>(v));
    case skBitmap:
      // the bitmap itself: a 64-bit identity does not fit a 32-bit integer
      return Variant::FromObject(reinterpret_cast<Bitmap*>(v));
    case skNull:
      return Variant::Null();
    default:
      return Variant();
  }
}

void Tts2DStorage::ResizeRow(int32_t row, int32_t n) {
  RowSlot& r = rows_[static_cast<size_t>(row)];
  if (n < 0) n = 0;
  if (n > r.Capacity) {
    auto v = std::make_unique<intptr_t[]>(static_cast<size_t>(n));
    auto k = std::make_unique<uint8_t[]>(static_cast<size_t>(n));
    for (int32_t i = 0; i < r.Capacity; ++i) {
      v[static_cast<size_t>(i)] = r.Values[static_cast<size_t>(i)];
      k[static_cast<size_t>(i)] = r.Kinds[static_cast<size_t>(i)];
    }
    r.Values = std::move(v);
    r.Kinds = std::move(k);
    r.Length = r.Capacity = n;
  } else if (n < r.Capacity) {
    for (int32_t c = n + 1; c <= r.Length; ++c) ClearCell(c, row);  // never lose a reference
    if (n == 0) {
      r.Values.reset();
      r.Kinds.reset();
    } else {
      auto v = std::make_unique<intptr_t[]>(static_cast<size_t>(n));
      auto k = std::make_unique<uint8_t[]>(static_cast<size_t>(n));
      std::memcpy(v.get(), r.Values.get(), sizeof(intptr_t) * static_cast<size_t>(n));
      std::memcpy(k.get(), r.Kinds.get(), static_cast<size_t>(n));
      r.Values = std::move(v);
      r.Kinds = std::move(k);
    }
    r.Length = r.Capacity = n;
  } else {
    r.Length = n;
  }
}

void Tts2DStorage::EnsureRow(int32_t row) {
  if (row < RowCapacity()) return;
  int64_t n = (row >= static_cast<int64_t>(RowGrowth) + 1) ? static_cast<int64_t>(row) + 10
                                                           : static_cast<int64_t>(RowGrowth) + 1;
  SetRowCapacity(static_cast<int32_t>(std::min<int64_t>(n, INT32_MAX)));
}

void Tts2DStorage::EnsureCol(int32_t col, int32_t row) {
  RowSlot& r = rows_[static_cast<size_t>(row)];
  if (r.Length >= col) return;
  if (r.Capacity < col) {
    int64_t n = col >= ColGrowth ? static_cast<int64_t>(col) + 10 : ColGrowth;
    ResizeRow(row, static_cast<int32_t>(std::min<int64_t>(n, INT32_MAX)));
  } else {
    r.Length = col;
  }
}

void Tts2DStorage::ClearCell(int32_t col, int32_t row) {
  if (row < 0 || row >= RowCapacity() || col < 1) return;
  RowSlot& r = rows_[static_cast<size_t>(row)];
  if (col > r.Length) return;
  size_t i = static_cast<size_t>(col - 1);
  ReleaseValue(r.Kinds[i], r.Values[i]);
  r.Values[i] = 0;
  r.Kinds[i] = skEmpty;
}

void Tts2DStorage::SetCell(int32_t col, int32_t row, uint8_t kind, const Variant& value) {
  // a cell before column 1 or row 0 has no slot to write
  if (col < 1 || row < 0) throw EListError("Grid index out of range");
  uint8_t old = GetCellKind(col, row);
  if (value.IsEmpty() && old == skEmpty) return;
  // convert first, so that a failing conversion leaves the cell unchanged
  std::string str;
  int32_t num = 0;
  Bitmap* bmp = nullptr;
  if (!value.IsEmpty()) {
    if (kind == skString || kind == skPictureName)
      str = value.ToString();
    else if (kind == skInteger)
      num = value.ToInt32();
    else if (kind == skBitmap) {
      Object* o = value.ToObject();
      bmp = dynamic_cast<Bitmap*>(o);
      if (o && !bmp) throw EVariantError("Invalid variant type conversion: not a bitmap");
    }
  }
  EnsureRow(row);
  EnsureCol(col, row);
  RowSlot& r = rows_[static_cast<size_t>(row)];
  size_t i = static_cast<size_t>(col - 1);
  if (value.IsEmpty() || kind == skEmpty) {
    ClearCell(col, row);
    return;
  }
  switch (kind) {
    case skString:
    case skPictureName:
      if (old == skString || old == skPictureName)
        *reinterpret_cast<std::string*>(r.Values[i]) = std::move(str);
      else {
        ClearCell(col, row);
        r.Values[i] = reinterpret_cast<intptr_t>(new std::string(std::move(str)));
      }
      break;
    case skInteger:
      if (old != skEmpty && old != skInteger) ClearCell(col, row);
      r.Values[i] = num;
      break;
    case skBitmap:
      if (old != skEmpty && old != skBitmap) {
        ClearCell(col, row);
        old = skEmpty;
      }
      if (old == skBitmap && r.Values[i] == reinterpret_cast<intptr_t>(bmp)) break;
      ClearCell(col, row);
      r.Values[i] = reinterpret_cast<intptr_t>(bmp);
      if (bmp) CachedBitmapRef(bmp, false);
      break;
    case skNull:
      ClearCell(col, row);
      break;
    default:
      ClearCell(col, row);
      return;  // kinds above 5 are not stored
  }
  r.Kinds[i] = kind;
}

void Tts2DStorage::ClearRow(int32_t row, int32_t newLength) {
  if (row < 0 || row >= RowCapacity()) return;
  RowSlot& r = rows_[static_cast<size_t>(row)];
  if (r.Capacity == 0) return;
  for (int32_t c = 1; c <= r.Length; ++c) ClearCell(c, row);
  ResizeRow(row, newLength);
}

void Tts2DStorage::ClearColumn(int32_t col) {
  for (int32_t r = 1; r < RowCapacity(); ++r)
    if (rows_[static_cast<size_t>(r)].Length >= col) ClearCell(col, r);
}

void Tts2DStorage::ClearFrom(int32_t firstRow, bool shrink) {
  if (firstRow == 1) firstRow = 0;
  if (firstRow < 0) firstRow = 0;
  for (int32_t r = firstRow; r < RowCapacity(); ++r) ClearRow(r, 0);
  if (shrink) rows_.clear();
}

void Tts2DStorage::SetRowCapacity(int32_t n) {
  if (n < 0) n = 0;
  // dropped rows are freed here, so that no string or bitmap reference is lost
  for (int32_t r = n; r < RowCapacity(); ++r) ClearRow(r, 0);
  rows_.resize(static_cast<size_t>(n));
}

int32_t Tts2DStorage::LastUsedRow() const {
  for (int32_t r = RowCapacity() - 1; r >= 1; --r)
    if (rows_[static_cast<size_t>(r)].Capacity > 0) return r;
  return 0;
}

int32_t Tts2DStorage::UsedColCount(int32_t row) const {
  if (row < 0 || row >= RowCapacity()) return 0;
  const RowSlot& r = rows_[static_cast<size_t>(row)];
  for (int32_t c = r.Length; c >= 1; --c)
    if (r.Kinds[static_cast<size_t>(c - 1)] != skEmpty) return c;
  return 0;
}

void Tts2DStorage::CopyRow(int32_t src, int32_t dst) {
  if (RowCapacity() == 0 || dst < 0 || dst >= RowCapacity() || src == dst) return;
  if (src < 0 || src >= RowCapacity() || rows_[static_cast<size_t>(src)].Capacity == 0) {
    ClearRow(dst, 0);
    return;
  }
  int32_t len = rows_[static_cast<size_t>(src)].Length;
  for (int32_t c = 1; c <= len; ++c) SetCell(c, dst, GetCellKind(c, src), GetCell(c, src));
  for (int32_t c = len + 1; c <= RowLength(dst); ++c) ClearCell(c, dst);
}

void Tts2DStorage::SaveRowToBuffer(int32_t row) { CopyRow(row, 0); }

void Tts2DStorage::RestoreRowFromBuffer(int32_t row) {
  CopyRow(0, row);
  ClearRow(0, 0);
}

void Tts2DStorage::ClearBuffer() { ClearRow(0, 0); }

void Tts2DStorage::DeleteRows(int32_t first, int32_t last) {
  if (first < 0) first = 0;
  if (last < first || first >= RowCapacity()) return;
  if (last > RowCapacity() - 1) last = RowCapacity() - 1;
  for (int32_t r = last; r >= first; --r) ClearRow(r, 0);
  rows_.erase(rows_.begin() + first, rows_.begin() + last + 1);
}

void Tts2DStorage::DeleteCols(int32_t first, int32_t last) {
  if (first < 1) first = 1;
  if (last < first) return;
  for (int32_t row = 0; row < RowCapacity(); ++row) {
    RowSlot& r = rows_[static_cast<size_t>(row)];
    if (r.Length < first) continue;
    int32_t hi = std::min(r.Length, last);
    for (int32_t c = first; c <= hi; ++c) ClearCell(c, row);
    int32_t removed = hi - first + 1;
    for (int32_t c = hi + 1; c <= r.Length; ++c) {
      r.Values[static_cast<size_t>(c - 1 - removed)] = r.Values[static_cast<size_t>(c - 1)];
      r.Kinds[static_cast<size_t>(c - 1 - removed)] = r.Kinds[static_cast<size_t>(c - 1)];
    }
    int32_t newLen = r.Length - removed;
    for (int32_t c = newLen; c < r.Length; ++c) {
      r.Values[static_cast<size_t>(c)] = 0;
      r.Kinds[static_cast<size_t>(c)] = skEmpty;
    }
    r.Length = newLen;
    if (!(r.Capacity - r.Length < 8 && r.Length > 0)) ResizeRow(row, r.Length);
  }
}

void Tts2DStorage::Assign(const Tts2DStorage* other) {
  if (!other || other == this) return;
  int32_t n = other->LastUsedRow();
  if (n > 0) {
    ClearFrom(n + 1, false);
    SetRowCapacity(std::max(RowGrowth + 1, n + 1));
  } else {
    ClearFrom(0, true);
  }
  for (int32_t r = 1; r <= n; ++r) {
    int32_t m = other->UsedColCount(r);
    for (int32_t c = 1; c <= RowLength(r); ++c) ClearCell(c, r);
    ResizeRow(r, m > 0 ? std::max(m, ColGrowth) : 0);
    for (int32_t c = m; c >= 1; --c) SetCell(c, r, other->GetCellKind(c, r), other->GetCell(c, r));
  }
}

// ====================================================================== stream
void Tts2DStorage::SaveToStream(Stream& s) const {
  // Each distinct bitmap gets its number on its first cell; the set does not
  // own the bitmaps, and both go when writing ends, also on an exception.
  TtsBitmapSet numbers;
  std::vector<const Bitmap*> order;
  int32_t last = LastUsedRow();
  for (int32_t row = 1; row <= last; ++row) {
    int32_t n = UsedColCount(row);
    if (n <= 0) continue;
    s.WriteInt32(row);
    s.WriteInt32(n);
    const RowSlot& r = rows_[static_cast<size_t>(row)];
    for (int32_t c = 1; c <= n; ++c) {
      uint8_t k = r.Kinds[static_cast<size_t>(c - 1)];
      intptr_t v = r.Values[static_cast<size_t>(c - 1)];
      if (k == skBitmap && v == 0) k = skEmpty;  // a cell without a bitmap holds nothing
      s.WriteUInt8(k);
      if (k == skString || k == skPictureName) {
        const std::string& str = *reinterpret_cast<const std::string*>(v);
        s.WriteInt32(static_cast<int32_t>(str.size()));
        s.WriteBytes(str);
      } else if (k == skInteger) {
        s.WriteInt32(static_cast<int32_t>(v));
      } else if (k == skBitmap) {
        TtsBitmapElement* e = numbers.FindOrAddBitmap(reinterpret_cast<Bitmap*>(v));
        if (e->Number == 0) {
          order.push_back(e->BitmapRef);
          e->Number = static_cast<int32_t>(order.size());
        }
        s.WriteInt32(e->Number);
      }
    }
  }
  s.WriteInt32(0);
  s.WriteInt32(static_cast<int32_t>(order.size()));
  for (const Bitmap* b : order) b->SaveToStream(s);
}

void Tts2DStorage::LoadFromStream(Stream& s, const std::vector<int32_t>* colMap) {
  if (colMap) {
    for (int32_t c : *colMap)
      if (c > 0) ClearColumn(c);
  } else {
    ClearFrom(0, true);
  }
  // Bitmaps by their number in this stream. The reader holds one reference
  // to each until it is done: a later record may overwrite the only cell of
  // a bitmap, and the bitmap must outlive that while its number can still be
  // named again. Letting go of the hold drops a bitmap no cell took.
  std::map<int32_t, Bitmap*> bitmaps;
  struct ReaderHold {
    std::map<int32_t, Bitmap*>& m;
    ~ReaderHold() {
      for (auto& [number, b] : m)
        if (b) CachedBitmapRef(b, true);
    }
  } hold{bitmaps};

  for (;;) {
    int32_t row = s.ReadInt32();
    if (row == 0) break;
    if (row > MaxStreamRow)
      throw EReadError("Stream read error: row number " + std::to_string(row) + " out of range");
    int32_t n = s.ReadInt32();
    s.CheckCount(n, 1, MaxStreamCols, "cell count");
    for (int32_t i = 1; i <= n; ++i) {
      // With a map, a streamed column the map does not reach has no place
      // in this grid: it is read and dropped, never written over the
      // grid's column of the same number.
      int32_t target = colMap ? (i <= static_cast<int32_t>(colMap->size())
                                     ? (*colMap)[static_cast<size_t>(i - 1)]
                                     : 0)
                              : i;
      if (target > MaxStreamCols)
        throw EReadError("Stream read error: column " + std::to_string(target) + " out of range");
      bool store = target > 0 && row > 0;
      uint8_t kind = s.ReadUInt8();
      switch (kind) {
        case skString:
        case skPictureName: {
          int32_t len = s.ReadInt32();
          s.CheckCount(len, 1, MaxStreamString, "string length");
          std::string str = s.ReadBytes(len);
          if (store) SetCell(target, row, kind, Variant::FromString(std::move(str)));
          break;
        }
        case skInteger: {
          int32_t v = s.ReadInt32();
          if (store) SetCell(target, row, kind, Variant::FromInteger(v));
          break;
        }
        case skBitmap: {
          int32_t k = s.ReadInt32();
          if (k < 1 || k > MaxStreamBitmaps)
            throw EReadError("Stream read error: bitmap number " + std::to_string(k) +
                             " out of range");
          Bitmap*& b = bitmaps[k];
          if (!b) {
            TtsBitmapElement* e = NewCachedBitmap();
            e->UseCount = 1;  // the reader's hold
            b = e->BitmapRef;
          } else if (!FindCachedBitmap(b)) {
            throw EReadError("Stream read error: bitmap number " + std::to_string(k) +
                             " no longer names a bitmap");
          }
          if (store) SetCell(target, row, kind, Variant::FromObject(b));
          break;
        }
        case skNull:
          if (store) SetCell(target, row, kind, Variant::Null());
          break;
        default:
          break;  // empty, or a kind this store does not know: nothing more to read
      }
    }
  }
  int32_t count = s.ReadInt32();
  s.CheckCount(count, 54, MaxStreamBitmaps, "bitmap count");
  for (int32_t i = 1; i <= count; ++i) {
    auto it = bitmaps.find(i);
    if (it != bitmaps.end())
      it->second->LoadFromStream(s);
    else {
      Bitmap scratch;
      scratch.LoadFromStream(s);
    }
  }
}

}  // namespace brimo
