// A date field with a calendar to pick from, shown in the German form
// DD.MM.YYYY with a German calendar whatever the user's locale. Dates are day
// numbers: days since 1970-01-01, as the data sets count them.
#pragma once

#include <QDateEdit>
#include <cstdint>
#include <functional>

#include "data/quantities.hpp"

class QCalendarWidget;

namespace pendlix::toolkit {

class TDateEdit : public QDateEdit {
 public:
  explicit TDateEdit(QWidget* parent);

  DayNumber Day() const;
  // A day outside the range is moved to its nearest end.
  void SetDay(DayNumber day);
  // The days that can be chosen, both included. The calendar shows the days
  // beside them greyed, and they cannot be picked there.
  void SetDayRange(DayNumber first, DayNumber last);
  DayNumber FirstDay() const;
  DayNumber LastDay() const;

  // The calendar that pops up, set up as described above. Qt builds it only
  // when it is first asked for, and so does this field: it is the dearest
  // part of the window to create, and most searches never open it.
  QCalendarWidget* Calendar();

  // The date changed, by the user or by the program.
  std::function<void()> OnChange;

 protected:
  // A typed text that is no date of the range is reported in plain German
  // when the user leaves the field or presses Enter; the field then shows
  // the last valid day again.
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // The calendar pops up at a click on the field's arrow; it is set up first.
  void mousePressEvent(QMouseEvent* event) override;
  // Digits and dots are taken as typed, so that a wrong day reaches the
  // check above instead of being corrected or dropped keystroke by keystroke.
  QValidator::State validate(QString& input, int& pos) const override;
  // Tab leaves the field, as from any other field (the date's parts are
  // reached with the arrow keys), after the typed day is checked.
  bool focusNextPrevChild(bool next) override;

 private:
  // True when the typed text is a day of the range (or untouched); else
  // reports it and puts the last valid day back.
  bool CheckTyped();
  // Greys the days beside the range on the calendar, once it exists.
  void MarkDaysOutside();

  bool calendarReady_ = false;
};

// Today on the computer's clock, as a day number.
DayNumber Today();

}  // namespace pendlix::toolkit
