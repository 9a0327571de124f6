#include "app/toolkit/date_edit.hpp"

#include <QDate>

#include "app/toolkit/platform.hpp"

namespace pendlix::toolkit {
namespace {

// Julian day of 1970-01-01: QDate counts days from there.
constexpr qint64 kJulianDayOf1970 = 2440588;

QDate DateOf(std::int32_t day) {
  return QDate::fromJulianDay(kJulianDayOf1970 + day);
}

std::int32_t DayOf(const QDate& date) {
  return static_cast<std::int32_t>(date.toJulianDay() - kJulianDayOf1970);
}

}  // namespace

TDateEdit::TDateEdit(QWidget* parent) : QDateEdit(parent) {
  setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  setCalendarPopup(true);
  setFocusPolicy(Qt::StrongFocus);
  connect(this, &QDateEdit::dateChanged, this, [this](QDate) { Guard(window(), OnChange); });
}

std::int32_t TDateEdit::Day() const {
  return DayOf(date());
}

void TDateEdit::SetDay(std::int32_t day) {
  setDate(DateOf(day));
}

void TDateEdit::SetDayRange(std::int32_t first, std::int32_t last) {
  setDateRange(DateOf(first), DateOf(last));
}

std::int32_t TDateEdit::FirstDay() const {
  return DayOf(minimumDate());
}

std::int32_t TDateEdit::LastDay() const {
  return DayOf(maximumDate());
}

std::int32_t Today() {
  return DayOf(QDate::currentDate());
}

}  // namespace pendlix::toolkit
