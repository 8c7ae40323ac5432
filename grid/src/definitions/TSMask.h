// Mask definitions shared by grids: the abstract component, the link a grid
// (or an editor) registers with it, and the grid's own link.
#pragma once
#include <string>
#include <vector>
#include "persistent.h"
#include "picturemask.h"
#include "variant.h"

class TtsBaseGrid;

namespace brimo {

class TtsMaskDefsComponent;

// Check flags of a mask: when the editor asks it.
constexpr int mcCheckTyping = 1, mcCheckOnExit = 2;
// Option bits of a mask; bit 0 goes to the validation as its flag.
constexpr int moFillLiterals = 1;
// Validation modes.
enum TtsMaskMode : int { mmTyping = 0, mmExit = 1 };

// A mask definition as the text editor applies it.
class TtsMaskDef : public Object {
 public:
  virtual ~TtsMaskDef() = default;
  int CheckFlags = mcCheckTyping | mcCheckOnExit;
  int Options = moFillLiterals;
  // An insertion: `insert` (which the mask may rewrite) goes into `text`
  // at the 1-based byte position `pos`; `flag` is Options bit 0.
  virtual bool ValidateInsert(const std::string& text, std::string& insert, int pos,
                              TtsMaskMode mode, bool flag) = 0;
  // A whole text; `completion` gets what would complete it.
  virtual bool ValidateText(const std::string& text, std::string& completion, bool flag,
                            TtsMaskMode mode) = 0;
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
  // A picture mask (syntax in picturemask.h).
  struct Mask : TtsMaskDef {
    std::string Name, Picture;
    bool ValidateInsert(const std::string& text, std::string& insert, int pos, TtsMaskMode mode,
                        bool flag) override;
    bool ValidateText(const std::string& text, std::string& completion, bool flag,
                      TtsMaskMode mode) override;

   private:
    const PictureMask& Compiled();
    PictureMask compiled_;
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
