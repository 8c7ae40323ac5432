// The grid object and its layered property model: the grid with its
// defaults and owned objects, the column and row stores, display order,
// column, row and cell property objects, effective attribute resolution,
// indexed property access and stored cell values.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Grids_ts.h"
#include "TS2DStorage.h"
#include "TSCellButton.h"
#include "TSDateTimeDef.h"
#include "tracking.h"
#include "TSGrid_check.h"
#include "TSGrid_model_types.h"
#include "TSGrid_press.h"
#include "TSGrid_select.h"
#include "TSScopeExit.h"
#include "dropdown.h"
#include "input.h"
#include "popupmenu.h"
#include "variant.h"

class TtsBaseGrid;
class TtsCustomGridControl;
class TtsEditGridControl;
class TtsCheckGridControl;
class TtsDefaultGridControl;
class TtsGridControl;
class TtsGridEditBox;
enum class GridPicture : int;  // the unit-wide small pictures (TSGrid_draw.h)
class TtsCustomGrid;
class TtsComboGrid;
class TosCustomGridReport;
class TtsGridStreamComponent;
class TtsDataSource;
namespace brimo {
struct PropTable;
}

// Click position of OnClickCell: where a press or release landed.
enum TtsClickPosition : uint8_t { cpHeading, cpRowBar, cpTopLeft, cpCell, cpOutside };

// What a search for an enterable column or row passes over (bits).
enum TtsSearchRule : uint8_t { srAny = 0, srSkipReadOnly = 1, srSelectableOnly = 2 };

// The grid raises the base grid's exception class.
using EInvalidGridOperation = brimo::EInvalidGridOperation;

// ---------------------------------------------------------------------------
// Visible-position list: implicit (1..count all visible) until the first
// position is hidden, then an ascending list of the visible positions.
class TtsVisibleItems {
 public:
  int VisibleCount = 0;
  bool Materialised = false;

  void Assign(const TtsVisibleItems& o) {
    items_ = o.items_;
    VisibleCount = o.VisibleCount;
    Materialised = o.Materialised;
  }
  int Count() const { return Materialised ? int(items_.size()) : VisibleCount; }
  int Item(int n) const;  // 1-based
  bool Find(int position, int& index) const;
  void Add(int position);
  void Remove(int position);
  void SetCount(int count, int firstNew);
  void Fill(int count, int start);
  void MoveItem(int from, int to);
  bool IsVisible(int position) const {
    int i;
    return Find(position, i);
  }

 private:
  std::vector<int> items_;             // ascending; items_[i-1] is entry i
  int LowerBound(int position) const;  // 1-based insertion index
};

// ---------------------------------------------------------------------------
// The attributes a column, a row and a cell element share, with their
// defaults (the values a layer has when it does not set the attribute).
class TtsCellAttributes {
 public:
  TColor Color = clNotSet;
  std::unique_ptr<TsFont> OwnFont;
  bool ParentFont = true;
  uint8_t LegacyAlignment = taLeftJustify;
  bool LegacyAlign = false;
  TtsHorzAlignment HorzAlignment = htaDefault;
  TtsVertAlignment VertAlignment = vtaDefault;
  TtsWordWrap WordWrap = wwDefault;
  bool Is3D = false;
  std::string MaskName;
  bool KeepFont = false;
  int FontLockCount = 0;
  TtsButtonType ButtonType = btDefault;
  TtsDropDownStyle DropDownStyleField = ddDropDown;
  std::unique_ptr<TtsCombo> OwnCombo;
  bool ParentCombo = true;
  TtsDrawOption StretchPicture = dopDefault, ShrinkPicture = dopDefault, CenterPicture = dopDefault,
                KeepAspectRatio = dopDefault;
  TtsControlType ControlType = ctDefault;
  TtsSpinOptions SpinOptions = spoAll;
  double SpinIncrement = 1.0;
  TtsDateTimeDefComponent* DateTimeDef = nullptr;

  // The own combo's style when there is one, else the style field.
  TtsDropDownStyle GetDropDownStyle() const;
  // Every shared attribute has its default.
  bool SharedAttributesDefault() const;
  // Copies the shared plain values (not the font, combo, button type or
  // date-time definition, which their setters carry over).
  void CopySharedValues(const TtsCellAttributes& o);
};

// ---------------------------------------------------------------------------
// What a column and a row object share besides the attributes: the grid and
// the own-font logic (a copy of the grid's font while the item follows it
// and keeps its font, its own font otherwise).
class TtsAxisItem : public TtsCellAttributes {
 public:
  explicit TtsAxisItem(TtsBaseGrid* grid) : Grid(grid) {}
  virtual ~TtsAxisItem() = default;
  TtsAxisItem(const TtsAxisItem&) = delete;
  TtsAxisItem& operator=(const TtsAxisItem&) = delete;

  TtsBaseGrid* Grid;
  bool ReadOnly = false;

  // Setters whose steps differ by axis say where in TSGrid_model_item.cpp.
  // The control type and the alignments are virtual: a bound column marks
  // them as set by hand.
  void SetReadOnly(bool v);
  virtual void SetControlType(TtsControlType v);
  void SetMaskName(const std::string& v);
  void SetDateTimeDef(TtsDateTimeDefComponent* v);
  void SetColor(TColor v);
  void SetWordWrap(TtsWordWrap v);
  void SetVertAlignment(TtsVertAlignment v);
  virtual void SetHorzAlignment(TtsHorzAlignment v);
  virtual void SetAlignment(uint8_t v);
  void SetAlign(bool v);
  void SetStretchPicture(TtsDrawOption v);
  void SetShrinkPicture(TtsDrawOption v);
  void SetCenterPicture(TtsDrawOption v);
  void SetKeepAspectRatio(TtsDrawOption v);
  void SetIs3D(bool v);
  void SetButtonType(TtsButtonType v);
  void SetDropDownStyle(TtsDropDownStyle v);
  void SetParentCombo(bool v);
  // A copy of the combo as the item's own (nullptr: the item's own combo
  // goes and the item follows the grid's again).
  void AssignCombo(const TtsCombo* src);
  // The item's own combo, made first when it has none.
  TtsCombo* EnsureOwnCombo() {
    EnsureCombo();
    return OwnCombo.get();
  }

  TsFont* GetFont();
  void SetFont(TsFont* f);
  void SetParentFont(bool v);
  void SetKeepFont(bool v);
  void SyncFont();
  void DropFontCopy();

 protected:
  virtual bool IsCurrent() const = 0;
  // Repaints the item's cells (RepaintItem), also refreshing the editor on
  // the current one (RepaintAndRefresh), or invalidates them at once.
  virtual void RepaintItem() = 0;
  virtual void RepaintAndRefresh() = 0;
  virtual void InvalidateItem() = 0;
  // The item's axis, its data index, and the grid's keep-font list it
  // belongs to.
  virtual TtsAxis Axis() const = 0;
  virtual int DataIndex() const = 0;
  virtual std::vector<int>& KeepFontList() const = 0;
  // Drops the font copies the item keeps while following the grid.
  virtual void DropFontCopies() { DropFontCopy(); }
  // Making and dropping the item's own combo differ by axis and are not
  // folded: a column sizes its list to its width and refreshes the combo
  // but not the editor (the editor only when it drops the combo, current or
  // not); a row refreshes the editor and the combo only when it is current,
  // and otherwise tells the grid that the combo's owner is gone.
  virtual void EnsureCombo() = 0;
  virtual void FreeCombo() = 0;
  // After a combo was assigned: on a design grid, a current column or row
  // whose combo is a drop-down list reloads the current cell's editor value
  // and refreshes the editor.
  void ComboAssigned();
  // What the column and row destructors release alike: the own font and
  // combo, the date-time definition, and the grid's combo and date-time
  // drop-down that may show the item's.
  void ReleaseShared();
  void AssignFont(const TsFont* f);
  void SetFontLocked(const TsFont* f);
  // Takes another item's parent-font flag and, when it keeps a font of its
  // own, a copy of that font (assigning a copy: part of copying an item).
  void AssignFontFrom(TtsAxisItem& o);
  void FontChanged();
};

// ---------------------------------------------------------------------------
// Column object: one per base column, index 0 the row bar column.
class TtsCol : public TtsAxisItem {
 public:
  explicit TtsCol(TtsBaseGrid* grid);
  virtual ~TtsCol();
  TtsCol(const TtsCol&) = delete;
  TtsCol& operator=(const TtsCol&) = delete;

  // Fields (read directly by the grid and by tests; write through setters).
  int DisplayCol = 0;
  std::string HeadingText;
  int Width = 64;
  int BaseWidth = 64;
  bool Visible = true;
  std::unique_ptr<TtsNormalButton> CellButton;
  bool AllowGrayed = false;
  TtsColHeadingButton HeadingButton = cbGrid;
  uint8_t LegacyHeadingAlignment = taLeftJustify;
  bool LegacyHeadingAlign = false;
  TtsHorzAlignment HeadingHorzAlignment = htaDefault;
  TtsVertAlignment HeadingVertAlignment = vtaDefault;
  TtsWordWrap HeadingWordWrap = wwDefault;
  std::unique_ptr<TsFont> OwnHeadingFont;
  bool HeadingParentFont = true;
  TColor HeadingColor = clNotSet;
  TtsSortPicture SortPicture = spNone;
  int MaxLength = 0;
  std::string FieldName;
  int HeadingAccelPos = 0;
  int Id = 0;
  std::string CheckBoxValues;
  const void* ObjectRef = nullptr;
  int32_t TagValue = 0;
  bool PrintTotals = false;

  // The heading, the widest text and the setters and copies marked virtual
  // are what a column kind may answer or record differently (a bound column
  // takes its heading from its field and marks a property set by hand); the
  // grid, its drawing, export and printing reach them through TtsCol.
  int GetDataCol() const;
  virtual std::string GetHeading() const { return HeadingText.empty() ? FieldName : HeadingText; }
  // The alignments and read-only flag in force (a bound column's follow its
  // field until set by hand); resolution, drawing and printing ask these.
  virtual uint8_t GetAlignment() const { return LegacyAlignment; }
  virtual TtsHorzAlignment GetHorzAlignment() const { return HorzAlignment; }
  virtual bool GetReadOnly() const { return ReadOnly; }
  TsFont* GetHeadingFont();
  TtsCombo* GetCombo() const { return OwnCombo.get(); }
  bool IsSelected() const;
  void SetSelected(bool on);
  virtual int GetMaxTextWidth();
  std::string GetXMLFieldName() const;
  bool IsHeadingStored() const { return !HeadingText.empty(); }
  bool IsDisplayColStored() const { return DisplayCol != GetDataCol(); }
  virtual bool CanModify() const { return true; }
  virtual bool IsDefault() const;
  virtual bool IsDisposable() const { return IsDefault() && !CellButton; }
  // The properties the column streams (a column kind may add its own).
  virtual const brimo::PropTable& StreamProps() const;

  // Setters.
  virtual void SetAllowGrayed(bool v);
  void SetHeadingButton(TtsColHeadingButton v);
  void SetHeadingVertAlignment(TtsVertAlignment v);
  void SetHeadingWordWrap(TtsWordWrap v);
  void SetHeadingColor(TColor v);
  void SetSortPicture(TtsSortPicture v);
  void SetHeadingHorzAlignment(TtsHorzAlignment v);
  void SetHeadingAlignment(uint8_t v);
  void SetHeadingAlign(bool v);
  void SetHeading(const std::string& v);
  virtual void SetMaxLength(int v);
  void SetFieldName(const std::string& v) { FieldName = v; }
  void SetCheckBoxValues(const std::string& v);
  void SetSpinOptions(TtsSpinOptions v) { SpinOptions = v; }
  void SetSpinIncrement(double v) { SpinIncrement = v; }
  virtual void SetWidth(int v);
  void SetWidthNoNotify(int v);
  void ApplyWidth(int oldWidth);
  virtual void SetVisible(bool v);
  void SetDisplayCol(int v);
  void SetHeadingFont(TsFont* f);
  void SetHeadingParentFont(bool v);
  void SyncHeadingFont();
  void AssignCellButton(const TtsNormalButton* b);

  virtual void ResetProperties(TtsResetGroups g);
  virtual void AssignCol(TtsCol& o);
  void CopyFrom(TtsCol& o);
  virtual void Assign(TtsCol& o);

 protected:
  bool IsCurrent() const override;
  void RepaintItem() override { RepaintCol(); }
  void RepaintAndRefresh() override;
  void InvalidateItem() override { InvalidateColumn(); }
  TtsAxis Axis() const override { return TtsAxis::Cols; }
  int DataIndex() const override { return GetDataCol(); }
  std::vector<int>& KeepFontList() const override;
  void DropFontCopies() override;  // also the heading font's copy
  void EnsureCombo() override;
  void FreeCombo() override;

 private:
  bool RepaintCol();
  void InvalidateColumn();
  void RepaintHeading();
  void RefreshEditorIfCurrent();
  void AssignHeadingFont(const TsFont* f);
  void SetHeadingFontLocked(const TsFont* f);
  void HeadingFontChanged();
};

// ---------------------------------------------------------------------------
// Row object: sparse; exists only while the row differs from the defaults
// (the heading row's always exists).
class TtsRow : public TtsAxisItem {
 public:
  explicit TtsRow(TtsBaseGrid* grid);
  virtual ~TtsRow();
  TtsRow(const TtsRow&) = delete;
  TtsRow& operator=(const TtsRow&) = delete;

  int DataRow = 0;
  int Height = 14;
  int BaseHeight = 14;
  bool Visible = true;

  int GetDataRow() const { return DataRow; }
  int GetDisplayRow() const;
  void SetDisplayRow(int v);
  virtual bool IsDefault() const;
  virtual bool IsDisposable() const { return IsDefault(); }

  void SetSpinOptions(TtsSpinOptions v) { SpinOptions = v; }
  void SetSpinIncrement(double v) { SpinIncrement = v; }
  void SetHeight(int v);
  void SetHeightNoNotify(int v);
  void ApplyHeight(int oldHeight);
  void SetVisible(bool v);

  void ResetProperties(TtsResetGroups g);
  void AssignRow(TtsRow& o);
  void CopyFrom(TtsRow& o);
  void Assign(TtsRow& o);

 protected:
  bool IsCurrent() const override;
  void RepaintItem() override { RepaintRow(); }
  void RepaintAndRefresh() override;
  void InvalidateItem() override { InvalidateRowNow(); }
  TtsAxis Axis() const override { return TtsAxis::Rows; }
  int DataIndex() const override { return DataRow; }
  std::vector<int>& KeepFontList() const override;
  void EnsureCombo() override;
  void FreeCombo() override;

 private:
  bool RepaintRow();
  void InvalidateRowNow();
};

// ---------------------------------------------------------------------------
// What the column and row stores share: the owned objects by data index (a
// slot may be empty), their count and the next id to give out, and resizing
// to a new base count. A store says through AddItem what a new index gets.
template <class Item>
class TtsItemStore {
 public:
  TtsItemStore(TtsBaseGrid* grid, TtsAxis axis) : grid_(grid), axis_(axis) {}
  virtual ~TtsItemStore() { items_.clear(); }
  TtsItemStore(const TtsItemStore&) = delete;
  TtsItemStore& operator=(const TtsItemStore&) = delete;

  // Drops the objects of the indexes oldCount..newCount-1 (a shrink) or
  // adds the indexes oldCount..newCount-1 (a growth).
  void Resize(int oldCount, int newCount);
  // Follows the grid's base count on this axis.
  void UpdateCount(int oldCount);
  void FreeRange(int first, int end);
  std::unique_ptr<Item>& Slot(int i) { return items_[size_t(i)]; }
  int Count = 0;
  int NextId = 0;

 protected:
  // The extra per-index arrays follow the new size (before AddItem runs).
  virtual void ResizeExtras(int /*newCount*/) {}
  virtual void AddItem(int index) = 0;
  TtsBaseGrid* grid_;
  std::vector<std::unique_ptr<Item>> items_;

 private:
  TtsAxis axis_;
};

// ---------------------------------------------------------------------------
// Column store: one TtsCol per base column.
class TtsGridCols : public TtsItemStore<TtsCol> {
 public:
  TtsGridCols(TtsBaseGrid* grid, int count);
  ~TtsGridCols() override;
  virtual std::unique_ptr<TtsCol> CreateColumn();
  // A store of the same kind for another grid (a hidden copy of this one),
  // its columns bound to nothing, so that a copy reads and writes the same
  // column properties without touching this grid's bindings.
  virtual std::unique_ptr<TtsGridCols> CreateUnboundFor(TtsBaseGrid* grid, int count) const;
  TtsCol* GetCol(const brimo::Variant& key);
  TtsCol* FindByFieldName(const std::string& text);
  void MoveCols(int from, int to, int n);
  TtsCol* At(int i) const { return (i >= 0 && i < Count) ? items_[size_t(i)].get() : nullptr; }

 protected:
  void AddItem(int index) override;
};

// ---------------------------------------------------------------------------
// Row store: sparse row objects, ids, and the data-to-display array once rows moved.
class TtsGridRows : public TtsItemStore<TtsRow> {
 public:
  TtsGridRows(TtsBaseGrid* grid, int count);
  ~TtsGridRows() override;
  virtual std::unique_ptr<TtsRow> CreateRow();
  TtsRow* GetRow(int dataRow);
  TtsRow* RowObject(int dataRow) const {
    return (dataRow >= 0 && dataRow < Count) ? items_[size_t(dataRow)].get() : nullptr;
  }
  TtsRow* EnsureRow(int dataRow);
  void FreeRow(int dataRow);
  void DisposeIfDefault(int dataRow);
  int MapIndex(int dataRow) const;
  void SetMapIndex(int dataRow, int position);
  void CreateIndexMap();
  bool HasIndexMap() const { return hasMap_; }
  void ReleaseIndexMap() {
    hasMap_ = false;
    map_.clear();
  }
  int GetRowId(int dataRow) const { return ids_[dataRow]; }
  int GetRowHeight(int dataRow);
  void SetRowHeight(int dataRow, int height);
  int GetRowBaseHeight(int dataRow);
  void SetRowBaseHeight(int dataRow, int height);
  void ResizeRow(int dataRow, int height);
  void MoveRows(int from, int to, int n);
  int ObjectCount() const;

 protected:
  void ResizeExtras(int newCount) override;
  void AddItem(int index) override;

 private:
  std::vector<int> map_;
  bool hasMap_ = false;
  std::vector<int> ids_;
};

// ---------------------------------------------------------------------------
// Cell property elements keyed by (data column, data row), kept in an AVL
// object set that owns them: an element lives from AddElement until the set
// releases it (RemoveElement, a replacing Add, Clear or the set's end).

// An element of a grid's property set: the owner grid and the property
// access by id (id: the property's reset group, rgColor ... rgObject; kind:
// the picture kind for rgPictures).
class TtsCustomElement : public brimo::TtsSetElement {
 public:
  explicit TtsCustomElement(TtsBaseGrid* g) : Grid(g) {}
  TtsBaseGrid* Grid;
  virtual TsVariant GetProp(int id, int kind = 0) const = 0;
  virtual void SetProp(const TsVariant& value, int id, int kind = 0) = 0;
  virtual void AssignProps(TtsCustomElement& o) { (void)o; }
  virtual void Assign(TtsCustomElement& o) { (void)o; }
  virtual bool IsDefault() const = 0;
};

class TtsCustomPropElement : public TtsCustomElement, public TtsCellAttributes {
 public:
  explicit TtsCustomPropElement(TtsBaseGrid* g) : TtsCustomElement(g) {}
  ~TtsCustomPropElement() override;
  TtsCustomPropElement(const TtsCustomPropElement&) = delete;
  TtsCustomPropElement& operator=(const TtsCustomPropElement&) = delete;

  TtsReadOnly ReadOnly = roDefault;
  int32_t TagValue = 0;
  const void* ObjectRef = nullptr;

  TsVariant GetProp(int id, int kind = 0) const override;
  void SetProp(const TsVariant& value, int id, int kind = 0) override;
  void AssignProps(TtsCustomElement& o) override;
  void Assign(TtsCustomElement& o) override { AssignProps(o); }
  // A copy of another element: Assign, and the tag value, the object
  // reference and the keep-font flag, which Assign leaves out.
  void CopyFrom(TtsCustomPropElement& src);
  bool IsDefault() const override;
  virtual void FontChanged();
  virtual void SetFont(const TsFont* f);
  virtual void SetParentFont(bool v) { ParentFont = v; }
  virtual void SyncFont();
  virtual void EnsureCombo();
  void DropFontCopy();
  void AssignFont(const TsFont* f);
  void SetFontLocked(const TsFont* f);
  void AssignCombo(const TtsCombo* src);
  void SetDestroyingOwner() { ownerGone_ = true; }

 protected:
  bool ownerGone_ = false;
};

class TtsCellElement : public TtsCustomPropElement {
 public:
  TtsCellElement(TtsBaseGrid* g, int col, int row);
  ~TtsCellElement() override;
  int DataCol, DataRow;
  // 0 when the key sorts before this element, 1 equal, 2 after (row first).
  int CompareKey(int col, int row) const;
  uint8_t Compare(brimo::TtsCustomSet* set, brimo::TtsSetElement* other) override;
  // The key values are (data column, data row).
  uint8_t CompareKey(brimo::TtsCustomSet* set, const brimo::TtsSearchKey& key) override;
  std::string GetKeyText() override;
  void Assign(TtsCustomElement& o) override;
  void FontChanged() override;
  void SetParentFont(bool v) override;
  void SyncFont() override;
  void EnsureCombo() override;
};

// (data column, data row) pairs stored flat: column, row, column, row, ...
// Positions count list entries from 0; a pair starts at an even one.
using TtsCoordList = std::vector<int>;
// Appends the pair.
void AddCoordPair(TtsCoordList& list, int col, int row);
// Removes the first equal pair (looking at whole pairs only); none: nothing.
void RemoveCoordPair(TtsCoordList& list, int col, int row);
// Overwrites the pair starting at the position when a whole pair is there.
void SetCoordPair(TtsCoordList& list, int position, int col, int row);
// Reads the pair at the position and advances it by 2; at the end, false
// with col and row 0.
bool NextCoordPair(const TtsCoordList& list, int& position, int& col, int& row);

// Releases an element that is not (yet) in a set.
struct TtsElementReleaser {
  void operator()(brimo::TtsSetElement* e) const {
    if (e) e->Release();
  }
};

