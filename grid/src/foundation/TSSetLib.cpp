#include "TSSetLib.h"
#include "errors.h"
#include <cstring>

namespace brimo {

// ------------------------------------------------------------------ nodes
void TtsStringSetNode::AssignNode(const TtsSetNode& other) {
  TtsSetNode::AssignNode(other);
  if (auto* s = dynamic_cast<const TtsStringSetNode*>(&other)) Value = s->Value;
}

uint8_t TtsStringSetNode::CompareItem(TtsCustomSet*, const TtsItem& item) {
  // unsigned byte order, a proper prefix first, case-sensitive
  int c = item.Str->compare(Value);
  return c == 0 ? cmpEqual : c < 0 ? cmpBefore : cmpAfter;
}

uint8_t TtsIntegerSetNode::CompareItem(TtsCustomSet*, const TtsItem& item) {
  return item.Int == Value ? cmpEqual : item.Int < Value ? cmpBefore : cmpAfter;
}

void TtsObjectSetNode::Release() {
  if (Element) Element->Release();
  Element = nullptr;
  delete this;
}
uint8_t TtsObjectSetNode::CompareItem(TtsCustomSet* set, const TtsItem& item) {
  return Element->Compare(set, item.Elem);
}
uint8_t TtsObjectSetNode::CompareSearchKey(TtsCustomSet* set, const TtsItem& key) {
  if (key.Key) return Element->CompareKey(set, *key.Key);
  return CompareItem(set, key);
}

// ------------------------------------------------------------------ stack
void TtsNodeStack::Push(TtsSetNode* n, int8_t dir) {
  if (top_ >= static_cast<int>(items_.size())) items_.resize(items_.size() + 10);
  items_[static_cast<size_t>(top_++)] = Entry{n, dir};
}
TtsNodeStack::Entry TtsNodeStack::Pop() {
  if (top_ <= 0) return Entry{};
  return items_[static_cast<size_t>(--top_)];
}
TtsNodeStack::Entry TtsNodeStack::Get(int index) const {
  if (index < 1 || index > top_) return Entry{};
  return items_[static_cast<size_t>(index - 1)];
}
void TtsNodeStack::Set(int index, TtsSetNode* n) {
  if (index >= 1 && index <= top_) items_[static_cast<size_t>(index - 1)].Node = n;
}

TtsItem TtsSetList::Item(int index) const {
  if (index < 1 || index > Count()) return TtsItem{};
  return items_[static_cast<size_t>(index - 1)];
}

// ------------------------------------------------------------------ rotations
// Single rotation of S with its child R in direction d (-1 left-heavy, +1 right-heavy).
static TtsSetNode* RotateSingle(TtsSetNode* s, TtsSetNode* r, int8_t d) {
  if (d == -1) {
    s->Left = r->Right;
    r->Right = s;
  } else {
    s->Right = r->Left;
    r->Left = s;
  }
  if (r->Balance != 0) {
    s->Balance = 0;
    r->Balance = 0;
  } else {
    s->Balance = d;
    r->Balance = static_cast<int8_t>(-d);
  }
  return r;
}

static TtsSetNode* RotateDouble(TtsSetNode* s, TtsSetNode* r, int8_t d) {
  TtsSetNode* p;
  if (d == -1) {
    p = r->Right;
    r->Right = p->Left;
    p->Left = r;
    s->Left = p->Right;
    p->Right = s;
  } else {
    p = r->Left;
    r->Left = p->Right;
    p->Right = r;
    s->Right = p->Left;
    p->Left = s;
  }
  int8_t e = p->Balance;
  if (e == d) {
    s->Balance = static_cast<int8_t>(-d);
    r->Balance = 0;
  } else if (e == 0) {
    s->Balance = 0;
    r->Balance = 0;
  } else {
    s->Balance = 0;
    r->Balance = d;
  }
  p->Balance = 0;
  return p;
}

// ------------------------------------------------------------------ custom set
TtsCustomSet::~TtsCustomSet() { Clear(); }

static void FreeTree(TtsSetNode* n) {
  if (!n) return;
  FreeTree(n->Left);
  FreeTree(n->Right);
  n->Left = n->Right = nullptr;
  n->Release();
}

void TtsCustomSet::Clear() {
  FreeTree(root_);
  root_ = nullptr;
  count_ = 0;
  path_.Clear();
}

static int CountNodes(const TtsSetNode* n) {
  return n ? 1 + CountNodes(n->Left) + CountNodes(n->Right) : 0;
}

TtsSetNode* TtsCustomSet::CopySubtree(const TtsSetNode* node) {
  if (!node) return nullptr;
  TtsSetNode* n = CreateNode(node->GetKey());
  n->AssignNode(*node);
  ++count_;
  try {
    n->Left = CopySubtree(node->Left);
    n->Right = CopySubtree(node->Right);
  } catch (...) {
    // The part copied so far is in no tree yet: it is freed (with the
    // elements of its nodes) instead of being lost.
    count_ -= CountNodes(n);
    FreeTree(n);
    throw;
  }
  return n;
}

void TtsCustomSet::AssignSet(const TtsCustomSet& other) {
  ++assignCount_;
  try {
    root_ = CopySubtree(other.root_);
  } catch (...) {
    --assignCount_;
    throw;
  }
  --assignCount_;
}

std::unique_ptr<TtsSetList> TtsCustomSet::ToList() const {
  auto list = std::make_unique<TtsSetList>();
  // iterative in-order walk (the depth of an AVL tree is small, but a
  // vector keeps the walk independent of the call stack)
  std::vector<const TtsSetNode*> stack;
  const TtsSetNode* n = root_;
  while (n || !stack.empty()) {
    while (n) {
      stack.push_back(n);
      n = n->Left;
    }
    n = stack.back();
    stack.pop_back();
    list->Append(n->GetKey());
    n = n->Right;
  }
  return list;
}

TtsSetNode* TtsCustomSet::InsertItem(const TtsItem& item, bool& inserted) {
  inserted = false;
  if (!root_) {
    root_ = CreateNode(item);
    ++count_;
    inserted = true;
    return root_;
  }
  TtsSetNode* t = nullptr;  // parent of s
  TtsSetNode* s = root_;    // last node on the path with a non-zero balance
  TtsSetNode* p = root_;
  TtsSetNode* q = nullptr;
  for (;;) {
    uint8_t c = p->CompareItem(this, item);
    if (c == cmpEqual) return p;
    TtsSetNode*& next = (c == cmpBefore) ? p->Left : p->Right;
    if (!next) {
      q = CreateNode(item);
      next = q;
      ++count_;
      inserted = true;
      break;
    }
    if (next->Balance != 0) {
      t = p;
      s = next;
    }
    p = next;
  }
  int8_t d = s->CompareItem(this, item) == cmpAfter ? 1 : -1;
  TtsSetNode* r = d == 1 ? s->Right : s->Left;
  for (p = r; p != q;) {
    if (p->CompareItem(this, item) == cmpBefore) {
      p->Balance = -1;
      p = p->Left;
    } else {
      p->Balance = 1;
      p = p->Right;
    }
  }
  if (s->Balance == 0) {
    s->Balance = d;
    return q;
  }
  if (s->Balance == -d) {
    s->Balance = 0;
    return q;
  }
  TtsSetNode* top = (r->Balance == d) ? RotateSingle(s, r, d) : RotateDouble(s, r, d);
  if (!t)
    root_ = top;
  else if (t->Left == s)
    t->Left = top;
  else
    t->Right = top;
  return q;
}

TtsSetNode* TtsCustomSet::FindNode(const TtsItem& key) {
  TtsSetNode* n = root_;
  while (n) {
    uint8_t c = n->CompareSearchKey(this, key);
    if (c == cmpEqual) return n;
    if (c == cmpBefore)
      n = n->Left;
    else if (c == cmpAfter)
      n = n->Right;
    else
      return nullptr;
  }
  return nullptr;
}

TtsSetNode* TtsCustomSet::UnlinkItem(const TtsItem& key) {
  path_.Clear();
  TtsSetNode* x = root_;
  while (x) {
    uint8_t c = x->CompareSearchKey(this, key);
    if (c == cmpEqual) break;
    if (c == cmpBefore) {
      path_.Push(x, -1);
      x = x->Left;
    } else if (c == cmpAfter) {
      path_.Push(x, 1);
      x = x->Right;
    } else
      x = nullptr;
  }
  if (!x) {
    path_.Clear();
    return nullptr;
  }
  TtsSetNode* n = x;
  TtsSetNode* m = n;
  int nIndex = 0;
  if (n->Left && n->Right) {
    path_.Push(n, 1);
    nIndex = path_.Top();
    m = n->Right;
    while (m->Left) {
      path_.Push(m, -1);
      m = m->Left;
    }
  }
  // unlink m
  TtsSetNode* child = m->Left ? m->Left : m->Right;
  if (path_.Top() == 0)
    root_ = child;
  else {
    TtsNodeStack::Entry e = path_.Get(path_.Top());
    if (e.Dir == -1)
      e.Node->Left = child;
    else
      e.Node->Right = child;
  }
  --count_;
  if (m != n) {
    // m takes n's place
    TtsNodeStack::Entry parent = path_.Get(nIndex - 1);
    if (!parent.Node)
      root_ = m;
    else if (parent.Dir == -1)
      parent.Node->Left = m;
    else
      parent.Node->Right = m;
    m->Left = n->Left;
    m->Right = n->Right;
    m->Balance = n->Balance;
    path_.Set(nIndex, m);
  }
  // rebalance upwards
  while (path_.Top() > 0) {
    TtsNodeStack::Entry e = path_.Pop();
    TtsSetNode* xn = e.Node;
    int8_t d = e.Dir;
    if (xn->Balance == 0) {
      xn->Balance = static_cast<int8_t>(-d);
      break;
    }
    if (xn->Balance == d) {
      xn->Balance = 0;
      continue;
    }
    int8_t h = static_cast<int8_t>(-d);  // the heavy side
    TtsSetNode* c = h == 1 ? xn->Right : xn->Left;
    bool stop = false;
    TtsSetNode* top;
    if (c->Balance != 0 && c->Balance != h)
      top = RotateDouble(xn, c, h);
    else {
      stop = c->Balance == 0;
      top = RotateSingle(xn, c, h);
    }
    if (path_.Top() == 0)
      root_ = top;
    else {
      TtsNodeStack::Entry p = path_.Get(path_.Top());
      if (p.Dir == -1)
        p.Node->Left = top;
      else
        p.Node->Right = top;
    }
    if (stop) break;
  }
  path_.Clear();
  n->Left = n->Right = nullptr;
  return n;
}

// ------------------------------------------------------------------ flavours
const std::string* TtsStringSet::Add(const std::string& s) {
  TtsItem k;
  k.Str = &s;
  bool ins;
  return &static_cast<TtsStringSetNode*>(InsertItem(k, ins))->Value;
}
const std::string* TtsStringSet::Find(const std::string& s) {
  TtsItem k;
  k.Str = &s;
  TtsSetNode* n = FindNode(k);
  return n ? &static_cast<TtsStringSetNode*>(n)->Value : nullptr;
}
void TtsStringSet::Remove(const std::string& s) {
  TtsItem k;
  k.Str = &s;
  if (TtsSetNode* n = UnlinkItem(k)) n->Release();
}

const int32_t* TtsIntegerSet::Add(int32_t v) {
  TtsItem k;
  k.Int = v;
  bool ins;
  return &static_cast<TtsIntegerSetNode*>(InsertItem(k, ins))->Value;
}
const int32_t* TtsIntegerSet::Find(int32_t v) {
  TtsItem k;
  k.Int = v;
  TtsSetNode* n = FindNode(k);
  return n ? &static_cast<TtsIntegerSetNode*>(n)->Value : nullptr;
}
void TtsIntegerSet::Remove(int32_t v) {
  TtsItem k;
  k.Int = v;
  if (TtsSetNode* n = UnlinkItem(k)) n->Release();
}

void TtsObjectSet::Add(TtsSetElement* e) {
  TtsItem k;
  k.Elem = e;
  bool ins;
  auto* n = static_cast<TtsObjectSetNode*>(InsertItem(k, ins));
  if (!ins && n->Element != e) {
    n->Element->Release();
    n->Element = e;
  }
}
TtsSetElement* TtsObjectSet::Find(const TtsSearchKey& key) {
  TtsItem k;
  k.Key = &key;
  TtsSetNode* n = FindNode(k);
  return n ? static_cast<TtsObjectSetNode*>(n)->Element : nullptr;
}
void TtsObjectSet::Remove(const TtsSearchKey& key) {
  TtsItem k;
  k.Key = &key;
  if (TtsSetNode* n = UnlinkItem(k)) n->Release();
}
void TtsObjectSet::AssignSet(const TtsCustomSet&) {
  throw EAbstractError("An object set cannot be copied: its elements have one owner");
}

// ------------------------------------------------------------------ sorted integer list
int32_t TtsSortIntList::GetItem(int position) const {
  if (position < 1 || position > count_) return 0;
  return items_[static_cast<size_t>(position)];
}
void TtsSortIntList::SetItem(int position, int32_t value) {
  if (position >= 1 && position <= count_) items_[static_cast<size_t>(position)] = value;
}
void TtsSortIntList::SetCapacity(int n) {
  if (n < 0) n = 0;
  if (n == capacity_) return;
  items_.resize(static_cast<size_t>(n) + 1);
  capacity_ = n;
  if (count_ > n) count_ = n;
}
void TtsSortIntList::AdjustCapacity(int needed) {
  if (capacity_ < needed)
    SetCapacity(needed + 100);
  else if (needed < capacity_ - 100)
    SetCapacity(needed);
}
void TtsSortIntList::Insert(int position, int32_t value) {
  AdjustCapacity(count_ + 1);
  if (position <= 0) position = 1;
  if (position > count_ + 1) position = count_ + 1;
  for (int i = count_; i >= position; --i)
    items_[static_cast<size_t>(i + 1)] = items_[static_cast<size_t>(i)];
  items_[static_cast<size_t>(position)] = value;
  ++count_;
}
void TtsSortIntList::Delete(int position) {
  if (position < 1 || position > count_) return;
  for (int i = position; i < count_; ++i)
    items_[static_cast<size_t>(i)] = items_[static_cast<size_t>(i + 1)];
  --count_;
  AdjustCapacity(count_);
}
int TtsSortIntList::Find(int32_t value, bool& found) const {
  int lo = 1, hi = count_;
  found = false;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    int32_t v = GetItem(mid);
    if (v > value)
      hi = mid - 1;
    else if (v < value)
      lo = mid + 1;
    else {
      found = true;
      return mid;
    }
  }
  return lo;
}
void TtsSortIntList::Add(int32_t value) {
  bool found;
  int p = Find(value, found);
  if (!found) Insert(p, value);
}
void TtsSortIntList::Remove(int32_t value) {
  bool found;
  int p = Find(value, found);
  if (found) Delete(p);
}
void TtsSortIntList::Assign(const TtsSortIntList& other) {
  if (other.capacity_ > 0 && other.count_ > 0) {
    AdjustCapacity(other.count_);
    for (int i = 0; i <= other.count_; ++i)
      items_[static_cast<size_t>(i)] = other.items_[static_cast<size_t>(i)];
    count_ = other.count_;
  } else {
    items_.clear();
    count_ = capacity_ = 0;
  }
}

