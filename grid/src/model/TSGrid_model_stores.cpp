// Display order bookkeeping: visible-position lists, selections, the column
// and row stores, the stored cell values and the base geometry.
#include <algorithm>

#include "TSGrid_model.h"
#include "text.h"

// ----- TtsVisibleItems -----

int TtsVisibleItems::Item(int n) const {
  if (!Materialised) return n;
  if (n < 1 || n > int(items_.size())) return 0;
  return items_[n - 1];
}

int TtsVisibleItems::LowerBound(int position) const {
  return int(std::lower_bound(items_.begin(), items_.end(), position) - items_.begin()) + 1;
}

// Positions start at 1: position 0 (the row bar, the heading row) is never
// listed, so it is not found, where Item's 0 for "outside" would match it.
bool TtsVisibleItems::Find(int position, int& index) const {
  if (position <= VisibleCount && position >= 1 && Item(position) == position) {
    index = position;
    return true;
  }
  if (Materialised) {
    index = LowerBound(position);
    return index <= int(items_.size()) && items_[index - 1] == position;
  }
  index = VisibleCount + 1;
  return false;
}

void TtsVisibleItems::Add(int position) {
  if (!Materialised) return;
  int i = LowerBound(position);
  if (i <= int(items_.size()) && items_[i - 1] == position) return;
  items_.insert(items_.begin() + (i - 1), position);
  VisibleCount = int(items_.size());
}

void TtsVisibleItems::Remove(int position) {
  if (!Materialised) Fill(VisibleCount, 1);
  int i = LowerBound(position);
  if (i <= int(items_.size()) && items_[i - 1] == position) items_.erase(items_.begin() + (i - 1));
  VisibleCount = int(items_.size());
}

void TtsVisibleItems::SetCount(int count, int firstNew) {
  if (count == VisibleCount) return;
  VisibleCount = count;
  if (Materialised) Fill(count, firstNew);
}

void TtsVisibleItems::Fill(int count, int start) {
  int old = int(items_.size());
  if (count < old) {
    items_.resize(std::max(count, 0));
  } else {
    for (int i = old; i < count; ++i) items_.push_back(start + (i - old));
  }
  Materialised = true;
}

void TtsVisibleItems::MoveItem(int from, int to) {
  if (!Materialised || from == to) return;
  bool had = false;
  auto it = std::find(items_.begin(), items_.end(), from);
  if (it != items_.end()) {
    items_.erase(it);
    had = true;
  }
  for (int& p : items_) {
    if (from < to && p > from && p <= to)
      --p;
    else if (to < from && p >= to && p < from)
      ++p;
  }
  if (had) items_.insert(std::lower_bound(items_.begin(), items_.end(), to), to);
  VisibleCount = int(items_.size());
}

// ----- the shared store -----

template <class Item>
void TtsItemStore<Item>::Resize(int oldCount, int newCount) {
  if (oldCount == newCount) return;
  for (int i = newCount; i < oldCount && i < int(items_.size()); ++i) items_[size_t(i)].reset();
  items_.resize(size_t(std::max(newCount, 0)));
  ResizeExtras(std::max(newCount, 0));
  Count = int(items_.size());
  for (int i = oldCount; i < newCount; ++i) AddItem(i);
}

template <class Item>
void TtsItemStore<Item>::UpdateCount(int oldCount) {
  Resize(oldCount, axis_ == TtsAxis::Cols ? grid_->ColCount() : grid_->RowCount());
}

template <class Item>
void TtsItemStore<Item>::FreeRange(int first, int end) {
  for (int i = std::max(first, 0); i < end && i < Count; ++i) items_[size_t(i)].reset();
}

template class TtsItemStore<TtsCol>;
template class TtsItemStore<TtsRow>;

// ----- TtsGridCols -----

TtsGridCols::TtsGridCols(TtsBaseGrid* grid, int count) : TtsItemStore(grid, TtsAxis::Cols) {
  Resize(0, count);
}

// The objects go while the whole store stands (their destructors reach back
// into the grid).
TtsGridCols::~TtsGridCols() { items_.clear(); }

std::unique_ptr<TtsCol> TtsGridCols::CreateColumn() { return std::make_unique<TtsCol>(grid_); }

std::unique_ptr<TtsGridCols> TtsGridCols::CreateUnboundFor(TtsBaseGrid* grid, int count) const {
  return std::make_unique<TtsGridCols>(grid, count);
}

void TtsGridCols::AddItem(int i) {
  auto c = CreateColumn();
  c->DisplayCol = i;
  c->Width = c->BaseWidth = grid_->GetColWidth(i);
  c->Id = NextId++;
  items_[size_t(i)] = std::move(c);
}

TtsCol* TtsGridCols::GetCol(const brimo::Variant& key) {
  if (key.Type() == brimo::VarType::String) return FindByFieldName(key.ToString());
  int i = key.ToInt32();
  if (i >= 0 && i <= Count - 1) return items_[i].get();
  grid_->CheckIndex(TtsAxis::Cols, i, 0, Count - 1);
  return nullptr;
}

// Letter case is ignored for every letter, not only ASCII ones: field names
// come from users and data sources in any language.
TtsCol* TtsGridCols::FindByFieldName(const std::string& text) {
  for (int i = 1; i < Count; ++i)
    if (items_[i] && brimo::AnsiSameText(items_[i]->FieldName, text)) return items_[i].get();
  return nullptr;
}