// The property set of a grid's layer: every change of an element's
// property goes through SetElementProp, which creates the element when a
// value first differs from its default and drops it when it is back to all
// defaults. The element reference arguments are in-out: the element found
// (or none) in, the element that exists afterwards (or none) out.
class TtsCustomPropSet : public brimo::TtsObjectSet {
 public:
  explicit TtsCustomPropSet(TtsBaseGrid* g) : grid_(g) {}
  TtsBaseGrid* Grid() const { return grid_; }
  virtual TtsCustomPropElement* CreateElement(const brimo::TtsSearchKey& key) = 0;
  // The set owns the element from the call on: when it cannot be added (an
  // allocation fails), it is released before the exception passes on.
  virtual void AddElement(TtsCustomPropElement* e) {
    std::unique_ptr<TtsCustomPropElement, TtsElementReleaser> hold(e);
    Add(e);
    hold.release();
  }
  virtual void RemoveElement(TtsCustomPropElement* e) = 0;
  virtual bool RemoveIfDefault(TtsCustomPropElement*& e) = 0;
  virtual bool SetElementProp(const brimo::TtsSearchKey& key, bool refresh, int kind, int id,
                              const TsVariant& value, TtsCustomPropElement*& element);
  virtual void SetKeepFont(const brimo::TtsSearchKey& key, bool flag,
                           TtsCustomPropElement*& element);
  void ResetElements(TtsResetGroups g, bool refresh);
  // Copies another set of the same kind, node for node; each element is
  // copied for this set's grid as its node is made.
  void AssignSet(const brimo::TtsCustomSet& other) override;

 protected:
  brimo::TtsSetNode* CreateNode(const brimo::TtsItem& key) override;
  virtual brimo::TtsSearchKey ElementKey(TtsCustomPropElement* e) const = 0;
  void ResetElement(TtsCustomPropElement* e, TtsResetGroups g, bool refresh);
  TtsBaseGrid* grid_;
};

// The grid's cell property set, keyed (data column, data row) and ordered
// row first, then column. It also keeps the grid's cell indexes and its
// keep-font cell list in step with its elements.
class TtsCellPropSet : public TtsCustomPropSet {
 public:
  explicit TtsCellPropSet(TtsBaseGrid* g) : TtsCustomPropSet(g) {}
  ~TtsCellPropSet() override;
  static brimo::TtsSearchKey CellKey(int col, int row) {
    return {brimo::TtsKeyValue::OfInt(col), brimo::TtsKeyValue::OfInt(row)};
  }

  TtsCellElement* CreateElement(const brimo::TtsSearchKey& key) override;
  void AddElement(TtsCustomPropElement* e) override;
  void RemoveElement(TtsCustomPropElement* e) override;
  bool RemoveIfDefault(TtsCustomPropElement*& e) override;
  bool SetElementProp(const brimo::TtsSearchKey& key, bool refresh, int kind, int id,
                      const TsVariant& value, TtsCustomPropElement*& element) override;
  void SetKeepFont(const brimo::TtsSearchKey& key, bool flag,
                   TtsCustomPropElement*& element) override;
  void AssignSet(const brimo::TtsCustomSet& other) override;
  // Frees the elements one at a time, each after its node left the tree,
  // so that what an element does as it goes sees a whole tree.
  void Clear() override;

  // The same operations addressed by (data column, data row).
  TtsCellElement* CreateElement(int col, int row) { return CreateElement(CellKey(col, row)); }
  TtsCellElement* Find(int col, int row) const;
  bool RemoveIfDefault(TtsCellElement*& e);
  bool SetElementProp(int col, int row, bool refresh, int kind, int id, const TsVariant& value,
                      TtsCellElement*& element);
  void SetKeepFont(int col, int row, bool flag, TtsCellElement*& element);
  void RefreshCell(int col, int row, bool conditional);
  // Replaces an element's key (used when deleted columns or rows shift cells).
  void SetElementCoord(TtsCellElement* e, int col, int row);
  // The elements in key order.
  std::vector<TtsCellElement*> ToList() const;
  // The elements in the tree's pre-order: an element, then its left
  // subtree, then its right subtree.
  std::vector<TtsCellElement*> PreOrderList() const;
  bool Empty() const { return Count() == 0; }
  int Size() const { return Count(); }

 protected:
  brimo::TtsSearchKey ElementKey(TtsCustomPropElement* e) const override;
};

struct TtsCellDrawRecord;
struct TtsDrawInfo;

// ---------------------------------------------------------------------------
// The grid proper.
// Scroll range of one axis: Range positions shown on a bar of Max (scaled
// above 32767 visible scrollable items), the first and last list positions.
struct TtsScrollRange {
  int Range = 0, Max = 0;
  bool Scaled = false;
  int LastPos = 0, FirstPos = 0;
};
// How a move of the view origin scrolls: plain, or sparing the previous
// current cell or row (whose focus marking a scroll would smear).
enum TtsScrollMode : uint8_t { smPlain, smSpareCell, smSpareRow };
constexpr int kScrollAxisHorz = 0, kScrollAxisVert = 1, kScrollAxisBoth = 2;
// Timer of the automatic-scroll wait (beside the button, spin and drag timers).
constexpr int kScrollDelayTimer = 9;

class TtsBaseGrid : public brimo::TCustomGrid_ts {
 public:
  explicit TtsBaseGrid(void* owner = nullptr);
  ~TtsBaseGrid() override;
  TtsBaseGrid(const TtsBaseGrid&) = delete;
  TtsBaseGrid& operator=(const TtsBaseGrid&) = delete;

  // The items the mouse press in progress holds, tracked through every
  // removal, move, reorder, hide and sort (TSGrid_press.h). The press
  // fields below name positions of this one record.
  TtsPressRecord Press{*this};

  // ----- component -----
  std::string Name;
  // The component (the form) whose components the grid's references to
  // definitions name in streams; it outlives the grid. None: those
  // references are neither written nor found again (TSGrid_defrefs.h).
  brimo::Component* Owner = nullptr;
  uint8_t ComponentState = 0;
  bool IsComboGrid = false;  // set only by TtsComboGrid
  TtsBaseGrid* OwnerGrid = nullptr;
  bool DesignCopy = false;
  bool DefaultsInProgress = false;
  bool ColMatchByNumber = true;
  bool ErrorSwitch = true;
  bool HasPainted = false;
  bool InCellLoaded = false;
  bool DrawingToCanvas = false;  // painting into the off-screen canvas
  // The canvas the running paint draws on (none outside a paint); the
  // drawing canvas is pointed back at it when something left it elsewhere.
  brimo::Canvas* PaintTarget = nullptr;
  void RestoreCanvasHandle();
  bool Assigning = false;
  bool Destroying() const { return ComponentState & csDestroying; }

  // Record of the view, editing and output services called, one line each
  // ("InvalidateCol 2"); tests compare setter tables against it.
  std::vector<std::string> ServiceLog;
  std::function<void(const std::string&)> OnService;  // also told of each record
  void Rec(const std::string& s) {
    ServiceLog.push_back(s);
    if (OnService) OnService(s);
  }

  // ----- published properties (plain fields; setters where behaviour) -----
  bool AlwaysShowEditor = true, AlwaysShowFocus = false;
  TtsScrollBars AlwaysShowScrollBar = ssNone;
  bool AutoScale = false;
  int ButtonEdgeWidth = 2;
  TtsCellSelectMode CellSelectMode = cmRange;
  bool CenterPicture = true;
  TtsCheckBoxStyle CheckBoxStyle = stCheck;
  std::string CheckBoxValues;
  bool CheckMouseFocus = true;
  bool ColMoving = true;
  TtsColSelectMode ColSelectMode = csMulti;
  TtsDateTimeDefComponent* DateTimeDef = nullptr;
  // The definition components, reached through the grid's links.
  brimo::TtsMaskDefsComponent* MaskDefs() const;
  void SetMaskDefs(brimo::TtsMaskDefsComponent* c);
  brimo::TtsImageListComponent* ImageList() const;  // a combo list grid reads its owner's
  void SetImageList(brimo::TtsImageListComponent* c);
  TosCustomGridReport* GridReport = nullptr;
  int DefaultButtonHeight = 9, DefaultButtonWidth = 11;
  TtsDrawOverlap DrawOverlap = doDrawColOnTop;
  TColor EditColor = clNotSet, EditFontColor = clNotSet;
  std::string ExportDelimiter = ",";
  // The wanted fixed data columns and rows: what the property holds and the
  // form stream stores. The counts in force (EffectiveFixedCols/Rows) are at
  // most one less than the columns (rows) present, so a wanted count larger
  // than that takes effect once enough exist.
  int FixedColCount = 0, FixedRowCount = 0;
  TColor FixedLineColor = clBlack;
  bool FlatButtons = true;
  TtsFocusBorder FocusBorder = fbDot;
  TColor FocusColor = clNotSet, FocusBorderColor = clNotSet, FocusFontColor = clNotSet;
  TtsGridLines GridLines = glBoth;
  TtsGridMode GridMode = gmEdit;
  bool Heading3D = true;
  TtsHeadingButton HeadingButton = hbNone;
  TColor HeadingColor = clBtnFace;
  std::unique_ptr<TsFont> HeadingFont;
  TtsHorzAlignment HeadingHorzAlignment = htaDefault, HorzAlignment = htaDefault;
  bool HeadingParentFont = true;
  TtsVertAlignment HeadingVertAlignment = vtaDefault, VertAlignment = vtaDefault,
                   RowBarAlignment = vtaDefault;
  TtsWordWrap HeadingWordWrap = wwDefault, WordWrap = wwDefault;
  TtsInactiveButtonState InactiveButtonState = ibsBackGround;
  bool Is3D = false;
  bool KeepAspectRatio = false;
  TColor LineColor = clSilver;
  std::string PrintTitle;
  int PrintCols = 0, PrintLinesPerPage = 40;
  TtsPrintOrientation PrintOrientation = pmLandscape;
  bool PrintTotals = true, PrintWithGridFormats = true;
  bool ProvideGridMenu = false, AlwaysDetectButton = false;
  bool ReadOnlyButton = true;
  TtsResizeCols ResizeCols = rcSingle;
  TtsResizeRows ResizeRows = rrAll;
  bool ResizeColsInGrid = false, ResizeRowsInGrid = false;
  bool RowBarIndicator = true;
  TtsRowChangedIndicator RowChangedIndicator = riOn;
  bool RowMoving = true;
  TtsRowSelectMode RowSelectMode = rsMulti;
  TtsScrollBars ScrollBars = ssBoth;
  TtsScrollSpeed ScrollSpeed = spVariable;
  int ScrollDelayFast = 0, ScrollDelaySlow = 200;
  int SelectedAreaCursor = 0;
  bool SelectFixed = true;
  TColor SelectionColor = clHighlight, SelectionFontColor = clHighlightText;
  TtsSelectionType SelectionType = sltDefault;
  bool ShrinkPicture = true, StretchPicture = true;
  bool SkipReadOnly = true;
  int SpinButtonHeight = 9, SpinButtonWidth = 11;
  int SpinRepeatDelay = 80, SpinStartDelay = 500;
  bool TabRowWrap = true, WantTabs = true;
  bool ThumbTracking = false;
  TColor TransparentColor = clNotSet;
  TColor Color = clWindow;
  TsFont Font;
  std::unique_ptr<TosXMLExport> XMLExport;
  int HorzLineWidth = 1, VertLineWidth = 1;

  // Events (unassigned at construction).
  std::function<void(int toDisplayCol, int count, bool byUser)> OnColMoved;
  std::function<void(int toDisplayRow, int count, bool byUser)> OnRowMoved;
  std::function<void(int oldCount, int newCount)> OnColCountChanged, OnRowCountChanged;
  std::function<void(int dataCol)> OnColResized;
  std::function<void(int dataRow)> OnRowResized;
  std::function<void(int dataCol, bool byUser)> OnDeleteCol;
  std::function<void(int dataRow, bool byUser)> OnDeleteRow;
  std::function<void(TtsSelectType selectType, bool byUser)> OnSelectChanged;
  std::function<void(TtsGridStatus oldStatus, TtsGridStatus newStatus)> OnGridStatusChanged;
  std::function<void(int oldCol, int newCol)> OnColChanged;
  std::function<void(int oldRow, int newRow)> OnRowChanged;
  std::function<void(int oldCol, int newCol, int oldRow, int newRow)> OnCellChanged;
  std::function<void(int oldCol, int oldRow, int newCol, int newRow, bool byUser)> OnTopLeftChanged;
  std::function<void(int dataCol, int dataRow, brimo::Variant& value)> OnCellLoaded;
  // Asked before an edited cell is left: cancel (preset false) or a failure
  // keeps the cell.
  std::function<void(int dataCol, int dataRow, bool& cancel)> OnEndCellEdit;
  // Published for form streams and handlers; no operation of the grid
  // inserts a column, so it is never raised (DoInsertCol is there for a
  // descendant that does).
  std::function<void(int dataCol, bool byUser)> OnInsertCol;

  // ----- owned objects -----
  std::unique_ptr<TtsGridCols> GridCols;
  std::unique_ptr<TtsGridRows> GridRows;
  std::unique_ptr<TtsCurrentCell> CurrentCell;
  TtsSelection RowSelection, ColSelection;
  // The cell range as the rectangle it covers (Left <= Right, Top <= Bottom;
  // all 0 for none), whichever way it was spanned, in display positions.
  // Its anchor, the cell a Shift press or a drag extends from, is held in
  // the press record (Press.AnchorCol/AnchorRow): display positions as well,
  // except while a drag selects from it (see there).
  int RangeLeft = 0, RangeTop = 0, RangeRight = 0, RangeBottom = 0;
  int RangeAnchorCol() const { return Press.AnchorCol; }
  int RangeAnchorRow() const { return Press.AnchorRow; }
  // Brings the anchor back inside a range whose edges moved.
  void KeepAnchorInRange();
  bool AnchorInRange() const {
    return RangeAnchorCol() >= RangeLeft && RangeAnchorCol() <= RangeRight &&
           RangeAnchorRow() >= RangeTop && RangeAnchorRow() <= RangeBottom;
  }
  TtsGridStatus SelectionKind = gsNone;
  std::unique_ptr<TtsCellPropSet> CellProps;
  std::vector<std::unique_ptr<std::set<int>>> ColCellIndex, RowCellIndex;
  std::vector<int> KeepFontCols, KeepFontRows;
  TtsCoordList KeepFontCells;  // each keep-font cell once
  std::vector<std::string> ImageListIds;
  std::unique_ptr<brimo::TtsGridMaskLink> MaskLink;
  std::unique_ptr<brimo::TtsGridImageLink> ImageLink;
  std::unique_ptr<brimo::TtsGridDateTimeLink> DateTimeLink;
  TtsVisibleItems VisibleCols, VisibleRows;
  std::vector<bool> RowChangedBits;
  // The grid's one combo definition whose list actually drops down (made
  // on first use by GetCombo) and the host window carrying that list.
  std::unique_ptr<TtsCombo> Combo;
  std::unique_ptr<brimo::DropDownHost> ComboDropDownForm;
  std::unique_ptr<brimo::Tts2DStorage> Store;
  std::vector<int> DisplayToDataColMap, DisplayToDataRowMap;
  // The designed default sizes: the construction values, then whatever the
  // default is set to other than by a mouse resize of all columns (rows).
  int InitialDefaultRowHeight = 14, InitialDefaultColWidth = 64;
  // The row bar's width and the heading's height as shown, and as designed
  // (set through the property or while reading, not by a mouse resize).
  int RowBarWidthMem = 14, HeadingHeightMem = 15;
  int DesignRowBarWidth = 14, DesignHeadingHeight = 15;
  int DataColCount = 4, DataRowCount = 4;
  int RemovedCols = 0, RemovedRows = 0;
  int InsertRowCount = 0, PrevInsertRowCount = 0;
  int CurDataCol = 1, CurDataRow = 1, PrevCol = 1, PrevRow = 1;
  bool StoreDataOn = false;
  // Nesting counters; each is held through a scope guard, so every one is
  // back at 0 after an exception.
  int UpdateLevel = 0, PaintLock = 0, ValueFetchLock = 0;
  int RedrawLockCount = 0, FocusPaintLockCount = 0, DropDownSizingLockCount = 0;
  // Work postponed while an update level is open, done when the last closes.
  enum DeferredUpdate : uint8_t { duRefreshTopLeft = 1, duTopLeftMoved = 2 };
  uint8_t DeferredUpdates = 0;
  bool ComboResizePending = false;
  bool PendingSelChanged[pslCount] = {false, false, false};
  // The data cell and view origin the last change events reported.
  int NotifiedDataCol = 1, NotifiedDataRow = 1;
  int NotifiedLeftCol = 1, NotifiedTopRow = 1;
  int TopLeftResponseDepth = 0;
  TtsGridStatus LastNotifiedKind = gsNone;
  bool InCanLeaveCell = false, CellEditPending = false, RowEditPending = false;
  // Which of the grid's editor adapters the current cell uses.
  // Picture cells use one default control, every other kind a second one.
  enum class TtsEditorKind : uint8_t { Text, Check, Picture, Plain };
  TtsEditorKind ActiveAdapter = TtsEditorKind::Text;
  // Set while the grid pushes a cell's value into the editor: the editor's
  // change notice then is not an edit and writes nothing back.
  bool PushingEditorValue = false;

  // Cell-element cache.
  bool CacheInvalid = true;
  int CachedCol = -1, CachedRow = -1;
  TtsCellElement* CachedElement = nullptr;

  // Timers.
  int ButtonTimer = 0, SpinTimer = 0;
  int FocusEntryCount = 0;

  // The grid's own current cell (display and data positions); the base
  // grid's current cell follows it.
  int CurCol = 1, CurRow = 1;

  // ----- counts -----
  virtual int GetCols() const { return DataColCount - RemovedCols; }
  virtual int GetRows() const { return DataRowCount - RemovedRows; }
  int Cols() const { return GetCols(); }
  int Rows() const { return GetRows(); }
  virtual void SetCols(int v);
  virtual void SetRows(int v);
  void SetItemCount(TtsAxis axis, int n);
  virtual int GetDefaultColCount() const { return 4; }
  virtual int GetDefaultRowCount() const { return 4; }
  void ChangeRowCount(int n) { ChangeItemCount(TtsAxis::Rows, n); }
  void ChangeItemCount(TtsAxis axis, int n);
  void SetInsertRowCount(int n);
  void SetStorageDimensions(int cols, int rows);
  void ResizeDisplayMap(TtsAxis axis, int start);
  void SetVisibleCount(TtsAxis axis, int prev);
  void ResizeDisplayColMap(int start) { ResizeDisplayMap(TtsAxis::Cols, start); }
  void ResizeDisplayRowMap(int start) { ResizeDisplayMap(TtsAxis::Rows, start); }
  void ResizeCellIndexLists(int prevCols, int prevRows);
  void SetDefaultColWidth(int v);
  void SetDefaultRowHeight(int v);
  bool GetHeadingOn() const { return headingOn_; }
  void SetHeadingOn(bool v);
  bool GetRowBarOn() const { return rowBarOn_; }
  void SetRowBarOn(bool v);
  int GetHeadingHeight() const { return HeadingHeightMem; }
  int GetRowBarWidth() const { return RowBarWidthMem; }
  void SetDefaultButtonWidth(int v);
  void SetDefaultButtonHeight(int v);
  void SetSpinButtonWidth(int v);
  void SetSpinButtonHeight(int v);
  void SetThumbTracking(bool v);
  void SetDrawOverlap(TtsDrawOverlap v);
  void SetCheckBoxStyle(TtsCheckBoxStyle v);
  std::string GetVersion() const { return "2.20.23"; }
  void SetVersion(const std::string&) {}
  void SetXMLExport(const TosXMLExport& x) { XMLExport->Assign(x); }
  void SetDateTimeDef(TtsDateTimeDefComponent* d);
  void SetGridMode(TtsGridMode m);
  void SetRowSelectMode(TtsRowSelectMode m);
  void SetSelectFixed(bool on);

  // ----- errors, checks, timers, design state -----
  [[noreturn]] void RaiseGridError(const std::string& msg) const;
  void RaiseGridErrorIfOn(const std::string& msg) const;
  bool CheckIndex(TtsAxis axis, int index, int low, int high) const;
  bool CheckNotInCellLoaded() const;
  bool CheckCellValueType(TtsControlType t, const brimo::Variant& v) const;
  bool StopTimer(int& handle);
  void StartTimer(int& handle, int id, bool restart, int interval);
  void StartButtonTimer() { StartTimer(ButtonTimer, gtButton, false, 50); }
  void StartSpinTimer(bool first);
  void SwitchSpinTimer();
  void TimerTick(int id);
  bool IsFocusing() const { return FocusEntryCount != 0; }
  bool CanFireEvents() const { return !(ComponentState & csLoading); }
  void NotifyDesigner();
  bool IsDesignGrid() const;
  bool IsReading() const { return ComponentState & csReading; }
  bool IsWriting() const { return ComponentState & csWriting; }

  // ----- display order and indexed access -----
  TtsCol* GetCol(const brimo::Variant& key);
  TtsCol* Col(int dataCol) const { return GridCols->At(dataCol); }
  int DataToDisplayCol(int dataCol) const;
  void SetDataToDisplayCol(int dataCol, int displayCol);
  int DisplayColAt(int dataCol) const;
  int DisplayToDataCol(int displayCol) const;
  void SetDisplayToDataCol(int displayCol, int dataCol);
  int DataColAt(int displayCol) const;
  int DataToDisplayRow(int dataRow) const;
  void SetDataToDisplayRow(int dataRow, int displayRow);
  int DisplayRowAt(int dataRow) const;
  int DisplayToDataRow(int displayRow) const;
  void SetDisplayToDataRow(int displayRow, int dataRow);
  int DataRowAt(int displayRow) const;
  int GetRowId(int dataRow) const;
  int DataRowOfId(int id) const;
  int DataColOfId(int id) const;
  // What follows a column or row shown (with its size) or hidden.
  void ItemVisibilityChanged(TtsAxis axis, int display, bool shown, int size);
  void MoveDisplay(TtsAxis axis, int from, int to);
  // Moves one column or row from display position from to to, with its
  // visible-list entry, size, selection and the current position; both
  // positions are 1..Cols() (Rows()) and differ.
  void MoveItemDisplay(TtsAxis axis, int from, int to);
  void MoveSizes(TtsAxis axis, int from, int to);
  void MoveColDisplay(int from, int to) { MoveDisplay(TtsAxis::Cols, from, to); }
  void MoveRowDisplay(int from, int to) { MoveDisplay(TtsAxis::Rows, from, to); }
  void UpdateVisibleCols(int from, int to) { VisibleCols.MoveItem(from, to); }
  void UpdateVisibleRows(int from, int to) { VisibleRows.MoveItem(from, to); }
  void MoveColWidths(int from, int to) { MoveSizes(TtsAxis::Cols, from, to); }
  void MoveRowHeights(int from, int to) { MoveSizes(TtsAxis::Rows, from, to); }

