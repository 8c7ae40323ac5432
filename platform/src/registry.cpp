#include "registry.h"
#include <cctype>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include "errors.h"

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

class Store {
 public:
  explicit Store(const std::string& path) : path_(path) { Load(); }
  std::deque<Key> Keys;

  Key* Find(const std::string& section) {
    std::string l = Lower(section);
    for (auto& k : Keys)
      if (Lower(k.Path) == l) return &k;
    return nullptr;
  }
  Key& Ensure(const std::string& section) {
    if (Key* k = Find(section)) return *k;
    // Parents exist as keys too, as on the original platform.
    size_t p = section.rfind('\\');
    if (p != std::string::npos && p > 0) Ensure(section.substr(0, p));
    Keys.push_back(Key{section, {}});
    return Keys.back();
  }
  void Save() {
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
    std::filesystem::path p(path_);
    std::error_code ec;
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    std::string tmp = path_ + ".tmp" + std::to_string(::getpid());
    {
      std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
      if (!f) throw ERegistryError("Cannot write the registry store " + path_);
      f << o.str();
      if (!f.flush()) throw ERegistryError("Cannot write the registry store " + path_);
    }
    std::filesystem::rename(tmp, path_, ec);
    if (ec) {
      std::filesystem::remove(tmp, ec);
      throw ERegistryError("Cannot write the registry store " + path_);
    }
  }

 private:
  void Load() {
    std::ifstream f(path_, std::ios::binary);
    if (!f) return;
    std::string line;
    Key* cur = nullptr;
    // A line that does not parse is skipped; the rest of the file still counts.
    while (std::getline(f, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty() || line[0] == ';') continue;
      if (line[0] == '[') {
        size_t e = line.rfind(']');
        if (e == std::string::npos || e < 2) {
          cur = nullptr;
          continue;
        }
        cur = &Ensure(line.substr(1, e - 1));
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
      bool replaced = false;
      for (auto& o : cur->Values)
        if (Lower(o.Name) == Lower(v.Name)) {
          o = v;
          replaced = true;
        }
      if (!replaced) cur->Values.push_back(v);
    }
  }
  std::string path_;
};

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

}  // namespace

Registry::Registry() : path_(DefaultPathRef()) {}
Registry::Registry(std::string storePath) : path_(std::move(storePath)) {}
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
  std::string abs = Absolute(key);
  std::string sec = Section(abs);
  Store st(path_);
  Key* k = st.Find(sec);
  if (!k && !abs.empty()) {
    if (!canCreate) return false;
    st.Ensure(sec);
    st.Save();
  }
  current_ = abs;
  open_ = true;
  return true;
}

bool Registry::KeyExists(const std::string& key) {
  std::string abs = Absolute(key);
  if (abs.empty()) return true;
  Store st(path_);
  return st.Find(Section(abs)) != nullptr;
}

bool Registry::CreateKey(const std::string& key) {
  std::string abs = Absolute(key);
  if (abs.empty()) return true;
  Store st(path_);
  if (!st.Find(Section(abs))) {
    st.Ensure(Section(abs));
    st.Save();
  }
  return true;
}

bool Registry::DeleteKey(const std::string& key) {
  std::string abs = Absolute(key);
  if (abs.empty()) return false;
  std::string sec = Lower(Section(abs));
  Store st(path_);
  size_t before = st.Keys.size();
  std::deque<Key> kept;
  for (auto& k : st.Keys) {
    std::string l = Lower(k.Path);
    if (l == sec || l.rfind(sec + "\\", 0) == 0) continue;
    kept.push_back(k);
  }
  if (kept.size() == before) return false;
  st.Keys = std::move(kept);
  st.Save();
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
  Store st(path_);
  return FindValue(st.Find(Section(current_)), name) != nullptr;
}

RegDataType Registry::GetDataType(const std::string& name) {
  if (!open_) return RegDataType::Unknown;
  Store st(path_);
  Value* v = FindValue(st.Find(Section(current_)), name);
  if (!v) return RegDataType::Unknown;
  return v->Type == 'B' ? RegDataType::Binary : RegDataType::String;
}

int Registry::GetDataSize(const std::string& name) {
  if (!open_) return -1;
  Store st(path_);
  Value* v = FindValue(st.Find(Section(current_)), name);
  return v ? static_cast<int>(v->Data.size()) : -1;
}

std::string Registry::ReadString(const std::string& name) {
  RequireKey("read");
  Store st(path_);
  Value* v = FindValue(st.Find(Section(current_)), name);
  if (!v) return "";
  if (v->Type != 'S') throw ERegistryError("Invalid data type for '" + name + "'");
  return v->Data;
}

std::string Registry::ReadBinaryData(const std::string& name) {
  RequireKey("read");
  Store st(path_);
  Value* v = FindValue(st.Find(Section(current_)), name);
  if (!v || v->Type != 'B') throw ERegistryError("Invalid data type for '" + name + "'");
  return v->Data;
}

static void PutValue(const std::string& path, const std::string& section, const std::string& name,
                     char type, const std::string& data) {
  Store st(path);
  Key& k = st.Ensure(section);
  if (Value* v = FindValue(&k, name)) {
    v->Type = type;
    v->Data = data;
  } else
    k.Values.push_back(Value{name, type, data});
  st.Save();
}

void Registry::WriteString(const std::string& name, const std::string& value) {
  RequireKey("write");
  PutValue(path_, Section(current_), name, 'S', value);
}

void Registry::WriteBinaryData(const std::string& name, const std::string& bytes) {
  RequireKey("write");
  PutValue(path_, Section(current_), name, 'B', bytes);
}

bool Registry::DeleteValue(const std::string& name) {
  if (!open_) return false;
  Store st(path_);
  Key* k = st.Find(Section(current_));
  if (!k) return false;
  std::string l = Lower(name);
  for (size_t i = 0; i < k->Values.size(); ++i)
    if (Lower(k->Values[i].Name) == l) {
      k->Values.erase(k->Values.begin() + static_cast<long>(i));
      st.Save();
      return true;
    }
  return false;
}

std::vector<std::string> Registry::GetValueNames() {
  std::vector<std::string> out;
  if (!open_) return out;
  Store st(path_);
  if (Key* k = st.Find(Section(current_)))
    for (auto& v : k->Values) out.push_back(v.Name);
  return out;
}

std::vector<std::string> Registry::GetKeyNames() {
  std::vector<std::string> out;
  if (!open_) return out;
  Store st(path_);
  std::string pre = Lower(Section(current_)) + "\\";
  for (auto& k : st.Keys) {
    std::string l = Lower(k.Path);
    if (l.rfind(pre, 0) == 0 && l.find('\\', pre.size()) == std::string::npos)
      out.push_back(k.Path.substr(pre.size()));
  }
  return out;
}

}  // namespace brimo
