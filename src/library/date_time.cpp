// Date and time values and the functions on them: the clock, the parts of a date, date
// arithmetic and the date and time text forms.
#include "library/date_time.h"

#include <QRegularExpression>
#include <cmath>
#include <ctime>

#include "base/number_text.h"
#include "base/text_routines.h"
#include "engine/evaluate.h"
#include "engine/functions.h"

namespace vesko {
namespace {

const QDate kDayZero(kDayZeroYear, kDayZeroMonth, kDayZeroDay);
constexpr int kFirstYear = 100, kLastYear = 9999;

// Also false for an invalid QDate, such as month 13 or April 31.
bool InCalendar(const QDate& date) { return date.isValid() && date.year() >= kFirstYear && date.year() <= kLastYear; }

// Values are kept in UTC so that no daylight-saving gap or overlap moves a time of day.
QDateTime Naive(const QDate& date, const QTime& time) { return QDateTime(date, time, Qt::UTC); }

// One- and two-digit years fall in 1930 … 2029.
int FullYear(const QString& digits) {
  // "045" stays year 45 and later fails the calendar; "45" becomes 1945 and "5" becomes 2005.
  const int year = digits.toInt();
  if (digits.size() > 2) return year;
  return year < 30 ? 2000 + year : 1900 + year;
}

struct Era {
  QString Name;
  QChar Letter;
  int FirstYear;
};
const Era kEras[] = {{QStringLiteral("明治"), u'M', 1868}, {QStringLiteral("大正"), u'T', 1912},
                     {QStringLiteral("昭和"), u'S', 1926}, {QStringLiteral("平成"), u'H', 1989},
                     {QStringLiteral("令和"), u'R', 2019}};

// A one-character name matches an era's letter in either case, so "h" gives 1989; an unknown name
// gives 0.
int EraFirstYear(const QString& name) {
  for (const Era& e : kEras)
    if (name == e.Name || (name.size() == 1 && name[0].toUpper() == e.Letter)) return e.FirstYear;
  return 0;
}

// The date at the start of `text`; `used` gets its length. Forms: Y/M/D (also "-" and "."),
// Y年M月D日, an era name or letter before the year, Y/M and Y年M月 (the 1st), M/D and M月D日
// (this year).
bool ReadDatePart(const QString& text, QDate& date, qsizetype& used) {
  // Groups: 1 era, 2 first number, 3 separator, 4–5 the numbers after it, 6–7 month and day after
  // 年, 8 day after 月. The \3 back-reference needs one separator throughout, so "2003/5.12" matches
  // only "2003/5".
  static const QRegularExpression form(
      QStringLiteral("^(?:(明治|大正|昭和|平成|令和|[MTSHR])\\s*)?(\\d{1,4})\\s*"
                     "(?:([/.\\-])\\s*(\\d{1,2})(?:\\s*\\3\\s*(\\d{1,2}))?"
                     "|年\\s*(\\d{1,2})\\s*月(?:\\s*(\\d{1,2})\\s*日)?"
                     "|月\\s*(\\d{1,2})\\s*日)"),
      QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = form.match(text);
  if (!m.hasMatch()) return false;
  used = m.capturedLength(0);
  const QString era = m.captured(1), first = m.captured(2);
  int year = 0, month = 0, day = 1;
  // Group 8 means the first number was followed by 月: it is the month, in this year, and an era
  // before it is refused.
  if (m.hasCaptured(8)) {  // M月D日
    if (!era.isEmpty()) return false;
    year = LocalNow().date().year(), month = first.toInt(), day = m.captured(8).toInt();
  } else {
    const bool kanji = m.hasCaptured(6);
    const QString second = kanji ? m.captured(6) : m.captured(4);
    const QString third = kanji ? m.captured(7) : m.captured(5);
    // Two numbers with no era and a first one of at most two digits are month and day: "5/12" is
    // May 12 this year, while "2003/5" is May 1 2003.
    if (third.isEmpty() && !kanji && era.isEmpty() && first.size() <= 2) {  // M/D
      year = LocalNow().date().year(), month = first.toInt(), day = second.toInt();
    } else {
      // Era years count from 1: 平成15 gives 1989 + 15 − 1 = 2003.
      year = era.isEmpty() ? FullYear(first) : EraFirstYear(era) + first.toInt() - 1;
      month = second.toInt();
      if (!third.isEmpty()) day = third.toInt();
    }
  }
  // `date` is written even when invalid; InCalendar then rejects it.
  date = QDate(year, month, day);
  return InCalendar(date);
}

// A time of day filling the whole of `text`: h:m[:s] or h時[m分[s秒]], with 午前/午後 before it
// or AM/PM after it.
bool ReadTimePart(const QString& text, QTime& time) {
  // Groups: 1 午前/午後, 2 hour, 3–4 minute and second after colons, 5–6 the same after 時, 7 AM/PM. A
  // bare number matches neither form, so "13" alone is not a time.
  static const QRegularExpression form(
      QStringLiteral("^(午前|午後)?\\s*(\\d{1,2})\\s*"
                     "(?::\\s*(\\d{1,2})(?:\\s*:\\s*(\\d{1,2}))?|時(?:\\s*(\\d{1,2})\\s*分(?:\\s*(\\d{1,2})\\s*秒)?)?)"
                     "\\s*(AM|PM|A|P)?$"),
      QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = form.match(text);
  if (!m.hasMatch()) return false;
  int hour = m.captured(2).toInt();
  const int minute = (m.hasCaptured(3) ? m.captured(3) : m.captured(5)).toInt();
  const int second = (m.hasCaptured(3) ? m.captured(4) : m.captured(6)).toInt();
  const QString half = m.captured(1) + m.captured(7).toUpper();
  if (!m.captured(1).isEmpty() && !m.captured(7).isEmpty()) return false;
  if (!half.isEmpty()) {
    // With a mark the hour must be 1 … 12; % 12 turns 12 AM into 0, 12 PM into 12 and 午後1時 into
    // 13.
    if (hour < 1 || hour > 12) return false;
    const bool afternoon = half == u"午後" || half.startsWith(u'P');
    hour = hour % 12 + (afternoon ? 12 : 0);
  }
  // Without a mark, hour 24 or minute 60 makes the QTime invalid.
  time = QTime(hour, minute, second);
  return time.isValid();
}

}  // namespace

QDateTime LocalNow() {
  // Truncated to whole seconds and relabelled UTC, so that milliseconds cannot upset comparisons
  // or the midnight test in DateText.
  const QDateTime now = QDateTime::currentDateTime();
  const QTime t = now.time();
  return Naive(now.date(), QTime(t.hour(), t.minute(), t.second()));
}

std::optional<QDateTime> ParseDateText(const QString& text) {
  // Full-width characters become half-width first, so the patterns need only ASCII digits and
  // signs.
  const QString t = ToHalfWidthAscii(text).trimmed();
  if (t.isEmpty()) return std::nullopt;
  QDate date = kDayZero;
  QTime time(0, 0);
  qsizetype used = 0;
  if (ReadDatePart(t, date, used)) {
    const QString rest = t.mid(used).trimmed();
    // Anything after the date must be a whole time, so "2003/5/12 junk" fails; nothing after the
    // date keeps midnight.
    if (!rest.isEmpty() && !ReadTimePart(rest, time)) return std::nullopt;
  } else {
    // A failed date read may have left an invalid date in `date`, so day zero is set again.
    date = kDayZero;
    if (!ReadTimePart(t, time)) return std::nullopt;
  }
  return Naive(date, time);
}

QString ShortDateText(const QDate& date) { return date.toString(QStringLiteral("yyyy/MM/dd")); }

QString TimeText(const QTime& time) { return time.toString(QStringLiteral("H:mm:ss")); }

QString DateText(const QDateTime& value) {
  if (value.date() == kDayZero) return TimeText(value.time());
  QString text = ShortDateText(value.date());
  if (value.time() != QTime(0, 0)) text += u' ' + TimeText(value.time());
  return text;
}

QString IntervalCode(const QString& unit, bool forDifference) {
  static const QString units[][2] = {{QStringLiteral("年"), QStringLiteral("yyyy")}, {QStringLiteral("月"), QStringLiteral("m")},
                                     {QStringLiteral("日"), QStringLiteral("d")},    {QStringLiteral("時"), QStringLiteral("h")},
                                     {QStringLiteral("分"), QStringLiteral("n")},    {QStringLiteral("秒"), QStringLiteral("s")}};
  for (const auto& u : units)
    if (unit == u[0]) return u[1];
  if (forDifference && unit == u"週") return QStringLiteral("ww");
  // Codes can also be given directly in any case ("YYYY" becomes "yyyy"); unknown ones, 週 when
  // adding among them, fail in the function that uses them.
  return unit.toLower();
}

std::optional<QDateTime> AddInterval(const QString& code, double amount, const QDateTime& date) {
  // Nearest whole number, halves to even under the default rounding mode: 2.5 adds 2.
  const double n = std::nearbyint(amount);
  // Bounds a little wider than the calendar, so that the whole-number conversions below are safe.
  auto within = [&](double count, double limit) { return std::fabs(count) <= limit; };
  QDateTime result;
  if (code == u"yyyy" || code == u"q" || code == u"m") {
    const double months = n * (code == u"yyyy" ? 12 : code == u"q" ? 3 : 1);
    // These limits exceed the calendar's span (130000 months ≈ 10800 years, 4e6 days ≈ 10950, 4e11
    // seconds ≈ 12700) while keeping the casts in range; the calendar check below is the exact
    // one.
    if (!within(months, 130000)) return std::nullopt;
    // A day past the new month's end moves back to its last day: 2003/01/31 plus one month is
    // 2003/02/28.
    result = Naive(date.date().addMonths(static_cast<int>(months)), date.time());
  } else if (code == u"y" || code == u"d" || code == u"w" || code == u"ww") {
    const double days = n * (code == u"ww" ? 7 : 1);
    if (!within(days, 4e6)) return std::nullopt;
    result = Naive(date.date().addDays(static_cast<qint64>(days)), date.time());
  } else if (code == u"h" || code == u"n" || code == u"s") {
    const double seconds = n * (code == u"h" ? 3600 : code == u"n" ? 60 : 1);
    if (!within(seconds, 4e11)) return std::nullopt;
    // Added on the UTC value, so every hour is 3600 seconds.
    result = date.addSecs(static_cast<qint64>(seconds));
  } else {
    return std::nullopt;
  }
  if (!InCalendar(result.date())) return std::nullopt;
  return result;
}

std::optional<qint64> IntervalsBetween(const QString& code, const QDateTime& first, const QDateTime& second) {
  const QDate a = first.date(), b = second.date();
  const qint64 days = a.daysTo(b);
  const QTime s = first.time(), t = second.time();
  // Units count boundaries crossed: 2003/12/31 to 2004/01/01 is 1 year, and 10:59 to 11:00 is 1
  // hour.
  if (code == u"yyyy") return b.year() - a.year();
  // Running quarter numbers, year × 4 + (month − 1) / 3, subtracted.
  if (code == u"q") return (b.year() * 4 + (b.month() - 1) / 3) - (a.year() * 4 + (a.month() - 1) / 3);
  if (code == u"m") return (b.year() * 12 + b.month()) - (a.year() * 12 + a.month());
  if (code == u"y" || code == u"d") return days;
  // Truncated toward zero: −13 days is −1.
  if (code == u"w") return days / 7;
  if (code == u"ww") {  // weeks start on Sunday
    // dayOfWeek % 7 makes Sunday 0, so subtracting it gives the Sunday that starts each week.
    const QDate weekA = a.addDays(-(a.dayOfWeek() % 7)), weekB = b.addDays(-(b.dayOfWeek() % 7));
    return weekA.daysTo(weekB) / 7;
  }
  const qint64 hours = days * 24 + t.hour() - s.hour();
  if (code == u"h") return hours;
  const qint64 minutes = hours * 60 + t.minute() - s.minute();
  if (code == u"n") return minutes;
  if (code == u"s") return minutes * 60 + t.second() - s.second();
  return std::nullopt;
}

std::optional<QDate> DateFromParts(int year, int month, int day) {
  // The two-digit rule for 0 … 99; negative years stay and fail below.
  if (year >= 0 && year < 100) year = FullYear(QString::number(year));
  if (year < kFirstYear || year > kLastYear) return std::nullopt;
  // Adding months − 1 and days − 1 to January 1 carries parts over: 2003, 2, 30 is February 1 plus
  // 29 days, March 2.
  const QDate date = QDate(year, 1, 1).addMonths(month - 1).addDays(day - 1);
  if (!InCalendar(date)) return std::nullopt;
  return date;
}

// ---- handlers ------------------------------------------------------------------------------

namespace {

bool NoArgument(const FunctionCall& call) { return TrimBlanks(call.Arguments).isEmpty(); }

// The date of a one-argument function: now for an empty argument text, else the evaluated text.
QDateTime DateArgument(const FunctionCall& call) {
  // The argument is evaluated and its value read as a date text; a value that is not a date goes
  // to FailFunction.
  if (NoArgument(call)) return LocalNow();
  const std::optional<QDateTime> date = ParseDateText(EvaluateValue(call.Arguments));
  if (!date) FailFunction();
  return *date;
}

QDateTime DateOf(const QString& text) {
  const std::optional<QDateTime> date = ParseDateText(text);
  if (!date) FailFunction();
  return *date;
}

void FnNow(FunctionCall& call) {
  if (NoArgument(call)) {
    call.Result = DateText(LocalNow());
    return;
  }
  const ArgumentList args(call.Arguments, true);
  const std::optional<QDate> date = DateFromParts(args.Int16(0), args.Int16(1), args.Int16(2));
  if (!date) FailFunction();
  // The time carries over into the date (hour 25 is 1 o'clock the next day).
  const qint64 seconds = qint64{args.Int16(3)} * 3600 + qint64{args.Int16(4)} * 60 + args.Int16(5);
  const QDateTime value = Naive(*date, QTime(0, 0)).addSecs(seconds);
  if (!InCalendar(value.date())) FailFunction();
  // Unlike DateText, the time is written even at midnight.
  call.Result = ShortDateText(value.date()) + u' ' + TimeText(value.time());
}

// Month first with dashes, unlike the short form: "05-12-2003".
void FnDate(FunctionCall& call) { call.Result = LocalNow().date().toString(QStringLiteral("MM-dd-yyyy")); }

void FnTime(FunctionCall& call) { call.Result = LocalNow().time().toString(QStringLiteral("HH:mm:ss")); }

// Seconds since midnight, with the precision of a single-precision number.
void FnTimer(FunctionCall& call) {
  // The float keeps about seven significant digits, written by %.7G: 45296.789 seconds gives
  // "45296.79".
  const float seconds = static_cast<float>(QTime::currentTime().msecsSinceStartOfDay() / 1000.0);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(seconds));
  call.Result = QString::fromLatin1(buf);
}

void FnYear(FunctionCall& call) { call.Result = QString::number(DateArgument(call).date().year()); }
void FnMonth(FunctionCall& call) { call.Result = QString::number(DateArgument(call).date().month()); }
void FnDay(FunctionCall& call) { call.Result = QString::number(DateArgument(call).date().day()); }
void FnHour(FunctionCall& call) { call.Result = QString::number(DateArgument(call).time().hour()); }
void FnMinute(FunctionCall& call) { call.Result = QString::number(DateArgument(call).time().minute()); }
void FnSecond(FunctionCall& call) { call.Result = QString::number(DateArgument(call).time().second()); }

// Sunday 1 … Saturday 7.
int Weekday(const QDate& date) { return date.dayOfWeek() % 7 + 1; }

void FnWeekday(FunctionCall& call) { call.Result = QString::number(Weekday(DateArgument(call).date())); }

void FnWeekdayName(FunctionCall& call) {
  static const QString names[] = {QStringLiteral("日曜日"), QStringLiteral("月曜日"), QStringLiteral("火曜日"),
                                  QStringLiteral("水曜日"), QStringLiteral("木曜日"), QStringLiteral("金曜日"),
                                  QStringLiteral("土曜日")};
  // Weekday gives Sunday 1, so Sunday's name comes first.
  call.Result = names[Weekday(DateArgument(call).date()) - 1];
}

void FnDateAdd(FunctionCall& call) {
  const ArgumentList args(call.Arguments, true);
  const std::optional<QDateTime> result =
      AddInterval(IntervalCode(args.Text(0), false), args.Double(1), DateOf(args.Text(2)));
  if (!result) FailFunction();
  call.Result = DateText(*result);
}

void FnDateDiff(FunctionCall& call) {
  const ArgumentList args(call.Arguments, true);
  // Counted from the first date to the second; an earlier second date gives a negative count.
  const std::optional<qint64> n =
      IntervalsBetween(IntervalCode(args.Text(0), true), DateOf(args.Text(1)), DateOf(args.Text(2)));
  if (!n) FailFunction();
  call.Result = QString::number(*n);
}

// Normalizes any readable form: "2003-5-12" becomes "2003/05/12".
void FnDateForm(FunctionCall& call) { call.Result = DateText(DateOf(EvaluateValue(call.Arguments))); }

// The date part is dropped; a date alone gives "0:00:00".
void FnTimeForm(FunctionCall& call) { call.Result = TimeText(DateOf(EvaluateValue(call.Arguments)).time()); }

// Seconds since the system started; the boot clock does not wrap and counts suspended time.
void FnUptime(FunctionCall& call) {
  timespec ts{};
  if (clock_gettime(CLOCK_BOOTTIME, &ts) != 0) FailFunction();
  // Nanoseconds are truncated to milliseconds before dividing.
  const qint64 milliseconds = qint64{ts.tv_sec} * 1000 + ts.tv_nsec / 1000000;
  call.Result = FormatNumber(static_cast<double>(milliseconds) / 1000);
}

// Each script function name is paired with its handler; BindDateTimeFunctions registers the table.
constexpr FunctionBinding kBindings[] = {
    {u"今", FnNow},         {u"日付", FnDate},           {u"時間", FnTime},           {u"タイマー", FnTimer},
    {u"年", FnYear},        {u"月", FnMonth},            {u"日", FnDay},              {u"時", FnHour},
    {u"分", FnMinute},      {u"秒", FnSecond},           {u"曜日", FnWeekday},        {u"曜日名", FnWeekdayName},
    {u"日付計算", FnDateAdd}, {u"日付差", FnDateDiff},   {u"日付形式", FnDateForm},   {u"時間形式", FnTimeForm},
    {u"起動時間", FnUptime},
};

}  // namespace

void BindDateTimeFunctions() { BindFunctions(kBindings); }

}  // namespace vesko