  // Row properties by data row.
  TColor GetRowColor(int r) const;
  void SetRowColor(int r, TColor v);
  TsFont* GetRowFont(int r);
  void SetRowFont(int r, TsFont* f);
  bool GetRowParentFont(int r) const;
  void SetRowParentFont(int r, bool v);
  bool GetRowKeepFont(int r) const;
  void SetRowKeepFont(int r, bool v);
  // The row layer's height by data row; named apart from the base grid's
  // GetRowHeight/SetRowHeight by display position, which they would hide.
  int GetRowHeightOf(int r) const;
  void SetRowHeightOf(int r, int v);
  bool GetRowVisible(int r) const;
  void SetRowVisible(int r, bool v);
  bool IsRowVisible(int r) const;
  uint8_t GetRowAlignment(int r) const;
  void SetRowAlignment(int r, uint8_t v);
  bool GetRowAlign(int r) const;
  void SetRowAlign(int r, bool v);
  TtsHorzAlignment GetRowHorzAlignment(int r) const;
  void SetRowHorzAlignment(int r, TtsHorzAlignment v);
  TtsVertAlignment GetRowVertAlignment(int r) const;
  void SetRowVertAlignment(int r, TtsVertAlignment v);
  TtsButtonType GetRowButtonType(int r) const;
  TtsWordWrap GetRowWordWrap(int r) const;
  bool GetRowReadOnly(int r) const;
  bool GetRowIs3D(int r) const;
  void SetRowIs3D(int r, bool v);
  std::string GetRowMaskName(int r) const;
  TtsCombo* GetRowCombo(int r) const;
  bool GetRowParentCombo(int r) const;
  TtsDrawOption GetRowStretchPicture(int r) const;
  TtsDrawOption GetRowShrinkPicture(int r) const;
  TtsDrawOption GetRowCenterPicture(int r) const;
  TtsDrawOption GetRowKeepAspectRatio(int r) const;
  TtsControlType GetRowControlType(int r) const;
  TtsSpinOptions GetRowSpinOptions(int r) const;
  double GetRowSpinIncrement(int r) const;
  TtsDateTimeDefComponent* GetRowDateTimeDef(int r) const;
  void SetRowDateTimeDef(int r, TtsDateTimeDefComponent* d);
  TtsDropDownStyle GetRowDropDownStyle(int r) const;
  void SetRowChanged(int r, bool v);
  bool GetRowChanged(int r) const;
  void SetRowSelected(int r, bool v);
  bool GetRowSelected(int r) const;
  bool IsRowSelected(int r) const;

  // Cell properties by data column and data row.
  void InvalidateCellCache() {
    CacheInvalid = true;
    CachedCol = -1;
    CachedRow = -1;
    CachedElement = nullptr;
  }
  TtsCellElement* FindCellElement(int c, int r, bool checked);
  TtsCellElement* AddCellElement(int c, int r);
  TColor GetCellColor(int c, int r);
  void SetCellColor(int c, int r, TColor v);
  TsFont* GetCellFont(int c, int r);
  void SetCellFont(int c, int r, const TsFont* f);
  bool GetCellParentFont(int c, int r);
  void SetCellParentFont(int c, int r, bool v);
  bool GetCellKeepFont(int c, int r);
  void SetCellKeepFont(int c, int r, bool v);
  uint8_t GetCellAlignment(int c, int r);
  void SetCellAlignment(int c, int r, uint8_t v);
  bool GetCellAlign(int c, int r);
  void SetCellAlign(int c, int r, bool v);
  TtsHorzAlignment GetCellHorzAlignment(int c, int r);
  void SetCellHorzAlignment(int c, int r, TtsHorzAlignment v);
  TtsVertAlignment GetCellVertAlignment(int c, int r);
  void SetCellVertAlignment(int c, int r, TtsVertAlignment v);
  bool GetCellIs3D(int c, int r);
  void SetCellIs3D(int c, int r, bool v);
  TtsReadOnly GetCellReadOnly(int c, int r) const;  // direct search, no cache
  TtsReadOnly GetCellReadOnlyCached(int c, int r);
  void SetCellReadOnly(int c, int r, TtsReadOnly v);
  TtsWordWrap GetCellWordWrap(int c, int r);
  void SetCellWordWrap(int c, int r, TtsWordWrap v);
  TtsButtonType GetCellButtonType(int c, int r);
  void SetCellButtonType(int c, int r, TtsButtonType v);
  TtsDropDownStyle GetCellDropDownStyle(int c, int r);
  void SetCellDropDownStyle(int c, int r, TtsDropDownStyle v);
  TtsControlType GetCellControlType(int c, int r);
  void SetCellControlType(int c, int r, TtsControlType v);
  TtsSpinOptions GetCellSpinOptions(int c, int r);
  void SetCellSpinOptions(int c, int r, TtsSpinOptions v);
  double GetCellSpinIncrement(int c, int r);
  void SetCellSpinIncrement(int c, int r, double v);
  std::string GetCellMaskName(int c, int r);
  void SetCellMaskName(int c, int r, const std::string& v);
  TtsCombo* GetCellCombo(int c, int r);
  void SetCellCombo(int c, int r, const TtsCombo* v);
  bool GetCellParentCombo(int c, int r);
  void SetCellParentCombo(int c, int r, bool v);
  TtsDrawOption GetCellPicture(int c, int r, TtsPictureKind kind);
  void SetCellPicture(int c, int r, TtsPictureKind kind, TtsDrawOption v);
  TtsDrawOption GetCellStretchPicture(int c, int r) { return GetCellPicture(c, r, picStretch); }
  TtsDrawOption GetCellShrinkPicture(int c, int r) { return GetCellPicture(c, r, picShrink); }
  TtsDrawOption GetCellCenterPicture(int c, int r) { return GetCellPicture(c, r, picCenter); }
  TtsDrawOption GetCellKeepAspectRatio(int c, int r) {
    return GetCellPicture(c, r, picKeepAspectRatio);
  }
  void SetCellStretchPicture(int c, int r, TtsDrawOption v) { SetCellPicture(c, r, picStretch, v); }
  void SetCellShrinkPicture(int c, int r, TtsDrawOption v) { SetCellPicture(c, r, picShrink, v); }
  void SetCellCenterPicture(int c, int r, TtsDrawOption v) { SetCellPicture(c, r, picCenter, v); }
  void SetCellKeepAspectRatio(int c, int r, TtsDrawOption v) {
    SetCellPicture(c, r, picKeepAspectRatio, v);
  }
  TtsDateTimeDefComponent* GetCellDateTimeDef(int c, int r);
  void SetCellDateTimeDef(int c, int r, TtsDateTimeDefComponent* v);
  int32_t GetCellTag(int c, int r);
  void SetCellTag(int c, int r, int32_t v);
  const void* GetCellObject(int c, int r);
  void SetCellObject(int c, int r, const void* v);
  int GetCellTextWidth(int c, int r);

  // ----- effective attribute resolution -----
  TsFont* EffectiveCellFont(int c, int r);
  TsFont* EffectiveHeadingFont(int c);
  TColor EffectiveCellColor(int c, int r, bool drawn3D);
  TtsWordWrap EffectiveWordWrap(int c, int r);
  TtsWordWrap EffectiveHeadingWordWrap(int c);
  TtsHorzAlignment EffectiveHorzAlignment(int c, int r);
  TtsHorzAlignment EffectiveHeadingHorzAlignment(int c);
  uint8_t EffectiveAlignment(int c, int r) {
    return gm::HorzAlignmentToAlignment(EffectiveHorzAlignment(c, r));
  }
  TtsVertAlignment EffectiveVertAlignment(int c, int r);
  TtsVertAlignment EffectiveHeadingVertAlignment(int c);
  bool Effective3D(int c, int r);
  TtsButtonType EffectiveButtonType(int c, int r, TtsDropDownStyle& style);
  TtsButtonType GetEffectiveButtonType(int c, int r) {
    TtsDropDownStyle s;
    return EffectiveButtonType(c, r, s);
  }
  TtsDropDownStyle GetEffectiveDropDownStyle(int c, int r) {
    TtsDropDownStyle s;
    EffectiveButtonType(c, r, s);
    return s;
  }
  void EffectiveMaskName(int c, int r, std::string& out);
  TtsDrawOption EffectivePicture(int c, int r, TtsPictureKind kind);
  TtsDrawOption EffectiveStretchPicture(int c, int r) { return EffectivePicture(c, r, picStretch); }
  TtsDrawOption EffectiveShrinkPicture(int c, int r) { return EffectivePicture(c, r, picShrink); }
  TtsDrawOption EffectiveCenterPicture(int c, int r) { return EffectivePicture(c, r, picCenter); }
  TtsDrawOption EffectiveKeepAspectRatio(int c, int r) {
    return EffectivePicture(c, r, picKeepAspectRatio);
  }
  virtual TtsControlType EffectiveControlType(int c, int r);
  virtual TtsSpinOptions EffectiveSpinOptions(int c, int r);
  virtual double EffectiveSpinIncrement(int c, int r);
  virtual void EffectiveCheckBoxValues(int c, int r, std::string& out);
  virtual void CurrentMaskName(std::string& out) { EffectiveMaskName(CurDataCol, CurDataRow, out); }
  virtual TtsControlType CurrentControlType() {
    return EffectiveControlType(CurDataCol, CurDataRow);
  }
  virtual bool CurrentReadOnly() { return IsCellReadOnly(CurDataCol, CurDataRow); }
  virtual bool CurrentSelected() { return IsCellSelected(CurCol, CurRow); }
  virtual void CurrentCheckBoxValues(std::string& out) {
    EffectiveCheckBoxValues(CurDataCol, CurDataRow, out);
  }
  virtual TtsCombo* GetEffectiveCombo(int c, const brimo::Variant& r);
  virtual TtsControlType GetEffectiveControlType(int c, const brimo::Variant& r);

  // ----- stored cell data -----
  bool GetStoreData() const { return StoreDataOn; }
  virtual void SetStoreData(bool v);
  void ClearStoredData();
  void ReadStoredCell(int c, int r, brimo::Variant& result, TtsControlType t);
  void WriteStoredCell(int c, int r, const brimo::Variant& v, TtsControlType t);
  // A stored picture key back to the picture's current name (restoring the
  // cell when the name changed or it can be given current numbers).
  brimo::Variant ResolveStoredPicture(int c, int r, const brimo::Variant& stored, TtsControlType t);
  // The image of the grid's image list named by the value, or none.
  brimo::TtsImageEntry* GetCellImage(const brimo::Variant& v) const;
  static uint8_t StoredKindOf(TtsControlType t, const brimo::Variant& v);
  static bool KindFitsControlType(TtsControlType t, uint8_t storedKind);
  void ValidateStoredValues(int c, int r);
  void DeleteStoredCols(int first, int last);
  void DeleteStoredRows(int first, int last);
  // Drops stored values beyond Cols x Rows (after a stream brought some).
  void DropStoredOutside();

  // ===== services of the view (TSGrid_view.cpp) =====
  // Virtual so that a test can make it fail the way an allocation may.
  virtual void AddCellIndex(int c, int r);
  void RemoveCellIndex(int c, int r);
  void AfterColResize(int dataCol);
  void AfterRowResize(int dataRow);
  void ApplyDeferredUpdates();
  bool CanEdit() const;
  bool CanFocusCells() const;
  virtual bool CanLeaveCell(int targetCol, int targetRow, bool byUser);
  virtual bool CanModifyCol(int, bool) { return true; }
  bool ChangeColWidth(int displayCol, int w);
  // After one column's width (row's height) changed: an open drop-down
  // list follows it.
  void ColWidthChanged(int displayCol);
  void RowHeightChanged(int displayRow);
  void ItemSizeChanged();
  bool ChangeRowHeight(int displayRow, int h);
  // The current display position and its data position; a position whose
  // item moved away counts as changed (PrevCol, PrevRow keep the old one).
  void SetCurrentPosition(int displayCol, int displayRow);
  virtual void ChangeCurrentCell(int displayCol, int displayRow, bool repaint, bool notify);
  // ChangeCurrentCell, then the current row's indicator, also after an error.
  void MoveCurrentCell(int displayCol, int displayRow, bool repaint, bool notify);
  // release false takes a paint hold, true gives one back (PaintHold does
  // both for a scope).
  void ChangePaintLock(bool release);
  bool IsPaintLockFree() const { return PaintLock == 0; }
  void ChangeRedrawLock(bool release);
  bool IsRedrawLockFree() const { return RedrawLockCount == 0; }
  void SendRedrawState();
  void ChangeFocusPaintLock(bool acquire);
  bool IsFocusPaintLocked() const { return FocusPaintLockCount > 0; }
  void ChangeDropDownSizingLock(bool release);
  bool IsDropDownSizingFree() const { return DropDownSizingLockCount == 0; }
  void ChangeUpdateLevel(bool begin);
  void EnterUpdate();
  void LeaveUpdate();
  // Window redrawing off until the matching EndUpdate; nests.
  void BeginUpdate() { ChangeRedrawLock(false); }
  void EndUpdate() { ChangeRedrawLock(true); }
  // release false takes the value-fetch lock, true gives it back.
  void ChangeValueFetchLock(bool release);
  bool IsValueFetchIdle() const { return ValueFetchLock == 0; }
  // keepKinds: a bit (1 << kind) for each TtsGridStatus to keep.
  void ClearOtherSelections(uint8_t keepKinds, bool update);
  // The selection routines of one axis; the column and row names are their
  // entry points. Positions are display positions, clamped to 1..count-1.
  // Selecting skips hidden items; either marks the axis's select-changed
  // slot when a bit changes and keeps SelectionKind in step.
  void SelectItemRange(TtsAxis axis, int first, int last);
  void DeselectItemRange(TtsAxis axis, int first, int last);
  // Moves the current position along with an item moved from one display
  // position to another.
  void ClipSelectionRange(TtsAxis axis, int from, int to);
  // Follows a hidden display position with the range selection.
  void UpdateRangeSelection(TtsAxis axis, int display);
  // No range any more (reported as a range change); status none when it
  // was the range.
  void ClearRangeSelection();
  // Whether a display position is fixed or within the scrolled view.
  bool ItemOnScreen(TtsAxis axis, int display) const;
  // Draws a row, or a column with its heading, at once.
  void DrawItemNow(TtsAxis axis, int display, bool selected);
  // Selects (deselects) first..last run by run and draws each changed run on
  // screen at once; a stretch off screen changes in one step, undrawn.
  void UpdateSelectionRuns(TtsAxis axis, int first, int last, bool select);
  // Deselects every item of the axis but keep (-1: none) and draws those on
  // screen unselected.
  void ClearAxisSelection(TtsAxis axis, int keep);
  void DeselectColRange(int first, int last) { DeselectItemRange(TtsAxis::Cols, first, last); }
  virtual void DeselectRowRange(int first, int last) {
    DeselectItemRange(TtsAxis::Rows, first, last);
  }
  // Event dispatch: every published event is raised by its own operation;
  // the guarded ones raise nothing while the grid is loaded.
  virtual void DoColChanged(int oldCol);
  virtual void DoRowChanged(int oldRow, int newRow);
  virtual void DoCellChanged(int oldCol, int newCol, int oldRow, int newRow);
  virtual void DoSelectChanged(TtsSelectType selectType, bool byUser);
  virtual void DoGridStatusChanged(TtsGridStatus oldStatus, TtsGridStatus newStatus);
  virtual void DoColCountChanged(int oldCount, int newCount);
  virtual void DoRowCountChanged(int oldCount, int newCount);
  // The data row count (heading and insert row left out) went from oldCount
  // to newCount: OnRowCountChanged fires only when the two differ.
  virtual void NotifyRowCountChanged(int oldCount, int newCount);
  virtual void DoColResized(int dataCol);
  virtual void DoRowResized(int dataRow);
  virtual void DoTopLeftChanged(int oldCol, int oldRow, int newCol, int newRow, bool byUser);
  virtual void DoColMoved(int toDisplayCol, int count, bool byUser);
  virtual void DoRowMoved(int toDisplayRow, int count, bool byUser);
  virtual void DoDeleteCol(int dataCol, bool byUser);
  virtual void DoInsertCol(int dataCol, bool byUser);
  virtual void NotifyDeleteRow(int dataRow, bool byUser);
  virtual void DoDeleteRow(int dataRow, bool byUser);
  void ExtendColSelection(int oldPos, int newPos) { ColSelection.MoveItem(oldPos, newPos); }
  void ExtendRowSelection(int from, int to) { RowSelection.MoveItem(from, to); }
  void FireSelectChangedIfPending(TtsSelectType slot, bool byUser);
  void FlushSelectChanged(bool byUser);
  void HeadingFontChanged();
  void HideFocus(bool updateNow);
  void ShowFocus(bool updateNow);
  void Invalidate();
  // The image list changed (as a whole, or one image: which one is not
  // looked at): the whole grid is repainted.
  void ImageListChanged() { Invalidate(); }
  void ImageListItemChanged(const void* /*item*/) { Invalidate(); }
  void InvalidateCell(int displayCol, int displayRow);
  void InvalidateCol(int displayCol);
  void InvalidateRow(int displayRow);
  // A data cell inside the cell range, while the range is the selection in
  // force.
  bool InRangeSelection(int displayCol, int displayRow) const;
  bool IsCellSelected(int displayCol, int displayRow) const;
  bool IsInsertRowShown(int displayRow) const;
  bool IsPendingInsertRow(int displayRow) const;
  // At design time a frozen data cell is first filled with Color.
  void FillDesignFixedCell(const brimo::Rect& rect);
  bool IsInUpdate() const { return UpdateLevel > 0 || IsReading(); }
  bool IsSingleRowListMode() const { return GridMode == gmListBox && RowSelectMode == rsSingle; }
  int LastVisibleCol() const;
  int LastVisibleRow() const;
  void MarkSelectChanged(TtsSelectType slot) { PendingSelChanged[slot] = true; }
  void PaintFocusCell(int displayCol, int displayRow, bool force);
  // Re-applies the view origin inside its limits (deferred in an update).
  void RefreshTopLeft(TtsTopLeftRefresh how);
  void TopLeftMoved(const brimo::TGridCoord& oldTopLeft) override;
  // Brings a moved origin back inside the limits and reports the move.
  void TopLeftChangedResponse();
  bool RequestCellRepaint(int displayCol, int displayRow);
  bool RequestColRepaint(int displayCol);
  bool RequestRowRepaint(int displayRow);
  void ResetCurrentCellValue() { CurrentCell->Clear(); }
  // The current cell's value forgotten and the edit select mode back to 0.
  void ResetCurrentCell() {
    ResetCurrentCellValue();
    EditSelectMode = 0;
  }
  // Edit mode as the grid shows it when nothing is being edited.
  void ResetEditorVisibility() { CurrentCell->EditMode = AlwaysShowEditor; }
  // The current cell and its editor show the stored value again (after an
  // undo the editor could not do itself).
  void ShowStoredCellAgain();
  void SelectColRange(int first, int last) { SelectItemRange(TtsAxis::Cols, first, last); }
  void SelectCols(int first, int last, bool select);
  virtual void SelectCurrentRowIfNone(bool flag);
  int SelectedColCount(int a, int b) const { return ColSelection.CountInRange(a, b); }
  int SelectedRowCount(int a, int b) const { return RowSelection.CountInRange(a, b); }
  virtual void SelectRowRange(int first, int last) { SelectItemRange(TtsAxis::Rows, first, last); }
  void SelectRows(int first, int last, bool select);
  virtual void SelectAllRows(bool toggle);
  // Shift-click on a row: the range from the current row (the anchor).
  void SelectRowsFromAnchor(int displayRow);
  virtual void SelectOnlyRow(int displayRow, bool deferred);

