// "書式" patterns. A pattern is first cut into sections of pattern characters, each marked as a
// placeholder candidate or a literal (quoted, or escaped with "\"); the number, date and text
// formatters then read only the candidates. Numbers are rounded on their 15-digit decimal
// spelling, halves away from zero, so 2.675 with "0.00" gives 2.68 as the script wrote it.
#include "library/format_pattern.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/kana_width.h"
#include "base/number_text.h"
#include "base/text_routines.h"

namespace vesko {
namespace {

struct PatternChar {
  QChar Ch;
  bool Literal = false;  // quoted or escaped: printed as written, never a placeholder
};
using Section = std::vector<PatternChar>;

// Starts with one empty section, so callers can always read sections[0]. A quote toggles literal
// mode and is dropped, "\" marks the next character as literal (a final "\" stays a candidate),
// and ";" outside quotes starts a new section. Example: 0.00;"neg" gives "0.00" and a literal
// "neg".
std::vector<Section> SplitSections(const QString& pattern) {
  std::vector<Section> sections(1);
  bool quoted = false;
  for (qsizetype i = 0; i < pattern.size(); ++i) {
    const QChar c = pattern[i];
    if (c == u'"') {
      quoted = !quoted;
    } else if (quoted) {
      sections.back().push_back({c, true});
    } else if (c == u'\\' && i + 1 < pattern.size()) {
      sections.back().push_back({pattern[++i], true});
    } else if (c == u';') {
      sections.emplace_back();
    } else {
      sections.back().push_back({c, false});
    }
  }
  return sections;
}

// Literal characters never count, so a quoted "0" prints as text instead of taking a digit.
bool Is(const PatternChar& p, char16_t c) { return !p.Literal && p.Ch == QChar(c); }
bool IsDigitPlace(const PatternChar& p) { return Is(p, u'0') || Is(p, u'#'); }
bool IsTextPlace(const PatternChar& p) { return Is(p, u'@') || Is(p, u'&'); }

bool HasAny(const Section& s, bool (*test)(const PatternChar&)) {
  for (const PatternChar& p : s)
    if (test(p)) return true;
  return false;
}

bool IsDateLetter(const PatternChar& p) {
  if (p.Literal) return false;
  // Case is ignored, so "YYYY" and "yyyy" are the same letter.
  switch (p.Ch.toLower().unicode()) {
    case u'y': case u'm': case u'd': case u'h': case u'n': case u's': case u'w': case u'q': case u'c':
    case u'a': case u't': case u'g': case u'e': return true;
    default: return false;
  }
}

// Used for sections with neither digit places nor usable date letters, such as the quoted words of
// the yes/no pattern.
QString LiteralText(const Section& s) {
  QString out;
  for (const PatternChar& p : s) out += p.Ch;
  return out;
}

// ---- numbers -------------------------------------------------------------------------------

// A non-negative number as decimal digits: value = d0.d1d2… × 10^Exponent; "0" for zero.
struct Decimal {
  std::string Digits = "0";
  int Exponent = 0;
  bool IsZero() const { return Digits == "0"; }
};

Decimal ToDecimal(double v) {
  // Zero and non-finite values both become the default "0".
  if (v == 0 || !std::isfinite(v)) return {};
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.14e", v);  // 15 significant digits, as numbers are shown
  Decimal d;
  // The text has the form d.dddddddddddddde±x: the first digit plus the 14 after the point. 2.675
  // gives digits "2675" and exponent 0 once trailing zeros are cut.
  d.Digits = std::string(1, buffer[0]) + std::string(buffer + 2, 14);
  d.Exponent = std::atoi(std::strchr(buffer, 'e') + 1);
  while (d.Digits.size() > 1 && d.Digits.back() == '0') d.Digits.pop_back();
  return d;
}

// Keeps `keep` significant digits, rounding halves away from zero.
Decimal RoundDecimal(const Decimal& d, int keep) {
  if (d.IsZero()) return d;
  // A leading zero takes the carry of 9.99… → 10.0.
  std::string s = "0" + d.Digits;
  // The added leading zero raises the exponent by one, and kept counts it as a digit too.
  int exponent = d.Exponent + 1;
  const int kept = keep + 1;
  // Keeping no digit at all gives zero.
  if (kept <= 0) return {};
  if (kept < static_cast<int>(s.size())) {
    // Example: 2675 with keep 3 gives s "02675" and kept 4. s[4] is '5', so "0267" becomes "0268",
    // the zero is dropped and 2.68 results. For 9.99 with keep 2, the carry reaches the zero:
    // "100" with exponent 1, which is 10.
    const bool up = s[kept] >= '5';
    s.resize(kept);
    if (up) {
      int i = kept - 1;
      while (s[i] == '9') s[i--] = '0';
      ++s[i];
    }
  }
  if (s[0] == '0') {
    s.erase(0, 1);
    --exponent;
  }
  while (s.size() > 1 && s.back() == '0') s.pop_back();
  // A result of only zeros is zero, as for 0.004 rounded to 2 decimals.
  if (s.empty() || s.find_first_not_of('0') == std::string::npos) return {};
  return {s, exponent};
}

// The whole digits (no leading zeros, "" for none) and exactly `decimals` fraction digits.
struct FixedDigits {
  QString Whole, Fraction;
};

FixedDigits ToFixed(const Decimal& exact, int decimals) {
  // The digits to keep run down to the last wanted decimal place: exponent + 1 + decimals. For
  // 0.006 with 2 decimals that is 0 digits, yet the carry in RoundDecimal still gives 0.01.
  const Decimal d = RoundDecimal(exact, exact.Exponent + 1 + decimals);
  FixedDigits f;
  auto digitAt = [&](int index) {
    // Positions outside the digit string, and every position of zero, read as '0'.
    return index >= 0 && index < static_cast<int>(d.Digits.size()) && !d.IsZero() ? QChar(d.Digits[index]) : QChar(u'0');
  };
  // A number below 1 has a negative exponent and so no whole digits. Whole is then empty, and the
  // placeholders decide what is shown.
  for (int i = 0; i <= d.Exponent && !d.IsZero(); ++i) f.Whole += digitAt(i);
  for (int i = 0; i < decimals; ++i) f.Fraction += digitAt(d.Exponent + 1 + i);
  return f;
}

bool AllZero(const QString& digits) {
  for (QChar c : digits)
    if (c != u'0') return false;
  return true;
}

QString GroupThousands(const QString& digits) {
  QString out;
  for (qsizetype i = 0; i < digits.size(); ++i) {
    // A comma goes before each digit that still has a multiple of three digits after it: "1234567"
    // becomes "1,234,567".
    if (i > 0 && (digits.size() - i) % 3 == 0) out += u',';
    out += digits[i];
  }
  return out;
}

// The whole part of a number section: digits fill the placeholders from the right, a "0" with
// no digit left shows 0, a "#" nothing, and the leftmost placeholder takes every digit left over.
QString WholePart(const Section& s, int end, const QString& whole, bool grouping) {
  if (grouping) {
    // With grouping, the whole number is written in one piece. Its minimum width runs from the
    // first "0" placeholder to the last placeholder, so "#,##0" prints "0" with no whole digits
    // and "1,234" with "1234".
    int first = -1, zeroFrom = -1, places = 0;
    for (int i = 0; i < end; ++i) {
      if (!IsDigitPlace(s[i])) continue;
      if (first < 0) first = i;
      if (zeroFrom < 0 && Is(s[i], u'0')) zeroFrom = places;
      ++places;
    }
    const int minimum = zeroFrom < 0 ? 0 : places - zeroFrom;
    QString out;
    // Characters before the first placeholder stay in front. Other characters inside the
    // placeholder run, except commas, are moved after the number.
    for (int i = 0; i < first; ++i) out += s[i].Ch;
    out += GroupThousands(whole.rightJustified(minimum, u'0'));
    for (int i = first + 1; i < end; ++i)
      if (!IsDigitPlace(s[i]) && !Is(s[i], u',')) out += s[i].Ch;
    return out;
  }
  int leftmost = -1;
  for (int i = 0; i < end && leftmost < 0; ++i)
    if (IsDigitPlace(s[i])) leftmost = i;
  QString out;
  qsizetype left = whole.size();
  // Without grouping, placeholders fill from right to left. "00" with "5" gives "05", "#" with ""
  // gives "", and "0" with "123" gives "123" because the leftmost placeholder takes the rest.
  for (int i = end - 1; i >= 0; --i) {
    const PatternChar& p = s[i];
    if (Is(p, u',')) continue;
    if (!IsDigitPlace(p)) {
      out.prepend(p.Ch);
    } else if (i == leftmost) {
      out.prepend(left > 0 ? whole.left(left) : Is(p, u'0') ? QStringLiteral("0") : QString());
      left = 0;
    } else if (left > 0) {
      out.prepend(whole[--left]);
    } else if (Is(p, u'0')) {
      out.prepend(u'0');
    }
  }
  return out;
}

// Fraction placeholders: "0" always shows its digit, "#" only when a non-zero digit follows.
QString FractionPart(const Section& s, int from, int end, const QString& fraction) {
  QString out;
  int k = 0;
  for (int i = from; i < end; ++i) {
    if (!IsDigitPlace(s[i])) {
      out += s[i].Ch;
      continue;
    }
    // Example: "0.0#" with fraction "50". The "0" shows 5, while the "#" sees only "0" from its
    // own digit on and is left out, so ".5" is written.
    if (Is(s[i], u'0') || !AllZero(fraction.mid(k))) out += fraction[k];
    ++k;
  }
  return out;
}

QString FormatNumberSection(const Section& s, double magnitude, bool negative) {
  const int size = static_cast<int>(s.size());
  int point = -1, exponentAt = -1;
  for (int i = 0; i < size; ++i) {
    // Only the first "." before any exponent marker is the point. An "E" or "e" is an exponent
    // marker only when an unquoted "+" or "-" follows it.
    if (point < 0 && exponentAt < 0 && Is(s[i], u'.')) point = i;
    if (exponentAt < 0 && (Is(s[i], u'E') || Is(s[i], u'e')) && i + 1 < size &&
        (Is(s[i + 1], u'+') || Is(s[i + 1], u'-')))
      exponentAt = i;
  }
  const int wholeEnd = point >= 0 ? point : exponentAt >= 0 ? exponentAt : size;
  const int fractionEnd = exponentAt >= 0 ? exponentAt : size;

  // Commas between whole placeholders group thousands; commas after the last one divide by 1000.
  int wholePlaces = 0, lastPlace = -1, firstPlace = -1;
  for (int i = 0; i < wholeEnd; ++i)
    if (IsDigitPlace(s[i])) {
      ++wholePlaces;
      lastPlace = i;
      if (firstPlace < 0) firstPlace = i;
    }
  bool grouping = false;
  int scale = 0;
  // Example "#,##0,,": the first comma lies between placeholders and turns grouping on. The last
  // two follow the last placeholder, so the value is divided by 1000 twice.
  for (int i = 0; i < wholeEnd; ++i) {
    if (!Is(s[i], u',')) continue;
    if (i > firstPlace && i < lastPlace) grouping = true;
    else if (firstPlace >= 0 && i > lastPlace) ++scale;
  }
  int decimals = 0;
  for (int i = point + 1; point >= 0 && i < fractionEnd; ++i)
    if (IsDigitPlace(s[i])) ++decimals;

  double value = magnitude;
  for (const PatternChar& p : s)
    if (Is(p, u'%')) {
      value *= 100;
      break;
    }
  value /= std::pow(1000.0, scale);
  // "%" can take the largest numbers past what a double holds; such a number stays unformatted.
  if (!std::isfinite(value)) return (negative ? QStringLiteral("-") : QString()) + FormatNumber(magnitude);

  QString out, whole, fraction;
  int exponent = 0;
  if (exponentAt >= 0) {
    // Scientific form keeps one significant digit per placeholder. "0.00E+00" with 12345 keeps 3,
    // giving "123" with exponent 4; one digit goes before the point, giving 1.23E+04. Grouping is
    // turned off here.
    const Decimal d = RoundDecimal(ToDecimal(value), wholePlaces + decimals);
    exponent = d.IsZero() ? 0 : d.Exponent - (wholePlaces - 1);
    const FixedDigits f = ToFixed(Decimal{d.Digits, d.IsZero() ? 0 : wholePlaces - 1}, decimals);
    whole = f.Whole;
    fraction = f.Fraction;
    grouping = false;
  } else {
    const FixedDigits f = ToFixed(ToDecimal(value), decimals);
    whole = f.Whole;
    fraction = f.Fraction;
  }
  // The sign is dropped when every shown digit is zero: -0.001 with "0.00" prints "0.00".
  if (negative && !(AllZero(whole) && AllZero(fraction))) out += u'-';
  out += WholePart(s, wholeEnd, whole, grouping);
  if (point >= 0) out += u'.' + FractionPart(s, point + 1, fractionEnd, fraction);
  if (exponentAt >= 0) {
    out += s[exponentAt].Ch;
    // A "-" marker prints a sign only for a negative exponent, while a "+" marker also prints "+"
    // for the others.
    if (exponent < 0) out += u'-';
    else if (Is(s[exponentAt + 1], u'+')) out += u'+';
    // The count of "0" after the sign sets the minimum exponent width. The digits are written
    // once, at the first placeholder, and later placeholders write nothing.
    int minimum = 0;
    bool placed = false;
    for (int i = exponentAt + 2; i < size; ++i)
      if (Is(s[i], u'0')) ++minimum;
    const QString digits = QString::number(std::abs(exponent)).rightJustified(minimum, u'0');
    for (int i = exponentAt + 2; i < size; ++i) {
      if (!IsDigitPlace(s[i])) out += s[i].Ch;
      else if (!placed) out += digits, placed = true;
    }
  }
  return out;
}

// ---- dates ---------------------------------------------------------------------------------

const QDate kSerialEpoch(1899, 12, 30);
constexpr double kSerialFirst = -657434, kSerialLast = 2958465.99999;  // years 100 to 9999

// Day count from 1899-12-30, with the time of day as a fraction. For negative serials the fraction
// still counts forward from midnight, so -1.25 is 1899-12-29 06:00.
bool FromSerial(double serial, QDateTime& out) {
  // The range test is negated so that a NaN fails too.
  if (!(serial >= kSerialFirst && serial <= kSerialLast)) return false;
  const double days = std::trunc(serial);
  // The time is rounded to the nearest whole second.
  const qint64 seconds = std::llround(std::abs(serial - days) * 86400);
  out = QDateTime(kSerialEpoch.addDays(static_cast<qint64>(days)), QTime(0, 0)).addSecs(seconds);
  return true;
}

double ToSerial(const QDateTime& dt) {
  return static_cast<double>(kSerialEpoch.daysTo(dt.date())) + dt.time().msecsSinceStartOfDay() / 86400000.0;
}

int FullYear(int year, const QString& spelled) {
  // Only one- or two-digit years are widened: "24" is 2024, "95" is 1995, and "024" stays year 24.
  if (spelled.size() > 2) return year;
  return year < 30 ? 2000 + year : 1900 + year;
}

// Date texts as scripts write them: 2024/1/2, 2024-01-02, 2024年1月2日, optionally with a time
// h:mm[:ss]; or a time alone (on the day count 0).
bool ParseDate(const QString& text, QDateTime& out) {
  static const QRegularExpression dateForm(QStringLiteral(
      "^\\s*(\\d{1,4})[/\\-年](\\d{1,2})[/\\-月](\\d{1,2})日?(?:\\s+(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?\\s*$"));
  static const QRegularExpression timeForm(QStringLiteral("^\\s*(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?\\s*$"));
  // The text is passed through ToHalfWidthAscii before either form is matched.
  const QString t = ToHalfWidthAscii(text);
  if (const auto m = dateForm.match(t); m.hasMatch()) {
    const QDate date(FullYear(m.captured(1).toInt(), m.captured(1)), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time = m.captured(4).isEmpty()
                           ? QTime(0, 0)
                           : QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    // Out-of-range parts, such as month 13 or 25:00, mean the text is not a date.
    if (!date.isValid() || !time.isValid()) return false;
    out = QDateTime(date, time);
    return true;
  }
  if (const auto m = timeForm.match(t); m.hasMatch()) {
    const QTime time(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!time.isValid()) return false;
    // A time alone sits on the epoch day, so its serial is just the time fraction.
    out = QDateTime(kSerialEpoch, time);
    return true;
  }
  return false;
}

struct Era {
  QDate Start;
  const char16_t* Letter;
  const char16_t* Short;
  const char16_t* Name;
};
// Newest era first, so EraOf returns the first era that starts on or before the date.
const Era kEras[] = {
    {QDate(2019, 5, 1), u"R", u"令", u"令和"},  {QDate(1989, 1, 8), u"H", u"平", u"平成"},
    {QDate(1926, 12, 25), u"S", u"昭", u"昭和"}, {QDate(1912, 7, 30), u"T", u"大", u"大正"},
    {QDate(1868, 9, 8), u"M", u"明", u"明治"},
};

const Era* EraOf(const QDate& date) {
  for (const Era& era : kEras)
    if (date >= era.Start) return &era;
  // Dates before the earliest era have no era, and g and e then print nothing.
  return nullptr;
}

QString Pad2(int n) { return QString::number(n).rightJustified(2, u'0'); }

// dayOfWeek runs from Monday 1 to Sunday 7, so %7+1 maps Sunday to 1 and Monday to 2.
int SundayFirstWeekday(const QDate& d) { return d.dayOfWeek() % 7 + 1; }  // Sunday 1 … Saturday 7

// Run of the same letter (either case) starting at i, among pattern characters.
int RunLength(const Section& s, int i) {
  int n = 1;
  while (i + n < static_cast<int>(s.size()) && !s[i + n].Literal && s[i + n].Ch.toLower() == s[i].Ch.toLower()) ++n;
  return n;
}

bool MatchesAt(const Section& s, int i, const char16_t* word) {
  for (int k = 0; word[k]; ++k)
    if (i + k >= static_cast<int>(s.size()) || s[i + k].Literal || s[i + k].Ch.toLower() != QChar(word[k])) return false;
  return true;
}

// Lengths of the four spellings of the morning/afternoon marker; 0 when none starts at i.
int AmPmLength(const Section& s, int i) {
  // Checked longest first. Case is ignored, because MatchesAt lowers the pattern characters before
  // comparing them.
  if (MatchesAt(s, i, u"am/pm")) return 5;
  if (MatchesAt(s, i, u"ampm")) return 4;
  if (MatchesAt(s, i, u"a/p")) return 3;
  return 0;
}

// "m" is a minute right after an hour or right before a second, a month otherwise.
bool MinuteAt(const Section& s, int i, bool afterHour) {
  if (afterHour) return true;
  // Otherwise the next date letter after this run decides: "m:ss" is a minute and "mm/dd" a month.
  for (int k = i + RunLength(s, i); k < static_cast<int>(s.size()); ++k) {
    if (!IsDateLetter(s[k])) continue;
    return s[k].Ch.toLower() == u's';
  }
  return false;
}

QString FormatDateSection(const Section& s, const QDateTime& dt) {
  const QDate date = dt.date();
  const QTime time = dt.time();
  const QLocale english = QLocale::c();
  bool twelveHour = false;
  // A marker anywhere switches the whole section to a 12-hour clock, in which hours 0 and 12 both
  // show as 12.
  for (int i = 0; i < static_cast<int>(s.size()); ++i)
    if (AmPmLength(s, i)) twelveHour = true;
  const int hour = twelveHour ? (time.hour() % 12 == 0 ? 12 : time.hour() % 12) : time.hour();
  const bool morning = time.hour() < 12;
  const QString shortDate = QStringLiteral("%1/%2/%3").arg(date.year()).arg(Pad2(date.month()), Pad2(date.day()));
  const QString longDate = QStringLiteral("%1年%2月%3日").arg(date.year()).arg(date.month()).arg(date.day());
  const QString longTime = QStringLiteral("%1:%2:%3").arg(time.hour()).arg(Pad2(time.minute()), Pad2(time.second()));

  QString out;
  bool afterHour = false;
  for (int i = 0; i < static_cast<int>(s.size());) {
    const PatternChar& p = s[i];
    if (p.Literal) {
      out += p.Ch;
      ++i;
      continue;
    }
    if (const int n = AmPmLength(s, i)) {
      // AMPM prints the Japanese morning or afternoon word. am/pm and a/p follow the case of their
      // first letter, so "A/P" at 15:00 gives "P".
      if (n == 4) {
        out += morning ? QStringLiteral("午前") : QStringLiteral("午後");
      } else {
        const QString mark = morning ? QStringLiteral("am") : QStringLiteral("pm");
        const QString shown = n == 3 ? mark.left(1) : mark;
        out += p.Ch.isUpper() ? shown.toUpper() : shown;
      }
      i += n;
      continue;
    }
    const int run = RunLength(s, i);
    bool hourToken = false;
    switch (p.Ch.toLower().unicode()) {
      case u'y':
        // One y is the day of the year, two give the last two digits, and three or more give the
        // year in four digits.
        if (run == 1) out += QString::number(date.dayOfYear());
        else if (run == 2) out += Pad2(date.year() % 100);
        else out += QString::number(date.year()).rightJustified(4, u'0');
        break;
      // mmm and mmmm give English month names from the C locale, whatever the system language.
      case u'm':
        if (MinuteAt(s, i, afterHour)) out += run == 1 ? QString::number(time.minute()) : Pad2(time.minute());
        else if (run == 1) out += QString::number(date.month());
        else if (run == 2) out += Pad2(date.month());
        else out += english.monthName(date.month(), run == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
        break;
      case u'd':
        // ddd and dddd give English weekday names, ddddd the short date, and six or more the long
        // date.
        if (run == 1) out += QString::number(date.day());
        else if (run == 2) out += Pad2(date.day());
        else if (run <= 4) out += english.dayName(date.dayOfWeek(), run == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
        else out += run == 5 ? shortDate : longDate;
        break;
      case u'a':
        // aaa gives the one-character Japanese weekday and aaaa adds the weekday suffix; shorter
        // runs print as written.
        if (run >= 3) {
          static const char16_t* const kDays[] = {u"月", u"火", u"水", u"木", u"金", u"土", u"日"};
          out += QString::fromUtf16(kDays[date.dayOfWeek() - 1]);
          if (run >= 4) out += QStringLiteral("曜日");
        } else {
          out += QString(run, p.Ch);
        }
        break;
      case u'w':
        if (run == 1) {
          out += QString::number(SundayFirstWeekday(date));
        } else {
          const QDate first(date.year(), 1, 1);
          // Week of the year, with weeks starting on Sunday. If January 1 is a Saturday, it is
          // week 1 and Sunday January 2 is already week 2.
          out += QString::number((date.dayOfYear() - 1 + SundayFirstWeekday(first) - 1) / 7 + 1);
        }
        break;
      case u'q': out += QString::number((date.month() - 1) / 3 + 1); break;
      case u'h':
        out += run == 1 ? QString::number(hour) : Pad2(hour);
        hourToken = true;
        break;
      case u'n': out += run == 1 ? QString::number(time.minute()) : Pad2(time.minute()); break;
      case u's': out += run == 1 ? QString::number(time.second()) : Pad2(time.second()); break;
      case u't': out += run >= 5 ? longTime : QString(run, p.Ch); break;
      case u'c':
        // c leaves out the date for a time alone on the epoch day, and the time at midnight.
        if (date != kSerialEpoch) out += shortDate;
        if (time.msecsSinceStartOfDay() != 0) out += (date != kSerialEpoch ? QStringLiteral(" ") : QString()) + longTime;
        break;
      case u'g':
        if (const Era* era = EraOf(date))
          out += QString::fromUtf16(run == 1 ? era->Letter : run == 2 ? era->Short : era->Name);
        break;
      case u'e':
        if (const Era* era = EraOf(date)) {
          // The era year counts from the calendar year in which the era began, so all of 2019 from
          // May on is year 1.
          const int year = date.year() - era->Start.year() + 1;
          out += run == 1 ? QString::number(year) : Pad2(year);
        }
        break;
      default: out += QString(run, p.Ch); break;
    }
    if (IsDateLetter(p)) afterHour = hourToken;  // separators between hour and minute keep it
    i += run;
  }
  return out;
}

// ---- texts ---------------------------------------------------------------------------------

// "@" shows a character or a blank, "&" a character or nothing; filled from the right unless "!"
// asks for left to right; the outermost placeholder takes the characters left over.
QString FormatTextSection(const Section& s, QString text) {
  bool leftToRight = false;
  for (const PatternChar& p : s) {
    // The case controls apply to the whole text wherever they stand, and a "!" anywhere switches
    // to left-to-right filling.
    if (Is(p, u'!')) leftToRight = true;
    if (Is(p, u'<')) text = ToLowerCase(text);
    if (Is(p, u'>')) text = ToUpperCase(text);
  }
  const int size = static_cast<int>(s.size());
  int first = -1, last = -1;
  for (int i = 0; i < size; ++i)
    if (IsTextPlace(s[i])) {
      if (first < 0) first = i;
      last = i;
    }
  auto shown = [](const PatternChar& p, const QString& taken) {
    return taken.isEmpty() && Is(p, u'@') ? QStringLiteral(" ") : taken;
  };
  auto control = [](const PatternChar& p) { return Is(p, u'!') || Is(p, u'<') || Is(p, u'>'); };
  QString out;
  if (leftToRight) {
    qsizetype next = 0;
    for (int i = 0; i < size; ++i) {
      if (control(s[i])) continue;
      if (!IsTextPlace(s[i])) {
        out += s[i].Ch;
        continue;
      }
      // Left to right, each placeholder takes one character and the last takes the rest: "!@@@"
      // with "ab" gives "ab ".
      const QString taken = i == last ? text.mid(next) : text.mid(next, 1);
      next += taken.size();
      out += shown(s[i], taken);
    }
  } else {
    qsizetype left = text.size();
    for (int i = size - 1; i >= 0; --i) {
      if (control(s[i])) continue;
      if (!IsTextPlace(s[i])) {
        out.prepend(s[i].Ch);
        continue;
      }
      // Right to left, "@@@" with "ab" gives " ab". With "abcde" the first placeholder takes
      // "abc", giving "abcde".
      const QString taken = i == first ? text.left(left) : left > 0 ? text.mid(left - 1, 1) : QString();
      left -= taken.size();
      out.prepend(shown(s[i], taken));
    }
  }
  return out;
}

// ---- choosing a section --------------------------------------------------------------------

QString FormatNumberSections(const std::vector<Section>& sections, double value) {
  // A second or third section counts only when it is non-empty, so a pattern like 0;;"zero"
  // formats negatives with the first section and a sign.
  const bool hasNegative = sections.size() >= 2 && !sections[1].empty();
  const bool hasZero = sections.size() >= 3 && !sections[2].empty();
  const Section* s = &sections[0];
  bool sign = value < 0;
  if (value < 0 && hasNegative) {
    s = &sections[1];
    // The negative section gets no automatic sign; its own text supplies one.
    sign = false;
  } else if (value == 0 && hasZero) {
    s = &sections[2];
  }
  if (HasAny(*s, IsDigitPlace)) return FormatNumberSection(*s, std::abs(value), sign);
  QDateTime dt;
  // A section without digit places falls back to a date when it holds date letters and the value
  // is a serial in range. Otherwise its literal text is used, so "true/false" prints "False" for
  // 0.
  if (HasAny(*s, IsDateLetter) && FromSerial(value, dt)) return FormatDateSection(*s, dt);
  return LiteralText(*s);
}

// Pattern names that stand for a pattern.
QString NamedPattern(const QString& pattern) {
  static const struct {
    const char16_t* Name;
    const char16_t* Pattern;
  } kNamed[] = {
      {u"fixed", u"0.00"},           {u"standard", u"#,##0.00"},    {u"percent", u"0.00%"},
      {u"scientific", u"0.00E+00"},  {u"short date", u"yyyy/mm/dd"}, {u"long date", u"yyyy年m月d日"},
      {u"short time", u"hh:nn"},     {u"medium time", u"hh:nn AMPM"}, {u"long time", u"h:nn:ss"},
      {u"general date", u"c"},       {u"yes/no", u"\"はい\";\"はい\";\"いいえ\""},
      {u"on/off", u"\"オン\";\"オン\";\"オフ\""},
      {u"true/false", u"\"True\";\"True\";\"False\""},
  };
  // Names match after trimming and lower-casing, so " Short Date" is found too.
  const QString key = pattern.trimmed().toLower();
  for (const auto& named : kNamed)
    if (key == QString::fromUtf16(named.Name)) return QString::fromUtf16(named.Pattern);
  return pattern;
}

}  // namespace

QString FormatWithPattern(const QString& value, const QString& pattern) {
  if (pattern.isEmpty()) return value;
  if (pattern.trimmed().compare(u"general number", Qt::CaseInsensitive) == 0)
    return IsNumeric(value) ? FormatNumber(NumericValue(value)) : value;
  const std::vector<Section> sections = SplitSections(NamedPattern(pattern));
  for (const Section& s : sections)
    if (HasAny(s, IsTextPlace)) {
      const bool useEmpty = value.isEmpty() && sections.size() >= 2 && !sections[1].empty();
      return FormatTextSection(useEmpty ? sections[1] : sections[0], value);
    }
  if (IsNumeric(value)) {
    const double number = NumericValue(value);
    // Infinite or NaN values come back unchanged.
    return std::isfinite(number) ? FormatNumberSections(sections, number) : value;
  }
  QDateTime dt;
  if (ParseDate(value, dt)) {
    // A date text with digit places is formatted as its serial number. Otherwise the first
    // section's date letters are used, and later sections play no part for dates.
    if (HasAny(sections[0], IsDigitPlace)) return FormatNumberSections(sections, ToSerial(dt));
    return FormatDateSection(sections[0], dt);
  }
  return value;
}

}  // namespace vesko
