// A grid read as a component stream (its properties, collections and
// stored values). Malformed input raises EReadError and leaves the grid
// out of the reading state.
#include "fuzz_support.h"
#include "errors.h"
#include "stream.h"
#include "TSGrid_persist.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::StartApplication();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TtsGrid g;
  try {
    brimo::MemoryStream m(fuzz_support::Bytes(data, size));
    ReadGridComponent(g, m);
  } catch (const brimo::EReadError&) {}
  if (g.IsReading() || FindPersistState(g)) std::abort();
  return 0;
}