  // ----- the selection operations a descendant may replace -----
  // Positions are display positions. The draw-now routines draw at once the
  // rows (columns, with their headings) of from..to that show, walked from
  // `from` towards `to`, the ends clamped to 1..last and to the last one
  // visible; they neither change the sets nor notify.
  virtual void DrawSelectedRowsNow(int from, int to, bool selected);
  virtual void DrawUnselectedRowsNow(int from, int to);
  void DrawRowsNow(int from, int to, bool actual) { DrawItemsNow(TtsAxis::Rows, from, to, actual); }
  void DrawSelectedColsNow(int from, int to);
  void ClearSelectedColsNow(int from, int to);
  void ClearSelectedHeadingsNow(int from, int to);
  // part: kColHeadingPart, kColCellsPart or both.
  void DrawUnselectedColsNow(int from, int to, int part);
  void DrawColsNow(int from, int to, bool actual) { DrawItemsNow(TtsAxis::Cols, from, to, actual); }
  void DrawRangeSelectedNow(int left, int top, int bottom, int right);
  void DrawRangeUnselectedNow(int left, int top, int bottom, int right);
  static constexpr int kColHeadingPart = 1, kColCellsPart = 2, kColWholePart = 3;
  // Despite its name, the row a row selection by drag has reached: it stores
  // the drag end row (Press.DragEndRow), not the row a drag selects from
  // (Press.AnchorRow). The name is the one descendants override.
  virtual void SetAnchorRow(int displayRow) { Press.DragEndRow = displayRow; }
  // Told after a click selected a row, and after a Shift click selected a
  // range of rows; nothing happens here.
  virtual void NotifyRowSelected(int) {}
  virtual void NotifyRowRangeSelected(int) {}
  // The row a Shift selection of rows starts from: the current row.
  virtual int GetSelectStartRow() const { return CurRow; }
  // -1, 0 or 1 as the row lies before, at or after the current row.
  virtual int CompareToCurrentRow(int displayRow) const {
    return displayRow < CurRow ? -1 : displayRow > CurRow ? 1 : 0;
  }
  virtual void DeselectAllRows() { DeselectRowRange(1, RowCount() - 1); }
  void DeselectAllCols() { DeselectColRange(1, ColCount() - 1); }
  // Only from..to stays selected (set primitives: no drawing, no events).
  void SetRowSelection(int from, int to) { SetAxisSelection(TtsAxis::Rows, from, to); }
  void SetColSelection(int from, int to) { SetAxisSelection(TtsAxis::Cols, from, to); }
  // No position of from..to selected (an empty range: true); every shown
  // position of it selected (hidden ones do not count).
  bool NoRowSelectedIn(int from, int to) const { return NoItemSelectedIn(TtsAxis::Rows, from, to); }
  bool NoColSelectedIn(int from, int to) const { return NoItemSelectedIn(TtsAxis::Cols, from, to); }
  bool AllRowsSelectedIn(int from, int to) { return AllItemsSelectedIn(TtsAxis::Rows, from, to); }
  bool AllColsSelectedIn(int from, int to) { return AllItemsSelectedIn(TtsAxis::Cols, from, to); }
  // The routines behind the column and row names above.
  void DrawItemsNow(TtsAxis axis, int from, int to, bool actual);
  void DrawPickedItemsNow(TtsAxis axis, int from, int to, int part,
                          const std::function<int(int display, bool selected)>& look);
  void SetAxisSelection(TtsAxis axis, int from, int to);
  bool NoItemSelectedIn(TtsAxis axis, int from, int to) const;
  bool AllItemsSelectedIn(TtsAxis axis, int from, int to);
  int GetCurrentDataRow() const;
  int GetCurrentDataCol() const;
  // Whether the current display row's data row is selected; the current row
  // added to the row selection as a range of one (a set primitive: it
  // neither repaints nor notifies).
  virtual bool IsCurrentRowSelected() const;
  virtual bool GetCurrentRowSelected() const { return IsCurrentRowSelected(); }
  virtual void SelectCurrentRow();
  // In gmEditInsert: an insert row added below the data rows, and the insert
  // row turned into a data row (raising OnInsertRow). The grid itself never
  // calls them (GridMode, Rows and the edit cycle keep the insert row); they
  // are there for programs and descendants.
  virtual void AddInsertRow();
  virtual void CommitInsertRow();
  void SetCurrentDataRow(int dataRow);
  void SetCurrentDisplayCell(int displayCol, int displayRow);
  virtual void SetCellValue(int c, int r, const brimo::Variant& v);
  void SetEditModeName(int legacyMode);
  static TtsGridMode EditModeNameToGridMode(const std::string& text);
  void SetHeadingAlignmentCode(uint8_t code);
  uint8_t HeadingAlignmentCode() const { return headingAlignmentCode_; }
  // A grid being designed and a combo's list grid skip nothing.
  bool SkipsReadOnly() const {
    return SkipReadOnly && !IsComboGrid && !IsDesignGrid() && GridMode != gmListBox;
  }
  // Setters of the editor, focus, read-only and changed-row flags
  // (view/TSGrid_modeflags.cpp).
  void SetAlwaysShowEditor(bool on);
  void SetAlwaysShowFocus(bool on);
  void SetSkipReadOnly(bool on);
  void SetWantTabs(bool on);
  void SetFlatButtons(bool on);
  void SetRowBarIndicator(bool on);
  // ===== appearance (view/TSGrid_appearance.cpp) =====
  // Setters of the published look. Each does nothing when the value does
  // not change; otherwise it stores it and repaints what shows it
  // (everything, the heading row, the row bar or the focus cell) and, where
  // the editor shows the setting too, refreshes the editor.
  void SetSelectionColor(TColor v);
  void SetSelectionFontColor(TColor v);
  void SetSelectionType(TtsSelectionType v);
  void SetFocusBorder(TtsFocusBorder v);
  void SetFocusBorderColor(TColor v);
  void SetFocusColor(TColor v);
  void SetFocusFontColor(TColor v);
  void SetFixedLineColor(TColor v);
  void SetHeadingColor(TColor v);
  void SetLineColor(TColor v);
  void SetIs3D(bool v);
  void SetHeading3D(bool v);
  void SetEditColor(TColor v);
  void SetEditFontColor(TColor v);
  void SetWordWrap(TtsWordWrap v);
  void SetHeadingWordWrap(TtsWordWrap v);
  void SetHorzAlignment(TtsHorzAlignment v);
  void SetVertAlignment(TtsVertAlignment v);
  // The legacy heading alignment code follows (right 1, centre 2, else 0).
  void SetHeadingHorzAlignment(TtsHorzAlignment v);
  void SetHeadingVertAlignment(TtsVertAlignment v);
  void SetRowBarAlignment(TtsVertAlignment v);
  // Another font object: the heading font takes its attributes and stops
  // following the parent's font.
  void SetHeadingFont(const TsFont* f);
  // Set to true while the grid has a parent: the heading font takes the
  // parent's font and keeps following it.
  void SetHeadingParentFont(bool v);
  void SetHeadingButton(TtsHeadingButton v);
  void SetInactiveButtonState(TtsInactiveButtonState v);
  void SetButtonEdgeWidth(int v);
  void SetReadOnlyButton(bool v);
  // The picture options and the transparent colour; the current cell keeps
  // a copy for the picture editor (not taken while the grid paints).
  void SetStretchPicture(bool v);
  void SetShrinkPicture(bool v);
  void SetCenterPicture(bool v);
  void SetKeepAspectRatio(bool v);
  void SetTransparentColor(TColor v);
  // Raises the grid error for a text that is not empty and not
  // "Checked|Unchecked" or "Checked|Unchecked|Grayed"; the old text stays.
  void SetCheckBoxValues(const std::string& v);
  // A combo list grid reads its owner's and ignores its own.
  bool GetAutoScale() const;
  void SetAutoScale(bool v);
  void SetScrollBars(TtsScrollBars v);
  void SetAlwaysShowScrollBar(TtsScrollBars v);
  // Scaling by m/d (MulDiv, rounded) of the parts the flags name
  // (sfWidth, sfHeight, sfFont); ChangeScale applies all three when
  // AutoScale is on.
  void ChangeScale(int m, int d);
  virtual void ScaleRows(int m, int d, uint8_t flags);
  virtual void ScaleCols(int m, int d, uint8_t flags);
  virtual void ScaleCellFonts(int m, int d, uint8_t flags);
  // The work bitmap (a combo list grid uses its owner's) and the halftone
  // bitmap of the selection look (none while no selection or focus colour
  // is set), each made on first use.
  brimo::Bitmap& GetGridBitmap();
  const brimo::Bitmap* GetSelectionBrushBitmap();
  virtual void SetRowChangedIndicator(TtsRowChangedIndicator mode);
  void UpdateRangeSelectionCols(int displayCol) { UpdateRangeSelection(TtsAxis::Cols, displayCol); }
  void UpdateRangeSelectionRows(int displayRow) { UpdateRangeSelection(TtsAxis::Rows, displayRow); }
  void EndMemoryCanvas();
  void NotifyGridStatus();
  void UpdateSelectionKind();

  // ===== keyboard navigation (editing/TSGrid_navigate.cpp) =====
  // Set by every key the dispatcher sees; a keyboard move copies it into
  // RefocusEditor, which gives the editor window the focus at the key-up.
  bool KeyboardNavigation = false, RefocusEditor = false;
  // The key events, raised first for every key the grid or its editor
  // sees; a key a handler clears goes no further (OnKeyDown is the base
  // grid's event).
  std::function<void(uint16_t& key, int shift)> OnKeyUp;
  std::function<void(char& key)> OnKeyPress;
  virtual void DoKeyDown(uint16_t& key, int shift);
  virtual void DoKeyUp(uint16_t& key, int shift);
  virtual void DoKeyPress(char& key);
  void KeyDown(int key, int shift) override;
  void KeyUp(int key, int shift) override;
  // One typed byte after the grid's own use of it: OnKeyPress, and while
  // the date-time drop-down is open nothing is left of it.
  void HandleKeyPress(char& key);
  // The key dispatcher; clears key when it handled it.
  virtual void ProcessKeyDown(uint16_t& key, int shift);
  virtual void MoveUp();
  virtual void MoveUpRow();
  virtual void MoveDown();
  virtual void MoveDownRow();
  virtual void MovePageUp();
  virtual void MovePageDown();
  virtual void MoveFirstRow();
  virtual void MoveLastRow();
  virtual void MoveFirstCell();
  virtual void MoveLastCell();
  virtual void MoveNextCell(uint16_t key);
  virtual void MovePrevCell();
  void MoveFirstCol();
  void MoveLastCol();
  bool FindNextCell(int displayCol, int displayRow, bool onlyEditable, int& foundCol,
                    int& foundRow);
  bool FindPrevCell(int displayCol, int displayRow, bool onlyEditable, int& foundCol,
                    int& foundRow);
  bool FindNextCellInCol(int displayCol, int displayRow, bool onlyEditable, int& foundCol,
                         int& foundRow);
  bool FindPrevCellInCol(int displayCol, int displayRow, bool onlyEditable, int& foundCol,
                         int& foundRow);
  // F2's edit start; answers whether edit mode began.
  bool StartEditAtEnd();
  bool CurrentCellVisible() const;
  void ScrollToCurrentCell(bool cols, bool rows);
  // Whether a key (with its modifiers) brings a current cell scrolled out
  // of view back along the columns or the rows before it acts: the Ctrl
  // jumps along an axis do not; without a cell mode (list box, a row or
  // column selection) columns never come back, rows only for the vertical
  // moves.
  bool KeyScrollsCols(int shift, uint16_t key) const;
  bool KeyScrollsRows(int shift, uint16_t key) const;
  // Scroll: the TtsScrollAxes bits; kind: bit 0 aligns a row above the view
  // to the bottom edge, bit 1 a column left of the view to the right edge.
  void ScrollToCell(int displayCol, int displayRow, int scroll, bool makeCurrent,
                    bool invalidateOldRowBar, int kind);
  int TopRowForRowBelow(int displayRow) const;
  int TopRowForRowAtBottom(int displayRow) const;
  int LeftColForColAtRight(int displayCol) const;
  int LeftColToShow(int leftCol, int displayCol, int kind) const;
  int LeftColGivingUpFor(int displayCol) const;
  void StepToCell(int displayCol, int displayRow, int leftCol, int topRow, TtsScrollMode mode);
  int PageDownTopRow(int target) const;
  TtsScrollMode CurrentColScrollMode() const;
  // In row selection the selection moves along with the current row.
  void RowSelectionFollows(int displayRow);

  // ===== mouse presses, cursor and clicks (view/TSGrid_mouse.cpp) =====
  // Grid cursors (the grid's own shapes) and the answer "no cursor": the
  // base grid's handling decides.
  static constexpr int crRangeSelect = 1, crRowSelect = 2, crColSelect = 3;
  static constexpr int crBaseHandling = -1000;
  int Cursor = brimo::crDefault;  // the grid's own cursor over its cells
  void SetCursor(int cursor);

  // Click events; data positions, click positions TtsClickPosition.
  std::function<void(int dataColDown, int dataRowDown, int dataColUp, int dataRowUp,
                     TtsClickPosition downPos, TtsClickPosition upPos)>
      OnClickCell;
  std::function<void(int dataCol, int dataRow, TtsClickPosition pos)> OnDblClickCell;
  std::function<void(int dataCol)> OnHeadingDown, OnHeadingClick;
  std::function<void(int dataCol, brimo::MouseButton button)> OnHeadingUp;
  std::function<void(TtsMouseStatus oldStatus, TtsMouseStatus newStatus)> OnMouseStatusChanged;
  // A left press on the selection: a handler may start a drag of the grid
  // (brimo::BeginDrag), which then takes the press.
  std::function<void()> OnCanStartDrag;
  // Drag and drop (the platform's drag): a drag of the grid starts (the
  // handler may name what is dragged instead of the grid), what is dragged
  // is over the grid (accept starts true for a handler; without one the
  // grid takes nothing), it is dropped on the grid, and a drag of the grid
  // ended on target (none when nothing took it). Grid client points.
  std::function<void(QObject*& dragged)> OnStartDrag;
  std::function<void(QObject* source, int x, int y, brimo::DragState state, bool& accept)>
      OnDragOver;
  std::function<void(QObject* source, int x, int y)> OnDragDrop;
  std::function<void(QObject* target, int x, int y)> OnEndDrag;
  void DoStartDrag(QObject*& dragged) override;
  void DragOver(QObject* source, int x, int y, brimo::DragState state, bool& accept) override;
  void DragDrop(QObject* source, int x, int y) override;
  void DoEndDrag(QObject* target, int x, int y) override;

  // All a mouse gesture holds (its items, its flags, what it has drawn) is
  // the press record Press (TSGrid_press.h). The platform took the mouse
  // away while a left press held it (a modal window, another window
  // activated, a pop-up): the operation of the held button ends at once,
  // or, while the grid's own mouse handling runs, as soon as that is done
  // (Press.MouseLostPending); a release that still comes here afterwards
  // ends nothing and clicks nothing (Press.ReleaseOrphaned).
  int MouseHandlingDepth = 0;
  void CaptureLost() override;
  void EndLostMouseOperation();
  // A left press holds the mouse: its release has not come yet.
  bool LeftPressHeld() const { return MouseCapture(); }

  void SetMouseStatus(TtsMouseStatus status);
  virtual void DoMouseStatusChanged(TtsMouseStatus oldStatus, TtsMouseStatus newStatus);
  void MouseDown(brimo::MouseButton button, int shift, int x, int y) override;
  // Mouse release: ends the operation in progress, fires the click events,
  // then the base grid's release (which fires OnMouseUp); its index error
  // ("Grid index out of range") is dropped, any other error passes on.
  void MouseUp(brimo::MouseButton button, int shift, int x, int y) override;
  void Click() override;
  void DblClick() override;
  int CursorAt(int x, int y) override;
  virtual int GetMouseCursor(int x, int y, int displayRow, int displayCol);
  virtual void SetClickDownCell(int displayCol, int displayRow);
  virtual void SetClickUpCell(int displayCol, int displayRow);
  virtual bool ClickCell(int dataColDown, int dataRowDown, int dataColUp, int dataRowUp,
                         TtsClickPosition downPos, TtsClickPosition upPos);
  // Raises OnClickCell; answers whether a handler is assigned.
  virtual bool DoClickCell(int dataColDown, int dataRowDown, int dataColUp, int dataRowUp,
                           TtsClickPosition downPos, TtsClickPosition upPos);
  static TtsClickPosition ClickPositionOf(int dataCol, int dataRow);
  bool IsInSelectedArea(int displayCol, int displayRow) const;
  bool SelectionIncludesFixedCol() const;
  bool SelectionIncludesFixedRow() const;
  // The focus gate: a combo list takes the focus only while its owner is
  // designed and has it dropped down; SetFocus counts its nesting
  // (IsFocusing) and asks the gate; FocusGrid gives a focusable grid the
  // focus back from its editor or drop-down.
  bool CanTakeFocus() const;
  void SetFocus();
  bool HasFocus() const;
  void FocusGrid();
  bool StartResizeIfZone(int x, int y, int displayRow, int displayCol);
  void EndHeadingPress(bool commit, brimo::MouseButton button);
  virtual void DoDblClickCell(int dataCol, int dataRow, TtsClickPosition pos);
  virtual void DoHeadingDown(int dataCol);
  virtual void DoHeadingUp(int dataCol, brimo::MouseButton button);
  virtual void DoHeadingClick(int dataCol);
  virtual void DoCanStartDrag();
  virtual bool CanNavigate(int displayCol, int displayRow) const;

  // ----- column and row sizing by mouse (view/TSGrid_sizing.cpp) -----
  // Display positions; column 0 is the row bar, row 0 the heading. A column
  // border zone runs from 2 pixels left of the border line to 1 right of it,
  // a row border zone from 2 above to 2 below; a zone starting at or beyond
  // the client edge does not count.
  // The mouse status a press at the point would start (msColResize,
  // msRowBarResize, msRowResize, msHeadingResize, or msNone); on a zone it
  // records the border held, the line position and the grab offset.
  virtual TtsMouseStatus GetResizeZone(int x, int y, int displayRow, int displayCol);
  // The dotted XOR line at the recorded position, for the resize statuses
  // only; drawing it again erases it. Pending paints are done before it is
  // drawn, so none overwrites it. The point is not used: the press that
  // found the zone already placed the line.
  virtual void DrawResizeLine(int x, int y);
  // The line as it was drawn (Press.Line); erasing it and the paints that
  // run while it shows use that, not the grid as it is now (the grid may
  // change under a held border: a scroll bar that goes widens the window, a
  // handler takes rows away).
  void XorResizeLine(brimo::Canvas& cv, const TtsDrawnLine& line);
  // Draws what the press shows over the grid (Press.LineShown, BandShown)
  // on a canvas the window was just painted on.
  void DrawPressMarks(brimo::Canvas& cv);
  // One tracking step: erases the line, moves it to the pointer plus the
  // grab offset, draws it again.
  void MoveResizeLine(int x, int y);
  // The release: erases the line and applies the size (EndResize), or at
  // Escape only erases it.
  enum TtsResizeEnd : uint8_t { reCommit, reCancel };
  virtual void EndResize(TtsMouseStatus status, int x, int y);
  void FinishResize(TtsMouseStatus status, int x, int y, TtsResizeEnd end);
  // Gives every column (row) one size, as a mouse resize with rcAll (rrAll)
  // does; with tlaKeepUnderPointer the view then keeps the resized one where
  // the pointer left it.
  enum TtsTopLeftAdjust : uint8_t { tlaNone, tlaKeepUnderPointer };
  void EndColResize(int width, TtsTopLeftAdjust adjust);
  void EndRowResize(int height, TtsTopLeftAdjust adjust);
  // The view origin that puts the resized row (column) back at its old
  // start after every row (column) took the new size.
  virtual void AdjustTopRowForHeight(int displayRow, int height, int oldTop);
  void AdjustLeftColForWidth(int displayCol, int width, int oldLeft);
  // How many rows (columns) of one size fit from the given start, at most
  // the count of data rows (columns).
  int RowsFitting(int height, int top) const;
  int ColsFitting(int width) const;
  // The view origin: kept within the largest values that still fill the
  // window (the base grid's notification that it changed), and its change
  // reported once per new pair through OnTopLeftChanged.
  void TopLeftChanged() override;
  void ClampTopLeft();
  virtual void NotifyTopLeftChanged(bool byUser);
  int ClampTopLeftDepth = 0;

  // Data-cell and cell-button presses (view/TSGrid_cellpress.cpp), the
  // press a handled double click repeats (answers whether it ran), the hit
  // rule of a cell's button; the replay is editing/TSGrid_cellvalue.cpp.
  virtual void CellMouseDown(int shift, int x, int displayRow, int displayCol, int y);
  virtual void CellButtonMouseDown(int shift, int x, int displayRow, int displayCol, int y);
  virtual bool RepeatCellMouseDown(int shift, int x, int y);
  virtual bool IsOnCellButton(int x, int y, int displayCol, int displayRow);
  virtual void ForwardEditorClick(bool capture);
  virtual bool EditorDblClickAt(int displayCol, int displayRow);
  // Drag selection, moves and a held cell button, ended at the release.
  virtual void EndDragSelection(TtsMouseStatus status);
  virtual void EndMove(TtsMouseStatus status);
  virtual void EndButtonPress(int x, int y);
  // A move's band (2 pixels, inverted): drawn at the target when it does
  // not show, taken off where it was drawn (Press.Band) when it does.
  virtual void DrawMoveIndicator();

  // ===== selection by click (view/TSGrid_clickselect.cpp) =====
  virtual void RowBarClick(int shift, int x, int displayRow, int displayCol, int y);
  void SelectRowsByMouse(int shift, int displayRow);
  void PlainClickRow(int displayRow);
  void CtrlClickRow(int displayRow);
  virtual void AddRowsFromAnchor(int displayRow);
  virtual void ClickSelectRow(int displayRow);
  void HeadingMouseDown(int shift, int x, int displayRow, int displayCol, int y);
  void SelectColsByMouse(int shift, int displayCol);
  void ClickSelectCol(int displayCol);
  void CtrlClickCol(int displayCol);
  void SelectColsFromCurrent(int displayCol);
  void AddColsFromCurrent(int displayCol);
  void StartRowMove(int displayRow);
  void StartColMove(int displayCol);
  virtual void SelectCellsTo(int shift, int x, int displayRow, int displayCol, int y);
  void StartRangeSelection(int displayCol, int displayRow);
  void ExtendRangeTo(int displayCol, int displayRow);
  // editSelectMode kKeepEditSelectMode leaves the mode as it is;
  // preferredCol -1 for none.
  static constexpr int kKeepEditSelectMode = 3;
  void ClickMoveCurrentCell(int displayCol, int displayRow, int editSelectMode, int preferredCol);
  int EditSelectMode = 0;

  // ===== tracking while the left button is held (view/TSGrid_tracking.cpp) =====
  // Display positions. The anchor of a drag selection is the current row
  // (column); Press.DragEndRow (Press.DragEndCol) is how far the drag has reached.
  // Compared with the state the press left, exactly the positions strictly
  // between the anchor and the drag end, and the drag end itself, are
  // inverted; the anchor keeps its state.
  enum TtsScrollDirection : uint8_t { sdRight, sdLeft, sdUp, sdDown };
  // Set on a drop-down grid as it drops down: no automatic scroll starts
  // until the pointer has been over its rows.
  bool AutoScrollSuspended = false;
  bool InMouseMove = false;
  // The automatic scroll running while the pointer stays beyond an edge.
  brimo::TrackingLoop AutoScroll;

  void MouseMove(int shift, int x, int y) override;
  virtual void DragRowSelectMove(int x, int y, int displayRow, int displayCol);
  void DragColSelectMove(int x, int y, int displayRow, int displayCol);
  void DragRangeMove(int x, int y, int displayRow, int displayCol);
  void RowMoveTrack(int x, int y, int displayRow, int displayCol);
  void ColMoveTrack(int x, int y, int displayRow, int displayCol);
  // A held heading (a held cell button: TrackButtonPress).
  void TrackHeadingPress(int x, int y, int displayRow, int displayCol);
  // Inverts the shown positions of first..last (either order) and draws
  // those on screen at once; hidden positions are never touched.
  virtual void ToggleRowRange(int first, int last);
  void ToggleColRange(int first, int last);
  // Automatic scrolling: whether a scroll started (the drag does nothing
  // more then); the loop scrolls one step per delay (ScrollSpeed) until
  // the pointer moves, a mouse message or Escape arrives, or the view
  // cannot scroll further.
  virtual bool AutoScrollVertStep(int x, int y, int& displayRow, int& displayCol);
  bool AutoScrollHorzStep(int x, int y, int& displayRow, int& displayCol);
  void AutoScrollLoop(TtsScrollDirection direction, int& displayRow, int& displayCol);
  // The delay before the next automatic-scroll step, by ScrollSpeed (x, y
  // on the screen; axis kScrollAxis...).
  int AutoScrollDelay(int x, int y, int axis);
  // Ends: commit at the release, cancel at Escape.
  virtual void EndRowDragSelect(bool commit);
  void EndColDragSelect(bool commit);
  void EndRangeDragSelect(bool commit);
  void EndRowMove(bool commit);
  void EndColMove(bool commit);
  // Escape during a mouse operation: cancels it (nothing while a cell
  // button is held).
  void EndMouseOperation();
  // Runs work as the grid's own mouse handling (a press, a move, a step of
  // the automatic scroll): a capture lost meanwhile ends the operation once
  // the outermost of them is done.
  void AsMouseHandling(const std::function<void()>& work);

