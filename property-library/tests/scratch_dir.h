// A private scratch folder for one test: made fresh under the test
// framework's temporary folder with a unique name (so tests run side by side,
// by several builds at once, never share a file) and removed with everything
// in it when the test ends.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace brimo_test {

class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = testing::TempDir() + "brimo-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) throw std::runtime_error("cannot make a scratch folder in " + pattern);
    path_ = buf.data();
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir &) = delete;
  ScratchDir &operator=(const ScratchDir &) = delete;

  // The folder, ending in '/'.
  std::string Path() const { return path_ + "/"; }

 private:
  std::string path_;
};

}  // namespace brimo_test
