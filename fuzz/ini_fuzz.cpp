// The program's settings file: read, one value written through the file
// and read back from it.
#include "fuzz_support.h"
#include "IniFiles.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::StartApplication();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using brimo::TIniFile;
  const QString path = QString::fromStdString(fuzz_support::WriteInput("settings.ini", data, size));
  TIniFile ini(path);
  ini.ReadString("Options", "Units", "SI");
  ini.ReadInteger("Window", "Left", -1);
  ini.WriteString("Fuzz", "Written", "value");
  ini.WriteInteger("Fuzz", "Count", 42);
  if (!ini.UpdateFile()) std::abort();
  TIniFile check(path);
  if (check.ReadString("fuzz", "written", "") != "value" ||
      check.ReadInteger("FUZZ", "count", 0) != 42)
    std::abort();
  return 0;
}
