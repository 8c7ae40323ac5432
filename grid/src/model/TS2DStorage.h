// The grid's store of cell values: a sparse table of typed values by data
// column and data row with a scratch row for undoing a row edit, bulk
// deletion, copying, and a binary stream format. Picture cells refer to
// bitmaps; a process-wide cache counts those references so that bitmaps the
// store created while reading are freed when the last cell lets go.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "graphics.h"
#include "TSSetLib.h"
#include "variant.h"

namespace brimo {

class Stream;

// Kinds of stored cells
constexpr uint8_t skEmpty = 0, skString = 1, skInteger = 2, skBitmap = 3, skPictureName = 4,
                  skNull = 5;

class TtsBitmapElement : public TtsSetElement {
 public:
  explicit TtsBitmapElement(Bitmap* b) : BitmapRef(b) {}
  ~TtsBitmapElement() override;
  uint8_t Compare(TtsCustomSet* set, TtsSetElement* other) override;
  uint8_t CompareKey(TtsCustomSet* set, const TtsSearchKey& key) override;
  Bitmap* BitmapRef;  // the bitmap ("Bitmap" would hide the type's name here)
  int32_t UseCount = 0;
  int32_t Number = 0;
  bool OwnsBitmap = false;
};

class TtsBitmapSet : public TtsObjectSet {
 public:
  TtsBitmapElement* FindBitmap(Bitmap* b);
  TtsBitmapElement* FindOrAddBitmap(Bitmap* b);
  void ReleaseBitmap(Bitmap* b);
};

// The process-wide cache (none until first needed).
TtsBitmapSet* BitmapCache();
TtsBitmapElement* NewCachedBitmap();
TtsBitmapElement* FindCachedBitmap(Bitmap* b);
void CachedBitmapRef(Bitmap* b, bool release);

class Tts2DStorage {
 public:
  // Limits a stream must keep to; anything beyond is refused as a bad stream.
  static constexpr int32_t MaxStreamRow = 1 << 21;
  static constexpr int32_t MaxStreamCols = 1 << 20;
  static constexpr int32_t MaxStreamString = 1 << 26;
  static constexpr int32_t MaxStreamBitmaps = 1 << 20;

  Tts2DStorage(int32_t colGrowth = 0, int32_t rowGrowth = 0)
      : ColGrowth(colGrowth), RowGrowth(rowGrowth) {}
  virtual ~Tts2DStorage();
  Tts2DStorage(const Tts2DStorage&) = delete;
  Tts2DStorage& operator=(const Tts2DStorage&) = delete;

  int32_t ColGrowth;
  int32_t RowGrowth;

  int32_t RowCapacity() const { return static_cast<int32_t>(rows_.size()); }
  int32_t RowLength(int32_t row) const;
  int32_t RowCapacityOf(int32_t row) const;  // allocated cells of a row

  virtual void Assign(const Tts2DStorage* other);
  virtual void SaveRowToBuffer(int32_t row);
  virtual void ClearBuffer();
  virtual void DeleteCols(int32_t first, int32_t last);
  virtual void DeleteRows(int32_t first, int32_t last);
  virtual Variant GetCell(int32_t col, int32_t row) const;
  virtual uint8_t GetCellKind(int32_t col, int32_t row) const;
  // Reads a store written by SaveToStream. A stream that ends early or holds
  // a count, length, row number or bitmap number it cannot hold raises
  // EReadError; the cells read so far stay stored.
  virtual void LoadFromStream(Stream& s, const std::vector<int32_t>* colMap = nullptr);
  virtual void RestoreRowFromBuffer(int32_t row);
  virtual void SaveToStream(Stream& s) const;
  virtual void SetCell(int32_t col, int32_t row, uint8_t kind, const Variant& value);

  void ClearCell(int32_t col, int32_t row);
  void ClearRow(int32_t row, int32_t newLength);
  void ClearColumn(int32_t col);
  void ClearFrom(int32_t firstRow, bool shrink);
  void SetRowCapacity(int32_t n);
  int32_t LastUsedRow() const;
  int32_t UsedColCount(int32_t row) const;

 private:
  struct RowSlot {
    std::unique_ptr<intptr_t[]> Values;  // string*, Bitmap* or int32 per cell
    std::unique_ptr<uint8_t[]> Kinds;
    int32_t Length = 0;
    int32_t Capacity = 0;
  };
  void EnsureRow(int32_t row);
  void EnsureCol(int32_t col, int32_t row);
  void ResizeRow(int32_t row, int32_t n);
  void CopyRow(int32_t src, int32_t dst);
  void ReleaseValue(uint8_t kind, intptr_t value);
  std::vector<RowSlot> rows_;
};

}  // namespace brimo
