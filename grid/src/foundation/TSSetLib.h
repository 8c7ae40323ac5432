// Ordered sets over AVL-balanced binary trees (string, integer and object
// keys), the in-order snapshot list, the sorted integer list and the two
// integer list types of the grid library.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace brimo {

class Object;
class TtsCustomSet;
class TtsSetElement;

// Three-way comparison codes: the searched item sorts before the node's
// key (go left), is equal, or sorts after it (go right).
constexpr uint8_t cmpBefore = 0, cmpEqual = 1, cmpAfter = 2;

// One value of an object set's search key.
struct TtsKeyValue {
  enum class Tag : uint8_t { Integer, Object, String } Kind = Tag::Integer;
  int32_t Int = 0;
  const void* Ref = nullptr;
  std::string Str;
  static TtsKeyValue OfInt(int32_t v) {
    TtsKeyValue k;
    k.Int = v;
    return k;
  }
  static TtsKeyValue OfRef(const void* p) {
    TtsKeyValue k;
    k.Kind = Tag::Object;
    k.Ref = p;
    return k;
  }
  static TtsKeyValue OfStr(std::string s) {
    TtsKeyValue k;
    k.Kind = Tag::String;
    k.Str = std::move(s);
    return k;
  }
};
using TtsSearchKey = std::vector<TtsKeyValue>;

// An item being inserted or searched: exactly one of the members is used,
// according to the set's flavour.
struct TtsItem {
  const std::string* Str = nullptr;
  int32_t Int = 0;
  TtsSetElement* Elem = nullptr;
  const TtsSearchKey* Key = nullptr;
};

class TtsSetElement {
 public:
  virtual ~TtsSetElement() = default;
  virtual void Release() { delete this; }
  // Code of `other` against this element.
  virtual uint8_t Compare(TtsCustomSet* set, TtsSetElement* other) {
    (void)set;
    (void)other;
    return cmpEqual;
  }
  // Code of a search key against this element's key.
  virtual uint8_t CompareKey(TtsCustomSet* set, const TtsSearchKey& key) {
    (void)set;
    (void)key;
    return cmpEqual;
  }
  virtual std::string GetKeyText() { return std::string(); }
};

class TtsSetNode {
 public:
  TtsSetNode* Left = nullptr;
  TtsSetNode* Right = nullptr;
  int8_t Balance = 0;
  virtual ~TtsSetNode() = default;
  virtual void AssignNode(const TtsSetNode& other) {
    Balance = other.Balance;
    Left = Right = nullptr;
  }
  virtual void Release() { delete this; }
  virtual uint8_t CompareItem(TtsCustomSet* set, const TtsItem& item) {
    (void)set;
    (void)item;
    return cmpEqual;
  }
  virtual uint8_t CompareSearchKey(TtsCustomSet* set, const TtsItem& key) {
    return CompareItem(set, key);
  }
  virtual TtsItem GetKey() const { return TtsItem{}; }
};

class TtsStringSetNode : public TtsSetNode {
 public:
  explicit TtsStringSetNode(std::string s) : Value(std::move(s)) {}
  void AssignNode(const TtsSetNode& other) override;
  uint8_t CompareItem(TtsCustomSet*, const TtsItem& item) override;
  TtsItem GetKey() const override {
    TtsItem k;
    k.Str = &Value;
    return k;
  }
  std::string Value;
};

class TtsIntegerSetNode : public TtsSetNode {
 public:
  explicit TtsIntegerSetNode(int32_t v) : Value(v) {}
  uint8_t CompareItem(TtsCustomSet*, const TtsItem& item) override;
  TtsItem GetKey() const override {
    TtsItem k;
    k.Int = Value;
    return k;
  }
  int32_t Value;
};

class TtsObjectSetNode : public TtsSetNode {
 public:
  explicit TtsObjectSetNode(TtsSetElement* e) : Element(e) {}
  void Release() override;
  uint8_t CompareItem(TtsCustomSet* set, const TtsItem& item) override;
  uint8_t CompareSearchKey(TtsCustomSet* set, const TtsItem& key) override;
  TtsItem GetKey() const override {
    TtsItem k;
    k.Elem = Element;
    return k;
  }
  TtsSetElement* Element;
};

// Path of a removal: (node, direction) entries, +1 went right, -1 went left.
class TtsNodeStack {
 public:
  struct Entry {
    TtsSetNode* Node = nullptr;
    int8_t Dir = 0;
  };
  void Push(TtsSetNode* n, int8_t dir);
  Entry Pop();
  Entry Get(int index) const;  // 1-based; (none, 0) outside 1..Top
  void Set(int index, TtsSetNode* n);
  int Top() const { return top_; }
  int Capacity() const { return static_cast<int>(items_.size()); }
  void Clear() { top_ = 0; }

