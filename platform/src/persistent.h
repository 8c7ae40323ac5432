// The object model of the layer: per-class property tables, persistent
// objects, components with owners and states, and collections.
//
// A property table lists a class's published properties in declaration
// order: name, kind, accessors, stream default and stored test. The tables
// serve three clients: the component writer and reader (filer.h), copying of
// properties by name, and default tests. A table is reached through a
// PropTarget, a (table, instance) pair, so classes that do not derive from
// Persistent can still be given a table and be streamed.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "object.h"
#include "variant.h"

namespace brimo {

class Filer;
class Collection;
struct PropTable;

enum class PropKind : uint8_t {
  Integer,     // Variant Integer
  Boolean,     // Variant Boolean
  Enum,        // Variant Integer (ordinal), names in EnumNames
  Set,         // Variant Integer (bit n = member n, up to 32 members), names in EnumNames
  Float,       // Variant Double
  String,      // Variant String
  Class,       // a nested persistent object: its properties stream as "Name.Sub"
  Collection,  // a collection of items
  Reference,   // a reference to another object: copied as a reference, streamed by name (RefName)
  Method       // an event handler: neither copied nor streamed
};

// An instance seen through its class's table.
struct PropTarget {
  const PropTable* Table = nullptr;
  void* Instance = nullptr;
  explicit operator bool() const { return Table && Instance; }
};

struct PropInfo {
  std::string Name;
  PropKind Kind = PropKind::Integer;
  std::function<Variant(void*)> Get;
  std::function<void(void*, const Variant&)> Set;
  std::vector<std::string> EnumNames;  // Enum and Set kinds
  bool HasDefault = false;             // a stream default: equal values are not written
  Variant Default;
  std::function<bool(void*)> Stored;       // none: always stored
  std::function<PropTarget(void*)> Sub;    // Class kind
  std::function<Collection*(void*)> Coll;  // Collection kind
  // Reference kind in streams: the name stored for the referenced object
  // (empty: nothing is written) and what a name read from a stream does
  // (empty for a Nil value). Without them a reference is not streamed.
  std::function<std::string(void*)> RefName;
  std::function<void(void*, const std::string&)> SetRefName;

  bool IsStored(void* obj) const { return !Stored || Stored(obj); }
  // Whether the value differs from the stream default (always true without one).
  bool DiffersFromDefault(void* obj) const;
};

struct PropTable {
  PropTable(std::string cls = {}, const PropTable* parent = nullptr,
            std::vector<PropInfo> props = {})
      : ClassName(std::move(cls)), Parent(parent), Props(std::move(props)) {}
  std::string ClassName;
  const PropTable* Parent = nullptr;
  std::vector<PropInfo> Props;  // own properties in declaration order
  // Extra, unpublished stream properties of an instance (Filer::DefineProperty).
  std::function<void(void*, Filer&)> Define;

  // All properties, the parent's first. Names are matched ignoring case.
  std::vector<const PropInfo*> All() const;
  const PropInfo* Find(const std::string& name) const;
  bool InheritsFrom(const PropTable* t) const;