 private:
  void DragSelectTo(TtsAxis axis, int position);
  // direction: kTowardsEnd, kTowardsStart or kAtCurrent (the pointer's row
  // against the current row).
  void DragSingleRowTo(int displayRow, int direction);
  static constexpr int kTowardsEnd = 1, kTowardsStart = -1, kAtCurrent = 0;
  // Spans of rows follow a drag (rsMulti outside a single-row list grid).
  bool DragsRowSpans() const;
  // The drag rule for the pointer's row against the current row.
  void DragRowSelectBy(int displayRow);
  virtual void DragRowSelectDown(int displayRow);
  virtual void DragRowSelectUp(int displayRow);
  virtual void DragRowSelectSame(int displayRow);
  // The pointer lies over the scrollable rows (set by each row drag move).
  bool PointerInside = false;
  void ToggleItemRange(TtsAxis axis, int first, int last);
  bool SelectionWithinFixed(TtsAxis axis) const;
  void StartAutoScroll(int hDir, int vDir);
  bool AutoScrollPass(int hDir, int vDir, int ptX, int ptY);
  void ScrollOneStep(bool columns, int dir);
  void ExtendToEdge(int hDir, int vDir, int ptX, int ptY);
  // The held cell button goes up without a click (the press was lost).
  void AbandonButtonPress();
  enum class TtsHeldEnd : uint8_t { Escape, Lost };
  void EndHeldOperation(TtsHeldEnd how);
  void SetMoveTarget(TtsAxis axis, int target);
  bool MoveSpanSelected(TtsAxis axis) const;
  void FinishMove(TtsAxis axis, bool commit);
  void CommitMouseOperation(TtsMouseStatus status, brimo::MouseButton button, int x, int y);

 private:
  // Brings one axis's selection to what wanted(position, selected now)
  // says, over the positions selected now and those of first..last,
  // drawing at once the ones on screen that change.
  void ReselectAxis(bool columns, int first, int last,
                    const std::function<bool(int, bool)>& wanted);
  bool ShowsOnScreen(bool columns, int display) const;
  void MoveCurrentRowByClick(int displayRow);
  void RightPress(int displayCol, int displayRow);
  void PressWithButton(brimo::MouseButton button, int shift, int x, int y);
  void MoveWithButtons(int shift, int x, int y);
  void LeftPress(int shift, int x, int y, int displayCol, int displayRow);
  void PressArea(int shift, int x, int y, int displayCol, int displayRow, bool onZone);

 public:
  // ===== searches for enterable positions (editing/TSGrid_search.cpp) =====
  // Display positions; found answers whether one was found and sets the
  // position. A column or row is enterable when it shows, may be selected
  // (when selectableOnly, or always in gmListBox) and, when read-only ones
  // are skipped (never in gmListBox), is not read-only.
  bool CanSelectAt(int displayCol, int displayRow) const;
  bool FindNextCol(int displayCol, bool skipReadOnly, bool selectableOnly, int& found) const;
  bool FindPrevCol(int displayCol, bool skipReadOnly, bool selectableOnly, int& found) const;
  bool FindNextRow(int displayRow, bool skipReadOnly, bool selectableOnly, int& found) const;
  bool FindPrevRow(int displayRow, bool skipReadOnly, bool selectableOnly, int& found) const;
  // 0 when there is none.
  int FirstEnterableCol(bool skipReadOnly) const;
  int LastEnterableCol(bool skipReadOnly) const;
  int FirstEnterableRow(bool skipReadOnly, bool selectableOnly) const;
  int LastEnterableRow(bool skipReadOnly, bool selectableOnly) const;
  // The first shown column (row) after the fixed ones: 0 (the first
  // scrollable row) when there is none.
  int FirstNonFixedCol() const;
  int FirstNonFixedRow() const;

 private:
  int LastSearchPosition(bool columns) const;
  bool IsEnterableAt(bool columns, int display, TtsSearchRule rule) const;
  bool FindEnterable(bool columns, int from, int step, TtsSearchRule rule, int& found) const;

 public:
  // ===== scrolling and scroll bars (view/TSGrid_scroll.cpp) =====
  // Scroll state.
  TtsScrollMode ScrollMode = smPlain;  // other than plain only inside MoveTopLeft
  brimo::Rect OldCellRect, OldRowRect;
  bool HorzBarShown = false, VertBarShown = false;
  bool UpdatingScrollBars = false;
  // A new window lays its bars out after its first paint.
  bool BarsDue = true, BarsDueAgain = false, PositionDue = false;
  // The automatic-scroll delay ran out (the drag takes its next step).
  std::function<void()> OnScrollDelayElapsed;

  void UpdateScrollBars();
  void UpdateScrollPos();
  void ApplyDueScrollBarWork();
  TtsScrollRange GetScrollRange(bool columns) const;
  TtsScrollRange GetVertScrollRange() const { return GetScrollRange(false); }
  TtsScrollRange GetHorzScrollRange() const { return GetScrollRange(true); }
  int GetScrollThumbPos(bool columns) const;
  int GetVertScrollPos() const { return GetScrollThumbPos(false); }
  int GetHorzScrollPos() const { return GetScrollThumbPos(true); }
  int ScrollPosToItem(int max, int range, int lastPos) const;
  bool NeedsScrollBar(bool columns, int extent) const;
  bool NeedsHorzScrollBar(int width) const { return NeedsScrollBar(true, width); }
  bool NeedsVertScrollBar(int height) const { return NeedsScrollBar(false, height); }
  bool ScrollBarNeeded(bool columns);
  bool AlwaysShowsBar(bool columns) const;
  // Largest origin that still fills the window (display index, list position).
  int GetMaxTopRow() const;
  int GetMaxLeftCol() const;
  void GetMaxTopLeft(int& maxLeftCol, int& maxTopRow) const {
    maxLeftCol = GetMaxLeftCol();
    maxTopRow = GetMaxTopRow();
  }
  int MaxTopRowPos() const;
  int MaxLeftColPos() const;
  int MaxOrigin(bool columns) const;
  int MaxOriginPos(bool columns) const;
  int LastVisibleRowBottom() const;
  void HandleScroll(bool columns, brimo::ScrollCode code, int pos);
  void ScrollCells(int dx, int dy, const brimo::TBaseGridDrawInfo& info) override;
  void ScrollArea(int left, int top, int right, int bottom, int delta, bool horizontal);
  void MoveTopLeft(int newLeftCol, int newTopRow, TtsScrollMode mode);
  // Automatic scrolling: axis kScrollAxisHorz, kScrollAxisVert or kScrollAxisBoth;
  // x, y the pointer on the screen.
  int VariableScrollDelay(int x, int y, int axis);
  bool WaitScrollDelay(int x, int y, int axis);
  // An Escape key press, or a mouse message, waits for the grid's window
  // (nothing is taken out of the queue).
  bool EscapePending() const;
  bool MouseMessagePending() const;
  // The window's scroll bars (the ScrollBars property hides the window's own name).
  brimo::ScrollBarUnit& WindowScrollBars();

  // ===== window and component messages (view/TSGrid_messages.cpp) =====
  // The screen point the pointer was last seen at over the window.
  brimo::Point LastHitPoint;
  std::function<void()> OnResize;
  virtual void DoResize();
  void WMSize() override;
  void WMSetFocus() override;
  void WMKillFocus() override;
  // The focus came to the grid (or its editor) from another control of the
  // form, or left them for one; a pending cell edit is finished on leaving,
  // or the grid keeps the focus when it cannot be. An exit that arrives
  // while that finish runs (a handler moved the focus on) does nothing.
  void DoEnter() override;
  void DoExit() override;
  int ExitNesting = 0;
  std::function<void()> OnEnter, OnExit;
  int WMGetDlgCode() override;
  // Typing into a cell may begin in an input method while the grid itself
  // has the focus: its committed text starts the edit as a typed
  // character does (KeyPress); the current cell is where it composes.
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  bool CMWantSpecialKey(int key, int shift) override;
  void WMNCHitTest(brimo::Point screen) override;
  void WMTimer(int id) override;
  // What the button timer and the spin timer do at each tick.
  virtual void CheckButtonUnderMouse();
  virtual void SpinRepeatTick();
  void WMVScroll(brimo::ScrollCode code, int pos) override;
  void WMHScroll(brimo::ScrollCode code, int pos) override;
  void WMCut() override;
  void WMCopy() override;
  void WMPaste() override;
  void CMFontChanged() override;
  void CMParentFontChanged() override;
  // The grid's Cursor changed: the text and check-box editors take it.
  void CMCursorChanged();
  bool DoContextPopup(brimo::Point client) override;
  // A heading's accelerator character: a heading click on its column.
  bool CMDialogChar(const std::string& text) override;
  // The first data column, in display order, whose heading's accelerator
  // character is the given one (letter case aside); 0 for none.
  int FindAccelCol(const std::string& text) const;
  bool DoMouseWheelDown(int shift, brimo::Point p) override;
  bool DoMouseWheelUp(int shift, brimo::Point p) override;
  // In an edit mode with no columns, rows or range selected.
  bool EditModeActive() const {
    return (GridMode == gmEdit || GridMode == gmEditInsert) && SelectionKind == gsNone;
  }
  // Working cell by cell (editing or browsing) with nothing selected.
  bool CellModeActive() const {
    return (GridMode == gmEdit || GridMode == gmEditInsert || GridMode == gmBrowse) &&
           SelectionKind == gsNone;
  }

 private:
  bool AxisAllowed(bool columns) const;
  int AxisClient(bool columns) const;
  int AxisSize(bool columns, int display) const;
  brimo::Rect AxisRect(bool columns, int from, int to) const;
  TtsVisibleItems& VisibleList(bool columns);
  const TtsVisibleItems& VisibleList(bool columns) const;
  int PositionOf(bool columns, int display) const;
  int OriginOf(bool columns) const;
  void UpdateScrollBar(bool columns, bool needed);
  void ScrollAreaOf(bool columns, int from, int to, int delta);
  void PaintAroundLater(const brimo::Rect& r);
  void RepaintNow(const brimo::Rect& r);
  bool KeepsAFifth(bool columns, int delta) const;
  int FitEnd(bool columns, int delta) const;
  void ScrollTowardStart(bool columns, int delta);
  void ScrollTowardEnd(bool columns, int delta);
  void ScrollColsAroundCell(int dx);
  void ScrollRowsAroundCell(int dy);
  void ScrollRowsAroundRow(int dy);
  void ScrollMessage(bool columns, brimo::ScrollCode code, int pos);
  bool WheelTurned(bool down, int shift, brimo::Point p);

 public:
  // ===== painting, cell drawing, headings, focus look (view/) =====
  // Events of drawing (unassigned at construction).
  std::function<void(int dataCol, int dataRow, TtsDrawInfo& info)> OnGetDrawInfo;
  std::function<void(int dataCol, int dataRow, const brimo::Rect& rect, TtsPaintCellState state,
                     bool& cancel)>
      OnPaintCell;
  std::function<void(int dataRow)> OnRowLoaded;
  std::function<void()> OnPaint;

  // Painting state.
  bool CanvasPriming = true;  // the grid canvas is primed at the first off-screen draw
  bool HoldsGridCanvas = false;
  int LastLoadedRow = -1;
  int FocusSuppression = 0;
  bool FocusTouchesFixedRows = false, FocusTouchesFixedCols = false;
  int LastDrawnCol = -1, LastDrawnRow = -1;
  // The canvas drawing goes to: the window's during the first paint, the
  // shared off-screen canvas afterwards.
  brimo::Canvas* GridCanvas() const { return canvas_; }

  // GridLines and the line widths that follow it (1 for each direction on).
  void SetGridLines(TtsGridLines v);
  void SyncLineWidths();
  void Paint(brimo::Canvas& windowCanvas) override;
  // Paints the whole client area into another canvas of the client's size
  // (the window and its surface are not touched).
  void PaintTo(brimo::Canvas& target);
  bool PaintDeclined() const override;
  bool CanPaintNow() const;
  virtual void PaintCells();
  virtual void PaintRows(const brimo::Rect& clip, int& rightEdge, int& bottomEdge);
  virtual void PaintRowCells(int displayRow, int y, int height, const brimo::Rect& clip,
                             int& rightEdge);
  virtual void PaintBackground(int rightEdge, int bottomEdge);
  void DrawGridLines(const brimo::Rect& clip);
  virtual void DoPaint();
  void BeginMemoryCanvas();
  bool BeginRectDraw(const brimo::Rect& r);
  void EndRectDraw(const brimo::Rect& r);
  virtual void DrawRangeNow(int leftCol, int topRow, int rightCol, int bottomRow, brimo::Canvas* dc,
                            bool selected, const brimo::Rect& clip);
  void DrawCellNow(int displayCol, int displayRow, brimo::Canvas* dc, bool selected,
                   const brimo::Rect& clip);
  virtual void DrawRowNow(int displayRow, bool selected, brimo::Canvas* dc);
  void DrawHeadingNow(int displayCol, int kind, brimo::Canvas* dc, bool selected);
  void DrawRowBarNow(bool selected);
  // Draws at once the cells whose selected look changes when the given
  // cell range replaces the present selection (nothing without one).
  void RedrawSelectionChange(int leftCol, int topRow, int bottomRow, int rightCol);
  bool CellIsShowing(int displayCol, int displayRow) const;

  // Cell drawing.
  void DrawCell(brimo::Canvas& canvas, int32_t col, int32_t row, const brimo::Rect& rect) override;
  void DrawDisplayCell(int displayCol, int displayRow, bool selected, const brimo::Rect& rect);
  void GetCellDrawInfo(int displayCol, int displayRow, TtsCellDrawRecord& rec, bool withAttributes);
  void GetCellDrawAttributes(TtsCellDrawRecord& rec, bool forEditor);
  // The attributes as the levels resolve them, before the draw-info event.
  void ResolveCellAttributes(TtsCellDrawRecord& rec);
  bool DrawInfoEventApplies(const TtsCellDrawRecord& rec) const;
  void ApplyDrawInfoEvent(TtsCellDrawRecord& rec);
  virtual void GetDrawInfo(int dataCol, int dataRow, TtsDrawInfo& info);
  virtual bool HasDrawInfoHandler() const { return bool(OnGetDrawInfo); }
  virtual bool UserPaintCell(TtsCellDrawRecord& rec, bool selected);
  virtual void LoadCellValue(int dataCol, int dataRow, brimo::Variant& value, TtsControlType t);
  // Dispatch of the drawing and value-loading events.
  virtual void DoGetDrawInfo(int dataCol, int dataRow, TtsDrawInfo& info);
  virtual void DoPaintCell(int dataCol, int dataRow, const brimo::Rect& rect,
                           TtsPaintCellState state, bool& cancel);
  virtual void DoRowLoaded(int dataRow);
  virtual void DoCellLoaded(int dataCol, int dataRow, brimo::Variant& value);
  // A cell value the grid does not store: OnCellLoaded, then (for a combo
  // list) its owner's OnComboCellLoaded, with InCellLoaded held. Nothing
  // when neither handler is there; answers whether one was.
  bool RaiseCellLoaded(int dataCol, int dataRow, brimo::Variant& value);
  void DrawDataCell(TtsCellDrawRecord& rec, bool selected);
  void DrawCellContent(const brimo::Variant& value, TtsCellDrawRecord& rec, bool selected);
  void DrawCellText(const std::string& text, TtsCellDrawRecord& rec, bool selected);
  void DrawCellCheckBox(const brimo::Variant& value, TtsCellDrawRecord& rec, bool selected);
  // A picture cell: bmp the picture (none: blank), image its image-list
  // entry when the cell names one.
  void DrawCellPicture(brimo::Bitmap* bmp, brimo::TtsImageEntry* image, bool selected,
                       TtsCellDrawRecord& rec);
  void DrawCellMargin(TtsCellDrawRecord& rec, bool selected);
  void PaintCellThroughEditor(TtsCellDrawRecord& rec, int height, bool focused);
  bool EditorShowsFocus();
  void DrawBlankCell(TtsCellDrawRecord& rec, bool selected);
  void DrawEmptyCell(TtsCellDrawRecord& rec, bool selected);
  void FillCellBackground(TtsCellDrawRecord& rec, const brimo::Rect& r, bool selected);
  // The colour a cell's content is filled with: the selection colour when
  // the cell is selected and that colour is used, the focus colour when set
  // and the cell shows focus, else the record's.
  TColor CellFillColor(const TtsCellDrawRecord& rec, bool selected);
  bool BeginCellContent(TtsCellDrawRecord& rec);
  void EndCellContent(TtsCellDrawRecord& rec, bool selected);
  // What follows a data cell's content: button area, focus marking, button.
  void DrawCellDecorations(TtsCellDrawRecord& rec, bool selected);
  static void DefaultCellValue(TtsControlType t, brimo::Variant& value);
  void InvertRect(const brimo::Rect& r);

  // Row-bar indicators (view/TSGrid_rowbar.cpp): the current row carries the
  // arrow, or the changed-row picture while its row counts as changed; the
  // insert row of gmEditInsert carries its own picture. Pictures are merged
  // into the row-bar cell: ANDed with the heading colour onto an unselected
  // cell (cmMergeCopy), inverted and ORed onto a selected one (cmMergePaint).
  // Set by the editing layer while the current row's edit changed something.
  bool CurrentRowChanged = false;
  // The row bar's cell of a row is drawn without its indicator while set.
  bool RowBarFaceOnly = false;
  bool IsRowBarRowShown(int displayRow) const;
  bool RowShowsChanged(int dataRow) const;
  virtual bool ShowsInsertIndicator() const { return false; }
  virtual void DrawRowBarBitmap(int displayRow, GridPicture picture, brimo::CopyMode rasterOp,
                                bool repaintInsertRow);
  void DrawRowIndicator(int displayRow);
  void DrawSelectedRowIndicator(int displayRow);
  void DrawInsertRowIndicator();
  virtual void PaintRowBarCell(int displayRow);
  void RepaintRowBar(int displayRow);
  // The indicator of a row-bar cell drawn by a paint (DrawDisplayCell).
  void DrawRowBarIndicatorOf(int displayRow);
  // Where a picture goes in a row's row-bar cell: the target in client
  // pixels and the part of the picture shown; false when nothing shows.
  bool RowBarPictureRects(int displayRow, const brimo::Bitmap& picture, brimo::Rect& target,
                          brimo::Rect& source);
  // The work bitmap pictures are copied through; it only grows.
  const brimo::Bitmap& LoadGridBitmap(const brimo::Bitmap& picture);

  // Drawing a range of cells at once (view/TSGrid_paint.cpp).
  // The cell RepaintCellRect is drawing and the look it draws it in; -1, -1
  // when none. IsCellSelected answers that look for the cell.
  int DrawnCol = -1, DrawnRow = -1;
  bool DrawnSelected = false;
  // Range: left column, top row, right column, bottom row (display).
  void RepaintCellRect(brimo::Canvas* dc, const brimo::Rect& range, bool selected,
                       const brimo::Rect& clip);
  void InvertCellArea(brimo::Canvas* dc, const brimo::Rect& r, bool selected);
  // Whether the grid may draw now; when not, the cell is invalidated.
  bool CanPaintCellNow(int displayCol, int displayRow);

  // Headings and fixed cells.
  void DrawHeadingCell(int displayCol, const brimo::Rect& rect);
  virtual const brimo::Bitmap* GetSortPicture(TtsSortPicture p) const;
  virtual void DrawSortPicture(brimo::Canvas& canvas, int displayCol, TtsCellDrawRecord& rec);
  bool HasHeadingButton(int displayCol) const;
  bool HasHeadingCellButton(int displayCol) const;
  bool IsPressedWholeCell(int dataCol) const;
  void DrawFixedCellFace(const brimo::Rect& rect, int displayCol);
  void DrawFixedCellFrame(const brimo::Rect& rect, TColor color);

  // Focus marking and the selected look.
  bool UsesSelectionColor() const;
  bool NeedsFocusRect() const;
  bool MayShowFocus(int displayCol, int displayRow);
  bool IsFocusCellVisible(int displayCol, int displayRow, bool check);
  void DrawCellFocus(int displayCol, int displayRow);
  void DrawFocusMarking(brimo::Canvas& canvas, int displayCol, int displayRow);
  void RefreshFocus(bool force);
  // The halftone tint of selected and focused pictures: the brush exists
  // while SelectionColor or FocusColor is set.
  void UpdateHalftoneBrush(bool create);
  bool HasHalftoneBrush() const { return bool(halftone_); }
  void DrawHalftoneOverlay(const brimo::Rect& r, TColor color);
  void UpdateWithoutFocus(bool suppress);

  // Geometry and hit testing (display positions; -1 or the empty rectangle
  // when a cell does not show or the window does not exist).
  int FixedDisplayCols() const { return 1 + EffectiveFixedCols(); }
  int FixedDisplayRows() const { return 1 + EffectiveFixedRows(); }

  // Fixed counts (view/TSGrid_fixed.cpp).
  int EffectiveFixed(TtsAxis axis) const;
  int EffectiveFixedCols() const { return EffectiveFixed(TtsAxis::Cols); }
  int EffectiveFixedRows() const { return EffectiveFixed(TtsAxis::Rows); }
  // Negative counts are ignored.
  void SetFixedColCount(int count);
  void SetFixedRowCount(int count);
  // Brings the view in line with the fixed count in force: editor, origin,
  // scroll bars and a repaint, when that count changed since last applied.
  void ApplyFixed(TtsAxis axis);
  void ApplyFixedCols() { ApplyFixed(TtsAxis::Cols); }
  void ApplyFixedRows() { ApplyFixed(TtsAxis::Rows); }
  // After a count change: the wanted fixed count takes effect as far as the
  // columns (rows) now present allow.
  void EnsureFixedCols() { ApplyFixed(TtsAxis::Cols); }
  void EnsureFixedRows() { ApplyFixed(TtsAxis::Rows); }
  int ColLeft(int displayCol) const;
  int RowTop(int displayRow) const;
  brimo::Rect CellClientRect(int displayCol, int displayRow) const;
  brimo::Rect GetCellRect(int displayCol, int displayRow) const;
  brimo::Rect CellRangeRect(int leftCol, int topRow, int rightCol, int bottomRow) const;
  bool RectInClip(const brimo::Rect& r) const;
  int XToCol(int x) const;
  int YToRow(int y) const;
  int PositionAt(bool columns, int p) const;  // XToCol or YToRow
  void MouseToCell(int x, int y, int& displayCol, int& displayRow) const;
  void MouseToCellClamped(int x, int y, int& displayCol, int& displayRow) const;
  int FullyVisibleColCount() const;
  int FullyVisibleRowCount() const;
  int ScrollAreaLeft() const;
  int ScrollAreaTop() const;
  int FirstScrollableCol() const { return FirstScrollable(true); }
  int FirstScrollableRow() const { return FirstScrollable(false); }
  int LastVisibleColFrom(int c) const { return LastShowingFrom(true, c); }
  int LastVisibleRowFrom(int r) const { return LastShowingFrom(false, r); }
  int FullyVisibleColCountFrom(int c) const { return FullyVisibleCountFrom(true, c); }
  int FullyVisibleRowCountFrom(int r) const { return FullyVisibleCountFrom(false, r); }
  // Page steps: how many visible columns (rows) fit wholly before the view
  // origin, or from it.
  int PageLeftColCount() const { return PageCount(true, false); }
  int PageRightColCount() const { return PageCount(true, true); }
  int PageUpRowCount() const { return PageCount(false, false); }
  int PageDownRowCount() const { return PageCount(false, true); }
  // The same for either axis (columns: true).
  int LastShowing(bool columns) const;
  int ScrollAreaStart(bool columns) const;
  int FullyVisibleCount(bool columns) const;
  int FirstScrollable(bool columns) const;
  int LastShowingFrom(bool columns, int first) const;
  int FullyVisibleCountFrom(bool columns, int first) const;
  int PageCount(bool columns, bool forward) const;
  bool IsOnHeadingButton(int x, int y, int displayCol);
  bool IsHeadingButtonAt(int x, int y, int displayCol);
  void RedrawCell(int displayCol, int displayRow) { InvalidateCell(displayCol, displayRow); }
  // Moves the view origin, within its limits and onto shown columns and
  // rows; outside an update the editor is hidden around the move.
  void ScrollToTopLeft(int32_t col, int32_t row) override;
  // The origin a move to target takes on one axis: the nearest shown
  // scrollable item, in the direction of the move first.
  int ShownOrigin(bool columns, int target) const;

