// The grid's painting against Qt's own table view holding the same content:
// a 1280 x 800 window, 40 visible rows of 12 columns of numbers as text.
//   build/bench/brimo_bench --benchmark_filter='Grid|QTableView'
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QStandardItemModel>
#include <QTableView>
#include <memory>
#include <string>
#include "TSGrid_draw.h"
#include "bench_app.h"

namespace {

constexpr int kWidth = 1280, kHeight = 800, kCols = 12, kRows = 60, kVisibleRows = 40;
constexpr int kHeading = 40, kRowHeight = (kHeight - kHeading) / kVisibleRows;  // 19
constexpr int kColWidth = (kWidth - 14) / kCols;                                  // 105

QApplication& App() { return BenchApp(); }

std::string Number(int c, int r) { return std::to_string(r * 13.25 + c * 0.5); }

std::unique_ptr<TtsGrid> MakeGrid() {
  App();
  auto g = std::make_unique<TtsGrid>();
  g->SetCols(kCols);
  g->SetRows(kRows);
  g->SetStoreData(true);
  for (int c = 1; c <= kCols; ++c) g->Col(c)->SetWidth(kColWidth);
  g->GridRows->RowObject(0)->SetHeight(kHeading);
  g->SetDefaultRowHeight(kRowHeight);
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kCols; ++c)
      g->SetCellValue(c, r, brimo::Variant::FromString(Number(c, r)));
  g->SetBounds(0, 0, kWidth, kHeight);
  g->HandleNeeded();
  g->Update();  // the first paint goes straight to the window
  g->Invalidate();
  g->Update();
  return g;
}

void BM_GridPaintFull(benchmark::State& state) {
  auto g = MakeGrid();
  for (auto _ : state) {
    g->Invalidate();
    g->Update();  // the whole client area through the shared canvas onto the surface
    benchmark::DoNotOptimize(g->Surface().constBits());
  }
}
BENCHMARK(BM_GridPaintFull)->Unit(benchmark::kMicrosecond);

void BM_QTableViewPaintFull(benchmark::State& state) {
  App();
  QStandardItemModel model(kRows, kCols);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c)
      model.setItem(r, c, new QStandardItem(QString::fromStdString(Number(c + 1, r + 1))));
  QTableView view;
  view.setModel(&model);
  view.resize(kWidth, kHeight);
  view.verticalHeader()->setMinimumSectionSize(1);
  view.verticalHeader()->setDefaultSectionSize(kRowHeight);
  view.verticalHeader()->setFixedWidth(14);
  view.horizontalHeader()->setFixedHeight(kHeading);
  view.horizontalHeader()->setDefaultSectionSize(kColWidth);
  view.show();
  QApplication::processEvents();
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    view.render(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_QTableViewPaintFull)->Unit(benchmark::kMicrosecond);

void BM_GridSetCellValueVisible(benchmark::State& state) {
  auto g = MakeGrid();
  int k = 0;
  for (auto _ : state) {
    g->SetCellValue(5, 20, brimo::Variant::FromString(Number(k++, 7)));
    g->Update();
  }
}
BENCHMARK(BM_GridSetCellValueVisible)->Unit(benchmark::kMicrosecond);

}  // namespace
