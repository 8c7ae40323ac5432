// Date-time definitions shared by grids: the abstract component that a
// date-time cell button drops down, and the links through which it counts
// the references each grid holds to it.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "persistent.h"
#include "variant.h"
#include "TSGrid_model_types.h"

class TtsBaseGrid;
class QWidget;

namespace brimo {

class TtsDateTimeDefComponent;

class TtsDateTimeLink : public Persistent {
 public:
  // Registers one more reference of the link's holder to the definition.
  void Attach(TtsDateTimeDefComponent* def);
  // Drops one reference.
  void Detach(TtsDateTimeDefComponent* def);
  virtual void DateTimeDefRemoved(TtsDateTimeDefComponent*) {}
};

// Tells its grid that a definition goes away, so the grid, its columns,
// rows and cells drop every reference to it.
class TtsGridDateTimeLink : public TtsDateTimeLink {
 public:
  explicit TtsGridDateTimeLink(TtsBaseGrid* g) : Grid(g) {}
  TtsBaseGrid* Grid;
  void DateTimeDefRemoved(TtsDateTimeDefComponent* def) override;
};

// What a picker's value is: a date, a time of day, or both. The kind decides
// the text an accepted value becomes in the cell.
enum TtsDateTimeKind : int { dtkDate = 0, dtkTime = 1, dtkDateTime = 2 };

// The date-time editor object of a definition: what the grid reads and sets
// on the picker. GetValue is Empty while the picker holds no value; a value
// is a date variant (days since 1899-12-30).
class TtsDateTimeEditor {
 public:
  virtual ~TtsDateTimeEditor() = default;
  virtual TtsDateTimeKind Kind() const = 0;
  virtual std::string Caption() const = 0;
  virtual Variant GetValue() const = 0;
  virtual void SetValue(const Variant& value) = 0;
  // True for a popup-style cell, whose picker runs in a modal window.
  virtual void SetPopupMode(bool popup) = 0;
};

// A date-time definition, set on a grid, a column, a row or a cell. The grid
// never drops down the definition itself: it makes a picker of the same
// class (NewInstance), copies the definition's settings into it (Assign)
// and shows the picker's control on its drop-down form.
//
// Abstract: a descendant that leaves out one of the operations below raises
// EAbstractError when the grid calls it.
class TtsDateTimeDefComponent : public Component {
 public:
  explicit TtsDateTimeDefComponent(Component* owner = nullptr) : Component(owner) {}
  // Tells every link, in registration order, that the definition goes.
  ~TtsDateTimeDefComponent() override;

  void AddLinkRef(TtsDateTimeLink* link);
  void ReleaseLinkRef(TtsDateTimeLink* link);
  const std::vector<TtsDateTimeLink*>& Links() const { return links_; }
  const std::vector<int>& LinkUses() const { return uses_; }

  // A new picker of the definition's own class, without an owner.
  virtual std::unique_ptr<TtsDateTimeDefComponent> NewInstance() const;
  // The picker's window, or none; the grid puts it on its drop-down form.
  virtual QWidget* GetControl();
  // The handlers the picker calls when the user chose a value or gave up.
  virtual void SetOnAccept(std::function<void()> handler);
  virtual void SetOnCancel(std::function<void()> handler);
  virtual TtsDateTimeEditor* GetDateTimeEditor();
  // Once per visit of a cell, before the grid's OnDateTimeInit.
  virtual void PrepareDropDown();
  // The form was shown (drop-down) or activated (popup): the picker's chance
  // to take the focus.
  virtual void ActivateDropDown();

 private:
  std::vector<TtsDateTimeLink*> links_;
  std::vector<int> uses_;
};

// A definition without a control, whose user chooses through Accept and
// Cancel: for programs that run their own picker, and for tests. Kind and
// Caption are its settings.
class TtsSimpleDateTimeDef : public TtsDateTimeDefComponent, private TtsDateTimeEditor {
 public:
  using TtsDateTimeDefComponent::TtsDateTimeDefComponent;
  TtsDateTimeKind DateKind = dtkDate;
  std::string PickerCaption;
  Variant Value;
  bool PopupMode = false;

  std::unique_ptr<TtsDateTimeDefComponent> NewInstance() const override;
  void Assign(Persistent& src) override;
  QWidget* GetControl() override { return nullptr; }
  void SetOnAccept(std::function<void()> h) override { onAccept_ = std::move(h); }
  void SetOnCancel(std::function<void()> h) override { onCancel_ = std::move(h); }
  TtsDateTimeEditor* GetDateTimeEditor() override { return this; }
  void PrepareDropDown() override {}
  void ActivateDropDown() override {}
  void Accept() {
    if (onAccept_) onAccept_();
  }
  void Cancel() {
    if (onCancel_) onCancel_();
  }

 private:
  TtsDateTimeKind Kind() const override { return DateKind; }
  std::string Caption() const override { return PickerCaption; }
  Variant GetValue() const override { return Value; }
  void SetValue(const Variant& v) override { Value = v; }
  void SetPopupMode(bool popup) override { PopupMode = popup; }

  std::function<void()> onAccept_, onCancel_;
};

}  // namespace brimo
