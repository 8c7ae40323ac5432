// What the fuzz harnesses share: a QApplication for the readers that draw
// or measure text, and a private folder for the readers that take a file.
//
// Each harness feeds one reader of outside bytes. Malformed input must end
// in the reader's own error (named in each harness); any other exception,
// a sanitizer report, a hang or a broken round trip is a finding.
#pragma once
#include <QApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include "errors.h"
#include "file_conditions.h"
#include "stream.h"

namespace fuzz_support {

// A folder of this process only (mkdtemp, mode 0700), removed with what it
// holds when the process ends (its destructor runs at exit).
inline const std::filesystem::path& PrivateDir() {
  static const file_conditions::Folder folder;
  return folder.dir;
}

inline void StartApplication() {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt's runtime files, in a folder made before the application and so
  // removed after it.
  static const file_conditions::Folder runtime;
  file_conditions::KeepQtRuntimeFilesIn(runtime);
  static int argc = 1;
  static char name[] = "brimo_fuzz";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
}

// Writes the input as the named file of the private folder.
inline std::string WriteInput(const char* name, const uint8_t* data, size_t size) {
  std::string path = (PrivateDir() / name).string();
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!f.flush()) std::abort();
  return path;
}

inline std::string Bytes(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// A reader and its writer agree: what T reads from the input it writes, reads
// back and writes again the same bytes. False when the input raises
// EReadError.
template <class T>
bool StableRoundTrip(const uint8_t* data, size_t size) {
  T first;
  try {
    brimo::MemoryStream in(Bytes(data, size));
    first.LoadFromStream(in);
  } catch (const brimo::EReadError&) {
    return false;
  }
  brimo::MemoryStream once;
  first.SaveToStream(once);
  T second;
  brimo::MemoryStream again(once.Bytes());
  second.LoadFromStream(again);
  brimo::MemoryStream twice;
  second.SaveToStream(twice);
  if (twice.Bytes() != once.Bytes()) std::abort();
  return true;
}

}  // namespace fuzz_support
