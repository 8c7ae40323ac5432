// The date-time picker control: a preset value shows in the calendar and the
// time field and comes back unchanged when accepted (also before day zero,
// where the time of day is still the fraction's size), a date picker takes a
// clicked day, and Escape gives up without a value change.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimeEdit>

#include "datepicker.h"

using namespace brimo;

TEST(DateTimePicker, APresetValueShowsAndComesBackWhenAccepted) {
  struct Case {
    const char* what;
    double value;
    QDate date;
    QTime time;
  } cases[] = {
      {"an afternoon", 45365.5 + 1.0 / 24, QDate(2024, 3, 14), QTime(13, 0)},
      {"midnight", 45365.0, QDate(2024, 3, 14), QTime(0, 0)},
      {"before day zero", -1.25, QDate(1899, 12, 29), QTime(6, 0)},
  };
  DateTimePickerControl picker;
  picker.SetKind(PickerKind::DateAndTime);
  int accepted = 0;
  picker.OnAccept = [&] { ++accepted; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    picker.SetValue(c.value);
    EXPECT_EQ(picker.Calendar()->selectedDate(), c.date);
    EXPECT_EQ(picker.TimeField()->time(), c.time);
    picker.OkButton()->click();
    ASSERT_TRUE(picker.Value().has_value());
    EXPECT_NEAR(*picker.Value(), c.value, 1e-9);
  }
  EXPECT_EQ(accepted, 3);
}

TEST(DateTimePicker, ADatePickerTakesAClickedDayAndEscapeGivesUp) {
  DateTimePickerControl picker;
  int accepted = 0, cancelled = 0;
  picker.OnAccept = [&] { ++accepted; };
  picker.OnCancel = [&] { ++cancelled; };
  picker.SetValue(std::nullopt);
  EXPECT_FALSE(picker.Value().has_value());
  EXPECT_FALSE(picker.TimeField()->isVisibleTo(&picker));
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(&picker, &escape);
  EXPECT_EQ(cancelled, 1);
  EXPECT_FALSE(picker.Value().has_value());
  picker.Calendar()->setSelectedDate(QDate(2021, 7, 9));
  emit picker.Calendar()->clicked(QDate(2021, 7, 9));
  EXPECT_EQ(accepted, 1);
  ASSERT_TRUE(picker.Value().has_value());
  EXPECT_DOUBLE_EQ(*picker.Value(), QDate(1899, 12, 30).daysTo(QDate(2021, 7, 9)));
}