void TtsGridCols::MoveCols(int from, int to, int n) {
  if (n == 0 || from == to) return;
  std::vector<std::unique_ptr<TtsCol>> tmp(n);
  for (int k = 0; k < n; ++k) tmp[k] = std::move(items_[from + k]);
  for (int k = 0; k < n; ++k) {
    // entries of the source not overwritten stay cleared (moved-from)
    items_[to + k] = std::move(tmp[k]);
  }
}

// ----- TtsGridRows -----

TtsGridRows::TtsGridRows(TtsBaseGrid* grid, int count) : TtsItemStore(grid, TtsAxis::Rows) {
  Resize(0, count);
}

TtsGridRows::~TtsGridRows() { items_.clear(); }

std::unique_ptr<TtsRow> TtsGridRows::CreateRow() { return std::make_unique<TtsRow>(grid_); }

void TtsGridRows::ResizeExtras(int newCount) {
  ids_.resize(size_t(newCount));
  if (hasMap_) map_.resize(size_t(newCount));
}

void TtsGridRows::AddItem(int i) {
  if (hasMap_) map_[size_t(i)] = i;
  ids_[size_t(i)] = NextId++;
  if (i == 0) EnsureRow(0);
}

TtsRow* TtsGridRows::GetRow(int dataRow) {
  if (dataRow >= 0 && dataRow <= Count - 1) return items_[dataRow].get();
  grid_->CheckIndex(TtsAxis::Rows, dataRow, 0, Count - 1);
  return nullptr;
}

TtsRow* TtsGridRows::EnsureRow(int dataRow) {
  if (dataRow < 0 || dataRow >= Count) return nullptr;
  if (items_[dataRow]) return items_[dataRow].get();
  auto r = CreateRow();
  r->DataRow = dataRow;
  if (dataRow == 0) {
    r->Height = grid_->DefaultRowHeight();
  } else {
    r->Height = grid_->GetRowHeight(MapIndex(dataRow));
  }
  // The base height is read where the row stands, like its height: read at
  // the position numbered like the data row, a moved row would take another
  // row's height as its own and could never be released again.
  r->BaseHeight = r->Height;
  items_[dataRow] = std::move(r);
  return items_[dataRow].get();
}

void TtsGridRows::FreeRow(int dataRow) {
  if (dataRow >= 0 && dataRow < Count) items_[dataRow].reset();
}

void TtsGridRows::DisposeIfDefault(int dataRow) {
  if (dataRow > 0 && dataRow < Count && items_[dataRow] && items_[dataRow]->IsDisposable())
    FreeRow(dataRow);
}

int TtsGridRows::MapIndex(int dataRow) const {
  if (hasMap_ && dataRow >= 0 && dataRow < int(map_.size())) return map_[dataRow];
  return dataRow;
}

void TtsGridRows::SetMapIndex(int dataRow, int position) {
  if (hasMap_ && dataRow >= 0 && dataRow < int(map_.size())) map_[dataRow] = position;
}

void TtsGridRows::CreateIndexMap() {
  if (hasMap_) return;
  map_.resize(Count);
  for (int i = 0; i < Count; ++i) map_[i] = i;
  hasMap_ = true;
}

int TtsGridRows::GetRowHeight(int dataRow) {
  TtsRow* r = RowObject(dataRow);
  return r ? r->Height : grid_->DefaultRowHeight();
}

void TtsGridRows::SetRowHeight(int dataRow, int height) {
  if (height != grid_->DefaultRowHeight() || RowObject(dataRow)) {
    TtsRow* r = EnsureRow(dataRow);
    if (!r) return;
    r->Height = height;
    DisposeIfDefault(dataRow);
  }
}

int TtsGridRows::GetRowBaseHeight(int dataRow) {
  TtsRow* r = RowObject(dataRow);
  return r ? r->BaseHeight : grid_->InitialDefaultRowHeight;
}

void TtsGridRows::SetRowBaseHeight(int dataRow, int height) {
  if (height != grid_->InitialDefaultRowHeight || RowObject(dataRow)) {
    TtsRow* r = EnsureRow(dataRow);
    if (!r) return;
    r->BaseHeight = height;
    DisposeIfDefault(dataRow);
  }
}

void TtsGridRows::ResizeRow(int dataRow, int height) {
  TtsRow* r = EnsureRow(dataRow);
  if (!r) return;
  r->SetHeightNoNotify(height);
  DisposeIfDefault(dataRow);
}

void TtsGridRows::MoveRows(int from, int to, int n) {
  if (n == 0 || from == to) return;
  std::vector<std::unique_ptr<TtsRow>> tmp(n);
  std::vector<int> tid(ids_.begin() + from, ids_.begin() + from + n);
  std::vector<int> tmap;
  if (hasMap_) tmap.assign(map_.begin() + from, map_.begin() + from + n);
  for (int k = 0; k < n; ++k) tmp[k] = std::move(items_[from + k]);
  for (int k = 0; k < n; ++k) {
    items_[to + k] = std::move(tmp[k]);
    ids_[to + k] = tid[k];
    if (hasMap_) map_[to + k] = tmap[k];
  }
}

int TtsGridRows::ObjectCount() const {
  int n = 0;
  for (auto& r : items_) n += r ? 1 : 0;
  return n;
}
