// Appending 10,000 rows of 10 text cells inside one BeginUpdate/EndUpdate
// and painting once, against the same rows put into a QStandardItemModel
// shown by a QTableView and painted once; selecting all of those rows.
// Counter rss_kb: resident-set growth while the rows are added (first run).
//   taskset -c 2 build/bench/brimo_bench --benchmark_filter='Append10k|SelectAllRows'
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QImage>
#include <QStandardItemModel>
#include <QTableView>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include "TSGrid_draw.h"
#include "bench_app.h"

namespace {

constexpr int kRows = 10000, kCols = 10, kWidth = 1024, kHeight = 768;

std::string Text(int c, int r) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "r%dc%d", r, c);
  return buf;
}

long ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * 4;  // 4 KiB pages
}

std::unique_ptr<TtsGrid> EmptyGrid() {
  BenchApp();
  auto g = std::make_unique<TtsGrid>();
  g->SetCols(kCols);
  g->SetRows(0);
  g->SetStoreData(true);
  g->SetBounds(0, 0, kWidth, kHeight);
  g->HandleNeeded();
  return g;
}

void AppendRows(TtsGrid& g) {
  g.BeginUpdate();
  for (int r = 1; r <= kRows; ++r) {
    g.SetRows(r);
    for (int c = 1; c <= kCols; ++c) g.SetCellValue(c, r, brimo::Variant::FromString(Text(c, r)));
  }
  g.EndUpdate();
  g.Update();
}

void BM_GridAppend10kRows(benchmark::State& state) {
  long growth = -1;
  for (auto _ : state) {
    auto g = EmptyGrid();
    long before = ResidentKb();
    AppendRows(*g);
    if (growth < 0) growth = ResidentKb() - before;
    benchmark::DoNotOptimize(g->Surface().constBits());
  }
  state.counters["rss_kb"] = double(growth);
}
BENCHMARK(BM_GridAppend10kRows)->Unit(benchmark::kMillisecond);

void BM_QStandardItemModelAppend10kRows(benchmark::State& state) {
  BenchApp();
  long growth = -1;
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    QStandardItemModel model(0, kCols);
    QTableView view;
    view.setModel(&model);
    view.resize(kWidth, kHeight);
    long before = ResidentKb();
    for (int r = 1; r <= kRows; ++r) {
      QList<QStandardItem*> row;
      for (int c = 1; c <= kCols; ++c) row.append(new QStandardItem(QString::fromStdString(Text(c, r))));
      model.appendRow(row);
    }
    view.render(&image);
    if (growth < 0) growth = ResidentKb() - before;
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["rss_kb"] = double(growth);
}
BENCHMARK(BM_QStandardItemModelAppend10kRows)->Unit(benchmark::kMillisecond);

void BM_GridSelectAllRows(benchmark::State& state) {
  auto g = EmptyGrid();
  AppendRows(*g);
  for (auto _ : state) {
    g->SelectAllRows(false);
    state.PauseTiming();
    g->SelectRows(1, kRows, false);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_GridSelectAllRows)->Unit(benchmark::kMicrosecond);

}  // namespace
