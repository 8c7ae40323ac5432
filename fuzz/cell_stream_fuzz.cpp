// The cell store's stream: read, written back, read again and written again
// the same. Malformed input raises EReadError; nothing stays in the bitmap
// cache once the stores are gone.
#include "fuzz_support.h"
#include "errors.h"
#include "stream.h"
#include "TS2DStorage.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::StartApplication();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace brimo;
  {
    Tts2DStorage first;
    try {
      MemoryStream in(fuzz_support::Bytes(data, size));
      first.LoadFromStream(in);
    } catch (const EReadError&) {
      return 0;
    }
    MemoryStream once;
    first.SaveToStream(once);
    Tts2DStorage second;
    MemoryStream again(once.Bytes());
    second.LoadFromStream(again);
    MemoryStream twice;
    second.SaveToStream(twice);
    if (twice.Bytes() != once.Bytes()) std::abort();
  }
  if (BitmapCache() && BitmapCache()->Count() != 0) std::abort();
  return 0;
}
