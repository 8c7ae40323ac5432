// A read-only view of a results grid: shows the columns, headings and
// stored rows of a TtsGrid and lets the user select rows. It stands in for
// the grid's own window until the grid view lands; the grid object stays
// the owner of the data and of the selection.
#pragma once
#include <QAbstractTableModel>
#include <QTableView>
#include <functional>

#include "TSGrid_model.h"

namespace brimo {

// What a draw-info handler may change for one data cell.
struct TtsDrawInfo {
  TsFont Font;
  TColor Color = clNotSet;
  TtsHorzAlignment HorzAlignment = htaDefault;
  TtsVertAlignment VertAlignment = vtaDefault;
};

QColor ToQColor(TColor c);

class TResultsModel : public QAbstractTableModel {
 public:
  explicit TResultsModel(TtsGrid* grid, QObject* parent = nullptr);
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  void Reload();

  std::function<void(int col, int row, TtsDrawInfo& info)> OnGetDrawInfo;

 private:
  TtsGrid* grid_;
};

class TResultsView : public QTableView {
 public:
  explicit TResultsView(TtsGrid* grid, QWidget* parent = nullptr);
  // Re-reads the grid, takes over its row selection and scrolls to the end.
  void Reload();
  // Takes over the grid's row selection (after the grid's rows were
  // selected by the program); nothing while the view itself is passing its
  // selection to the grid.
  void SelectionFromGrid();
  TResultsModel* Model() const { return model_; }

  // Mouse presses as the grid reports them (button, x, y in the view).
  std::function<void(Qt::MouseButton button, int x, int y)> OnMouseDown;

 protected:
  void mousePressEvent(QMouseEvent* e) override;

 private:
  void SelectionToGrid();
  TtsGrid* grid_;
  TResultsModel* model_;
  bool syncing_ = false;
};

}  // namespace brimo
