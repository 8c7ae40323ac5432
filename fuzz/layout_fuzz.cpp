// A grid's layout read from a stream, columns matched by number or by
// field name (the last input byte chooses). Malformed input raises
// EReadError and leaves the grid out of the reading state.
#include "fuzz_support.h"
#include "errors.h"
#include "stream.h"
#include "TSGrid_layout.h"
#include "TSGrid_persist.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::StartApplication();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const bool byNumber = size == 0 || (data[size - 1] & 1) == 0;
  TtsGrid g;
  try {
    brimo::MemoryStream m(fuzz_support::Bytes(data, size));
    g.LoadFromStream(m, byNumber);
  } catch (const brimo::EReadError&) {}
  if (g.IsReading() || FindPersistState(g)) std::abort();
  return 0;
}
