#include "TSDateTimeDef.h"
#include <algorithm>
#include "errors.h"
#include "TSGrid_model.h"

namespace brimo {

void TtsDateTimeLink::Attach(TtsDateTimeDefComponent* def) {
  if (def) def->AddLinkRef(this);
}
void TtsDateTimeLink::Detach(TtsDateTimeDefComponent* def) {
  if (def) def->ReleaseLinkRef(this);
}

void TtsGridDateTimeLink::DateTimeDefRemoved(TtsDateTimeDefComponent* def) {
  if (Grid) Grid->DateTimeDefRemoved(def);
}

TtsDateTimeDefComponent::~TtsDateTimeDefComponent() {
  // A link may detach itself while it is told: walk a copy.
  auto links = links_;
  for (TtsDateTimeLink* l : links) l->DateTimeDefRemoved(this);
  links_.clear();
  uses_.clear();
}

void TtsDateTimeDefComponent::AddLinkRef(TtsDateTimeLink* link) {
  auto it = std::find(links_.begin(), links_.end(), link);
  if (it != links_.end())
    ++uses_[it - links_.begin()];
  else {
    links_.push_back(link);
    uses_.push_back(1);
  }
}

void TtsDateTimeDefComponent::ReleaseLinkRef(TtsDateTimeLink* link) {
  auto it = std::find(links_.begin(), links_.end(), link);
  if (it == links_.end()) return;
  size_t i = static_cast<size_t>(it - links_.begin());
  if (--uses_[i] <= 0) {
    links_.erase(links_.begin() + static_cast<long>(i));
    uses_.erase(uses_.begin() + static_cast<long>(i));
  }
}

std::unique_ptr<TtsDateTimeDefComponent> TtsDateTimeDefComponent::NewInstance() const {
  throw EAbstractError();
}
QWidget* TtsDateTimeDefComponent::GetControl() { throw EAbstractError(); }
void TtsDateTimeDefComponent::SetOnAccept(std::function<void()>) { throw EAbstractError(); }
void TtsDateTimeDefComponent::SetOnCancel(std::function<void()>) { throw EAbstractError(); }
TtsDateTimeEditor* TtsDateTimeDefComponent::GetDateTimeEditor() { throw EAbstractError(); }
void TtsDateTimeDefComponent::PrepareDropDown() { throw EAbstractError(); }
void TtsDateTimeDefComponent::ActivateDropDown() { throw EAbstractError(); }

std::unique_ptr<TtsDateTimeDefComponent> TtsSimpleDateTimeDef::NewInstance() const {
  return std::make_unique<TtsSimpleDateTimeDef>();
}

void TtsSimpleDateTimeDef::Assign(Persistent& src) {
  auto* from = dynamic_cast<TtsSimpleDateTimeDef*>(&src);
  if (!from) return TtsDateTimeDefComponent::Assign(src);
  DateKind = from->DateKind;
  PickerCaption = from->PickerCaption;
}

}  // namespace brimo