  // Text measuring on the grid's canvas.
  void GetCellTextSize(int c, const brimo::Variant& r, int& width, int& height);
  int GetCellTextWidthOf(int c, int r);
  int GetCellTextHeightOf(int c, int r);
  void MeasureCellText(const TsFont& font, const std::string& text, int availableWidth, bool wrap,
                       TtsHorzAlignment horz, int& width, int& height);
  int GetFontHeight();

  // ===== services of editing (TSGrid_edit.cpp) =====
  virtual void GetCellValue(int c, int r, brimo::Variant& result);
  brimo::Variant CellValue(int c, int r) {
    brimo::Variant v;
    GetCellValue(c, r, v);
    return v;
  }
  bool IsCellReadOnly(int c, int r);
  static bool IsSpecialPropCode(int id);
  static brimo::Variant CoerceCellValue(TtsControlType t, const brimo::Variant& v);
  // The value a control type shows for an empty cell.
  static brimo::Variant EmptyValueOf(TtsControlType t);
  virtual void CellMaskChanged(int c, const brimo::Variant& r);
  void CreateCellCombo(int c, int r);
  void DateTimeDefChanged(TtsDateTimeDefComponent* d);
  void DateTimeDefRemoved(TtsDateTimeDefComponent* d);
  // The definition a data cell uses (none outside the data cells).
  virtual TtsCombo* EffectiveCombo(int dataCol, int dataRow);
  TtsDateTimeDefComponent* EffectiveDateTimeDef(int c, int r);
  // Showing and hiding the text editor over the current cell (editing/
  // TSGrid_editorwiring.cpp); each request is also noted in the service log.
  bool HideEditor(TtsHideEditor how);
  void ShowEditor();
  void RefreshEditor(bool force = false);
  void MoveToEnterableCell();
  void MoveToEnterableCol(int fromDisplayCol, bool hideFocus, bool selectableOnly,
                          bool skipReadOnly);
  virtual void MoveToEnterableRow(int fromDisplayRow, bool hideFocus, bool selectableOnly,
                                  bool skipReadOnly);
  // The common end of both: value reset, editor and focus mark shown.
  void ShowAfterEnterableMove();
  void NotifyCellChanged();
  void NotifyCellPropsChanged();
  void GridFontChanged();
  void ResetDateTimeDropDown();
  void ResetDateTimeDropDownFor(TtsDateTimeDefComponent* d);
  void SetCurrentDataCell(int c, int r);
  // The check-box editor takes the current cell's values text when it is
  // the active editor and its text differs; true when replaced.
  bool SetupCheckValues();
  void SetupEditorMask();
  void UpdateEditorMaxLength(int displayCol, int len);

  // ===== combo definitions and the shared combo (editing/TSCombo.cpp,
  // editing/TSGrid_combodef.cpp) =====
  // Every grid answers the combo list's settings; a grid that is not a
  // list answers 0, false or the first value and ignores the setters
  // (TtsComboGrid answers its fields).
  virtual int GetDropDownRows() const { return 0; }
  virtual void SetDropDownRows(int) {}
  virtual bool GetComboFlag() const { return false; }
  virtual void SetComboFlag(bool) {}
  virtual int GetDropDownCols() const { return 0; }
  virtual void SetDropDownCols(int) {}
  virtual TtsBaseGrid* GetOwnerGrid() const { return nullptr; }
  virtual void SetOwnerGrid(TtsBaseGrid*) {}
  virtual int GetValueCol() const { return 0; }
  virtual bool GetValueColSorted() const { return false; }
  virtual TtsComboCompareType GetCompareType() const { return ctCaseInsensitive; }
  virtual TtsComboAutoSearchType GetAutoSearch() const { return asNone; }
  virtual bool GetAutoFill() const { return false; }
  virtual TtsDropDownStyle GetDropDownStyle() const { return ddDropDown; }
  virtual void SetValueCol(int) {}
  void SetComboReserved(int) {}  // an empty setter nothing calls
  virtual void SetValueColSorted(bool) {}
  virtual void SetCompareType(TtsComboCompareType) {}
  virtual void SetAutoSearch(TtsComboAutoSearchType) {}
  virtual void SetAutoFill(bool) {}
  virtual void SetDropDownStyle(TtsDropDownStyle) {}
  virtual TtsCombo* GetOwnerCombo() const { return nullptr; }
  virtual void SetOwnerCombo(TtsCombo*) {}
  // A new definition and a new list grid for this grid; a grid class that
  // has no combos raises its error (TtsCustomGrid makes both).
  virtual std::unique_ptr<TtsCombo> CreateCombo();
  virtual std::unique_ptr<TtsComboGrid> CreateComboGrid();
  // The shared combo object and the host window of its list, made on first
  // use.
  TtsCombo* GetCombo();
  brimo::DropDownHost& GetComboDropDownForm();
  void CreateComboObject();
  // Defaults of a new drop-down host, list grid and definition (design mode
  // and run time differ). InitCombo does nothing for none.
  virtual void InitDropDownForm(brimo::DropDownHost& form);
  virtual void InitComboGrid(TtsComboGrid& list);
  virtual void InitCombo(TtsCombo* combo);
  // Keeping the shared combo in step with the definitions (none of these
  // does anything in a combo list grid or while the grid is destroyed).
  void ResetCombo();
  void RefreshCombo(bool resetList);
  void RefreshComboOf(TtsCombo* c, bool resetList);
  void ComboOwnerRemoved(TtsCombo* c);
  void ForgetBoundCombo() { BoundCombo = nullptr; }
  // The column whose own definition c is, or none.
  TtsCol* ColOfCombo(const TtsCombo* c) const;
  // On a combo list: DefaultColWidth becomes width + 10; nothing elsewhere.
  void SetComboColWidth(TtsBaseGrid* listGrid, int width);
  // Called on a list whose settings, columns, rows or sizes changed: in
  // design mode an open list is resized at once, otherwise the owner
  // forgets its bound definition (when this is that definition's list or
  // the combo object's) so that the next preparation copies it again.
  // Nothing outside a list or while its sizing is locked.
  void ResizeDropDown(int cols, int rows);
  // Fired by a list of this grid's definitions after its own OnCellLoaded,
  // for the same cell and value.
  std::function<void(TtsCombo* combo, int dataCol, int dataRow, brimo::Variant& value)>
      OnComboCellLoaded;
  virtual void DoComboCellLoaded(TtsCombo* combo, int dataCol, int dataRow, brimo::Variant& value);
  // The definition last copied into the combo object, or none.
  TtsCombo* BoundCombo = nullptr;
  bool ComboPreparedMark = false, ComboPreparing = false, ComboCapturePending = false;
  // Data cell of the open combo list; -1, -1 when none is open.
  int DroppedComboCol = -1, DroppedComboRow = -1;
  // The row height given to new lists, scaled with the grid.
  int BaseRowHeight = 14;
  // The type-ahead text and the tick of its last key; the clock is the
  // platform's millisecond tick unless a test puts its own.
  std::string ComboSearchText;
  uint32_t ComboSearchTime = 0;
  std::function<uint32_t()> TickCount = [] { return brimo::GetTickCount(); };

  // ===== combo type-ahead search and auto-fill (editing/TSGrid_combosearch.cpp) =====
  // Text lengths and compare lengths count characters; list texts are those
  // of the combo's ValueCol; compare results are negative, 0 or positive as
  // the list text sorts before, with or after the typed text.
  // On a sorted list a whole-text match is a list text that begins with the
  // whole text, and a leading match may also be a list text the text begins
  // with; the row-by-row search of an unsorted list takes either.
  static constexpr bool kComboWholeText = true;
  static constexpr bool kComboLeadingText = false;
  // One whole character the editor reported (codes above 31).
  void HandleEditKey(const std::string& ch);
  virtual bool ComboKeySearchAllowed(int dataCol);
  // The value the typed character selects in the list (Unassigned: none).
  virtual brimo::Variant ComboKeySearch(const std::string& ch);
  // Each answers the list row to go to, 0 when there is none.
  int ComboIncrementalSearch(const std::string& ch);
  int ComboFirstCharSearch(const std::string& ch);
  int AutoFillComboText(const std::string& ch);
  // Whether the text was found; row: the match, else where the search
  // started (a sorted list: the row after which the text would go).
  bool FindComboValue(const std::string& text, bool wholeText, int& row);
  bool FindComboValueSorted(const std::string& text, bool wholeText, int& row);
  bool FindComboValueLinear(const std::string& text, int& row);
  bool ComboTextMatches(const std::string& a, const std::string& b);
  // Compare the first n characters (n = 0: equal when both are empty, else
  // the empty text first) in the combo's CompareType.
  int CompareComboText(const std::string& comboString, const std::string& cellString, int n);
  int CompareComboCase(const std::string& comboString, const std::string& cellString, int n);
  int CompareComboNoCase(const std::string& comboString, const std::string& cellString, int n);
  int CompareComboOwn(const std::string& comboString, const std::string& cellString, int n);
  virtual void DoComboCompareValue(const std::string& comboString, const std::string& cellString,
                                   int& compareRes);
  virtual void DoComboLCompareValue(const std::string& comboString, const std::string& cellString,
                                    int len, int& compareRes);
  void ScrollComboToRow(int row);
  virtual void ComboSearchCellText();
  bool ClearComboSearchText();  // whether there was a search text
  void ExpireComboSearchText();
  // Whether the cell text was found in the list (and maybe completed).
  virtual bool ComboAutoFill(bool onExit);
  void ApplyComboAutoFill(const brimo::Variant& value, TtsConvertCase convertCase, bool onExit);
  void ComboAutoFillOnExit();
  // ctOwn compares: OnComboCompareValue, then OnComboLCompareValue with the
  // length; CompareRes starts at 0 and its last value is the answer.
  std::function<void(const std::string& comboString, const std::string& cellString,
                     int& compareRes)>
      OnComboCompareValue;
  std::function<void(const std::string& comboString, const std::string& cellString, int len,
                     int& compareRes)>
      OnComboLCompareValue;

 private:
  std::string ComboListText(int row);
  brimo::Variant ComboRowValue(int comboRow);
  std::string CurrentComboCellText();
  void SetComboEditSelection(int start, int length);
  void ComboFollowEdit(bool typed);
  std::string EditCharPending;  // the bytes of a character the editor reports so far

 public:
  // ===== drop-downs and their closing (editing/TSGrid_dropdown.cpp) =====
  // A grid is registered while one of its drop-downs is open; while any grid
  // is, one application-wide watcher closes drop-downs on a press outside
  // their grid and when a top-level window loses the activation. A grid is
  // in the registry at most once and leaves it when it is destroyed.
  static void InstallDropDownHooks(TtsBaseGrid* grid);
  static void RemoveDropDownHooks(TtsBaseGrid* grid);
  // The registered grids, first registered first; whether the watcher lives.
  static std::vector<TtsBaseGrid*> DropDownGrids();
  static bool DropDownHooksInstalled();
  // Closes whichever drop-down of the grid is open (the combo list first);
  // each call is also noted in the service log.
  void CloseDropDowns(bool activateParent);
  // The same, unless the open drop-down belongs to the display cell (a press
  // on its own cell leaves it to the cell's button to toggle it).
  void CloseDropDownsExceptAt(int displayCol, int displayRow);
  // Hides the date-time drop-down and unregisters the grid (a modal popup
  // is closed instead); answers whether it was open.
  bool CloseDateTimeDropDown(bool activateParent, bool repaint);
  bool IsDateTimeDroppedDown() const;
  // The window is the date-time drop-down's host or lies on it.
  bool IsDateTimeDropDownWindow(const QWidget* window) const;
  bool IsDroppedDown() { return IsComboDroppedDown() || IsDateTimeDroppedDown(); }
  // The host window of the date-time drop-down, made on first use.
  brimo::DropDownHost& DateTimeDropDownHost();
  std::unique_ptr<brimo::DropDownHost> DateTimeDropDownForm;
  // The date-time popup style shows its form modally instead of dropping it.
  bool DateTimeModalRunning = false;
  // The date-time form is in the drop-down style (not the modal popup's).
  bool DateTimeDropDownMode() const {
    return !DateTimeDropDownForm || DateTimeDropDownForm->IsDropDownStyle();
  }
  // Screen point for a drop-down of the given size under the data cell,
  // moved left and, when it would pass the bottom, above the cell so that it
  // stays in the work area of the grid's screen; and the point centring it
  // there. Both in absolute desktop coordinates, on the work area the
  // system source gives for the grid.
  brimo::Point FitDropDownToWorkArea(int dataCol, int dataRow, brimo::Point at, brimo::Size size);
  brimo::Point CentreInWorkArea(brimo::Size size);
  // The fit for a given work area; cellRise is how far "above the cell" lies
  // above the point (the cell's row height less the grid-line width).
  static brimo::Point FitIntoWorkArea(const brimo::Rect& workArea, brimo::Point at,
                                      brimo::Size size, int cellRise);

  // ===== the combo drop-down (editing/TSGrid_combodrop.cpp) =====
  // The grid's shared combo is prepared from the definition the cell uses
  // (once per current cell) and its list opens under the cell; a chosen
  // list row becomes the current cell's value. The sizing operations run on
  // the list grid, the others on the grid it drops from.
  virtual bool ComboSelectsFirstRow() { return true; }
  // Called after each preparation; the grid itself needs nothing here.
  virtual void ComboPrepared(bool /*hasDefinition*/) {}
  virtual void PrepareCombo(int dataCol, int dataRow);
  // Records the dropped cell (first opening only) and fires OnComboDropDown.
  virtual void BeginComboDropDown(int dataCol, int dataRow);
  virtual void ComboInit(int dataCol, int dataRow);
  virtual void ComboDropDown(int dataCol, int dataRow);
  virtual void ComboRollUp(int dataCol, int dataRow);
  virtual void DoComboInit(int dataCol, int dataRow);
  virtual void DoComboDropDown(int dataCol, int dataRow);
  // Reports the cell the list was dropped from, whatever cell is named.
  virtual void DoComboRollUp(int dataCol, int dataRow);
  virtual void DoComboGetValue(int gridDataCol, int gridDataRow, int comboDataRow,
                               brimo::Variant& value);
  // A drop-down (a combo list, a date-time picker) hands its value only to
  // the cell it was opened for: when the current cell moved on meanwhile
  // (the program made that cell read-only, or moved the current cell
  // itself), it closes taking nothing, so that no other cell takes the
  // value.
  bool OpenedForCurrentCell(int droppedDataCol, int droppedDataRow) const {
    return droppedDataCol == CurDataCol && droppedDataRow == CurDataRow;
  }
  // Closes the list when it is open for this cell, opens it otherwise.
  void ToggleComboDropDown(int dataCol, int dataRow);
  void DropDownCombo(int dataCol, int dataRow);
  void ShowComboDropDown(int dataCol, int dataRow);
  void ShowComboForm();
  // After a close: the roll-up of the recorded cell, and the record cleared.
  void EndComboDropDown();
  // Hides the list and unregisters the grid; answers whether it was open.
  virtual bool CloseComboDropDown(bool activateParent, bool repaint);
  virtual bool IsComboDroppedDown();
  // The window is the list's host or lies on it.
  virtual bool IsComboDropDownWindow(const QWidget* window);
  // The held combo button's press goes over to the list once the pointer
  // reaches it (not in design state).
  void PrepareComboCapture();
  void ReleaseComboCapture();
  // While the list holds the mouse, a move (or the release) of this grid's
  // press goes to the list instead; true when it did.
  bool ForwardMouseToComboList(bool release, int shift, int x, int y);
  // The open combo list was dropped from this display cell.
  bool OwnsOpenDropDown(int displayCol, int displayRow);
  // Sizes of a list grid for its drop-down columns and rows (0 or less:
  // its current width or height), with the scroll bars it will show.
  virtual int GetComboWidth(int cols);
  virtual int GetComboHeight(int rows);
  brimo::Size ComboDropDownSize(int cols, int rows);
  virtual void SizeComboGrid(int cols, int rows);
  void UpdateComboSize(int cols, int rows, bool force);
  // The list under the dropped (else the current) cell, right-aligned to it
  // and kept in the work area.
  virtual void PositionDropDown(TtsBaseGrid* list);
  void PositionDropDownAt(TtsBaseGrid* list, int width, int height);
  // A list row chosen by a click on the list or by Enter (data cells of the
  // list; a row of 0 is its heading).
  void ComboValueSelected(TtsBaseGrid* sender, int dataColDown, int dataRowDown, int dataColUp,
                          int dataRowUp);
  // The value of the list's current row: OnComboGetValue's when it gives
  // one, else the list cell in valueCol (0: none).
  virtual brimo::Variant GetComboValue(int valueCol);
  // Raises the grid error when the value does not suit the control type.
  virtual void ApplyComboValue(const brimo::Variant& value);
  // The current cell takes a non-empty, different value as the user's edit.
  void SetEditValue(const brimo::Variant& value, bool selectText, bool repaint);
  // The keys that go to the open list first; clears the key it handled.
  void ProcessComboKey(uint16_t& key, int shift);
  // Keys while the date-time drop-down is open: its picker's control gets
  // Escape (closing it) or the key itself; a key the table keeps goes on,
  // every other one is cleared.
  void ProcessDateTimeKey(uint16_t& key, int shift);
  // Escape or Tab closes the open drop-down; a combo list also lets go of
  // the mouse.
  void CloseDropDownsByKey();
  std::function<void(TtsCombo*combo, int dataCol, int dataRow)> OnComboInit, OnComboDropDown,
      OnComboRollUp;
  std::function<void(TtsCombo* combo, int gridDataCol, int gridDataRow, int comboDataRow,
                     brimo::Variant& value)>
      OnComboGetValue;

  // ===== date-time drop-down and popup (editing/TSGrid_datetime.cpp) =====
  // A date-time cell edits its value with a picker: a private instance of
  // the class of the definition the cell uses, on DateTimeDropDownForm. A
  // btDateTimeDropDown cell drops it below the cell (closed by the outside
  // press watcher); a btDateTimePopup cell shows it in a modal tool window
  // centred on the work area, and takes the value or gives up right after
  // that window's loop ends.
  using DateTimeCellEvent =
      std::function<void(TtsDateTimeDefComponent* picker, int dataCol, int dataRow)>;
  // Each gets the picker instance, not the definition the cell names.
  DateTimeCellEvent OnDateTimeInit, OnDateTimeDropDown, OnDateTimeRollUp;
  std::function<void(TtsDateTimeDefComponent* picker, int dataCol, int dataRow,
                     brimo::Variant& value)>
      OnDateTimeGetValue;
  // Opens the cell's picker, or closes it when it is open for this very
  // cell; answers whether it did either. Used by the button press (mouse)
  // and by F4 and Alt+Up/Down (keys).
  virtual bool ToggleDateTimeDropDown(int dataCol, int dataRow);
  // Closes any open drop-down, opens the cell's picker, and registers the
  // grid with the watcher in the drop-down style.
  void DropDownDateTime(int dataCol, int dataRow);
  void OpenDateTimeDropDown(int dataCol, int dataRow);
  // Makes the picker for the cell's definition (a new one when the class
  // changes); answers false when the cell has no definition.
  bool PrepareDateTimePicker(int dataCol, int dataRow);
  // Once per visit of a cell: copies a changed definition in, sets the popup
  // mode, prepares the picker and fires OnDateTimeInit.
  void InitDateTimePicker(int dataCol, int dataRow, TtsButtonType buttonType);
  void SetDateTimeFormStyle(int dataCol, int dataRow, TtsButtonType buttonType);
  void PlaceDateTimeDropDown(int dataCol, int dataRow);
  void ShowDateTimeDropDown();
  // The roll-up of a close: fires OnDateTimeRollUp for the open cell.
  void EndDateTimeDropDown();
  // The current cell's value as a date variant.
  brimo::Variant GetCellDateTime();
  virtual void DateTimeInit(TtsDateTimeDefComponent* picker, int dataCol, int dataRow);
  virtual void DateTimeDropDown(TtsDateTimeDefComponent* picker, int dataCol, int dataRow);
  virtual void DateTimeRollUp(TtsDateTimeDefComponent* picker, int dataCol, int dataRow);
  virtual void DateTimeGetValue(TtsDateTimeDefComponent* picker, int dataCol, int dataRow,
                                brimo::Variant& value);
  virtual void DoDateTimeInit(TtsDateTimeDefComponent* picker, int dataCol, int dataRow);
  virtual void DoDateTimeDropDown(TtsDateTimeDefComponent* picker, int dataCol, int dataRow);
  virtual void DoDateTimeRollUp(TtsDateTimeDefComponent* picker, int dataCol, int dataRow);
  virtual void DoDateTimeGetValue(TtsDateTimeDefComponent* picker, int dataCol, int dataRow,
                                  brimo::Variant& value);
  virtual void ClearRowDateTimeDefs(TtsDateTimeDefComponent* d);
  virtual void ClearCellDateTimeDefs(TtsDateTimeDefComponent* d);
  // The picker's handlers: at once in the drop-down style; in the popup they
  // only note the answer for the end of the modal loop.
  void DateTimePickerAccepted();
  void DateTimePickerCancelled();
  // Takes the picker's value into the current cell, or gives up; both close
  // the drop-down and give the grid the focus back on every exit.
  void CommitDateTimeValue();
  void CancelDateTimeValue();
  // The picker's value after OnDateTimeGetValue; a date becomes the text of
  // the picker's kind (four-digit year; no AM/PM designator in a locale
  // without AM/PM strings).
  brimo::Variant ReadDateTimeValue(int dataCol, int dataRow);
  // The text ReadDateTimeValue makes of a date for a kind.
  static std::string DateTimeText(double value, brimo::TtsDateTimeKind kind);
  void ForgetDateTimeDef() { DateTimeDefInUse = nullptr; }
  std::unique_ptr<TtsDateTimeDefComponent> DateTimePicker;
  TtsDateTimeDefComponent* DateTimeDefInUse = nullptr;
  bool DateTimePickerReady = false;
  bool DateTimeAccepted = false, DateTimeCancelled = false;
  // The cell whose drop-down is open; -1, -1 when none.
  int DateTimeDroppedCol = -1, DateTimeDroppedRow = -1;