  PropInfo& Add(PropInfo p) {
    Props.push_back(std::move(p));
    return Props.back();
  }
};

// Builders for typed accessors over a class T.
template <class T>
struct PropBuilder {
  PropTable& table;
  PropInfo& Int(const std::string& n, std::function<int32_t(T&)> g,
                std::function<void(T&, int32_t)> s) {
    PropInfo p;
    p.Name = n;
    p.Kind = PropKind::Integer;
    p.Get = [g](void* o) { return Variant::FromInteger(g(*static_cast<T*>(o))); };
    p.Set = [s](void* o, const Variant& v) { s(*static_cast<T*>(o), v.ToInt32()); };
    return table.Add(std::move(p));
  }
  PropInfo& Bool(const std::string& n, std::function<bool(T&)> g, std::function<void(T&, bool)> s) {
    PropInfo p;
    p.Name = n;
    p.Kind = PropKind::Boolean;
    p.Get = [g](void* o) { return Variant::FromBoolean(g(*static_cast<T*>(o))); };
    p.Set = [s](void* o, const Variant& v) { s(*static_cast<T*>(o), v.ToBoolean()); };
    return table.Add(std::move(p));
  }
  PropInfo& Enum(const std::string& n, std::vector<std::string> names, std::function<int(T&)> g,
                 std::function<void(T&, int)> s) {
    PropInfo p;
    p.Name = n;
    p.Kind = PropKind::Enum;
    p.EnumNames = std::move(names);
    p.Get = [g](void* o) { return Variant::FromInteger(g(*static_cast<T*>(o))); };
    p.Set = [s](void* o, const Variant& v) { s(*static_cast<T*>(o), v.ToInt32()); };
    return table.Add(std::move(p));
  }
  PropInfo& SetOf(const std::string& n, std::vector<std::string> names,
                  std::function<uint32_t(T&)> g, std::function<void(T&, uint32_t)> s) {
    PropInfo p;
    p.Name = n;
    p.Kind = PropKind::Set;
    p.EnumNames = std::move(names);
    p.Get = [g](void* o) {
      return Variant::FromInteger(static_cast<int32_t>(g(*static_cast<T*>(o))));
    };
    p.Set = [s](void* o, const Variant& v) {
      s(*static_cast<T*>(o), static_cast<uint32_t>(v.ToInt32()));
    };
    return table.Add(std::move(p));
  }
  PropInfo& Float(const std::string& n, std::function<double(T&)> g,
                  std::function<void(T&, double)> s) {
    PropInfo p;
    p.Name = n;
    p.Kind = PropKind::Float;
    p.Get = [g](void* o) { return Variant::FromDouble(g(*static_cast<T*>(o))); };
    p.Set = [s](void* o, const Variant& v) { s(*static_cast<T*>(o), v.ToDouble()); };
    return table.Add(std::move(p));
  }
  PropInfo& Str(const std::string& n, std::function<std::string(T&)> g,
                std::function<void(T&, const std::string&)> s) {
    PropInfo p;
    p.Name = n;
    p.Kind = PropKind::String;
    p.Get = [g](void* o) { return Variant::FromString(g(*static_cast<T*>(o))); };
    p.Set = [s](void* o, const Variant& v) { s(*static_cast<T*>(o), v.ToString()); };
    return table.Add(std::move(p));
  }
  PropInfo& Class(const std::string& n, std::function<PropTarget(T&)> sub) {
    PropInfo p;
    p.Name = n;
    p.Kind = PropKind::Class;
    p.Sub = [sub](void* o) { return sub(*static_cast<T*>(o)); };
    return table.Add(std::move(p));
  }
  PropInfo& Coll(const std::string& n, std::function<Collection*(T&)> c) {
    PropInfo p;
    p.Name = n;
    p.Kind = PropKind::Collection;
    p.Coll = [c](void* o) { return c(*static_cast<T*>(o)); };
    return table.Add(std::move(p));
  }
  PropInfo& Ref(const std::string& n, std::function<Object*(T&)> g,
                std::function<void(T&, Object*)> s) {
    PropInfo p;
    p.Name = n;
    p.Kind = PropKind::Reference;
    p.Get = [g](void* o) { return Variant::FromObject(g(*static_cast<T*>(o))); };
    p.Set = [s](void* o, const Variant& v) { s(*static_cast<T*>(o), v.ToObject()); };
    return table.Add(std::move(p));
  }
};

// Stream defaults.
inline PropInfo& WithDefault(PropInfo& p, Variant d) {
  p.HasDefault = true;
  p.Default = std::move(d);
  return p;
}

// Objects that can be assigned and streamed.
class Persistent : public Object {
 public:
  static const PropTable& StaticProps();
  virtual const PropTable& Props() const { return StaticProps(); }
  PropTarget Target() { return PropTarget{&Props(), this}; }
  std::string ClassName() const { return Props().ClassName; }

  // Copies src into this object: src.AssignTo(this) unless a class knows
  // the source; raises EConvertError "Cannot assign a X to a Y" otherwise.
  virtual void Assign(Persistent& src);
  // Extra properties that are not published (Filer::DefineProperty).
  virtual void DefineProperties(Filer&) {}

 protected:
  virtual void AssignTo(Persistent& dest);
};

// Component states.
enum ComponentStateFlag : uint16_t {
  csLoadingF = 1,
  csReadingF = 2,
  csWritingF = 4,
  csDesigningF = 8,
  csDestroyingF = 16
};

enum class Operation { Insert, Remove };

// A named object with an owner that frees it, owned components, and
// notification of removal to the components that refer to it.
class Component : public Persistent {
 public:
  explicit Component(Component* owner = nullptr);
  ~Component() override;
  static const PropTable& StaticProps();
  const PropTable& Props() const override { return StaticProps(); }

