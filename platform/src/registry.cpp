#include "registry.h"
#include <fcntl.h>
#include <sys/file.h>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <unordered_map>
#include <unistd.h>
#include "errors.h"
#include "stream.h"

namespace brimo {

namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

struct Value {
  std::string Name;  // "" is the default value
  char Type = 'S';   // 'S' string, 'B' binary
  std::string Data;
};
struct Key {
  std::string Path;  // "HKEY_CURRENT_USER\Software\X" as first created
  std::vector<Value> Values;
};

std::string EscapeText(const std::string& s, bool name) {
  std::string o;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '\\')
      o += "\\\\";
    else if (c == '\n')
      o += "\\n";
    else if (c == '\r')
      o += "\\r";
    else if (name && c == '=')
      o += "\\=";
    else if (name && i == 0 && (c == '[' || c == ';' || c == '@')) {
      o += '\\';
      o += c;
    } else
      o += c;
  }
  return o;
}

std::string UnescapeText(const std::string& s) {
  std::string o;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      char n = s[++i];
      o += n == 'n' ? '\n' : n == 'r' ? '\r' : n;
    } else
      o += s[i];
  }
  return o;
}

// Position of the first unescaped "=" in a line, npos when none.
size_t FindSeparator(const std::string& line) {
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\\') {
      ++i;
      continue;
    }
    if (line[i] == '=') return i;
  }
  return std::string::npos;
}

const char* kHex = "0123456789abcdef";

bool HexDecode(const std::string& h, std::string& out) {
  if (h.size() % 2) return false;
  out.clear();
  out.reserve(h.size() / 2);
  for (size_t i = 0; i < h.size(); i += 2) {
    auto nib = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      return -1;
    };
    int a = nib(h[i]), b = nib(h[i + 1]);
    if (a < 0 || b < 0) return false;
    out += static_cast<char>(a * 16 + b);
  }
  return true;
}

// Normalises a key path: no empty parts, no leading or trailing "\".
std::string CleanPath(const std::string& p) {
  std::string out, part;
  auto flush = [&] {
    if (!part.empty()) {
      if (!out.empty()) out += '\\';
      out += part;
      part.clear();
    }
  };
  for (char c : p) {
    if (c == '\\')
      flush();
    else
      part += c;
  }
  flush();
  return out;
}

// Holds the store's folder locked (flock) from the read before a change to
// the write after it, so that two processes changing one store never undo
// each other's changes (the file itself is replaced at every write, so its
// own lock would not last). Advisory, and best effort: a folder that cannot
// be opened is not locked.
class StoreChangeLock {
 public:
  explicit StoreChangeLock(const std::string& storePath) {
    const std::filesystem::path p(storePath);
    const std::filesystem::path dir = p.has_parent_path() ? p.parent_path() : ".";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    fd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ >= 0)
      while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {}
  }
  ~StoreChangeLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  StoreChangeLock(const StoreChangeLock&) = delete;
  StoreChangeLock& operator=(const StoreChangeLock&) = delete;

 private:
  int fd_ = -1;
};

// The whole file; "" with exists false when there is none. A store named
// by a pipe or a device holds nothing; writing it raises as for any such
// node. A store that is there but cannot be read is not an empty one: the
// next write would replace every key in it.
std::string ReadFile(const std::string& path, bool& exists) {
  std::error_code ec;
  exists = std::filesystem::is_regular_file(path, ec);
  if (!exists) return {};
  try {
    return ReadWholeFile(path);
  } catch (const EBrimoError& e) {
    throw ERegistryError("Cannot read the registry store " + path + ". " + e.what());
  }
}

}  // namespace

// The parsed file: keys in file order, each found by its lower-cased path.
// Parsing is linear in the file's size: every section names its key once,
// parents are looked up in the index, and a name past the limits is skipped.
class RegistryStore {
 public:
  std::deque<Key> Keys;

  Key* Find(const std::string& section) {
    auto it = index_.find(Lower(section));
    return it == index_.end() ? nullptr : it->second;
  }

