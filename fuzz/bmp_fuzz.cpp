// A bitmap read from its stream: what reads is written, read back and
// written again the same. Malformed input raises EReadError.
#include "fuzz_support.h"
#include "errors.h"
#include "graphics.h"
#include "stream.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::StartApplication();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace brimo;
  Bitmap first;
  try {
    MemoryStream in(fuzz_support::Bytes(data, size));
    first.LoadFromStream(in);
  } catch (const EReadError&) {
    return 0;
  }
  MemoryStream once;
  first.SaveToStream(once);
  Bitmap second;
  MemoryStream again(once.Bytes());
  second.LoadFromStream(again);
  MemoryStream twice;
  second.SaveToStream(twice);
  if (twice.Bytes() != once.Bytes()) std::abort();
  return 0;
}
