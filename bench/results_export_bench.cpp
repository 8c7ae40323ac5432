// The comma-separated export of a results table of 100,000 rows: the text
// built from the grid's cells and written to a file.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include "ResultsCommands.h"
#include "bench_app.h"

static void BM_ResultsCsvExport100kRows(benchmark::State& state) {
  BenchApp();
  constexpr int kRows = 100000, kCols = 10;
  TtsGrid grid;
  grid.SetStoreData(true);
  grid.SetCols(kCols);
  grid.SetRows(kRows);
  for (int c = 1; c <= kCols; ++c) grid.Col(c)->SetHeading("Column " + std::to_string(c));
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kCols; ++c)
      grid.SetCellValue(c, r, brimo::Variant::FromString(std::to_string(r * c) + ",125"));
  QTemporaryDir dir;
  const QString path = dir.path() + "/results.csv";
  for (auto _ : state) brimo::WriteResultsFile(path, brimo::ResultsCsvText(grid));
}
BENCHMARK(BM_ResultsCsvExport100kRows)->Unit(benchmark::kMillisecond);