  // ===== the editor adapters (editing/TSGrid_editorwiring.cpp) =====
  // The text adapter, the check-box adapter and the two windowless ones.
  std::unique_ptr<TtsEditGridControl> EditControl;
  std::unique_ptr<TtsCheckGridControl> CheckControl;
  std::unique_ptr<TtsDefaultGridControl> DefaultControls[2];
  // The adapter the current cell's control type uses.
  TtsCustomGridControl* ActiveControl();
  // The in-place control for a control type: the text editor, the check box,
  // the first default control for pictures, the second for any other type.
  TtsCustomGridControl* GetEditControl(TtsControlType t);
  // Once the grid's window exists its editor windows become its children.
  void CreateWnd() override;
  void AttachEditControls();
  void DestroyEditControls();
  virtual void BindEditorEvents(TtsCustomGridControl& adapter);
  // The editor windows' events, bound by BindEditorEvents.
  virtual void EditorNavigate(uint16_t& key, int shift);
  virtual void EditorChar(char& key);
  // Every editor reports (Changed, ByUser, Typed) in this order; Typed only
  // for typed characters and pasted text.
  virtual void EditorModified(bool changed, bool byUser, bool typed);
  virtual void EditorStartEdit(bool& cancel);
  virtual void EditorReadOnlyQuery(bool byUser, bool& readOnly);
  virtual void EditorEscape(bool byUser, bool& cancel);
  virtual void EditorKeyDown(uint16_t& key, int shift);
  virtual void EditorKeyUp(uint16_t& key, int shift);
  virtual void EditorKeyPress(char& key);
  virtual void EditorClick();
  virtual void EditorDblClick();
  virtual void EditorMouseDown(brimo::MouseButton b, int shift, int x, int y);
  virtual void EditorMouseUp(brimo::MouseButton b, int shift, int x, int y);
  virtual void EditorMouseMove(int shift, int x, int y);
  virtual void EditorDragDrop(QObject* source, int x, int y);
  virtual void EditorDragOver(QObject* source, int x, int y, brimo::DragState state, bool& accept);
  virtual void EditorEndDrag(QObject* target, int x, int y);
  virtual void EditorStartDrag(QObject*& dragged);
  virtual void EditorKillFocus();
  virtual void EditorWantKey(uint16_t key, bool& want);
  virtual void EditorInvalidMaskEdit(const std::string& text, bool& accept);
  virtual void EditorTextResized(bool byUser);
  // A point of the active editor window in the grid's client coordinates.
  brimo::Point EditorToGrid(int x, int y);
  // Text typed into a masked editor that its mask refuses (keys: the text
  // as it would be inserted): refused unless OnInvalidMaskEdit accepts it.
  std::function<void(const std::string& keys, int dataCol, int dataRow, bool& accept)>
      OnInvalidMaskEdit;
  void InvalidMaskEdit(const std::string& keys, bool& accept);
  virtual void DoInvalidMaskEdit(const std::string& keys, int dataCol, int dataRow, bool& accept);
  // The text editor's text changed its size (byUser: by typing).
  std::function<void(bool byUser)> OnEditTextResized;
  virtual void DoEditTextResized(bool byUser);
  // The editor's text or selection changed: the current cell takes both;
  // with stored data a changed text is also written to the current data
  // cell, never when the current position lies outside the grid.
  void EditorChange(bool textChanged);
  void UseDateTimeDef(TtsDateTimeDefComponent* d);
  void ReleaseDateTimeDef(TtsDateTimeDefComponent* d);
  // Frees the combo and normal button objects that show the built-in
  // picture (the spin button objects) so that they are made again at the
  // current sizes; invalidates the grid when one was freed.
  void ReleaseButtons();
  void ReleaseSpinButtons();

  // ===== cell presses and button events (view/TSGrid_cellpress.cpp) =====
  // Button and spin events (unassigned at construction); data positions.
  std::function<void(int dataCol, int dataRow)> OnButtonClick, OnButtonDown, OnButtonUp;
  std::function<void(int dataCol, int dataRow, TtsSpinHalf half)> OnSpinButtonClick,
      OnSpinButtonDown, OnSpinButtonUp;
  std::function<void(int dataCol, int dataRow, int count, TtsSpinHalf half)> OnSpinRepeat;
  // The events of a cell button (data positions); SpinRepeat also steps
  // the edited value.
  virtual void ButtonClick(int dataCol, int dataRow);
  virtual void ButtonDown(int dataCol, int dataRow);
  virtual void ButtonUp(int dataCol, int dataRow);
  virtual void SpinButtonClick(int dataCol, int dataRow, TtsSpinHalf half);
  virtual void SpinButtonDown(int dataCol, int dataRow, TtsSpinHalf half);
  virtual void SpinButtonUp(int dataCol, int dataRow, TtsSpinHalf half);
  virtual void DoButtonClick(int dataCol, int dataRow);
  virtual void DoButtonDown(int dataCol, int dataRow);
  virtual void DoButtonUp(int dataCol, int dataRow);
  virtual void DoSpinButtonClick(int dataCol, int dataRow, TtsSpinHalf half);
  virtual void DoSpinButtonDown(int dataCol, int dataRow, TtsSpinHalf half);
  virtual void DoSpinButtonUp(int dataCol, int dataRow, TtsSpinHalf half);
  virtual void DoSpinRepeat(int dataCol, int dataRow, int count, TtsSpinHalf half);
  // The hover look under a client point over the given cell.
  virtual void TrackButtonHover(int x, int y, int displayRow, int displayCol);
  // A held cell button follows the pointer: pressed on it, released off it.
  virtual void TrackButtonPress(int x, int y, int displayRow, int displayCol);
  // The events of a button press's release over the client point; half is
  // the spin half the press was on.
  void FireButtonRelease(int x, int y, TtsSpinHalf half);
  // The up event a press on a button of `type` gets at its release:
  // ButtonUp for a plain, combo or date-time button, SpinButtonUp for a spin
  // half.
  void FireButtonUp(TtsButtonType type, int dataCol, int dataRow, TtsSpinHalf half);
  // The data cell a button press went down on and its button type, for the
  // press's up event; false when the press names no cell.
  bool PressedButtonCell(int& dataCol, int& dataRow, TtsButtonType& type);
  // The press's cell still exists and is the current cell (a held spin
  // button steps it only then).
  bool PressedCellIsCurrent() const;
  // The button drawn pressed is the current cell's (a spin repeat steps
  // that cell only then).
  bool PressedButtonIsCurrent() const;
  // The mouse-move tracking runs.
  virtual bool CanTrackMouse() const { return true; }

 private:
  // A pressed button drawn released (hot, becoming the hover cell).
  void ReleasePressedButton();
  // A hot button drawn normal and forgotten.
  void ClearButtonHover();
  void DrawButtonNormal(int displayCol, int displayRow);
  bool IsDropDownListCell(int dataCol, int dataRow);
  // The press on display cell (c, r) may leave the current cell; when it
  // may, the cell to move to (col, row). c and r follow columns and rows a
  // handler asked on leaving deleted.
  bool CellPressTarget(bool keepReadOnlyCol, int& c, int& r, int& displayCol, int& displayRow);
  bool HideEditorToMove(int displayCol, int displayRow, bool& updateLater);
  // Status msButtonDown, the pressed look and the button's own events.
  void PressCellButton(int x, int y, int displayRow, int displayCol);

 public:
  // ===== showing the editor and edit mode (editing/TSGrid_showedit.cpp) =====
  // Gates; none changes anything.
  bool EditAllowed();
  bool CanShowEditor();
  bool CurrentCellInView() const;
  bool IsEditing();
  bool EditorShouldFocus();
  bool IsCellEditable(int c, int r);
  // Hides the editor (forced, or when it was placed) and answers whether it
  // was placed.
  bool HideEditorNow(bool invalidateOld);
  void HideEditorWindow(bool invalidateOld);
  void RevealEditor();
  // Around a scroll-bar drag: hidden during it (the current cell redrawn
  // when asked); ShowEditor shows it again at its end.
  void HideEditorAndRedrawCell(bool redraw);
  virtual void SetupEditor(TtsCustomGridControl& adapter);
  void SelectEditorFor(TtsControlType t);
  static TtsEditorKind EditorKindFor(TtsControlType t);
  // Sets the editor's value as the cell's own, not as an edit.
  void PushEditorValue(TtsCustomGridControl& a, const brimo::Variant& v);
  // The current cell's look as painted (after OnGetDrawInfo) reaches the
  // editor: colour, font, alignments and word wrap, each only when changed.
  void ApplyEditorLayout(const TtsCellDrawRecord& info);
  void SetEditMode(bool on, bool refresh, int selectMode);
  bool EnterEditMode(int selectMode, bool repaint);
  bool LeaveEditMode();
  // Whether an edit of the current cell may go on, entering edit mode when it
  // is off (the editor's text selected whole, as a user's start selects it).
  bool TryStartEdit(bool repaint);
  // The same checks, edit mode entered with the given edit select mode.
  bool TryStartEditWith(int selectMode, bool repaint);
  // A user's edit of the insert row enters it first when the current cell
  // sits on it without having entered it (an insert grid without data rows
  // starts there), so that the row is a data row to edit.
  void EnterCurrentInsertRow();
  void SetEditSelectMode(int mode) { EditSelectMode = mode; }
  // unlock false takes a hold, true gives one back (EditorLockHold does both
  // for a scope).
  void LockEditor(bool unlock);
  bool EditorKeysAllowed() const { return EditorLockCount == 0; }
  class EditorLockHold {
   public:
    explicit EditorLockHold(TtsBaseGrid& g) : g_(g) { g_.LockEditor(false); }
    ~EditorLockHold() { g_.LockEditor(true); }
    EditorLockHold(const EditorLockHold&) = delete;
    EditorLockHold& operator=(const EditorLockHold&) = delete;

   private:
    TtsBaseGrid& g_;
  };
  // The editor window was positioned for the current cell; a hide was asked
  // for since; the last hide left the covered cell as it was; a hide runs.
  bool EditorPlaced = false, EditorHideRequested = false, EditorHiddenKeepingCell = false;
  // The current cell's painted look is due to reach the editor (it was
  // placed while its window was hidden).
  bool EditorLayoutDue = false;
  // Set while the editor paints the current cell into the grid's canvas.
  bool DrawingThroughEditor = false;
  // A count changed under a redraw hold: the editor is shown when it ends.
  bool EditorShowPending = false;
  // Pixels between a cell's left edge and the editor's text.
  static constexpr int kEditorTextOffset = 3;
  bool HidingEditor = false;
  int EditorLockCount = 0;
  // Set while a cell value is loaded to paint it: editor notifications fire
  // no cell-edit events meanwhile.
  bool LoadingForPaint = false;
  // Asked before the editor shows for a cell; a handler may cancel.
  std::function<void(int dataCol, int dataRow, bool& cancel)> OnShowEditor;
  virtual void DoShowEditor(int dataCol, int dataRow, bool& cancel);

  // ===== the edit cycle (editing/TSGrid_editcycle.cpp) =====
  bool BeginCellEdit();
  // What a descendant overrides to start an edit of its own way.
  virtual bool BeginEdit() { return BeginCellEdit(); }
  virtual bool CanStartCellEdit();
  virtual bool CanStartRowEdit();
  virtual void CellEdited(int dataCol, int dataRow, bool byUser);
  virtual bool CanEndCellEdit(bool byUser);
  virtual bool CheckCellMask();
  virtual bool CanEndRowEdit();
  void MarkCellEditDone();
  void MarkRowEditDone(int dataRow);
  void HandleEditorModified(bool modified, bool byUser, bool typed);
  // The insert row, or the data row it became when it was entered: the
  // grid's last row in gmEditInsert, whatever the insert-row count.
  bool IsInsertRow(int displayRow) const;
  virtual bool FinishEdits(bool byUser);
  virtual bool FinishCellEdit(bool byUser);
  virtual bool FinishRowEdit(bool byUser);
  virtual bool UndoCellEdit(bool byUser);
  virtual bool UndoRowEdit(bool byUser, bool apply);
  virtual bool CanUndoRow(bool forceRowUndo, bool& apply);
  // The undo of Escape and Ctrl+Z: the running cell edit, and the row edit
  // too unless earlier cells of the row were finished; false when a handler
  // refused. keepValue tells the editor whether to restore its start text.
  bool UndoEdit(bool forceRowUndo, bool byUser, bool& undone, bool& keepValue);
  // The insert row of gmEditInsert, looked at after every move of the
  // current cell: entering it makes it a data row, leaving a new row that
  // was never typed in turns it back into the insert row.
  void CheckInsertRow(int previousDataRow);
  void UpdateInsertRow(bool repaint);
  void AppendInsertRow();
  virtual void NotifyInsertRow(int dataRow, bool byUser);
  virtual void DoInsertRow(int dataRow, bool byUser);
  // Dispatch of the edit events; each presets its Cancel (Accept) to false.
  virtual void DoStartCellEdit(int dataCol, int dataRow, bool& cancel);
  virtual void DoStartRowEdit(int dataRow, bool& cancel);
  virtual void DoEndCellEdit(int dataCol, int dataRow, bool& cancel);
  // Reports the current data row, whatever row is named.
  virtual void DoEndRowEdit(int dataRow, bool& cancel);
  virtual void DoCellEdit(int dataCol, int dataRow, bool byUser);
  virtual void DoUndoCellEdit(int dataCol, int dataRow, bool byUser, bool& cancel);
  virtual void DoUndoRowEdit(int dataRow, bool byUser, bool& cancel);
  virtual void DoInvalidMaskValue(int dataCol, int dataRow, bool& accept);
  // The current cell's text failed its mask on exit: OnInvalidMaskValue
  // decides (no handler: refused).
  virtual void InvalidMaskValue(bool& accept);
  // Edit state: a cell edit finished within the running row edit; typing in
  // the insert row added a new one below; an undo runs.
  bool CellEditMerged = false, InsertPending = false, UndoRunning = false;
  bool InsertRowCheck = false;  // CheckInsertRow runs
  // Edit events (unassigned at construction); Cancel starts false.
  std::function<void(int dataCol, int dataRow, bool& cancel)> OnStartCellEdit;
  std::function<void(int dataRow, bool& cancel)> OnStartRowEdit;
  std::function<void(int dataRow, bool& cancel)> OnEndRowEdit;
  std::function<void(int dataCol, int dataRow, bool byUser)> OnCellEdit;
  std::function<void(int dataCol, int dataRow, bool byUser, bool& cancel)> OnUndoCellEdit;
  std::function<void(int dataRow, bool byUser, bool& cancel)> OnUndoRowEdit;
  std::function<void(int dataCol, int dataRow, bool& accept)> OnInvalidMaskValue;
  std::function<void(int dataRow, bool byUser)> OnInsertRow;

  // ===== cell values, change notifications and the cell's clipboard
  // (editing/TSGrid_cellvalue.cpp) =====
  // GetCellValue waiting for OnCellLoaded's answer: one slot per grid.
  struct CellLoadRequest {
    bool Pending = false;
    int DataCol = -1, DataRow = -1;
    brimo::Variant Value;
  } CellLoad;
  // Pushes a value into the active editor by control type (an empty value
  // becomes the type's empty value); answers the value used.
  brimo::Variant StoreCellValue(TtsControlType t, const brimo::Variant& value, bool byUser,
                                bool asChange);
  void ApplyEditedValue(const brimo::Variant& value, bool asChange, bool byUser);
  // An integer, a string or Null stays; anything else is the grayed state.
  static brimo::Variant CheckBoxValueOf(const brimo::Variant& value);
  // The current cell's part of drawing a cell: answers false when nothing
  // is to be drawn (the value was only wanted by GetCellValue).
  bool PrepareCurrentCellDraw(const brimo::Variant& value, TtsCellDrawRecord& rec);
  // A value set for the cell a fetch waits on answers the fetch.
  bool TakesCellLoadValue(int dataCol, int dataRow, const brimo::Variant& value);
  // A value set for the cell whose value the current cell holds reaches it,
  // drawn now or not: the editor takes it in edit mode, otherwise the held
  // copy is dropped.
  void KeepCurrentCellValue(int dataCol, int dataRow, const brimo::Variant& value);
  // The text cell's clipboard edits: the editor is editable and an edit starts.
  bool CurrentCellTakesClipboardEdit();
  bool EditorWindowShown();
  // The active editor's window is up over the current cell in edit mode.
  bool ActiveEditorVisible();
  bool CheckColChanged();
  virtual bool CheckRowChanged();
  virtual void FireCellChanged(int oldCol, int newCol, int oldRow, int newRow);
  TtsMouseStatus LastNotifiedMouseStatus = msNone;
  void NotifyMouseStatus();
  virtual void DblClickCell(int dataCol, int dataRow);
  bool CopyCellToClipboard();
  // The current cell's cut or paste of the editor's selection runs in the
  // text editor's window, loaded with the cell's text and the selection the
  // current cell keeps; the window's change events store the result.
  // False when the grid has no text editor.
  bool EditSelectionInEditor(TtsClipboardEdit edit, bool byUser);
  // The text editor's window takes the current cell's text (when it holds
  // another) and the selection the current cell keeps; none without one.
  TtsGridEditBox* LoadEditorText();
  // The current cell's selection (or all its text) reaches the text
  // editor's window through its adapter, caret included.
  enum class TtsSelectionShown : uint8_t { Kept, All };
  void ShowCurrentSelection(TtsSelectionShown shown);
  bool CutCellToClipboard();
  bool PasteCellFromClipboard();
  // Escape after an undo: answers whether it handled the key.
  virtual bool HandleEscape();
  // Escape would leave the insert row just entered: the current cell goes
  // back to the row above it, or, on the first row of an insert grid without
  // data rows, the new row turns back into the insert row. The insert row
  // not entered (where such a grid starts) has nothing to leave.
  bool EscapeLeavesInsertRow() const {
    return EditModeActive() && IsInsertRow(CurRow) && (CurRow > 1 || !IsInsertRowShown(CurRow));
  }
  // The drop-down keys (F4, Alt+Up/Down): the current cell's combo list or
  // date-time drop-down opens or closes; answers whether one was there.
  bool ToggleCurrentDropDown();
  bool ToggleCurrentCombo();
  bool ToggleCurrentDateTime();
  bool CanEnterCell(int dataCol, int dataRow, std::initializer_list<TtsButtonType> buttonTypes);
  void KeyPress(const std::string& text) override;

  // ===== spin steps (editing/TSGrid_spin.cpp) =====
  // Which spin half asked for the step.
  std::function<void(int dataCol, int dataRow, TtsSpinHalf button, brimo::Variant& value, int& pos,
                     int& len, bool& accept)>
      OnSpinIncrement;
  virtual void SpinCellValue(int dataCol, int dataRow, bool up);
  // Fires OnSpinIncrement; answers whether the step was accepted.
  virtual bool SpinIncrement(int dataCol, int dataRow, TtsSpinHalf button, brimo::Variant& value,
                             int& pos, int& len);
  virtual void DoSpinIncrement(int dataCol, int dataRow, TtsSpinHalf button, brimo::Variant& value,
                               int& pos, int& len, bool& accept);
  // pos and len: 1-based start and byte length of the stepped part.
  void StepTextValue(int dataCol, int dataRow, bool up, brimo::Variant& value, int& pos, int& len);
  void StepPictureValue(bool up, brimo::Variant& value, int& pos, int& len);
  void FitSpinValueToMask(int dataCol, int dataRow, const std::string& oldText,
                          brimo::Variant& value, int& pos, int& len);

  // ===== cell buttons (view/TSGrid_cellbutton.cpp) =====
  // The button object of a type, made on first use (the column's own
  // button first for btNormal); btNone and btDefault give the combo button
  // as it stands (null when never made). displayCol may be -1 (no column).
  TtsCustomButton* GetCellButton(int displayCol, TtsButtonType type);
  // The button a data cell shows (null for btNone) and its total width (0
  // without a button): what a cell's content, and its editor, give up.
  TtsCustomButton* CellButtonAt(int dataCol, int dataRow);
  int CellButtonTotalWidth(int dataCol, int dataRow);
  // The cell's editor shows and its button reacts.
  bool IsButtonActive(int displayCol, int displayRow);
  // A normal look is drawn raised.
  bool IsButtonRaised(int displayCol, int displayRow);
  TColor InactiveButtonColor(int displayCol, int displayRow);
  void DrawButtonArea(TtsCellDrawRecord& rec, bool selected);
  void DrawCellButton(TtsCellDrawRecord& rec, bool selected);
  void RedrawCellButton(int displayCol, int displayRow, TtsButtonLook look, TColor color,
                        TtsSpinHalf pressedHalf, int halves);
  // Draws hovered and pressed buttons back to normal and forgets them.
  void ReleaseButtonStates();
  // Forgets (without drawing) states that lie outside the grid.
  void ValidateButtonStates();
  // Forgets a press: its half, the repeat count and the repeat timer.
  void ClearButtonPress();
  bool CanDetectButton(int x, int y, TtsButtonType type, int displayRow, int displayCol);
  bool IsOverCellButton(int x, int y, int displayRow, int displayCol);
  bool IsButtonHit(int x, int y, int displayRow, int displayCol);
  TtsSpinHalf SpinHalfAt(int x, int y, int displayRow, int displayCol);
  bool IsOnSpinHalf(int x, int y, TtsSpinHalf half, int displayRow, int displayCol);
  // A client point lies in the open combo list's window.
  virtual bool IsPointInDropDown(int x, int y);
  // One repeat of a held spin half (fires the spin event, steps the value).
  virtual void SpinRepeat(int dataCol, int dataRow, TtsSpinHalf half, int count);

