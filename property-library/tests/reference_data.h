// The reference data files of the tests (property-library/data/, passed in
// as BRIMO_REFERENCE_DATA). A missing, unreadable or malformed file throws
// std::runtime_error naming the file, so the failing test says which one.
#pragma once

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>

namespace brimo_test {

// `relative` is a path below the data folder, e.g. "lee-kesler/lee-kesler.json".
inline std::string referenceDataPath(const std::string &relative) {
  return std::string(BRIMO_REFERENCE_DATA) + "/" + relative;
}

inline std::string readReferenceText(const std::string &relative) {
  const std::string path = referenceDataPath(relative);
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  if (in) text << in.rdbuf();
  if (!in || text.str().empty())
    throw std::runtime_error("reference data file missing or unreadable: " + path);
  return text.str();
}

inline nlohmann::json readReferenceJson(const std::string &relative) {
  try {
    return nlohmann::json::parse(readReferenceText(relative));
  } catch (const nlohmann::json::exception &e) {
    throw std::runtime_error("reference data file " + referenceDataPath(relative) +
                             " is not valid JSON: " + e.what());
  }
}

}  // namespace brimo_test
