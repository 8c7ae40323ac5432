#include "TSDateTimePickerDef.h"

namespace brimo {

namespace {

PickerKind PickerKindOf(TtsDateTimeKind kind) {
  switch (kind) {
    case dtkTime:
      return PickerKind::Time;
    case dtkDateTime:
      return PickerKind::DateAndTime;
    default:
      return PickerKind::Date;
  }
}

}  // namespace

TtsDateTimePickerDef::TtsDateTimePickerDef(Component* owner) : TtsDateTimeDefComponent(owner) {}

// The control may sit on a grid's form; the form can have gone first.
TtsDateTimePickerDef::~TtsDateTimePickerDef() { delete control_.data(); }

std::unique_ptr<TtsDateTimeDefComponent> TtsDateTimePickerDef::NewInstance() const {
  return std::make_unique<TtsDateTimePickerDef>();
}

void TtsDateTimePickerDef::Assign(Persistent& src) {
  auto* from = dynamic_cast<TtsDateTimePickerDef*>(&src);
  if (!from) return TtsDateTimeDefComponent::Assign(src);
  DateKind = from->DateKind;
  PickerCaption = from->PickerCaption;
}

DateTimePickerControl& TtsDateTimePickerDef::Control() {
  if (!control_) {
    control_ = new DateTimePickerControl;
    control_->SetKind(PickerKindOf(DateKind));
    control_->OnAccept = [this] {
      if (onAccept_) onAccept_();
      CloseIfPopup();
    };
    control_->OnCancel = [this] {
      if (onCancel_) onCancel_();
      CloseIfPopup();
    };
  }
  return *control_;
}

QWidget* TtsDateTimePickerDef::GetControl() { return &Control(); }

void TtsDateTimePickerDef::SetOnAccept(std::function<void()> handler) {
  onAccept_ = std::move(handler);
}

void TtsDateTimePickerDef::SetOnCancel(std::function<void()> handler) {
  onCancel_ = std::move(handler);
}

void TtsDateTimePickerDef::PrepareDropDown() { Control().SetKind(PickerKindOf(DateKind)); }

void TtsDateTimePickerDef::ActivateDropDown() { Control().TakeFocus(); }

Variant TtsDateTimePickerDef::GetValue() const {
  if (!control_ || !control_->Value()) return Variant();
  return Variant::FromDate(*control_->Value());
}

void TtsDateTimePickerDef::SetValue(const Variant& value) {
  if (value.IsEmpty() || value.IsNull())
    Control().SetValue(std::nullopt);
  else
    Control().SetValue(value.ToDouble());
}

void TtsDateTimePickerDef::CloseIfPopup() {
  if (popupMode_ && control_ && control_->window() != control_) control_->window()->close();
}

}  // namespace brimo
