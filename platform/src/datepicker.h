// The picker control a date-time definition shows in a grid's drop-down or
// popup: a month calendar for a date, a time field for a time, both for a
// date and time. Values are days since 1899-12-30 (the fraction is the time
// of day); no value is an empty optional.
//
// The user chooses by clicking a day (date kind), by Enter, or by the OK
// button (kinds with a time); Escape gives up. The control only reports
// these through OnAccept and OnCancel; closing whatever shows it is the
// caller's business.
#pragma once
#include <QWidget>
#include <functional>
#include <optional>

class QCalendarWidget;
class QTimeEdit;
class QPushButton;
class QKeyEvent;

namespace brimo {

enum class PickerKind { Date, Time, DateAndTime };

class DateTimePickerControl : public QWidget {
 public:
  explicit DateTimePickerControl(QWidget* parent = nullptr);

  // Shows the parts the kind needs and sizes the control to them.
  void SetKind(PickerKind kind);
  // Presets the value; without one the calendar shows today and the time
  // field midnight, and the value stays empty until the user picks.
  void SetValue(std::optional<double> value);
  std::optional<double> Value() const { return value_; }
  // Puts the keyboard focus on the calendar (or the time field).
  void TakeFocus();

  std::function<void()> OnAccept, OnCancel;

  // The parts, for tests that click them.
  QCalendarWidget* Calendar() const { return calendar_; }
  QTimeEdit* TimeField() const { return time_; }
  QPushButton* OkButton() const { return ok_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void TakeShownValue();
  bool StepShownValue(int key);
  void Accept();
  void Cancel();

  PickerKind kind_ = PickerKind::Date;
  std::optional<double> value_;
  QCalendarWidget* calendar_;
  QTimeEdit* time_;
  QPushButton* ok_;
};

}  // namespace brimo
