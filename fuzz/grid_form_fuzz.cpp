// A grid read as a component stream (its properties, collections and
// stored values) into a grid holding settings and values. Malformed input
// raises EReadError and leaves the grid out of the reading state and as it
// was (its form, values included, byte for byte); after every read, failed
// or not, the grid passes its model check.
#include "fuzz_support.h"
#include "fuzz_grid.h"
#include "errors.h"
#include "stream.h"
#include "TSGrid_check.h"
#include "TSGrid_persist.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::StartApplication();
  return 0;
}

namespace {
std::string FormOf(TtsGrid& g) {
  brimo::MemoryStream m;
  WriteGridComponent(g, m);
  return m.Bytes();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TtsGrid g;
  fuzz_support::FillGrid(g);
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
