// What depends on the clock or on the random generator: the forms and values of "今", "日付",
// "時間", "タイマー", the parts of today's date, "起動時間", and the range of "乱数".
#include <gtest/gtest.h>
#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <cmath>
#include <set>

#include "engine/functions.h"
#include "engine/vesk.h"
#include "library/date_time.h"

using namespace vesko;

namespace {
QString S(const char16_t* s) { return QString::fromUtf16(s); }

QString Call(const char16_t* name, const QString& arguments = QString()) {
  static Vesk engine;
  QString value;
  EXPECT_TRUE(CallFunction(S(name), arguments, value)) << QString::fromUtf16(name).toStdString();
  return value;
}

bool Matches(const QString& text, const char* pattern) {
  return QRegularExpression(QRegularExpression::anchoredPattern(QString::fromLatin1(pattern))).match(text).hasMatch();
}
}  // namespace

// 今: the short date and the time, and within a few seconds of the system clock.
TEST(NumberFunctions, NowIsTheLocalTime) {
  const QString now = Call(u"今");
  EXPECT_TRUE(Matches(now, R"(\d{4}/\d\d/\d\d( \d{1,2}:\d\d:\d\d)?)")) << now.toStdString();
  const std::optional<QDateTime> parsed = ParseDateText(now);
  ASSERT_TRUE(parsed.has_value());
  const QDateTime system = QDateTime::currentDateTime();
  const QDateTime local(system.date(), system.time(), Qt::UTC);
  EXPECT_LE(std::abs(parsed->secsTo(local)), 5);
}

// 日付 is month-day-year with a 4-digit year, 時間 a 24-hour time; both of today.
TEST(NumberFunctions, FixedDateAndTimeForms) {
  const QDate before = QDate::currentDate();
  const QString date = Call(u"日付");
  const QString time = Call(u"時間");
  const QDate after = QDate::currentDate();
  EXPECT_TRUE(Matches(date, R"(\d\d-\d\d-\d{4})")) << date.toStdString();
  const QDate read = QDate::fromString(date, QStringLiteral("MM-dd-yyyy"));
  EXPECT_TRUE(read == before || read == after);
  EXPECT_TRUE(Matches(time, R"(\d\d:\d\d:\d\d)")) << time.toStdString();
  const int seconds = QTime::fromString(time, QStringLiteral("HH:mm:ss")).msecsSinceStartOfDay() / 1000;
  const int system = QTime::currentTime().msecsSinceStartOfDay() / 1000;
  EXPECT_TRUE(std::abs(system - seconds) <= 5 || std::abs(system - seconds) >= 86400 - 5);

  const QString timer = Call(u"タイマー");
  const double elapsed = timer.toDouble();
  const double systemNow = QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
  EXPECT_TRUE(std::fabs(systemNow - elapsed) < 5 || std::fabs(systemNow - elapsed) > 86400 - 5) << timer.toStdString();
}

// Without a date the parts are today's; a month and day alone fall in this year.
TEST(NumberFunctions, PartsOfToday) {
  const QDate today = QDate::currentDate();
  EXPECT_EQ(Call(u"年"), QString::number(today.year()));
  EXPECT_EQ(Call(u"月", S(u" ")), QString::number(today.month()));
  EXPECT_EQ(Call(u"日"), QString::number(today.day()));
  EXPECT_EQ(Call(u"曜日"), QString::number(today.dayOfWeek() % 7 + 1));
  EXPECT_TRUE(Call(u"曜日名").endsWith(S(u"曜日")));
  EXPECT_EQ(Call(u"年", S(u"「5/12」")), QString::number(today.year()));
  EXPECT_EQ(Call(u"日付形式", S(u"「5月12日」")), QString::number(today.year()) + S(u"/05/12"));
}

// 起動時間 is the system's uptime in seconds.
TEST(NumberFunctions, UptimeFollowsTheSystem) {
  QFile file(QStringLiteral("/proc/uptime"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const double system = QString::fromLatin1(file.readAll()).section(u' ', 0, 0).toDouble();
  const double uptime = Call(u"起動時間").toDouble();
  EXPECT_GT(uptime, 0);
  EXPECT_LT(std::fabs(uptime - system), 5);
}

// 乱数(n) stays within 0 … n and reaches every value; both forms of the argument agree.
TEST(NumberFunctions, RandomStaysInRange) {
  std::set<int> seen;
  for (int i = 0; i < 5000; ++i) {
    bool ok = false;
    const int v = Call(u"乱数", S(u"10")).toInt(&ok);
    ASSERT_TRUE(ok);
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 10);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 11u);
  std::set<QString> coin;
  for (int i = 0; i < 200; ++i) coin.insert(Call(u"乱数", S(u"1まで")));
  EXPECT_EQ(coin, (std::set<QString>{S(u"0"), S(u"1")}));
}
