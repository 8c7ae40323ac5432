// The cell store's stream: read, written back, read again and written again
// the same. Malformed input raises EReadError; nothing stays in the bitmap
// cache once the stores are gone.
#include "fuzz_support.h"
#include "TS2DStorage.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::StartApplication();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::StableRoundTrip<brimo::Tts2DStorage>(data, size);
  if (brimo::BitmapCache() && brimo::BitmapCache()->Count() != 0) std::abort();
  return 0;
}
