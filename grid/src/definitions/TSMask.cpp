#include "TSMask.h"
#include <algorithm>
#include "errors.h"

namespace brimo {

TtsMaskLink::~TtsMaskLink() {
  try {
    SetMaskDefs(nullptr);
  } catch (...) {}
}

void TtsMaskLink::SetMaskDefs(TtsMaskDefsComponent* c) {
  if (c == maskDefs_) return;
  if (maskDefs_) maskDefs_->RemoveLink(this);
  if (c) c->AddLink(this);
}

TtsMaskDef* TtsMaskLink::FindMask(const std::string& name) const {
  if (name.empty() || !maskDefs_) return nullptr;
  return maskDefs_->FindMask(Variant::FromString(name));
}

void TtsMaskDefsComponent::RemoveLink(TtsMaskLink*) { throw EAbstractError(); }
void TtsMaskDefsComponent::AddLink(TtsMaskLink*) { throw EAbstractError(); }
TtsMaskDef* TtsMaskDefsComponent::FindMask(const Variant&) { throw EAbstractError(); }

const PictureMask& TtsSimpleMaskDefs::Mask::Compiled() {
  if (compiled_.Pattern() != Picture) compiled_ = PictureMask(Picture);
  return compiled_;
}

bool TtsSimpleMaskDefs::Mask::ValidateInsert(const std::string& text, std::string& insert, int pos,
                                             TtsMaskMode, bool flag) {
  // pos is a 1-based byte position on a character boundary
  int bytes = std::clamp(pos - 1, 0, static_cast<int>(text.size()));
  int at = static_cast<int>(SplitCharacters(text.substr(0, size_t(bytes))).size());
  return Compiled().AcceptInsert(text, insert, at, flag);
}

bool TtsSimpleMaskDefs::Mask::ValidateText(const std::string& text, std::string& completion, bool,
                                           TtsMaskMode) {
  return Compiled().AcceptText(text, completion);
}

TtsSimpleMaskDefs::~TtsSimpleMaskDefs() {
  // Every registered link forgets this component before it is gone.
  for (TtsMaskLink* l : links_) BindLink(l, nullptr);
  links_.clear();
}

void TtsSimpleMaskDefs::RemoveLink(TtsMaskLink* link) {
  links_.erase(std::remove(links_.begin(), links_.end(), link), links_.end());
  BindLink(link, nullptr);
}

void TtsSimpleMaskDefs::AddLink(TtsMaskLink* link) {
  if (std::find(links_.begin(), links_.end(), link) == links_.end()) links_.push_back(link);
  BindLink(link, this);
}

TtsMaskDef* TtsSimpleMaskDefs::FindMask(const Variant& name) {
  std::string n = name.ToString();
  for (auto& m : masks_)
    if (SameText(m->Name, n)) return m.get();
  return nullptr;
}

TtsSimpleMaskDefs::Mask* TtsSimpleMaskDefs::AddMask(const std::string& name,
                                                    const std::string& picture) {
  auto m = std::make_unique<Mask>();
  m->Name = name;
  m->Picture = picture;
  masks_.push_back(std::move(m));
  for (TtsMaskLink* l : links_) l->ListChanged();
  return masks_.back().get();
}

void TtsSimpleMaskDefs::ChangeMask(const std::string& name, const std::string& picture) {
  if (auto* m = static_cast<Mask*>(FindMask(Variant::FromString(name)))) {
    m->Picture = picture;
    for (TtsMaskLink* l : links_) l->ItemChanged(m);
  }
}

}  // namespace brimo
