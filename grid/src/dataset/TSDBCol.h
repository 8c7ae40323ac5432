// Columns bound to dataset fields: the field link a dataset grid keeps per
// field, the binding state it keeps for its columns and rows, and the bound
// column TtsDBCol, whose field-derived properties follow the field until they
// are set by hand.
//
// Widths are grid pixels, display widths characters. A column's binding and
// field links belong to one grid; a link outlives no dataset it reads.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "TSDBBookmarks.h"
#include "TSDataset.h"
#include "TSGrid_model.h"
#include "persistent.h"

class TtsDBCol;

// Which field-derived properties were set on a column and so no longer
// follow the field (bits of AssignedValues).
enum TtsAssignedValue : uint8_t {
  avAlignment = 0x01,
  avWidth = 0x02,
  avVisible = 0x04,
  avMaxLength = 0x08,
  avControlType = 0x10,
  avAllowGrayed = 0x20
};
constexpr uint8_t avAll = 0x3F;

// One per field of the dataset: the column bound to it and what the field says.
class TtsFieldLink {
 public:
  TtsFieldLink(TtsBaseGrid* grid, TtsField* field, int bufferOffset)
      : Grid(grid), Field(field), BufferOffset(bufferOffset) {}
  virtual ~TtsFieldLink() = default;
  TtsBaseGrid* Grid;
  TtsDBCol* Column = nullptr;
  TtsField* Field;
  int BufferOffset;  // of the field in the grid's record buffer

  std::string DisplayLabel() const;  // the field's label, else its name
  const std::string& FieldName() const { return Field->FieldName; }
  bool ReadOnly() const { return Field->ReadOnly; }
  uint8_t Alignment() const { return Field->Alignment; }
  bool Visible() const { return Field->Visible; }
  int DataSize() const { return Field->DataSize; }
  int FieldNo() const { return Field->FieldNo; }
  int DisplayWidth() const { return Field->DisplayWidth; }
  bool Calculated() const { return Field->Calculated; }
  bool Lookup() const { return Field->Lookup; }
  bool IsNull() const { return Field->IsNull(); }

  // What the field asks of its column: Boolean fields show check boxes,
  // graphic fields pictures, every other field text; only text fields limit
  // the length, to their data size.
  virtual TtsControlType ControlType() const;
  virtual int MaxLength() const;
  // The two tests that forbid changing the field's value.
  virtual bool ForbidsEdit() const { return Field->ReadOnly; }
  virtual bool ForbidsChange() const { return Field->Calculated || Field->Lookup; }
};

// What a dataset grid keeps to bind its columns and rows: the data source,
// a field link per field, and the row selection by bookmark.
class TtsDatasetBinding {
 public:
  explicit TtsDatasetBinding(TtsBaseGrid* grid) : Grid(grid), Selection(grid) {}
  // Columns bound to its links forget them.
  ~TtsDatasetBinding();
  TtsDatasetBinding(const TtsDatasetBinding&) = delete;
  TtsDatasetBinding& operator=(const TtsDatasetBinding&) = delete;
  TtsBaseGrid* Grid;
  TtsDatasetSelection Selection;

  TtsDataSource* DataSource() const { return source_; }
  TtsDataset* Dataset() const { return source_ ? source_->DataSet : nullptr; }
  // Binds the data source's dataset (none: unbinds) and builds the field links.
  void SetDataSource(TtsDataSource* source);
  // One link per field of the dataset, the columns bound anew by field name;
  // the selection orders bookmarks by that dataset.
  void BuildFieldLinks();
  TtsFieldLink* LinkOf(const std::string& fieldName) const;
  const std::vector<std::unique_ptr<TtsFieldLink>>& FieldLinks() const { return links_; }

 private:
  TtsDataSource* source_ = nullptr;
  std::vector<std::unique_ptr<TtsFieldLink>> links_;
};

class TtsDBCol : public TtsCol {
 public:
  TtsDBCol(TtsBaseGrid* grid, TtsDatasetBinding* binding) : TtsCol(grid), Binding(binding) {}
  ~TtsDBCol() override;

  TtsDatasetBinding* Binding;
  TtsFieldLink* FieldLink() const { return link_; }
  uint8_t AssignedValues = 0;
  bool IsAssigned(TtsAssignedValue v) const { return (AssignedValues & v) != 0; }
  // Replaces the flags and re-derives every property whose flag is clear.
  void SetAssignedValues(uint8_t flags);

  void SetFieldName(const std::string& name);
  // Binds a link (none: unbinds); the link's field name becomes FieldName.
  void BindFieldLink(TtsFieldLink* link);
  // The link goes away: the column keeps its properties as they are.
  void ForgetFieldLink() { link_ = nullptr; }
  // Re-applies the field-derived value of every clear flag.
  void ApplyDerivedValues();

  std::string GetHeading() const override;
  uint8_t GetAlignment() const override;
  TtsHorzAlignment GetHorzAlignment() const override;
  bool GetReadOnly() const override { return ReadOnly || (link_ && link_->ReadOnly()); }
  int GetMaxTextWidth() override;

  // Setters of field-derived properties: each marks its property as set.
  void SetWidth(int v) override;
  void SetVisible(bool v) override;
  void SetAllowGrayed(bool v) override;
  void SetControlType(TtsControlType v) override;
  void SetMaxLength(int v) override;
  void SetAlignment(uint8_t v) override;
  void SetHorzAlignment(TtsHorzAlignment v) override;

  // The data source of the column's combo list; none without a combo, and
  // setting it on a column without a combo keeps nothing.
  TtsDataSource* GetComboDatasource() const;
  void SetComboDatasource(TtsDataSource* source);

  bool CanModify() const override;
  bool IsDefault() const override;
  const brimo::PropTable& StreamProps() const override;
  void ResetProperties(TtsResetGroups g) override;
  // From another bound column also the binding and the flags.
  void AssignCol(TtsCol& o) override;
  // From another bound column keeping this column's width.
  void Assign(TtsCol& o) override;

 private:
  int DerivedWidth();
  void AlignmentChanged(uint8_t oldAlignment, TtsHorzAlignment oldHorz);
  TtsFieldLink* link_ = nullptr;
};

// The stream properties of a bound column: a column's, "AssignedValues" and
// "ComboDatasource" (by name, after the column's combo, which it goes into).
const brimo::PropTable& DBColProps();

// A column store that makes bound columns.
class TtsDBGridCols : public TtsGridCols {
 public:
  TtsDBGridCols(TtsBaseGrid* grid, TtsDatasetBinding* binding, int count);
  std::unique_ptr<TtsCol> CreateColumn() override;
  std::unique_ptr<TtsGridCols> CreateUnboundFor(TtsBaseGrid* grid, int count) const override;

 private:
  TtsDatasetBinding* binding_;
};

// Gives a newly made grid bound columns in place of its plain ones (a grid
// makes its column store while it is constructed, before a descendant can).
void UseBoundColumns(TtsBaseGrid& grid, TtsDatasetBinding& binding);