 private:
  TColor GetButtonColor(TColor color, const TtsCellDrawRecord& rec, bool selected);
  void DrawButtonFace(TColor color, TtsButtonLook look, bool selected, TtsCellDrawRecord& rec,
                      TtsButtonType type);
  void DrawButtonPicture(TtsCellDrawRecord& rec, TColor color, TtsButtonLook look,
                         TtsButtonType type);
  void DrawSpinButton(TtsButtonType type, int halves, bool selected, TtsCellDrawRecord& rec,
                      TColor color, TtsSpinHalf pressedHalf);
  // The two halves of a spin button in its button rectangle.
  void SpinHalfRects(TtsButtonType type, const brimo::Rect& button, brimo::Rect& upRight,
                     brimo::Rect& downLeft);
  std::unique_ptr<TtsComboButton> ComboButton;
  std::unique_ptr<TtsNormalButton> NormalButton;
  std::unique_ptr<TtsVertSpinButton> VertSpinButton;
  std::unique_ptr<TtsHorzSpinButton> HorzSpinButton;
  std::unique_ptr<TtsDateTimeButton> DateTimeDropDownButton, DateTimePopupButton;

 public:
  // ===== the grid menu (report/TSGrid_gridmenu.cpp) =====
  // The entries the grid adds to a menu carry this tag, so it finds them
  // again.
  static constexpr int kGridMenuTag = 999;
  // Frees the grid's own menu and makes a new one holding the entries.
  virtual void CreateGridMenu();
  // Appends preview, print and export entries to a menu that holds none
  // yet (after a separator when it is the window's PopupMenu).
  virtual void AddGridMenuItems(brimo::PopupMenu& menu);
  // Shows the PopupMenu with the entries added, else the grid's own menu,
  // at a client point.
  virtual void ShowGridMenu(int x, int y);
  // Removes every entry tagged kGridMenuTag from the PopupMenu, or from the
  // grid's own menu when there is no PopupMenu.
  void RemoveGridMenuItems();
  // Whether a right click shows the grid menu.
  bool GridMenuWanted() const;
  brimo::PopupMenu* OwnGridMenu() const { return gridMenu_.get(); }
  void GridMenuPreviewClick() { PreviewGrid(); }
  void GridMenuPrintClick() { PrintGrid(); }
  void GridMenuExportClick() { ExportGrid(); }
  virtual void PrintGrid() = 0;
  virtual void PreviewGrid() = 0;
  virtual void ExportGrid() = 0;

  // ===== copying a grid (TSGrid_copy.cpp) =====
  virtual void Assign(TtsBaseGrid& source);
  virtual void AssignFrom(TtsBaseGrid& source, TtsPropKinds kinds, bool withData);
  virtual void AssignGridProps(TtsBaseGrid& source, const std::string& exclusions);
  virtual void AssignColProps(TtsBaseGrid& source);
  virtual void AssignRowProps(TtsBaseGrid& source);
  virtual void AssignRowChanged(TtsBaseGrid& source);
  virtual void AssignCellProps(TtsBaseGrid& source);
  virtual void AssignStoredData(TtsBaseGrid& source);
  virtual void AssignData(TtsBaseGrid& source);
  virtual void AssignSelection(TtsBaseGrid& source, TtsPropKinds kinds);
  virtual void AssignColSelection(TtsBaseGrid& source);
  virtual void AssignRowSelection(TtsBaseGrid& source);
  virtual void AssignRangeSelection(TtsBaseGrid& source);
  void ResetProps(TtsPropKinds kinds);
  virtual void ResetAllProps() { ResetProps(pkGrid | pkCols | pkRows | pkCells); }
  // A new grid of this grid's own class with its defaults (a combo list
  // grid for the same owner grid); a grid class of its own overrides it,
  // the others get a TtsGrid.
  virtual std::unique_ptr<TtsBaseGrid> CreateFreshGrid() const;
  int ImageListId(const std::string& listId);
  int ImageListId(brimo::TtsImageListComponent* list);
  void CopyDisplayColMap(TtsBaseGrid& source);
  void CopyDisplayRowMap(TtsBaseGrid& source);
  void ApplyColWidths();
  void ApplyRowHeights();

  // ===== deleting and moving columns and rows (TSGrid_delete.cpp) =====
  // One routine per step, the axis a parameter; the column and row names
  // are the entry points.
  void DeleteRange(TtsAxis axis, int first, int last);
  void DeleteSelection(TtsAxis axis);
  void MoveItemsTo(TtsAxis axis, int from, int to);
  void RemoveDataItem(TtsAxis axis, int dataIndex, int last);
  // Carries the data items above n out one at a time before a count shrinks
  // to n, so that every structure lets go of them.
  void RemoveTrailing(TtsAxis axis, int n);
  void RemoveCellProps(TtsAxis axis, int dataIndex);
  void ShiftCellProps(TtsAxis axis, int dataIndex, int last);
  void ShiftKeepFont(TtsAxis axis, int dataIndex);
  void InvalidateFrom(TtsAxis axis, int dataIndex);
  void RebuildVisible(TtsAxis axis);
  int SelectedBetween(TtsAxis axis, int x, int y) const;
  void RangeSelectionDeleted(TtsAxis axis, int display);
  // The model removes data item k (display position p) of an axis: the
  // press record renumbers its positions, and what held a removed item lets
  // go of it (see TSGrid_press.h for what the record tracks).
  void PressItemRemoved(TtsAxis axis, int display, int dataIndex);
  void TakeMoveBandOff();
  // A recorded press position whose item was removed during the gesture.
  static constexpr int kPressItemGone = TtsPressPos::kGone;
  // A press that first leaves the current cell (CanLeaveCell for the data
  // cell the press moves to): the handlers of the edits it finishes may
  // remove or reorder columns and rows. The pressed display position (col,
  // row) then follows its item; false when leaving was refused or the item
  // itself went (col and row are then -1).
  bool CanLeaveForPress(int& col, int& row, int targetDataCol, int targetDataRow);
  bool PressItemGone() const { return Press.DownCol.Gone() || Press.DownRow.Gone(); }
  // A display position a press moves to while handlers run (leaving the
  // current cell, say): FollowPress starts following (col, row) in the
  // record; FollowedPress gives where it now is, false when its item went.
  void FollowPress(int col, int row) {
    Press.LeavingCol = col;
    Press.LeavingRow = row;
  }
  bool FollowedPress(int& col, int& row) const {
    if (Press.LeavingCol.Gone() || Press.LeavingRow.Gone()) return false;
    col = Press.LeavingCol;
    row = Press.LeavingRow;
    return true;
  }
  void FinishDelete();

  void DeleteCols(int first, int last) { DeleteRange(TtsAxis::Cols, first, last); }
  void DeleteRows(int first, int last) { DeleteRange(TtsAxis::Rows, first, last); }
  void DeleteSelectedCols() { DeleteSelection(TtsAxis::Cols); }
  void DeleteSelectedRows() { DeleteSelection(TtsAxis::Rows); }
  void MoveColsTo(int from, int to) { MoveItemsTo(TtsAxis::Cols, from, to); }
  void MoveRowsTo(int from, int to) { MoveItemsTo(TtsAxis::Rows, from, to); }

  // ===== layouts (persistence/TSGrid_layout.cpp) =====
  // The grid's layout (property kinds, groups, optionally its stored values)
  // written to and read from a stream, a file or a registry value; columns
  // are matched by data number (byNumber) or by field name. Saving with all
  // kinds and groups is the ...Default form. A registry value holds the
  // layout itself, or the full name of the file it was saved to when a file
  // name is given. Unknown registry roots raise ERegistryError "Unknown
  // registry key %s", a key that cannot be made "Registry Create Failed";
  // LoadFromRegistry answers false for a missing key or value, or a value of
  // another type. File and stream errors pass on. Both are all or nothing:
  // a save that fails leaves an earlier file of that name as it was (see
  // brimo::WriteWholeFile), and a load that fails leaves the grid as it was.
  virtual std::unique_ptr<TtsGridStreamComponent> CreateStreamComponent();
  virtual void SaveToStream(brimo::Stream& s, TtsPropKinds kinds, TtsResetGroups groups,
                            bool saveData);
  virtual void SaveToStreamDefault(brimo::Stream& s, bool saveData);
  virtual void SaveToFile(const std::string& fileName, TtsPropKinds kinds, TtsResetGroups groups,
                          bool saveData);
  virtual void LoadFromStream(brimo::Stream& s, bool byNumber);

 private:
  void ReadLayout(brimo::Stream& s, bool byNumber);  // LoadFromStream's read, in place

 public:
  virtual void LoadFromFile(const std::string& fileName, bool byNumber);
  virtual void SaveToRegistry(const std::string& keyPath, const std::string& valueName,
                              const std::string& fileName, TtsPropKinds kinds,
                              TtsResetGroups groups, bool saveData);
  virtual void SaveToRegistryDefault(const std::string& keyPath, const std::string& valueName,
                                     const std::string& fileName, bool saveData);
  virtual bool LoadFromRegistry(const std::string& keyPath, const std::string& valueName,
                                bool byNumber);
  // The groups reset on every data column, on every data row (and its
  // display position and changed mark) and on every cell with own
  // properties; with rgSelection the columns' (rows', range's) selection
  // goes too.
  void ResetColProps(TtsResetGroups groups);
  virtual void ResetRowProps(TtsResetGroups groups);
  virtual void ResetCellProps(TtsResetGroups groups);

  // ----- construction pieces -----
  virtual std::unique_ptr<TtsGridCols> CreateGridCols() {
    return std::make_unique<TtsGridCols>(this, ColCount());
  }
  virtual std::unique_ptr<TtsGridRows> CreateGridRows() {
    return std::make_unique<TtsGridRows>(this, RowCount());
  }
  virtual std::unique_ptr<TtsCurrentCell> CreateCurrentCell() {
    return std::make_unique<TtsCurrentCell>(this);
  }
  virtual void CreateEditControls();
  void InitDefaults();
  void SetComponentName(const std::string& n) { Name = n; }

 protected:
  void SizeChanged(int32_t oldColCount, int32_t oldRowCount) override;
  void ColWidthsChanged() override;
  void RowHeightsChanged() override;
  void Construct();  // the construction sequence; run by the concrete class
  void CompactOrder(TtsAxis axis);
  void DropCellsOutside();

 private:
  // What a routine written once for both axes needs of one (TSGrid_axis.h).
  class AxisParts;
  void DeleteOne(TtsAxis axis, int dataIndex, int last);
  void PlaceCurrentAfterDelete(TtsAxis axis, bool curDeleted, bool curWasInsert, int cur,
                               int curData);
  void KeepInsertRow(bool lastDeleted);

 public:
  // Marks one change of the model; where checks are built in, the outermost
  // one runs CheckGridModel at its end, as its CheckWhen says:
  // - checkOnEveryExit: a public operation (and its objects' setters).
  // - checkOnCompletion: a read; one that fails part way leaves what it read
  //   (and raises EReadError), so it is checked only when it completes.
  // - checkNever: a change made through a column or row object (a reset, a
  //   copy); the grid-level operations it calls run no check of their own,
  //   since the object may be left for its owner to dispose of
  //   (DisposeIfDefault).
  enum CheckWhen : uint8_t { checkOnEveryExit, checkOnCompletion, checkNever };
  class ModelChange {
   public:
    explicit ModelChange(TtsBaseGrid& g, CheckWhen when = checkOnEveryExit)
        : g_(g), when_(when), passing_(std::uncaught_exceptions()) {
      if constexpr (kGridChecksOn) ++g_.modelChangeDepth_;
    }
    ~ModelChange() {
      if constexpr (kGridChecksOn)
        g_.EndModelChange(when_ == checkOnEveryExit ||
                          (when_ == checkOnCompletion && std::uncaught_exceptions() == passing_));
    }
    ModelChange(const ModelChange&) = delete;
    ModelChange& operator=(const ModelChange&) = delete;

   private:
    TtsBaseGrid& g_;
    CheckWhen when_;
    int passing_;
  };

  // A change made through a column or row object (checkNever).
  class ModelStep : public ModelChange {
   public:
    explicit ModelStep(TtsBaseGrid& g) : ModelChange(g, checkNever) {}
  };

  // Holds painting off for a scope (released on every exit, exceptions too).
  class PaintHold {
   public:
    explicit PaintHold(TtsBaseGrid& g) : g_(g) { g_.ChangePaintLock(false); }
    ~PaintHold() { g_.ChangePaintLock(true); }
    PaintHold(const PaintHold&) = delete;
    PaintHold& operator=(const PaintHold&) = delete;

   private:
    TtsBaseGrid& g_;
  };

  // Holds the window's redrawing off for a scope (released on every exit).
  class RedrawHold {
   public:
    explicit RedrawHold(TtsBaseGrid& g) : end_([&g] { g.ChangeRedrawLock(true); }) {
      g.ChangeRedrawLock(false);
    }

   private:
    ScopeExit<std::function<void()>> end_;
  };

  // Opens an update level for a scope and closes it on every exit.
  class UpdateHold {
   public:
    explicit UpdateHold(TtsBaseGrid& g) : end_([&g] { g.ChangeUpdateLevel(false); }) {
      g.ChangeUpdateLevel(true);
    }

   private:
    ScopeExit<std::function<void()>> end_;
  };

  // Holds the value-fetch lock for a scope.
  class ValueFetchHold {
   public:
    explicit ValueFetchHold(TtsBaseGrid& g) : g_(g) { g_.ChangeValueFetchLock(false); }
    ~ValueFetchHold() { g_.ChangeValueFetchLock(true); }
    ValueFetchHold(const ValueFetchHold&) = delete;
    ValueFetchHold& operator=(const ValueFetchHold&) = delete;

   private:
    TtsBaseGrid& g_;
  };

 private:
  int modelChangeDepth_ = 0;
  bool constructed_ = false;  // the model is whole (checks run from then on)
  void EndModelChange(bool check);
  bool headingOn_ = true, rowBarOn_ = true;
  brimo::Canvas* canvas_ = nullptr;
  std::unique_ptr<brimo::Canvas> measureCanvas_;
  std::unique_ptr<TsFont> scratchFont_;
  std::unique_ptr<brimo::Bitmap> halftone_;
  std::unique_ptr<brimo::Bitmap> workBitmap_;
  int appliedFixedCols_ = 0, appliedFixedRows_ = 0;  // as the view last took them
  TColor halftoneColor_ = clNotSet;
  brimo::Canvas& MeasureCanvas();
  // Calls fn(display index, start, extent) for every column (row) that
  // shows, in drawing order (fixed part first, then from the view origin),
  // until fn answers false or the start passes the client extent.
  template <class F>
  void WalkAxis(bool columns, F fn) const;
  friend struct TtsCellDrawRecord;
  int reportedCols_ = 4, reportedRows_ = 4;
  uint8_t headingAlignmentCode_ = 0;
  bool takingParentHeadingFont_ = false;  // the heading font follows the parent's
  void TakeParentHeadingFont(const TsFont& parentFont);
  bool inWidthsChanged_ = false, inHeightsChanged_ = false;
  // Holds the widths-changed (heights-changed) hook off for a scope, so that
  // sizes changed in several steps are seen by the hook only as a whole.
  class HookHold {
   public:
    explicit HookHold(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~HookHold() { flag_ = was_; }
    HookHold(const HookHold&) = delete;
    HookHold& operator=(const HookHold&) = delete;

   private:
    bool& flag_;
    bool was_;
  };
  // Each answers the size of the last data column (row) that took a new
  // one, or -1.
  int SyncColWidths();
  int SyncRowHeights();
  // The resize zone scan along one axis (columns: true), and the line and
  // release written once for both axes.
  TtsMouseStatus BorderZone(bool columns, int pointer);
  void FinishAxisResize(bool columns, int x, int y, TtsResizeEnd end);
  void EndAxisResize(bool columns, int size, TtsTopLeftAdjust adjust);
  void AdjustOriginForSize(bool columns, int display, int size, int oldStart);
  int ItemsFitting(bool columns, int size, int start) const;
  void SizesChangedTail(bool columns, int changedSize);
  template <class T>
  T CellGet(int c, int r, int id, int kind, T dflt);
  // Answers whether the cell lies within the grid (false also when the index
  // checks are off); the checked cell setters leave a cell outside alone.
  bool CheckCellIndex(int c, int r) const;
  bool CellSet(int c, int r, int id, int kind, const TsVariant& v, bool refresh = true);
  void RowSetPrep(int r, bool isDefault, const std::function<void(TtsRow*)>& fn);
  TtsRow* RowForRead(int r, int lowCheck, int highCheck) const;
  std::unique_ptr<brimo::PopupMenu> gridMenu_;  // the grid's own menu, none at first
};

class TtsCustomGrid : public TtsBaseGrid {
 public:
  explicit TtsCustomGrid(void* owner = nullptr) : TtsBaseGrid(owner) {}
  ~TtsCustomGrid() override;
  // A new definition for this grid, and a new list grid in this grid's
  // combo host window.
  std::unique_ptr<TtsCombo> CreateCombo() override;
  std::unique_ptr<TtsComboGrid> CreateComboGrid() override;
  // Print and preview through the report component named in GridReport.
  void PrintGrid() override;
  void PreviewGrid() override;
  // Names the report component (or none), which forgets this grid when it goes.
  void SetGridReport(TosCustomGridReport* report);
  std::function<void(TosCustomGridReport& sender, bool& cancel, std::string& title,
                     std::string& endOfReportText, TtsPrintOrientation& orientation)>
      OnPrintGrid;
  std::function<void(int displayRow, bool& cancel)> OnPrintRow;
  std::function<void(int displayCol, int dataRow, bool& cancel)> OnPrintCell;
  // Silent while the grid is read from its form stream. The print form
  // asks by its row cursor, a display row, and for a cell by its display
  // column and the row's data row: a handler sees the rows as printed.
  virtual void DoPrintRow(int displayRow, bool& cancel) {
    if (OnPrintRow && CanFireEvents()) OnPrintRow(displayRow, cancel);
  }
  virtual void DoPrintCell(int displayCol, int dataRow, bool& cancel) {
    if (OnPrintCell && CanFireEvents()) OnPrintCell(displayCol, dataRow, cancel);
  }
  // ----- export (report/TSGrid_export.cpp) -----
  // Asks for a file and writes CSV, or XML for a name ending in "xml".
  void ExportGrid() override;
  // The heading line and the rows 1 .. Rows() in data order, each line
  // ending in CR LF; hidden rows are written, hidden and picture columns
  // are not. Raises EFileError when the file cannot be written.
  void ExportCSV(const std::string& fileName);
  // The XML data packet with CR LF line ends; EFileError as ExportCSV.
  void ExportXML(const std::string& fileName);
  // One CSV line of a data row without its line end: the given data
  // columns, each field followed by the delimiter.
  std::string BuildCSVLine(int dataRow, const std::vector<int>& dataCols,
                           const std::string& delimiter);
  // The CSV text of the whole grid, as ExportCSV writes it.
  std::string BuildCSVText();
  // The packet's parts; names are XMLAttributeNames(), asciiOnly whether
  // the declared encoding needs character references.
  std::string BuildXMLMetadata(const std::vector<std::string>& names);
  std::string BuildXMLDataPacket();
  std::string BuildXMLRow(int dataRow, const std::vector<std::string>& names, bool asciiOnly);
  std::string XMLEncodingText() const;
  std::string XMLStandAloneText() const;
  std::string XMLDataPacketText() const;
  // A cell's text as an attribute value: escaped, empty for a picture cell.
  std::string XMLCellValue(int dataCol, int dataRow, bool asciiOnly);
  // The attribute name of each exported data column (0 for the others):
  // a valid XML name made from the column's field name or heading, unique
  // within the packet.
  std::vector<std::string> XMLAttributeNames();

 private:
  bool XMLAsciiOnly() const;
  // The delimiter written after every CSV field.
  std::string CSVDelimiter() const;
  // Data columns in display order that the CSV file shows.
  std::vector<int> CSVDataCols();
};

class TtsGrid : public TtsCustomGrid {
 public:
  explicit TtsGrid(void* owner = nullptr) : TtsCustomGrid(owner) { Construct(); }
};

// The list grid a combo drops down; its errors name the owner grid.
class TtsComboGrid : public TtsCustomGrid {
 public:
  explicit TtsComboGrid(TtsBaseGrid* owner);

  // The list's settings (published, with these stored defaults).
  int DropDownRows = 4, DropDownCols = 1;
  int ValueCol = 1, ComboDisplayCol = 1;
  bool ValueColSorted = false;
  TtsComboCompareType CompareType = ctCaseInsensitive;
  TtsComboAutoSearchType AutoSearch = asNone;
  bool AutoFill = false;
  TtsConvertCase AutoFillConvertCase = afcOnEdit;
  TtsDropDownStyle DropDownStyle = ddDropDown;
  // The definition that wraps this list.
  TtsCombo* OwnerCombo = nullptr;
  // Where a bound column's list takes its records from (its ComboDatasource).
  TtsDataSource* DataSource = nullptr;

  int GetDropDownRows() const override { return DropDownRows; }
  void SetDropDownRows(int v) override;
  int GetDropDownCols() const override { return DropDownCols; }
  void SetDropDownCols(int v) override;
  TtsBaseGrid* GetOwnerGrid() const override { return OwnerGrid; }
  void SetOwnerGrid(TtsBaseGrid* g) override { OwnerGrid = g; }
  int GetValueCol() const override { return ValueCol; }
  bool GetValueColSorted() const override { return ValueColSorted; }
  TtsComboCompareType GetCompareType() const override { return CompareType; }
  TtsComboAutoSearchType GetAutoSearch() const override { return AutoSearch; }
  bool GetAutoFill() const override { return AutoFill; }
  TtsDropDownStyle GetDropDownStyle() const override { return DropDownStyle; }
  void SetValueCol(int v) override { ValueCol = v; }
  void SetValueColSorted(bool v) override { ValueColSorted = v; }
  void SetCompareType(TtsComboCompareType v) override { CompareType = v; }
  void SetAutoSearch(TtsComboAutoSearchType v) override { AutoSearch = v; }
  void SetAutoFill(bool v) override;
  void SetDropDownStyle(TtsDropDownStyle v) override;
  TtsCombo* GetOwnerCombo() const override { return OwnerCombo; }
  void SetOwnerCombo(TtsCombo* c) override { OwnerCombo = c; }
  std::unique_ptr<TtsBaseGrid> CreateFreshGrid() const override;
};

// The grid error's text for check-box values of the wrong form.
extern const char* const kInvalidCheckBoxValues;

// Whether the grid is in design state (a combo list grid asks its owner).
bool IsDesignGrid(const TtsBaseGrid* g);
// Check state of a cell value under the cell's effective check-box values.
int GetCellCheckState(TtsBaseGrid* g, int c, int r);

// The combo definition needs the complete grid classes above.
#include "TSCombo.h"
