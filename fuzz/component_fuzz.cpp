// The component reader, on a component with a property of every kind.
// Malformed input raises EReadError.
#include "filer_test_component.h"
#include "fuzz_support.h"
#include "errors.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::StartApplication();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace brimo;
  filer_test::Widget w;
  try {
    MemoryStream m(fuzz_support::Bytes(data, size));
    Reader r(m);
    r.ReadComponent(w);
  } catch (const EReadError&) {}
  return 0;
}
