#include "app/toolkit/date_edit.hpp"

#include <QCalendarWidget>
#include <QDate>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QTextCharFormat>
#include <algorithm>

#include "app/toolkit/platform.hpp"

namespace pendlix::toolkit {
namespace {

// Julian day of 1970-01-01: QDate counts days from there.
constexpr qint64 kJulianDayOf1970 = 2440588;
// A calendar page shows six weeks: the days that can be seen beside a range.
constexpr std::int32_t kDaysOnAPage = 42;
const QString kFormat = QStringLiteral("dd.MM.yyyy");

QDate DateOf(DayNumber day) {
  return QDate::fromJulianDay(kJulianDayOf1970 + day.v);
}

DayNumber DayOf(const QDate& date) {
  return DayNumber{static_cast<std::int32_t>(date.toJulianDay() - kJulianDayOf1970)};
}

}  // namespace

TDateEdit::TDateEdit(QWidget* parent) : QDateEdit(parent) {
  setLocale(GermanLocale());
  setDisplayFormat(kFormat);
  setCalendarPopup(true);
  setFocusPolicy(Qt::StrongFocus);
  connect(this, &QDateEdit::dateChanged, this, [this](QDate) { Guard(window(), OnChange); });
}

DayNumber TDateEdit::Day() const {
  return DayOf(date());
}

void TDateEdit::SetDay(DayNumber day) {
  setDate(DateOf(day));
}

void TDateEdit::SetDayRange(DayNumber first, DayNumber last) {
  setDateRange(DateOf(first), DateOf(last));
  if (calendarReady_) MarkDaysOutside();
}

QCalendarWidget* TDateEdit::Calendar() {
  QCalendarWidget* calendar = calendarWidget();
  if (!calendarReady_) {
    calendarReady_ = true;
    calendar->setLocale(GermanLocale());
    calendar->setFirstDayOfWeek(Qt::Monday);
    MarkDaysOutside();
  }
  // Seven equal columns, each wide enough for the widest short day name
  // ("Mo.") with room on both sides, in the font the window has now; the
  // calendar's own size leaves the first one cut to "…".
  const QFontMetrics metrics(calendar->font());
  int widest = 0;
  for (int day = 1; day <= 7; ++day) {
    widest = std::max(widest, metrics.horizontalAdvance(
                                  GermanLocale().dayName(day, QLocale::ShortFormat)));
  }
  calendar->setMinimumWidth(7 * (widest + 2 * metrics.averageCharWidth()) +
                            2 * calendar->style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
  return calendar;
}

void TDateEdit::MarkDaysOutside() {
  // The calendar only refuses such days; greyed, they also look it.
  QCalendarWidget* calendar = calendarWidget();
  calendar->setDateTextFormat(QDate(), QTextCharFormat());
  QTextCharFormat outside;
  outside.setForeground(calendar->palette().color(QPalette::Disabled, QPalette::Text));
  const DayNumber first = FirstDay();
  const DayNumber last = LastDay();
  for (std::int32_t d = 1; d <= kDaysOnAPage; ++d) {
    calendar->setDateTextFormat(DateOf(first - d), outside);
    calendar->setDateTextFormat(DateOf(last + d), outside);
  }
}

void TDateEdit::mousePressEvent(QMouseEvent* event) {
  Calendar();
  QDateEdit::mousePressEvent(event);
}

DayNumber TDateEdit::FirstDay() const {
  return DayOf(minimumDate());
}

DayNumber TDateEdit::LastDay() const {
  return DayOf(maximumDate());
}

bool TDateEdit::CheckTyped() {
  const QString typed = lineEdit()->text();
  const QString shown = date().toString(kFormat);
  if (typed == shown) return true;
  const QDate day = QDate::fromString(typed, kFormat);
  QString problem;
  if (!day.isValid()) {
    problem =
        QStringLiteral("„%1“ ist kein gültiges Datum. Bitte als TT.MM.JJJJ eingeben.").arg(typed);
  } else if (day < minimumDate() || day > maximumDate()) {
    problem = QStringLiteral("Der %1 liegt außerhalb des Fahrplans: er gilt vom %2 bis %3.")
                  .arg(typed, minimumDate().toString(kFormat), maximumDate().toString(kFormat));
  } else {
    if (day != date()) setDate(day);
    return true;
  }
  // The last valid day comes back before the message, so that the box does
  // not leave the field with the bad text.
  lineEdit()->setText(shown);
  ShowInformation(window(),
                  problem + QStringLiteral(" Der Reisetag bleibt der ") + shown + QLatin1Char('.'));
  return false;
}

QValidator::State TDateEdit::validate(QString& input, int& /*pos*/) const {
  if (input.size() > kFormat.size()) return QValidator::Invalid;
  for (QChar c : input) {
    if (!c.isDigit() && c != QLatin1Char('.')) return QValidator::Invalid;
  }
  const QDate day = QDate::fromString(input, kFormat);
  const bool good = day.isValid() && day >= minimumDate() && day <= maximumDate();
  return good ? QValidator::Acceptable : QValidator::Intermediate;
}

bool TDateEdit::focusNextPrevChild(bool next) {
  CheckTyped();
  return QWidget::focusNextPrevChild(next);
}

void TDateEdit::focusOutEvent(QFocusEvent* event) {
  const Qt::FocusReason r = event->reason();
  if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason) CheckTyped();
  QDateEdit::focusOutEvent(event);
}

void TDateEdit::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && !CheckTyped()) return event->accept();
  // Digits and dots are typed as into a text field, over the selection, so
  // that a whole date can be typed over the old one; the sections of the
  // date are for the arrow keys.
  const QString typed = event->text();
  const bool plain = (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0;
  if (plain && typed.size() == 1 && (typed[0].isDigit() || typed[0] == QLatin1Char('.'))) {
    // The spin box must not hear of it before the field is left: it would
    // put its last valid text back at every key.
    QLineEdit* edit = lineEdit();
    const QSignalBlocker quiet(edit);
    edit->insert(typed);
    return event->accept();
  }
  QDateEdit::keyPressEvent(event);
}

DayNumber Today() {
  return DayOf(QDate::currentDate());
}

}  // namespace pendlix::toolkit
