// A grid's layout read from a stream, columns matched by number or by
// field name (the last input byte chooses), into a grid holding settings
// and values. Malformed input raises EReadError and leaves the grid out of
// the reading state and as it was (its layout, values included, byte for
// byte); after every read, failed or not, the grid passes its model check.
#include "fuzz_support.h"
#include "fuzz_grid.h"
#include "errors.h"
#include "stream.h"
#include "TSGrid_check.h"
#include "TSGrid_layout.h"
#include "TSGrid_persist.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::StartApplication();
  return 0;
}

namespace {
std::string LayoutOf(TtsGrid& g) {
  brimo::MemoryStream m;
  g.SaveToStreamDefault(m, true);
  return m.Bytes();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const bool byNumber = size == 0 || (data[size - 1] & 1) == 0;
  TtsGrid g;
  fuzz_support::FillGrid(g);
  const std::string before = LayoutOf(g);
  bool failed = false;
  try {
    brimo::MemoryStream m(fuzz_support::Bytes(data, size));
    g.LoadFromStream(m, byNumber);
  } catch (const brimo::EReadError&) {
    failed = true;
  }
  if (g.IsReading() || FindPersistState(g)) std::abort();
  if (!CheckGridModel(g).empty()) std::abort();
  if (failed && LayoutOf(g) != before) std::abort();
  return 0;
}