// ------------------------------------------------------------------ integer lists
static void CheckIndex(int i, int n) {
  if (i < 0 || i >= n) throw EListError("List index out of bounds (" + std::to_string(i) + ")");
}
int32_t TtsIntegerList::GetItem(int i) const {
  CheckIndex(i, Count());
  return items_[static_cast<size_t>(i)];
}
void TtsIntegerList::SetItem(int i, int32_t v) {
  CheckIndex(i, Count());
  items_[static_cast<size_t>(i)] = v;
}
void TtsIntegerList::Remove(int32_t v) {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i] == v) {
      items_.erase(items_.begin() + static_cast<long>(i));
      return;
    }
}

void TtsIntegerSetList::SetCount(int n) {
  if (n < 0) throw EListError("List count out of bounds (" + std::to_string(n) + ")");
  sets_.resize(static_cast<size_t>(n));
}
TtsIntegerSet* TtsIntegerSetList::GetSet(int i) const {
  CheckIndex(i, Count());
  return sets_[static_cast<size_t>(i)].get();
}
void TtsIntegerSetList::SetSet(int i, TtsIntegerSet* s) {
  CheckIndex(i, Count());
  sets_[static_cast<size_t>(i)].reset(s);
}
void TtsIntegerSetList::ClearSets() {
  for (auto& s : sets_) s.reset();
}
void TtsIntegerSetList::Assign(const TtsIntegerSetList& other) {
  ClearSets();
  int n = std::min(Count(), other.Count());
  for (int i = 0; i < n; ++i) {
    if (TtsIntegerSet* o = other.sets_[static_cast<size_t>(i)].get()) {
      auto s = std::make_unique<TtsIntegerSet>();
      s->AssignSet(*o);
      sets_[static_cast<size_t>(i)] = std::move(s);
    }
  }
}

}  // namespace brimo
