#include "persistent.h"
#include <algorithm>
#include <cctype>
#include "errors.h"
#include "filer.h"
#include "stream.h"

namespace brimo {

bool SameText(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool PropInfo::DiffersFromDefault(void* obj) const {
  if (!HasDefault || !Get) return true;
  Variant v = Get(obj);
  if (Kind == PropKind::Float) return v.ToDouble() != Default.ToDouble();
  if (Kind == PropKind::String) return v.ToString() != Default.ToString();
  if (Kind == PropKind::Boolean) return v.ToBoolean() != Default.ToBoolean();
  if (Kind == PropKind::Reference) return v.ToObject() != Default.ToObject();
  return v.ToInt32() != Default.ToInt32();
}

std::vector<const PropInfo*> PropTable::All() const {
  std::vector<const PropInfo*> out;
  if (Parent) out = Parent->All();
  for (const auto& p : Props) {
    // A class may redeclare an inherited property (a new default): the
    // redeclaration replaces it in place.
    auto it = std::find_if(out.begin(), out.end(),
                           [&](const PropInfo* q) { return SameText(q->Name, p.Name); });
    if (it != out.end())
      *it = &p;
    else
      out.push_back(&p);
  }
  return out;
}

const PropInfo* PropTable::Find(const std::string& name) const {
  for (const auto& p : Props)
    if (SameText(p.Name, name)) return &p;
  return Parent ? Parent->Find(name) : nullptr;
}

bool PropTable::InheritsFrom(const PropTable* t) const {
  for (const PropTable* p = this; p; p = p->Parent)
    if (p == t) return true;
  return false;
}

// ---------------------------------------------------------------- Persistent
const PropTable& Persistent::StaticProps() {
  static PropTable t{"TPersistent", nullptr, {}};
  return t;
}

void Persistent::Assign(Persistent& src) { src.AssignTo(*this); }

void Persistent::AssignTo(Persistent& dest) {
  throw EConvertError("Cannot assign a " + ClassName() + " to a " + dest.ClassName());
}

// ---------------------------------------------------------------- waiting references
namespace {
struct WaitingReference {
  Component* Owner;
  std::string Name;
  const void* Holder;
  int64_t Slot;
  std::function<void(Component*)> Apply;
};
std::vector<WaitingReference>& Waiting() {
  static std::vector<WaitingReference> w;
  return w;
}

// Applies the references waiting in owner for c's name. They leave the list
// before any is applied, so an apply may wait or cancel in turn.
void ApplyWaitingReferences(Component* owner, Component* c) {
  auto& w = Waiting();
  if (w.empty() || !owner || c->Name().empty()) return;
  std::vector<WaitingReference> due;
  for (auto it = w.begin(); it != w.end();) {
    if (it->Owner == owner && SameText(it->Name, c->Name())) {
      due.push_back(std::move(*it));
      it = w.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& r : due) r.Apply(c);
}

void ForgetOwner(Component* owner) {
  auto& w = Waiting();
  w.erase(std::remove_if(w.begin(), w.end(),
                         [owner](const WaitingReference& r) { return r.Owner == owner; }),
          w.end());
}
}  // namespace

void WaitForComponent(Component* owner, const std::string& name, const void* holder, int64_t slot,
                      std::function<void(Component*)> apply) {
  CancelWaitingReference(holder, slot);
  if (!owner || name.empty() || !apply) return;
  Waiting().push_back(WaitingReference{owner, name, holder, slot, std::move(apply)});
}

void CancelWaitingReference(const void* holder, int64_t slot) {
  auto& w = Waiting();
  if (w.empty()) return;
  w.erase(std::remove_if(
              w.begin(), w.end(),
              [&](const WaitingReference& r) { return r.Holder == holder && r.Slot == slot; }),
          w.end());
}

void CancelWaitingReferences(const void* holder) {
  auto& w = Waiting();
  if (w.empty()) return;
  w.erase(std::remove_if(w.begin(), w.end(),
                         [&](const WaitingReference& r) { return r.Holder == holder; }),
          w.end());
}

int WaitingReferenceCount(const void* holder) {
  return static_cast<int>(
      std::count_if(Waiting().begin(), Waiting().end(),
                    [&](const WaitingReference& r) { return r.Holder == holder; }));
}

// ---------------------------------------------------------------- Component
const PropTable& Component::StaticProps() {
  static PropTable t = [] {
    PropTable t{"TComponent", &Persistent::StaticProps(), {}};
    PropBuilder<Component> b{t};
    b.Str(
         "Name", [](Component& c) { return c.Name(); },
         [](Component& c, const std::string& v) { c.SetName(v); })
        .Stored = [](void*) { return false; };  // the name is written in the component header
    return t;
  }();
  return t;
}

Component::Component(Component* owner) {
  if (owner) owner->InsertComponent(this);
}

Component::~Component() {
  SetState(csDestroyingF, true);
  ForgetOwner(this);
  // Tell every component that asked to be notified, then forget them.
  auto notifies = notifies_;
  for (Component* c : notifies) {
    c->RemoveFreeNotification(this);
    c->Notification(this, Operation::Remove);
  }
  notifies_.clear();
  // Owned components go first, last created first.
  while (!components_.empty()) {
    Component* c = components_.back();
    components_.pop_back();
    c->owner_ = nullptr;
    delete c;
  }
  if (owner_) owner_->RemoveComponent(this);
}

Component* Component::FindComponent(const std::string& name) const {
  if (name.empty()) return nullptr;
  for (Component* c : components_)
    if (SameText(c->Name(), name)) return c;
  return nullptr;
}

void Component::Notification(Component* c, Operation op) {
  if (op == Operation::Remove)
    for (Component* o : components_)
      if (o != c) o->Notification(c, op);
}

void Component::FreeNotification(Component* other) {
  if (!other || other == this) return;
  if (std::find(notifies_.begin(), notifies_.end(), other) == notifies_.end())
    notifies_.push_back(other);
  if (std::find(other->notifies_.begin(), other->notifies_.end(), this) == other->notifies_.end())
    other->notifies_.push_back(this);
}

void Component::RemoveFreeNotification(Component* other) {
  notifies_.erase(std::remove(notifies_.begin(), notifies_.end(), other), notifies_.end());
}

void Component::SetName(const std::string& n) {
  name_ = n;
  ApplyWaitingReferences(owner_, this);
}

void Component::InsertComponent(Component* c) {
  if (c->owner_) c->owner_->RemoveComponent(c);
  c->owner_ = this;
  components_.push_back(c);
  ApplyWaitingReferences(this, c);
}

void Component::RemoveComponent(Component* c) {
  components_.erase(std::remove(components_.begin(), components_.end(), c), components_.end());
  if (c->owner_ == this) c->owner_ = nullptr;
}

// ---------------------------------------------------------------- Collection
const PropTable& CollectionItem::StaticProps() {
  static PropTable t{"TCollectionItem", &Persistent::StaticProps(), {}};
  return t;
}

int CollectionItem::Index() const {
  if (!collection_) return -1;
  for (int i = 0; i < collection_->Count(); ++i)
    if (collection_->Items(i) == this) return i;
  return -1;
}

const PropTable& Collection::StaticProps() {
  static PropTable t{"TCollection", &Persistent::StaticProps(), {}};
  return t;
}

Collection::~Collection() { Clear(); }

CollectionItem* Collection::Items(int i) const {
  if (i < 0 || i >= Count()) throw EListError();
  return items_[i].get();
}

CollectionItem* Collection::Add() {
  items_.push_back(factory_(this));
  return items_.back().get();
}

void Collection::Delete(int i) {
  if (i < 0 || i >= Count()) throw EListError();
  items_.erase(items_.begin() + i);
}

void Collection::Clear() {
  // Items may look at the collection while they go: free them one by one.
  while (!items_.empty()) items_.pop_back();
}

void Collection::Assign(Persistent& src) {
  auto* s = dynamic_cast<Collection*>(&src);
  if (!s) {
    Persistent::Assign(src);
    return;
  }
  Clear();
  for (int i = 0; i < s->Count(); ++i) Add()->Assign(*s->Items(i));
}

bool Collection::Equal(Collection* a, Collection* b) {
  int na = a ? a->Count() : 0, nb = b ? b->Count() : 0;
  if (na != nb) return false;
  if (na == 0) return true;
  MemoryStream ma, mb;
  {
    Writer w(ma);
    w.WriteCollection(*a);
  }
  {
    Writer w(mb);
    w.WriteCollection(*b);
  }
  return ma.Bytes() == mb.Bytes();
}

// ---------------------------------------------------------------- copying by name
void CopyProperty(const PropInfo& prop, PropTarget dest, PropTarget src) {
  switch (prop.Kind) {
    case PropKind::Class:
    case PropKind::Collection:
    case PropKind::Method:
      return;
    default:
      break;
  }
  if (!prop.Get) return;
  const PropInfo* dp = dest.Table == src.Table ? &prop : dest.Table->Find(prop.Name);
  if (!dp || !dp->Set || dp->Kind != prop.Kind) return;
  dp->Set(dest.Instance, prop.Get(src.Instance));
}

void CopyPropertyByName(const std::string& name, PropTarget dest, PropTarget src) {
  if (!dest || !src) return;
  if (const PropInfo* p = src.Table->Find(name)) CopyProperty(*p, dest, src);
}

std::vector<std::string> SplitNameList(const std::string& s) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= s.size()) {
    size_t p = s.find(';', start);
    std::string part = s.substr(start, p == std::string::npos ? std::string::npos : p - start);
    size_t a = part.find_first_not_of(" \t"), e = part.find_last_not_of(" \t");
    if (a != std::string::npos) out.push_back(part.substr(a, e - a + 1));
    if (p == std::string::npos) break;
    start = p + 1;
  }
  return out;
}

bool NameInList(const std::string& name, const std::vector<std::string>& list) {
  for (const auto& n : list)
    if (SameText(n, name)) return true;
  return false;
}

void CopyProperties(PropTarget dest, PropTarget src, const std::string& excluded) {
  if (!dest || !src) return;
  auto ex = SplitNameList(excluded);
  for (const PropInfo* p : src.Table->All()) {
    if (p->Kind == PropKind::Method) continue;
    if (NameInList(p->Name, ex)) continue;
    CopyProperty(*p, dest, src);
  }
}

}  // namespace brimo
