// Small containers of the class library's shape: an integer list, a bit set
// and a string list. Out-of-range indexes raise EListError.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace brimo {

class IntList {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  int Add(int32_t v) {
    items_.push_back(v);
    return Count() - 1;
  }
  int32_t Get(int i) const;
  void Set(int i, int32_t v);
  void Insert(int i, int32_t v);
  void Delete(int i);
  int IndexOf(int32_t v) const;
  int Remove(int32_t v);  // first occurrence; its index or -1
  void Clear() { items_.clear(); }
  void SetCount(int n);  // new entries 0
  const std::vector<int32_t>& Items() const { return items_; }

 private:
  std::vector<int32_t> items_;
};

class BitSet {
 public:
  int Size() const { return static_cast<int>(bits_.size()); }
  void SetSize(int n);
  bool Get(int i) const;
  void Set(int i, bool v);
  int OpenBit() const;  // first clear bit, Size() when none
 private:
  std::vector<bool> bits_;
};

class StringList {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  int Add(const std::string& s);  // sorted lists insert in order
  const std::string& Get(int i) const;
  void Set(int i, const std::string& s);
  void Delete(int i);
  void Clear() { items_.clear(); }
  int IndexOf(const std::string& s) const;  // case-insensitive
  bool Sorted() const { return sorted_; }
  void SetSorted(bool on);
  // Sorted lists: binary search, case-insensitive; index of the match or
  // of the insertion point.
  bool Find(const std::string& s, int& index) const;
  std::string CommaText() const;
  void SetCommaText(const std::string& s);

 private:
  std::vector<std::string> items_;
  bool sorted_ = false;
};

}  // namespace brimo
