// Scrolling the grid against Qt's table view with the same content: 100,000
// rows of 12 columns of numbers in a 1280 x 800 window, one line or one page
// down per step, each step repainted and shown. Each run checks that every
// step really reached a paint of the widget (not only a queued request) and
// reports how many data rows each side shows, so the two do the same work.
//   build/bench/brimo_bench --benchmark_filter='Scroll'
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <memory>
#include <string>
#include "TSGrid_draw.h"
#include "bench_app.h"

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
  int Paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++Paints;
    return false;
  }
};

// Fails the run when some step was not painted.
void CheckPainted(benchmark::State& state, const PaintCounter& counter, int rowsShown) {
  state.counters["rows_shown"] = rowsShown;
  if (counter.Paints < state.iterations()) state.SkipWithError("a step was not painted");
}

constexpr int kWidth = 1280, kHeight = 800, kCols = 12, kRows = 100000;
constexpr int kHeading = 40, kRowHeight = 19, kColWidth = 100, kPage = 38;

std::string Number(int c, int r) { return std::to_string(r * 13.25 + c * 0.5); }

// Built once, on the first call; kept until the run ends.
TtsGrid& Grid() {
  static TtsGrid* kept = [] {
    BenchApp();
    auto grid = std::make_unique<TtsGrid>();
    grid->SetCols(kCols);
    grid->SetRows(kRows);
    grid->SetStoreData(true);
    for (int c = 1; c <= kCols; ++c) grid->Col(c)->SetWidth(kColWidth);
    grid->GridRows->RowObject(0)->SetHeight(kHeading);
    grid->SetDefaultRowHeight(kRowHeight);
    for (int r = 1; r <= kRows; ++r)
      for (int c = 1; c <= kCols; ++c)
        grid->SetCellValue(c, r, brimo::Variant::FromString(Number(c, r)));
    grid->SetBounds(0, 0, kWidth, kHeight);
    grid->show();
    QApplication::processEvents();
    return &BenchKeep(std::move(grid));
  }();
  return *kept;
}

// Built once, on the first call; kept until the run ends (the model is the
// view's child).
QTableView& View() {
  static QTableView* kept = [] {
    BenchApp();
    auto v = std::make_unique<QTableView>();
    auto* model = new QStandardItemModel(kRows, kCols, v.get());
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kCols; ++c)
        model->setItem(r, c, new QStandardItem(QString::fromStdString(Number(c + 1, r + 1))));
    v->setModel(model);
    v->resize(kWidth, kHeight);
    // the grid's own look: no frame (the same rows showing) and its font
    v->setFrameShape(QFrame::NoFrame);
    v->setFont(brimo::Font().ToQFont());
    v->verticalHeader()->setMinimumSectionSize(1);
    v->verticalHeader()->setDefaultSectionSize(kRowHeight);
    v->verticalHeader()->setFixedWidth(14);
    v->horizontalHeader()->setFixedHeight(kHeading);
    v->horizontalHeader()->setDefaultSectionSize(kColWidth);
    v->show();
    QApplication::processEvents();
    return &BenchKeep(std::move(v));
  }();
  return *kept;
}

void GridSteps(benchmark::State& state, int step) {
  TtsGrid& g = Grid();
  g.SetTopRow(1);
  QApplication::processEvents();
  PaintCounter counter(&g);
  for (auto _ : state) {
    int next = g.TopRow() + step;
    if (next > g.GetMaxTopRow()) next = 1;
    g.SetTopRow(next);
    g.Update();
    QApplication::processEvents();  // the window shows the new pixels
  }
  CheckPainted(state, counter, g.FullyVisibleRowCount());
}

void ViewSteps(benchmark::State& state, int step) {
  QTableView& v = View();
  QScrollBar* bar = v.verticalScrollBar();
  bar->setValue(0);
  QApplication::processEvents();
  PaintCounter counter(v.viewport());
  for (auto _ : state) {
    int next = bar->value() + step;
    if (next > bar->maximum()) next = 0;
    bar->setValue(next);
    QApplication::processEvents();
  }
  CheckPainted(state, counter, v.viewport()->height() / kRowHeight);
}

void BM_GridScrollLine(benchmark::State& state) { GridSteps(state, 1); }
void BM_QTableViewScrollLine(benchmark::State& state) { ViewSteps(state, 1); }
void BM_GridScrollPage(benchmark::State& state) { GridSteps(state, kPage); }
void BM_QTableViewScrollPage(benchmark::State& state) { ViewSteps(state, kPage); }
BENCHMARK(BM_GridScrollLine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QTableViewScrollLine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GridScrollPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QTableViewScrollPage)->Unit(benchmark::kMicrosecond);

}  // namespace