  Component* Owner() const { return owner_; }
  const std::string& Name() const { return name_; }
  // References waiting for a component of this name in the owner are applied.
  virtual void SetName(const std::string& n);
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  Component* Components(int i) const { return components_.at(i); }
  Component* FindComponent(const std::string& name) const;  // letter case ignored

  uint16_t State() const { return state_; }
  void SetState(uint16_t flags, bool on) { state_ = on ? (state_ | flags) : (state_ & ~flags); }
  bool IsLoading() const { return state_ & csLoadingF; }
  bool IsReadingState() const { return state_ & csReadingF; }
  bool IsWritingState() const { return state_ & csWritingF; }
  bool IsDesigning() const { return state_ & csDesigningF; }
  bool IsDestroying() const { return state_ & csDestroyingF; }

  // Called by the reader when every property of the component was read.
  virtual void Loaded() { SetState(csLoadingF, false); }
  // Told when a component it was linked to (FreeNotification) goes away.
  virtual void Notification(Component* c, Operation op);
  void FreeNotification(Component* other);
  void RemoveFreeNotification(Component* other);

  void InsertComponent(Component* c);
  void RemoveComponent(Component* c);

 private:
  Component* owner_ = nullptr;
  std::string name_;
  std::vector<Component*> components_;
  std::vector<Component*> notifies_;
  uint16_t state_ = 0;
};

class CollectionItem : public Persistent {
 public:
  explicit CollectionItem(Collection* c) : collection_(c) {}
  static const PropTable& StaticProps();
  const PropTable& Props() const override { return StaticProps(); }
  Collection* GetCollection() const { return collection_; }
  int Index() const;

 private:
  friend class Collection;
  Collection* collection_;
};

// An owned list of items of one class, created through a factory.
class Collection : public Persistent {
 public:
  using Factory = std::function<std::unique_ptr<CollectionItem>(Collection*)>;
  explicit Collection(Factory f) : factory_(std::move(f)) {}
  ~Collection() override;
  static const PropTable& StaticProps();
  const PropTable& Props() const override { return StaticProps(); }

  int Count() const { return static_cast<int>(items_.size()); }
  CollectionItem* Items(int i) const;  // EListError outside
  CollectionItem* Add();
  void Delete(int i);
  void Clear();
  void Assign(Persistent& src) override;
  // Equal when both hold as many items and every item's stored properties
  // stream to the same bytes.
  static bool Equal(Collection* a, Collection* b);

 private:
  Factory factory_;
  std::vector<std::unique_ptr<CollectionItem>> items_;
};

// ---- copying published properties by name
// Copies one property from src to dest through its accessors. Kinds
// Integer, Boolean, Enum, Set, Float, String and Reference copy their value
// (a reference copies the reference, not the object); Class and Collection
// and Method are skipped.
void CopyProperty(const PropInfo& prop, PropTarget dest, PropTarget src);
// Looks the name up in src's table (and then in dest's); nothing when either lacks it.
void CopyPropertyByName(const std::string& name, PropTarget dest, PropTarget src);
// Every published property of src's table except events and those named in
// the ";"-separated excluded list (letter case ignored).
void CopyProperties(PropTarget dest, PropTarget src, const std::string& excluded);
// Whether the list holds name, ignoring letter case.
bool NameInList(const std::string& name, const std::vector<std::string>& list);
std::vector<std::string> SplitNameList(const std::string& s);

bool SameText(const std::string& a, const std::string& b);

// ---- references waiting for their component
// A stream names the component an object refers to; when the owner that
// the name is looked up in holds no such component yet (it is read or made
// later), the reference waits here. It is applied, and forgotten, when a
// component of that name joins the owner or takes that name in it; it is
// forgotten unapplied when its holder cancels it (the reference was set
// otherwise, or the holder goes) or the owner is destroyed. A holder is any
// address with slots of its own choosing; one name waits per slot (a new
// one replaces it).
void WaitForComponent(Component* owner, const std::string& name, const void* holder, int64_t slot,
                      std::function<void(Component*)> apply);
void CancelWaitingReference(const void* holder, int64_t slot);
void CancelWaitingReferences(const void* holder);
int WaitingReferenceCount(const void* holder);

}  // namespace brimo
