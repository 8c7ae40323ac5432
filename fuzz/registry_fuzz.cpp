// The registry store read from its file: every key under every root is
// opened and every value read, then one value is written and read back by
// a second registry object. Reading a damaged file never raises.
#include <deque>
#include "fuzz_support.h"
#include "registry.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::StartApplication();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace brimo;
  const std::string path = fuzz_support::WriteInput("registry.ini", data, size);
  Registry r(path);
  for (uint32_t root = HKEY_CLASSES_ROOT; root <= HKEY_DYN_DATA; ++root) {
    r.SetRootKey(root);
    std::deque<std::string> pending{""};
    for (int visited = 0; !pending.empty() && visited < 64; ++visited) {
      std::string key = pending.front();
      pending.pop_front();
      if (!r.OpenKey("\\" + key, false)) std::abort();  // listed, so it exists
      for (const std::string& name : r.GetValueNames()) {
        if (r.GetDataType(name) == RegDataType::Binary)
          r.ReadBinaryData(name);
        else
          r.ReadString(name);
      }
      for (const std::string& sub : r.GetKeyNames())
        pending.push_back(key.empty() ? sub : key + "\\" + sub);
    }
  }
  r.SetRootKey(HKEY_CURRENT_USER);
  r.OpenKey("\\Software\\Fuzz", true);
  r.WriteString("Written", "a\\b\nc");
  Registry check(path);
  if (!check.OpenKey("\\software\\fuzz", false) || check.ReadString("written") != "a\\b\nc")
    std::abort();
  return 0;
}