  // The key of a clean section (no empty parts), created with every parent
  // that is missing. ERegistryError past the limits of a key name.
  Key& Ensure(const std::string& section) {
    if (!WithinLimits(section))
      throw ERegistryError("Invalid registry key: a key path has at most " +
                           std::to_string(Registry::MaxKeyDepth) + " parts and " +
                           std::to_string(Registry::MaxKeyPathLength) + " characters");
    const std::string lower = Lower(section);
    if (auto it = index_.find(lower); it != index_.end()) return *it->second;
    // Parents exist as keys too, as on the original platform.
    Key* key = nullptr;
    for (size_t end = section.find('\\');; end = section.find('\\', end + 1)) {
      const size_t n = end == std::string::npos ? section.size() : end;
      auto [it, added] = index_.try_emplace(lower.substr(0, n), nullptr);
      if (added) {
        Keys.push_back(Key{section.substr(0, n), {}});
        it->second = &Keys.back();
      }
      key = it->second;
      if (end == std::string::npos) break;
    }
    return *key;
  }

  static bool WithinLimits(const std::string& section) {
    if (section.empty() || section.size() > Registry::MaxKeyPathLength) return false;
    size_t parts = 1;
    for (char c : section)
      if (c == '\\' && ++parts > Registry::MaxKeyDepth) return false;
    return true;
  }

  // Keeps the keys for which keep() holds.
  template <class Pred>
  size_t RemoveKeysUnless(Pred keep) {
    std::deque<Key> kept;
    for (auto& k : Keys)
      if (keep(k)) kept.push_back(std::move(k));
    size_t removed = Keys.size() - kept.size();
    Keys = std::move(kept);
    index_.clear();
    for (auto& k : Keys) index_.emplace(Lower(k.Path), &k);
    return removed;
  }

  void Clear() {
    Keys.clear();
    index_.clear();
  }

  // Parses the file again only when its bytes differ from those last read
  // or written (a comparison, not a parse, on every call).
  void Refresh(const std::string& path) {
    bool exists = false;
    std::string bytes = ReadFile(path, exists);
    if (current_ && exists == exists_ && bytes == bytes_) return;
    current_ = false;
    Parse(bytes);
    bytes_ = std::move(bytes);
    exists_ = exists;
    current_ = true;
  }

  // Writes the changed store; after a failure the next call parses the file.
  void Commit(const std::string& path) {
    current_ = false;
    bytes_ = Save(path);
    exists_ = true;
    current_ = true;
  }

  void Parse(const std::string& bytes) {
    Clear();
    std::istringstream f(bytes);
    std::string line;
    Key* cur = nullptr;
    // values of the current key by lower-cased name, while it is read
    std::unordered_map<std::string, size_t> names;
    // A line that does not parse is skipped; the rest of the file still
    // counts. So is a section whose name is past the limits, with its values.
    while (std::getline(f, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty() || line[0] == ';') continue;
      if (line[0] == '[') {
        size_t e = line.rfind(']');
        cur = nullptr;
        names.clear();
        if (e == std::string::npos || e < 2) continue;
        std::string section = CleanPath(line.substr(1, e - 1));
        if (!WithinLimits(section)) continue;
        cur = &Ensure(section);
        for (size_t i = 0; i < cur->Values.size(); ++i)
          names.emplace(Lower(cur->Values[i].Name), i);
        continue;
      }
      if (!cur) continue;
      size_t eq = FindSeparator(line);
      if (eq == std::string::npos || line.size() < eq + 3 || line[eq + 2] != ':') continue;
      std::string rawName = line.substr(0, eq);
      Value v;
      v.Name = rawName == "@" ? std::string() : UnescapeText(rawName);
      v.Type = line[eq + 1];
      std::string data = line.substr(eq + 3);
      if (v.Type == 'S')
        v.Data = UnescapeText(data);
      else if (v.Type == 'B') {
        if (!HexDecode(data, v.Data)) continue;
      } else
        continue;
      auto [it, added] = names.try_emplace(Lower(v.Name), cur->Values.size());
      if (added)
        cur->Values.push_back(std::move(v));
      else
        cur->Values[it->second] = std::move(v);
    }
  }

