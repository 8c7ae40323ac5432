// A grid read as a component stream (its properties, collections and
// stored values) into a grid holding settings and values. Malformed input
// raises EReadError and leaves the grid out of the reading state and as it
// was (its form, values included, byte for byte); after every read, failed
// or not, the grid passes its model check.
#include "fuzz_support.h"
#include "errors.h"
#include "stream.h"
#include "TSGrid_check.h"
#include "TSGrid_persist.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::StartApplication();
  return 0;
}

namespace {
void Fill(TtsGrid& g) {
  g.SetCols(3);
  g.SetRows(4);
  g.SetStoreData(true);
  g.Col(1)->SetFieldName("T");
  g.Col(2)->SetFieldName("P");
  g.Col(2)->SetColor(0x0000FF00);
  g.GridRows->EnsureRow(3)->SetColor(0x00FF0000);
  g.SetCellColor(2, 4, 0x000000FF);
  for (int r = 1; r <= 4; ++r)
    for (int c = 1; c <= 3; ++c)
      g.SetCellValue(c, r, brimo::Variant::FromString("keep" + std::to_string(c * 10 + r)));
}
std::string FormOf(TtsGrid& g) {
  brimo::MemoryStream m;
  WriteGridComponent(g, m);
  return m.Bytes();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TtsGrid g;
  Fill(g);
  const std::string before = FormOf(g);
  bool failed = false;
  try {
    brimo::MemoryStream m(fuzz_support::Bytes(data, size));
    ReadGridComponent(g, m);
  } catch (const brimo::EReadError&) {
    failed = true;
  }
  if (g.IsReading() || FindPersistState(g)) std::abort();
  if (!CheckGridModel(g).empty()) std::abort();
  if (failed && FormOf(g) != before) std::abort();
  return 0;
}
