// The page plan of a printed results table of 10,000 rows: layout, every row
// handed to the report and placed on its page, totals summed.
#include <benchmark/benchmark.h>
#include <QApplication>
#include "TSGridReport.h"
#include "bench_app.h"

static void BM_GridReportPlan10kRows(benchmark::State& state) {
  BenchApp();
  TtsGrid grid;
  grid.SetStoreData(true);
  grid.SetCols(6);
  grid.SetRows(10000);
  for (int c = 1; c <= 6; ++c) grid.Col(c)->PrintTotals = c == 6;
  for (int r = 1; r <= 10000; ++r) {
    for (int c = 1; c <= 6; ++c) {
      grid.SetCellValue(c, r, brimo::Variant::FromString(std::to_string(r * c) + ".25"));
    }
  }
  TosGridReport report;
  grid.SetGridReport(&report);
  report.PrintLineMode = lmBanded;
  report.PrintBandColor = brimo::clYellow;
  for (auto _ : state) {
    report.PrepareGridForm(grid);
    brimo::PagePlan plan = PrintGridForm()->Plan();
    benchmark::DoNotOptimize(plan.Pages.size());
  }
  grid.SetGridReport(nullptr);
}
BENCHMARK(BM_GridReportPlan10kRows)->Unit(benchmark::kMillisecond);
