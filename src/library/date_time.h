// Dates and times as scripts see them: a local calendar date with a time of day, read from the
// texts people write (2003/5/12, 平成15年5月12日, 13:45, 午後1時45分 …) and written back in the
// short form 2003/05/12 13:45:00. A time alone lies on day zero, 1899/12/30, and is written
// without a date. Values carry no time zone: "now" is taken in local time.
#pragma once
#include <QDateTime>
#include <QString>
#include <optional>

namespace vesko {

// Day zero of the calendar; a value on it is a time of day alone.
inline constexpr int kDayZeroYear = 1899, kDayZeroMonth = 12, kDayZeroDay = 30;

// The local date and time now, as a zone-less value.
QDateTime LocalNow();

// A date text, optionally with a time, or a time alone; full-width digits and signs are read
// as half-width. Years 100 to 9999; one- and two-digit years mean 1930 to 2029.
std::optional<QDateTime> ParseDateText(const QString& text);

// The short date, a blank and the time when the time is not midnight; the time alone on day zero.
QString DateText(const QDateTime& value);
// "2003/05/12" and "9:05:00".
QString ShortDateText(const QDate& date);
QString TimeText(const QTime& time);

// The interval code of a unit text: 年 yyyy, 月 m, 日 d, 時 h, 分 n, 秒 s (and, for differences,
// 週 ww); any other text lower-cased, as a code of its own.
QString IntervalCode(const QString& unit, bool forDifference);

// `amount` intervals added (rounded to a whole number; months keep the day of the month, moved
// back to the month's last day). Nothing for an unknown code or a result outside the calendar.
std::optional<QDateTime> AddInterval(const QString& code, double amount, const QDateTime& date);

// Interval boundaries crossed from `first` to `second`; nothing for an unknown code.
std::optional<qint64> IntervalsBetween(const QString& code, const QDateTime& first, const QDateTime& second);

// The date of year, month and day with parts out of range carried over (month 13 is January of
// the next year, day 0 the last day of the month before); nothing outside the calendar.
std::optional<QDate> DateFromParts(int year, int month, int day);

void BindDateTimeFunctions();

}  // namespace vesko
