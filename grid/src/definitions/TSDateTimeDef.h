// Date-time definitions shared by grids: the abstract component that a
// date-time cell button drops down, and the links through which it counts
// the references each grid holds to it.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "persistent.h"
#include "variant.h"
#include "TSGrid_model_types.h"

class TtsBaseGrid;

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

// The picker a definition drops down: its kind (0 date, 1 time, 2 both),
// its value, caption and popup mode.
class TtsDateTimePicker : public Object {
 public:
  int Kind = 0;
  Variant Value;
  std::string Caption;
  bool PopupMode = false;
};

// Abstract.
class TtsDateTimeDefComponent : public Component {
 public:
  explicit TtsDateTimeDefComponent(Component* owner = nullptr) : Component(owner) {}
  // Tells every link, in registration order, that the definition goes.
  ~TtsDateTimeDefComponent() override;

  void AddLinkRef(TtsDateTimeLink* link);
  void ReleaseLinkRef(TtsDateTimeLink* link);
  const std::vector<TtsDateTimeLink*>& Links() const { return links_; }
  const std::vector<int>& LinkUses() const { return uses_; }

  // The operations the grid calls; a descendant that leaves one out
  // raises EAbstractError when it is called.
  virtual Object* GetControl();
  virtual void SetOnAccept(std::function<void()> handler);
  virtual void SetOnCancel(std::function<void()> handler);
  virtual TtsDateTimePicker* GetPicker();
  virtual void DropDownPrepared();
  virtual void DropDownShown();

 private:
  std::vector<TtsDateTimeLink*> links_;
  std::vector<int> uses_;
};

// A small concrete definition for tests and simple programs.
class TtsSimpleDateTimeDef : public TtsDateTimeDefComponent {
 public:
  using TtsDateTimeDefComponent::TtsDateTimeDefComponent;
  Object* GetControl() override { return &picker_; }
  void SetOnAccept(std::function<void()> h) override { onAccept_ = std::move(h); }
  void SetOnCancel(std::function<void()> h) override { onCancel_ = std::move(h); }
  TtsDateTimePicker* GetPicker() override { return &picker_; }
  void DropDownPrepared() override {}
  void DropDownShown() override {}
  void Accept() {
    if (onAccept_) onAccept_();
  }
  void Cancel() {
    if (onCancel_) onCancel_();
  }

 private:
  TtsDateTimePicker picker_;
  std::function<void()> onAccept_, onCancel_;
};

}  // namespace brimo
