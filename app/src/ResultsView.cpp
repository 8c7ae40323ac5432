#include "ResultsView.h"

#include <QHeaderView>
#include <QMouseEvent>

namespace brimo {

QColor ToQColor(TColor c) {
  if (c == clNotSet || c < 0) return QColor();
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

namespace {
Qt::Alignment ToQt(TtsHorzAlignment a) {
  switch (a) {
    case htaLeft: return Qt::AlignLeft | Qt::AlignVCenter;
    case htaRight: return Qt::AlignRight | Qt::AlignVCenter;
    default: return Qt::AlignCenter;
  }
}
}  // namespace

TResultsModel::TResultsModel(TtsGrid* grid, QObject* parent)
    : QAbstractTableModel(parent), grid_(grid) {}

int TResultsModel::rowCount(const QModelIndex& p) const {
  return p.isValid() ? 0 : grid_->Rows();
}

int TResultsModel::columnCount(const QModelIndex& p) const {
  return p.isValid() ? 0 : grid_->Cols();
}

QVariant TResultsModel::data(const QModelIndex& index, int role) const {
  int c = index.column() + 1, r = index.row() + 1;
  if (role == Qt::DisplayRole) {
    Variant v = grid_->CellValue(c, r);
    if (v.IsEmpty() || v.IsNull()) return QString();
    return QString::fromStdString(v.ToString());
  }
  if (role == Qt::ForegroundRole || role == Qt::TextAlignmentRole) {
    TtsDrawInfo info;
    info.Font.Assign(grid_->Font);
    TtsHorzAlignment colAlign = grid_->Col(c)->HorzAlignment;
    info.HorzAlignment = colAlign != htaDefault ? colAlign : grid_->HorzAlignment;
    if (OnGetDrawInfo) OnGetDrawInfo(c, r, info);
    if (role == Qt::ForegroundRole) return ToQColor(info.Font.FontColor());
    return int(ToQt(info.HorzAlignment));
  }
  return QVariant();
}

QVariant TResultsModel::headerData(int section, Qt::Orientation o, int role) const {
  if (role != Qt::DisplayRole) return QVariant();
  if (o == Qt::Horizontal) {
    if (section < 0 || section >= grid_->Cols()) return QVariant();
    return QString::fromStdString(grid_->Col(section + 1)->GetHeading());
  }
  return QString();
}

void TResultsModel::Reload() {
  beginResetModel();
  endResetModel();
}

TResultsView::TResultsView(TtsGrid* grid, QWidget* parent)
    : QTableView(parent), grid_(grid), model_(new TResultsModel(grid, this)) {
  setModel(model_);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  verticalHeader()->setDefaultSectionSize(18);
  verticalHeader()->setFixedWidth(14);
  // As the grid draws: a text wider than its cell is cut at the cell's edge,
  // never shortened with an ellipsis (a number such as 0.001045 would read
  // "0....").
  setTextElideMode(Qt::ElideNone);
  setWordWrap(false);
  horizontalHeader()->setHighlightSections(false);  // headings keep their look
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { SelectionToGrid(); });
}

void TResultsView::Reload() {
  syncing_ = true;
  model_->Reload();
  for (int c = 1; c <= grid_->Cols(); ++c) setColumnWidth(c - 1, grid_->Col(c)->Width);
  syncing_ = false;
  SelectionFromGrid();
  scrollToBottom();
}

void TResultsView::SelectionFromGrid() {
  if (syncing_) return;
  syncing_ = true;
  QItemSelection sel;
  for (int r = 1; r <= grid_->Rows(); ++r)
    if (grid_->IsRowSelected(r))
      sel.select(model_->index(r - 1, 0), model_->index(r - 1, grid_->Cols() - 1));
  selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
  syncing_ = false;
}

void TResultsView::SelectionToGrid() {
  if (syncing_) return;
  int rows = grid_->Rows();
  if (rows < 1) return;
  syncing_ = true;  // the grid's select events do not come back here
  grid_->SelectRows(1, rows, false);
  for (const QModelIndex& i : selectionModel()->selectedRows()) {
    int r = i.row() + 1;
    grid_->SelectRows(r, r, true);
  }
  syncing_ = false;
}

void TResultsView::mousePressEvent(QMouseEvent* e) {
  QTableView::mousePressEvent(e);
  if (OnMouseDown) OnMouseDown(e->button(), int(e->position().x()), int(e->position().y()));
}

}  // namespace brimo
