// The date-time definition with a real picker: a month calendar, a time
// field, or both, after its kind. Its settings are the kind and the caption
// of the popup window; the grid copies them into its own picker instance.
#pragma once
#include <QPointer>
#include "TSDateTimeDef.h"
#include "datepicker.h"

namespace brimo {

class TtsDateTimePickerDef : public TtsDateTimeDefComponent, private TtsDateTimeEditor {
 public:
  explicit TtsDateTimePickerDef(Component* owner = nullptr);
  ~TtsDateTimePickerDef() override;

  TtsDateTimeKind DateKind = dtkDate;
  std::string PickerCaption = "Date";

  std::unique_ptr<TtsDateTimeDefComponent> NewInstance() const override;
  void Assign(Persistent& src) override;
  // Made on first use; it has no parent until the grid gives it one.
  QWidget* GetControl() override;
  void SetOnAccept(std::function<void()> handler) override;
  void SetOnCancel(std::function<void()> handler) override;
  TtsDateTimeEditor* GetDateTimeEditor() override { return this; }
  // The control follows the kind and forgets the last value.
  void PrepareDropDown() override;
  void ActivateDropDown() override;

  DateTimePickerControl* Picker() { return &Control(); }

 private:
  TtsDateTimeKind Kind() const override { return DateKind; }
  std::string Caption() const override { return PickerCaption; }
  Variant GetValue() const override;
  void SetValue(const Variant& value) override;
  void SetPopupMode(bool popup) override { popupMode_ = popup; }

  DateTimePickerControl& Control();
  // In the popup the picker's window ends with the choice.
  void CloseIfPopup();

  QPointer<DateTimePickerControl> control_;
  std::function<void()> onAccept_, onCancel_;
  bool popupMode_ = false;
};

}  // namespace brimo
