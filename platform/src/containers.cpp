#include "containers.h"
#include "errors.h"
#include "text.h"
#include <algorithm>

namespace brimo {

static void Check(int i, int n) {
  if (i < 0 || i >= n) throw EListError("List index out of bounds (" + std::to_string(i) + ")");
}

int32_t IntList::Get(int i) const {
  Check(i, Count());
  return items_[static_cast<size_t>(i)];
}
void IntList::Set(int i, int32_t v) {
  Check(i, Count());
  items_[static_cast<size_t>(i)] = v;
}
void IntList::Insert(int i, int32_t v) {
  Check(i, Count() + 1);
  items_.insert(items_.begin() + i, v);
}
void IntList::Delete(int i) {
  Check(i, Count());
  items_.erase(items_.begin() + i);
}
int IntList::IndexOf(int32_t v) const {
  auto it = std::find(items_.begin(), items_.end(), v);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}
int IntList::Remove(int32_t v) {
  int i = IndexOf(v);
  if (i >= 0) Delete(i);
  return i;
}
void IntList::SetCount(int n) {
  if (n < 0) throw EListError("List count out of bounds (" + std::to_string(n) + ")");
  items_.resize(static_cast<size_t>(n), 0);
}

void BitSet::SetSize(int n) {
  if (n < 0) throw EListError("Bits index out of range");
  bits_.resize(static_cast<size_t>(n), false);
}
bool BitSet::Get(int i) const { return i >= 0 && i < Size() && bits_[static_cast<size_t>(i)]; }
void BitSet::Set(int i, bool v) {
  if (i < 0) throw EListError("Bits index out of range");
  if (i >= Size()) SetSize(i + 1);
  bits_[static_cast<size_t>(i)] = v;
}
int BitSet::OpenBit() const {
  for (int i = 0; i < Size(); ++i)
    if (!bits_[static_cast<size_t>(i)]) return i;
  return Size();
}

int StringList::Add(const std::string& s) {
  if (!sorted_) {
    items_.push_back(s);
    return Count() - 1;
  }
  int i;
  Find(s, i);
  items_.insert(items_.begin() + i, s);
  return i;
}
const std::string& StringList::Get(int i) const {
  Check(i, Count());
  return items_[static_cast<size_t>(i)];
}
void StringList::Set(int i, const std::string& s) {
  Check(i, Count());
  items_[static_cast<size_t>(i)] = s;
}
void StringList::Delete(int i) {
  Check(i, Count());
  items_.erase(items_.begin() + i);
}
int StringList::IndexOf(const std::string& s) const {
  if (sorted_) {
    int i;
    return Find(s, i) ? i : -1;
  }
  for (int i = 0; i < Count(); ++i)
    if (AnsiSameText(items_[static_cast<size_t>(i)], s)) return i;
  return -1;
}
void StringList::SetSorted(bool on) {
  if (on && !sorted_)
    std::stable_sort(items_.begin(), items_.end(), [](const std::string& a, const std::string& b) {
      return AnsiCompareText(a, b) < 0;
    });
  sorted_ = on;
}
bool StringList::Find(const std::string& s, int& index) const {
  int lo = 0, hi = Count() - 1;
  bool found = false;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    int c = AnsiCompareText(items_[static_cast<size_t>(mid)], s);
    if (c < 0)
      lo = mid + 1;
    else {
      hi = mid - 1;
      if (c == 0) found = true;
    }
  }
  index = lo;
  return found;
}
std::string StringList::CommaText() const {
  std::string r;
  for (int i = 0; i < Count(); ++i) {
    const std::string& s = items_[static_cast<size_t>(i)];
    if (i) r += ',';
    bool quote =
        s.empty() || s.find_first_of(" ,\"") != std::string::npos ||
        std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < ' '; });
    if (!quote) {
      r += s;
      continue;
    }
    r += '"';
    for (char c : s) {
      if (c == '"') r += '"';
      r += c;
    }
    r += '"';
  }
  return r;
}
void StringList::SetCommaText(const std::string& s) {
  Clear();
  size_t i = 0;
  auto skipBlanks = [&] {
    while (i < s.size() && static_cast<unsigned char>(s[i]) <= ' ') ++i;
  };
  skipBlanks();
  while (i < s.size()) {
    std::string item;
    if (s[i] == '"') {
      ++i;
      while (i < s.size()) {
        if (s[i] == '"') {
          if (i + 1 < s.size() && s[i + 1] == '"') {
            item += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        item += s[i++];
      }
      while (i < s.size() && s[i] != ',' && static_cast<unsigned char>(s[i]) > ' ') ++i;
    } else {
      while (i < s.size() && s[i] != ',' && static_cast<unsigned char>(s[i]) > ' ') item += s[i++];
    }
    Add(item);
    skipBlanks();
    if (i < s.size() && s[i] == ',') {
      ++i;
      skipBlanks();
      if (i >= s.size()) Add("");
    }
  }
}

}  // namespace brimo
