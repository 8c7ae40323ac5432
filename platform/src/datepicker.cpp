#include "datepicker.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <cmath>

namespace brimo {

namespace {

const QDate kDayZero(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;

// Before day zero the whole part counts the days back and the fraction is
// still the time of day.
QDate DateOf(double value) { return kDayZero.addDays(static_cast<qint64>(std::trunc(value))); }

QTime TimeOf(double value) {
  double fraction = std::fabs(value - std::trunc(value));
  return QTime::fromMSecsSinceStartOfDay(static_cast<int>(std::lround(fraction * kMsPerDay)) %
                                         static_cast<int>(kMsPerDay));
}

}  // namespace

DateTimePickerControl::DateTimePickerControl(QWidget* parent)
    : QWidget(parent),
      calendar_(new QCalendarWidget(this)),
      time_(new QTimeEdit(this)),
      ok_(new QPushButton(tr("OK"), this)) {
  calendar_->setGridVisible(true);
  time_->setDisplayFormat("HH:mm:ss");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(2, 2, 2, 2);
  column->setSpacing(2);
  column->addWidget(calendar_);
  auto* timeRow = new QHBoxLayout;
  timeRow->addWidget(time_, 1);
  timeRow->addWidget(ok_);
  column->addLayout(timeRow);
  // A clicked day is the choice of a date picker; with a time to set as
  // well it only becomes the value until OK or Enter.
  connect(calendar_, &QCalendarWidget::clicked, this, [this] {
    TakeShownValue();
    if (kind_ == PickerKind::Date) Accept();
  });
  connect(calendar_, &QCalendarWidget::activated, this, [this] { Accept(); });
  connect(time_, &QTimeEdit::timeChanged, this, [this] { TakeShownValue(); });
  connect(ok_, &QPushButton::clicked, this, [this] { Accept(); });
  SetKind(PickerKind::Date);
}

void DateTimePickerControl::SetKind(PickerKind kind) {
  kind_ = kind;
  calendar_->setVisible(kind != PickerKind::Time);
  time_->setVisible(kind != PickerKind::Date);
  ok_->setVisible(kind != PickerKind::Date);
  layout()->invalidate();
  layout()->activate();
  resize(sizeHint().expandedTo(minimumSizeHint()));
}

void DateTimePickerControl::SetValue(std::optional<double> value) {
  QSignalBlocker calendarQuiet(calendar_), timeQuiet(time_);
  calendar_->setSelectedDate(value ? DateOf(*value) : QDate::currentDate());
  time_->setTime(value ? TimeOf(*value) : QTime(0, 0));
  value_ = value;
}

void DateTimePickerControl::TakeFocus() {
  if (kind_ == PickerKind::Time)
    time_->setFocus(Qt::OtherFocusReason);
  else
    calendar_->setFocus(Qt::OtherFocusReason);
}

void DateTimePickerControl::TakeShownValue() {
  double value = 0;
  if (kind_ != PickerKind::Time) value = kDayZero.daysTo(calendar_->selectedDate());
  if (kind_ != PickerKind::Date) {
    double fraction = time_->time().msecsSinceStartOfDay() / kMsPerDay;
    value = value < 0 ? value - fraction : value + fraction;
  }
  value_ = value;
}

void DateTimePickerControl::Accept() {
  TakeShownValue();
  if (OnAccept) OnAccept();
}

void DateTimePickerControl::Cancel() {
  if (OnCancel) OnCancel();
}

void DateTimePickerControl::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      Cancel();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      Accept();
      return;
    default:
      if (!StepShownValue(event->key())) QWidget::keyPressEvent(event);
  }
}

// Keys handed to the control itself (its owner keeps the keyboard while it
// is dropped down): arrows move the calendar's day by one or a week, the
// page keys by a month; a time-only control steps its time field.
bool DateTimePickerControl::StepShownValue(int key) {
  if (kind_ == PickerKind::Time) {
    if (key != Qt::Key_Up && key != Qt::Key_Down) return false;
    time_->stepBy(key == Qt::Key_Up ? 1 : -1);
    return true;
  }
  const QDate day = calendar_->selectedDate();
  QDate next;
  switch (key) {
    case Qt::Key_Left:
      next = day.addDays(-1);
      break;
    case Qt::Key_Right:
      next = day.addDays(1);
      break;
    case Qt::Key_Up:
      next = day.addDays(-7);
      break;
    case Qt::Key_Down:
      next = day.addDays(7);
      break;
    case Qt::Key_PageUp:
      next = day.addMonths(-1);
      break;
    case Qt::Key_PageDown:
      next = day.addMonths(1);
      break;
    default:
      return false;
  }
  calendar_->setSelectedDate(next);
  return true;
}

}  // namespace brimo