 private:
  std::vector<Entry> items_;
  int top_ = 0;
};

// In-order snapshot of a set's keys, indexed from 1.
class TtsSetList {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  TtsItem Item(int index) const;  // an empty item outside 1..Count
  void Append(const TtsItem& k) { items_.push_back(k); }

 private:
  std::vector<TtsItem> items_;
};

class TtsCustomSet {
 public:
  TtsCustomSet() = default;
  TtsCustomSet(const TtsCustomSet&) = delete;
  TtsCustomSet& operator=(const TtsCustomSet&) = delete;
  virtual ~TtsCustomSet();
  int Count() const { return count_; }
  TtsSetNode* Root() const { return root_; }
  virtual void Clear();
  virtual void AssignSet(const TtsCustomSet& other);
  bool IsAssigning() const { return assignCount_ > 0; }
  std::unique_ptr<TtsSetList> ToList() const;

 protected:
  virtual TtsSetNode* CreateNode(const TtsItem& key) {
    (void)key;
    return new TtsSetNode();
  }
  virtual TtsSetNode* CopySubtree(const TtsSetNode* node);
  TtsSetNode* InsertItem(const TtsItem& item, bool& inserted);
  TtsSetNode* FindNode(const TtsItem& key);
  // Unlinks the node with an equal key; the caller frees it. None when absent.
  TtsSetNode* UnlinkItem(const TtsItem& key);
  TtsSetNode* root_ = nullptr;
  int count_ = 0;
  TtsNodeStack path_;
  int assignCount_ = 0;
};

class TtsStringSet : public TtsCustomSet {
 public:
  ~TtsStringSet() override { Clear(); }
  const std::string* Add(const std::string& s);
  const std::string* Find(const std::string& s);
  void Remove(const std::string& s);

 protected:
  TtsSetNode* CreateNode(const TtsItem& key) override { return new TtsStringSetNode(*key.Str); }
};

class TtsIntegerSet : public TtsCustomSet {
 public:
  ~TtsIntegerSet() override { Clear(); }
  const int32_t* Add(int32_t v);
  const int32_t* Find(int32_t v);
  void Remove(int32_t v);

 protected:
  TtsSetNode* CreateNode(const TtsItem& key) override { return new TtsIntegerSetNode(key.Int); }
};

// Holds and owns elements ordered by their own comparison. Copying an
// object set would make two sets own one element, so AssignSet refuses.
class TtsObjectSet : public TtsCustomSet {
 public:
  ~TtsObjectSet() override { Clear(); }
  void Add(TtsSetElement* e);
  TtsSetElement* Find(const TtsSearchKey& key);
  void Remove(const TtsSearchKey& key);
  void AssignSet(const TtsCustomSet& other) override;

 protected:
  TtsSetNode* CreateNode(const TtsItem& key) override { return new TtsObjectSetNode(key.Elem); }
};

// Sorted list of distinct integers, 1-based, growing in steps of 100 slots.
class TtsSortIntList {
 public:
  virtual ~TtsSortIntList() = default;
  int Count() const { return count_; }
  int Capacity() const { return capacity_; }
  virtual void Assign(const TtsSortIntList& other);
  virtual void AdjustCapacity(int needed);
  virtual int32_t GetItem(int position) const;
  virtual void Insert(int position, int32_t value);
  virtual void Delete(int position);
  virtual void SetCapacity(int n);
  virtual void Add(int32_t value);
  virtual int Find(int32_t value, bool& found) const;
  virtual void Remove(int32_t value);
  void SetItem(int position, int32_t value);

 protected:
  std::vector<int32_t> items_;  // capacity_ + 1 slots; slot 0 unused
  int count_ = 0;
  int capacity_ = 0;
};

// A list of integers with 0-based indexes; EListError outside.
class TtsIntegerList {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  int Add(int32_t v) {
    items_.push_back(v);
    return Count() - 1;
  }
  int32_t GetItem(int index) const;
  void SetItem(int index, int32_t v);
  void Remove(int32_t v);
  void Clear() { items_.clear(); }

 private:
  std::vector<int32_t> items_;
};

// A list of owned integer sets (or none per slot).
class TtsIntegerSetList {
 public:
  int Count() const { return static_cast<int>(sets_.size()); }
  void SetCount(int n);
  TtsIntegerSet* GetSet(int index) const;
  void SetSet(int index, TtsIntegerSet* set);  // takes ownership
  void ClearSets();
  void Assign(const TtsIntegerSetList& other);

 private:
  std::vector<std::unique_ptr<TtsIntegerSet>> sets_;
};

}  // namespace brimo
