// A bitmap read from its stream: what reads is written, read back and
// written again the same. Malformed input raises EReadError.
#include "fuzz_support.h"
#include "graphics.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::StartApplication();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::StableRoundTrip<brimo::Bitmap>(data, size);
  return 0;
}