  // Writes the whole store or nothing (WriteWholeFile); returns the bytes written.
  std::string Save(const std::string& path) {
    std::ostringstream o;
    o << "; Brimo registry store\n";
    for (const auto& k : Keys) {
      o << '[' << k.Path << "]\n";
      for (const auto& v : k.Values) {
        o << (v.Name.empty() ? std::string("@") : EscapeText(v.Name, true)) << '=' << v.Type << ':';
        if (v.Type == 'B')
          for (unsigned char c : v.Data) o << kHex[c >> 4] << kHex[c & 15];
        else
          o << EscapeText(v.Data, false);
        o << '\n';
      }
    }
    std::filesystem::path p(path);
    std::error_code ec;
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    try {
      WriteWholeFile(path, o.str());
    } catch (const EBrimoError& e) {
      throw ERegistryError("Cannot write the registry store " + path + ". " + e.what());
    }
    return o.str();
  }

 private:
  std::unordered_map<std::string, Key*> index_;
  std::string bytes_;  // the file that Keys hold
  bool exists_ = false;
  bool current_ = false;
};

namespace {

Value* FindValue(Key* k, const std::string& name) {
  if (!k) return nullptr;
  std::string l = Lower(name);
  for (auto& v : k->Values)
    if (Lower(v.Name) == l) return &v;
  return nullptr;
}

std::string& DefaultPathRef() {
  static std::string p = [] {
    if (const char* e = std::getenv("BRIMO_REGISTRY_FILE"); e && *e) return std::string(e);
    std::string base;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x)
      base = x;
    else if (const char* h = std::getenv("HOME"); h && *h)
      base = std::string(h) + "/.config";
    else
      base = ".";
    return base + "/brimo/registry.ini";
  }();
  return p;
}

}  // namespace

Registry::Registry() : path_(DefaultPathRef()), store_(std::make_unique<RegistryStore>()) {}
Registry::Registry(std::string storePath)
    : path_(std::move(storePath)), store_(std::make_unique<RegistryStore>()) {}

RegistryStore& Registry::Store() {
  store_->Refresh(path_);
  return *store_;
}
Registry::~Registry() { CloseKey(); }

void Registry::SetDefaultStorePath(const std::string& path) { DefaultPathRef() = path; }
std::string Registry::DefaultStorePath() { return DefaultPathRef(); }

std::string Registry::RootName(uint32_t root) {
  switch (root) {
    case HKEY_CLASSES_ROOT:
      return "HKEY_CLASSES_ROOT";
    case HKEY_CURRENT_USER:
      return "HKEY_CURRENT_USER";
    case HKEY_LOCAL_MACHINE:
      return "HKEY_LOCAL_MACHINE";
    case HKEY_USERS:
      return "HKEY_USERS";
    case HKEY_PERFORMANCE_DATA:
      return "HKEY_PERFORMANCE_DATA";
    case HKEY_CURRENT_CONFIG:
      return "HKEY_CURRENT_CONFIG";
    case HKEY_DYN_DATA:
      return "HKEY_DYN_DATA";
    default:
      return "";
  }
}

void Registry::SetRootKey(uint32_t root) {
  if (RootName(root).empty()) throw ERegistryError("Invalid registry root");
  CloseKey();
  root_ = root;
}

std::string Registry::Absolute(const std::string& key) const {
  bool relative = !key.empty() && key[0] != '\\' && open_;
  std::string rel = CleanPath(key);
  if (!relative) return rel;
  if (current_.empty()) return rel;
  return rel.empty() ? current_ : current_ + "\\" + rel;
}

std::string Registry::Section(const std::string& absPath) const {
  std::string s = RootName(root_);
  if (!absPath.empty()) s += "\\" + absPath;
  return s;
}

bool Registry::OpenKey(const std::string& key, bool canCreate) {
  std::optional<StoreChangeLock> lock;
  if (canCreate) lock.emplace(path_);
  std::string abs = Absolute(key);
  std::string sec = Section(abs);
  RegistryStore& st = Store();
  Key* k = st.Find(sec);
  if (!k && !abs.empty()) {
    if (!canCreate) return false;
    st.Ensure(sec);
    st.Commit(path_);
  }
  current_ = abs;
  open_ = true;
  return true;
}

bool Registry::KeyExists(const std::string& key) {
  std::string abs = Absolute(key);
  if (abs.empty()) return true;
  RegistryStore& st = Store();
  return st.Find(Section(abs)) != nullptr;
}

bool Registry::CreateKey(const std::string& key) {
  std::string abs = Absolute(key);
  if (abs.empty()) return true;
  const StoreChangeLock lock(path_);
  RegistryStore& st = Store();
  if (!st.Find(Section(abs))) {
    st.Ensure(Section(abs));
    st.Commit(path_);
  }
  return true;
}

