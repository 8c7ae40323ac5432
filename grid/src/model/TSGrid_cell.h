// The cell facade TtsCell (one cell's properties as an object, read and
// written through the grid's cell accessors), the property tables of
// columns, rows, cells and fonts, and the column, row and cell property
// collections that carry a grid's layered settings through component streams.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include "persistent.h"
#include "TSGrid_model.h"

// Property tables of the model's objects (published properties in stream order).
const brimo::PropTable& FontProps();
const brimo::PropTable& ColProps();
const brimo::PropTable& RowProps();
const brimo::PropTable& CellProps();
inline brimo::PropTarget FontTarget(TsFont* f) { return brimo::PropTarget{&FontProps(), f}; }
inline brimo::PropTarget ColTarget(TtsCol* c) {
  return brimo::PropTarget{c ? &c->StreamProps() : &ColProps(), c};
}
inline brimo::PropTarget RowTarget(TtsRow* r) { return brimo::PropTarget{&RowProps(), r}; }

// Holds no values: a grid and a (data column, data row) position.
class TtsCell : public brimo::Persistent {
 public:
  TtsCell(TtsBaseGrid* grid, int dataCol, const brimo::Variant& dataRow)
      : Grid(grid), DataCol(dataCol), DataRow(dataRow) {}
  const brimo::PropTable& Props() const override { return CellProps(); }
  TtsBaseGrid* Grid;
  int DataCol;
  brimo::Variant DataRow;  // an integer
  int Row() const { return DataRow.ToInt32(); }

  // Every published property except Font and ParentFont by name, then the
  // own combo, then ParentFont, and Font when that is off.
  void Assign(brimo::Persistent& src) override;
  bool GetKeepFont();
  void SetKeepFont(bool flag);
  void CreateCombo() { Grid->CreateCellCombo(DataCol, Row()); }
};

class TtsPropCollection : public brimo::Collection {
 public:
  TtsPropCollection(TtsBaseGrid* grid, Factory f) : Collection(std::move(f)), Grid(grid) {}
  TtsBaseGrid* Grid;
};

class TtsColCollection : public TtsPropCollection {
 public:
  TtsColCollection(TtsBaseGrid* grid);
  ~TtsColCollection() override;
  bool MatchByNumber = true;
  std::unique_ptr<TtsBaseGrid> Scratch;  // throw-away columns for unknown field names
  TtsCol* ScratchCol();
};

class TtsColItem : public brimo::CollectionItem {
 public:
  using CollectionItem::CollectionItem;
  static const brimo::PropTable& StaticProps();
  const brimo::PropTable& Props() const override { return StaticProps(); }
  TtsCol* Bound = nullptr;
  int DataCol = 0;
  std::string FieldName;
  TtsColCollection* Coll() const { return static_cast<TtsColCollection*>(GetCollection()); }
  void SetDataCol(int v);
  void SetFieldName(const std::string& v);
  TtsCol* GetCol();
  void RecordColMapping(int dataCol);
};

class TtsRowItem : public brimo::CollectionItem {
 public:
  using CollectionItem::CollectionItem;
  static const brimo::PropTable& StaticProps();
  const brimo::PropTable& Props() const override { return StaticProps(); }
  TtsRow* Bound = nullptr;
  int DataRow = 0;
  int DisplayRow = 0;
  TtsBaseGrid* Grid() const { return static_cast<TtsPropCollection*>(GetCollection())->Grid; }
  void SetDataRow(int v);
  void SetDisplayRow(int v);
};

class TtsCellCollection : public TtsPropCollection {
 public:
  explicit TtsCellCollection(TtsBaseGrid* grid);
  virtual std::unique_ptr<TtsCell> CreateCell() {
    return std::make_unique<TtsCell>(Grid, 0, brimo::Variant::FromInteger(0));
  }
  std::unique_ptr<TtsCell> Shared;
};

class TtsCellItem : public brimo::CollectionItem {
 public:
  explicit TtsCellItem(brimo::Collection* c);
  static const brimo::PropTable& StaticProps();
  const brimo::PropTable& Props() const override { return StaticProps(); }
  int DataCol = 0, DataRow = 0;
  TtsCell* GetCell();

 private:
  std::unique_ptr<TtsCell> own_;
  TtsCell* cell_ = nullptr;
};

// Collections filled from a grid for writing (columns not at their
// defaults in display order; moved or set rows; set cells in key order).
std::unique_ptr<TtsColCollection> BuildColCollection(TtsBaseGrid& g, bool fill);
std::unique_ptr<TtsPropCollection> BuildRowCollection(TtsBaseGrid& g, bool fill);
std::unique_ptr<TtsCellCollection> BuildCellCollection(TtsBaseGrid& g, bool fill);
// A column that a form or layout stream carries: not at its defaults, or
// with PrintTotals on.
bool ColIsStreamed(TtsCol& c);
