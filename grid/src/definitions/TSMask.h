// Mask definitions shared by grids: the abstract component, the link a grid
// (or an editor) registers with it, and the grid's own link.
#pragma once
#include <string>
#include <vector>
#include "persistent.h"
#include "variant.h"

class TtsBaseGrid;

namespace brimo {

class TtsMaskDefsComponent;

// A mask definition as the text editor applies it.
class TtsMaskDef : public Object {
 public:
  virtual ~TtsMaskDef() = default;
};

class TtsMaskLink : public Persistent {
 public:
  TtsMaskLink() = default;
  ~TtsMaskLink() override;
  TtsMaskDefsComponent* MaskDefs() const { return maskDefs_; }
  // Moves the registration to another component (none: unregisters).
  void SetMaskDefs(TtsMaskDefsComponent* c);
  // The named mask of the component, none for an empty name or no component.
  TtsMaskDef* FindMask(const std::string& name) const;
  virtual void ItemChanged(TtsMaskDef*) {}
  virtual void ListChanged() {}

 private:
  friend class TtsMaskDefsComponent;
  TtsMaskDefsComponent* maskDefs_ = nullptr;
};

// A grid does not react to mask changes; its link only holds the reference.
class TtsGridMaskLink : public TtsMaskLink {
 public:
  explicit TtsGridMaskLink(TtsBaseGrid* g) : Grid(g) {}
  TtsBaseGrid* Grid;
};

// Abstract: a concrete component keeps the masks; the operations that a
// descendant leaves out raise EAbstractError.
class TtsMaskDefsComponent : public Component {
 public:
  using Component::Component;
  virtual void RemoveLink(TtsMaskLink* link);
  virtual void AddLink(TtsMaskLink* link);
  virtual TtsMaskDef* FindMask(const Variant& name);

 protected:
  // For descendants: the link's reference is set and cleared only here.
  static void BindLink(TtsMaskLink* link, TtsMaskDefsComponent* c) { link->maskDefs_ = c; }
};

// A small concrete component: named masks kept as text, links in a list.
class TtsSimpleMaskDefs : public TtsMaskDefsComponent {
 public:
  struct Mask : TtsMaskDef {
    std::string Name, Picture;
  };
  using TtsMaskDefsComponent::TtsMaskDefsComponent;
  ~TtsSimpleMaskDefs() override;
  void RemoveLink(TtsMaskLink* link) override;
  void AddLink(TtsMaskLink* link) override;
  TtsMaskDef* FindMask(const Variant& name) override;
  Mask* AddMask(const std::string& name, const std::string& picture);
  void ChangeMask(const std::string& name, const std::string& picture);
  const std::vector<TtsMaskLink*>& Links() const { return links_; }

 private:
  std::vector<TtsMaskLink*> links_;
  std::vector<std::unique_ptr<Mask>> masks_;
};

}  // namespace brimo
