// The combo definition of a column, a row, a cell or a grid's shared combo:
// a thin wrapper around its list grid (TtsComboGrid), which holds every
// setting. The getters answer the list's settings; the setters pass a value
// on only when it differs from the list's, so the list's own setters (and
// what they trigger: resizing the drop-down, refreshing the owner's editor)
// run only on real changes.
//
// A definition belongs to one grid for its whole life: its list grid is
// made by that grid's CreateComboGrid, sits in that grid's combo host window
// and names that grid as its owner. The grid must outlive the definition.
#pragma once
#include <memory>

#include "TSGrid_model.h"

class TtsCombo {
 public:
  // Makes the list grid through grid->CreateComboGrid() (raising the grid's
  // error when its class has no combos) and, unless the grid is reading a
  // stream, gives the list and the definition their defaults.
  explicit TtsCombo(TtsBaseGrid* grid);
  virtual ~TtsCombo();
  TtsCombo(const TtsCombo&) = delete;
  TtsCombo& operator=(const TtsCombo&) = delete;

  TtsComboGrid* ComboGrid() const { return list_.get(); }
  TtsBaseGrid* Grid() const { return grid_; }

  // The list grid takes everything of the source's list grid: properties,
  // columns, rows, cells, stored data and the combo settings.
  virtual void Assign(const TtsCombo& source);
  // The list grid returns to the defaults of a fresh list; the owner grid
  // forgets this definition when it is the bound one.
  virtual void Reset();

  virtual int GetDropDownRows() const;
  virtual int GetDropDownCols() const;
  virtual int GetValueCol() const;
  virtual int GetComboDisplayCol() const;
  virtual bool GetValueColSorted() const;
  virtual TtsComboCompareType GetCompareType() const;
  virtual TtsComboAutoSearchType GetAutoSearch() const;
  virtual bool GetAutoFill() const;
  virtual TtsConvertCase GetAutoFillConvertCase() const;
  virtual bool GetComboFlag() const;
  virtual TtsDropDownStyle GetDropDownStyle() const;
  virtual void SetDropDownRows(int v);
  virtual void SetDropDownCols(int v);
  virtual void SetValueCol(int v);
  virtual void SetComboDisplayCol(int v);
  virtual void SetValueColSorted(bool v);
  virtual void SetCompareType(TtsComboCompareType v);
  virtual void SetAutoSearch(TtsComboAutoSearchType v);
  virtual void SetAutoFill(bool v);
  virtual void SetAutoFillConvertCase(TtsConvertCase v);
  virtual void SetComboFlag(bool v);
  virtual void SetDropDownStyle(TtsDropDownStyle v);

 private:
  TtsBaseGrid* grid_;
  std::unique_ptr<TtsComboGrid> list_;
};