bool Registry::DeleteKey(const std::string& key) {
  std::string abs = Absolute(key);
  if (abs.empty()) return false;
  std::string sec = Lower(Section(abs));
  const StoreChangeLock lock(path_);
  RegistryStore& st = Store();
  size_t removed = st.RemoveKeysUnless([&sec](const Key& k) {
    std::string l = Lower(k.Path);
    return !(l == sec || l.rfind(sec + "\\", 0) == 0);
  });
  if (removed == 0) return false;
  st.Commit(path_);
  return true;
}

void Registry::CloseKey() {
  open_ = false;
  current_.clear();
}

void Registry::RequireKey(const std::string& op) const {
  if (!open_) throw ERegistryError("No registry key is open to " + op);
}

bool Registry::ValueExists(const std::string& name) {
  if (!open_) return false;
  RegistryStore& st = Store();
  return FindValue(st.Find(Section(current_)), name) != nullptr;
}

RegDataType Registry::GetDataType(const std::string& name) {
  if (!open_) return RegDataType::Unknown;
  RegistryStore& st = Store();
  Value* v = FindValue(st.Find(Section(current_)), name);
  if (!v) return RegDataType::Unknown;
  return v->Type == 'B' ? RegDataType::Binary : RegDataType::String;
}

int Registry::GetDataSize(const std::string& name) {
  if (!open_) return -1;
  RegistryStore& st = Store();
  Value* v = FindValue(st.Find(Section(current_)), name);
  return v ? static_cast<int>(v->Data.size()) : -1;
}

std::string Registry::ReadString(const std::string& name) {
  RequireKey("read");
  RegistryStore& st = Store();
  Value* v = FindValue(st.Find(Section(current_)), name);
  if (!v) return "";
  if (v->Type != 'S') throw ERegistryError("Invalid data type for '" + name + "'");
  return v->Data;
}

std::string Registry::ReadBinaryData(const std::string& name) {
  RequireKey("read");
  RegistryStore& st = Store();
  Value* v = FindValue(st.Find(Section(current_)), name);
  if (!v || v->Type != 'B') throw ERegistryError("Invalid data type for '" + name + "'");
  return v->Data;
}

void Registry::PutValue(const std::string& name, char type, const std::string& data) {
  RequireKey("write");
  const StoreChangeLock lock(path_);
  RegistryStore& st = Store();
  Key& k = st.Ensure(Section(current_));
  if (Value* v = FindValue(&k, name)) {
    v->Type = type;
    v->Data = data;
  } else
    k.Values.push_back(Value{name, type, data});
  st.Commit(path_);
}

void Registry::WriteString(const std::string& name, const std::string& value) {
  PutValue(name, 'S', value);
}

void Registry::WriteBinaryData(const std::string& name, const std::string& bytes) {
  PutValue(name, 'B', bytes);
}

bool Registry::DeleteValue(const std::string& name) {
  if (!open_) return false;
  const StoreChangeLock lock(path_);
  RegistryStore& st = Store();
  Key* k = st.Find(Section(current_));
  if (!k) return false;
  std::string l = Lower(name);
  for (size_t i = 0; i < k->Values.size(); ++i)
    if (Lower(k->Values[i].Name) == l) {
      k->Values.erase(k->Values.begin() + static_cast<long>(i));
      st.Commit(path_);
      return true;
    }
  return false;
}

std::vector<std::string> Registry::GetValueNames() {
  std::vector<std::string> out;
  if (!open_) return out;
  RegistryStore& st = Store();
  if (Key* k = st.Find(Section(current_)))
    for (auto& v : k->Values) out.push_back(v.Name);
  return out;
}

std::vector<std::string> Registry::GetKeyNames() {
  std::vector<std::string> out;
  if (!open_) return out;
  RegistryStore& st = Store();
  std::string pre = Lower(Section(current_)) + "\\";
  for (auto& k : st.Keys) {
    std::string l = Lower(k.Path);
    if (l.rfind(pre, 0) == 0 && l.find('\\', pre.size()) == std::string::npos)
      out.push_back(k.Path.substr(pre.size()));
  }
  return out;
}

}  // namespace brimo
