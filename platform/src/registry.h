// The registry's hierarchical keys and typed values, kept in one INI file.
//
// Each key is a section named by its root and its path
// ("[HKEY_CURRENT_USER\Software\Brimo]"); key paths are matched without
// regard to letter case, as on the original platform, and keep the case in
// which they were created. Values carry their type: "name=S:text" for a
// string (backslash escapes for "\", new lines and returns) and
// "name=B:hex" for binary data; "@" names the key's default value. The
// file's path is injectable (SetDefaultStorePath, or per object), so tests
// and the program each choose where it lives. Each object parses the file
// again only when its bytes changed since the object last read or wrote it;
// every change applies itself to the file as it is now and writes it back
// whole (WriteWholeFile), with the store's folder locked from the read to
// the write, so two registry objects, also of two processes, never undo
// each other's changes.
//
// A key path (root name included) has at most MaxKeyDepth parts and
// MaxKeyPathLength characters; empty parts ("a\\b", a trailing "\") name
// no key. Creating a key past the limits raises ERegistryError; a section of
// the file past them is skipped with its values, as is any line that does
// not parse.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "object.h"

namespace brimo {

constexpr uint32_t HKEY_CLASSES_ROOT = 0x80000000u;
constexpr uint32_t HKEY_CURRENT_USER = 0x80000001u;
constexpr uint32_t HKEY_LOCAL_MACHINE = 0x80000002u;
constexpr uint32_t HKEY_USERS = 0x80000003u;
constexpr uint32_t HKEY_PERFORMANCE_DATA = 0x80000004u;
constexpr uint32_t HKEY_CURRENT_CONFIG = 0x80000005u;
constexpr uint32_t HKEY_DYN_DATA = 0x80000006u;

class RegistryStore;

enum class RegDataType { Unknown, String, ExpandString, Integer, Binary };

class Registry : public Object {
 public:
  static constexpr size_t MaxKeyDepth = 64;
  static constexpr size_t MaxKeyPathLength = 1024;

  Registry();  // the default store
  explicit Registry(std::string storePath);
  ~Registry() override;

  // Where registry objects created without a path keep their keys.
  static void SetDefaultStorePath(const std::string& path);
  static std::string DefaultStorePath();
  const std::string& StorePath() const { return path_; }

  uint32_t RootKey() const { return root_; }
  void SetRootKey(uint32_t root);              // closes the current key
  static std::string RootName(uint32_t root);  // "" for an unknown root
  bool LazyWrite = true;                       // kept for callers; every change is written at once

  // A key path starting with "\" is taken from the root, any other from
  // the current key. Returns false when the key does not exist and
  // canCreate is false.
  bool OpenKey(const std::string& key, bool canCreate);
  bool OpenKeyReadOnly(const std::string& key) { return OpenKey(key, false); }
  bool KeyExists(const std::string& key);
  bool CreateKey(const std::string& key);
  bool DeleteKey(const std::string& key);  // the key and every key below it
  void CloseKey();
  bool HasCurrentKey() const { return open_; }
  const std::string& CurrentPath() const { return current_; }

  bool ValueExists(const std::string& name);
  RegDataType GetDataType(const std::string& name);
  int GetDataSize(const std::string& name);         // -1 when missing
  std::string ReadString(const std::string& name);  // ERegistryError when missing or not a string
  void WriteString(const std::string& name, const std::string& value);
  std::string ReadBinaryData(const std::string& name);  // ERegistryError when missing or not binary
  void WriteBinaryData(const std::string& name, const std::string& bytes);
  bool DeleteValue(const std::string& name);
  std::vector<std::string> GetValueNames();
  std::vector<std::string> GetKeyNames();  // direct sub-keys

 private:
  std::string Absolute(const std::string& key) const;
  std::string Section(const std::string& absPath) const;
  void RequireKey(const std::string& op) const;
  RegistryStore& Store();  // the file as it is now, parsed again only after a change
  void PutValue(const std::string& name, char type, const std::string& data);
  std::string path_;
  std::unique_ptr<RegistryStore> store_;
  uint32_t root_ = HKEY_CURRENT_USER;
  std::string current_;  // absolute path without leading "\"
  bool open_ = false;
};

}  // namespace brimo
