// Numbers: rounding, arithmetic, trigonometry in degrees, bitwise logic, hexadecimal, random
// numbers and the number formats; the date and time functions live in date_time.cpp.
// A result that is not a finite number never reaches the script: an argument outside the
// function's domain fails the call (empty value), a result too large to hold is an overflow.
#include <cmath>

#include "base/number_text.h"
#include "base/random.h"
#include "base/text_routines.h"
#include "engine/errors.h"
#include "engine/evaluate.h"
#include "engine/functions.h"
#include "library/date_time.h"
#include "library/format_pattern.h"

namespace vesko {
namespace {

// Degrees to radians, with the language's own value of pi.
constexpr double kPi = 3.14159;
constexpr double kRadiansPerDegree = 0.017453277777777776;  // 3.14159 / 180

// Functions of one number take their whole argument text as one value.
double WholeNumber(const FunctionCall& call) { return EvaluateNumber(call.Arguments); }

void SetNumber(FunctionCall& call, double value) {
  if (std::isnan(value)) FailFunction();
  if (std::isinf(value)) FailOverflow();
  call.SetResultNumber(value);
}

// ---- rounding ------------------------------------------------------------------------------

void FnTruncate(FunctionCall& call) {
  const ArgumentList args(call.Arguments, true);
  const double x = args.Double(0), places = args.Double(1);
  if (places == 0) return SetNumber(call, std::trunc(x));
  const double scale = std::pow(10.0, places);
  SetNumber(call, std::trunc(x * scale) / scale);
}

// The argument is evaluated, and its value evaluated once more.
void FnFloor(FunctionCall& call) { SetNumber(call, std::floor(EvaluateNumber(EvaluateValue(call.Arguments)))); }

// Places 1 and 0 both round to a whole number; places 2 keeps one decimal, and so on; negative
// places round to tens, hundreds ….
void FnRound(FunctionCall& call) {
  const ArgumentList args(call.Arguments, true);
  const double x = args.Double(0);
  double places = args.Double(1);
  const double half = x < 0 ? -0.5 : 0.5;
  if (places > 0) places -= 1;
  if (places == 0) return SetNumber(call, std::trunc(x + half));
  const double scale = std::pow(10.0, places);
  SetNumber(call, std::trunc(x * scale + half) / scale);
}

// Rounds up only from nine tenths of a step on: 1.05 gives 1, 1.1 gives 2.
void FnRoundUp(FunctionCall& call) {
  const ArgumentList args(call.Arguments, true);
  const double x = args.Double(0), places = args.Double(1);
  if (places == 0) return SetNumber(call, std::floor(x + 0.9));
  const double scale = std::pow(10.0, places);
  SetNumber(call, std::floor(x * scale + 0.9) / scale);
}

// ---- arithmetic ----------------------------------------------------------------------------

void FnAbs(FunctionCall& call) { SetNumber(call, std::fabs(WholeNumber(call))); }

void FnSqrt(FunctionCall& call) {
  const double x = WholeNumber(call);
  if (x < 0) FailFunction();
  SetNumber(call, std::sqrt(x));
}

void FnExp(FunctionCall& call) { SetNumber(call, std::exp(WholeNumber(call))); }

void FnLog(FunctionCall& call) {
  const double x = WholeNumber(call);
  if (!(x > 0)) FailFunction();
  SetNumber(call, std::log(x));
}

void FnSin(FunctionCall& call) { SetNumber(call, std::sin(WholeNumber(call) * kRadiansPerDegree)); }
void FnCos(FunctionCall& call) { SetNumber(call, std::cos(WholeNumber(call) * kRadiansPerDegree)); }
void FnTan(FunctionCall& call) { SetNumber(call, std::tan(WholeNumber(call) * kRadiansPerDegree)); }
void FnRadians(FunctionCall& call) { SetNumber(call, WholeNumber(call) * kRadiansPerDegree); }
void FnPi(FunctionCall& call) { SetNumber(call, kPi); }
void FnAtan(FunctionCall& call) { SetNumber(call, std::atan(WholeNumber(call))); }

// Arc sine and arc cosine through the arc tangent; ±1 and beyond have no value here.
double ArcTangentRatio(const FunctionCall& call, double sign) {
  const double x = WholeNumber(call);
  const double rest = 1 - x * x;
  if (!(rest > 0)) FailFunction();
  return std::atan(sign * x / std::sqrt(rest));
}

void FnAsin(FunctionCall& call) { SetNumber(call, ArcTangentRatio(call, 1)); }
void FnAcos(FunctionCall& call) { SetNumber(call, ArcTangentRatio(call, -1) + 2 * std::atan(1.0)); }

// ---- bitwise logic on 32-bit numbers -------------------------------------------------------

template <int32_t (*Op)(int32_t, int32_t)>
void Bitwise(FunctionCall& call) {
  const ArgumentList args(call.Arguments, true);
  call.Result = QString::number(Op(args.Int32(0), args.Int32(1)));
}

int32_t Or(int32_t a, int32_t b) { return a | b; }
int32_t And(int32_t a, int32_t b) { return a & b; }
int32_t Xor(int32_t a, int32_t b) { return a ^ b; }
int32_t Eqv(int32_t a, int32_t b) { return ~(a ^ b); }
int32_t Imp(int32_t a, int32_t b) { return ~a | b; }

// ---- hexadecimal ---------------------------------------------------------------------------

// "&h" is optional; a leading "-" reads back what "１６進数" writes for a negative number.
void FnFromHex(FunctionCall& call) {
  QString text = ToHalfWidthAscii(EvaluateValue(call.Arguments));
  const bool negative = text.startsWith(u'-');
  if (negative) text.remove(0, 1);
  if (text.startsWith(QStringLiteral("&h"), Qt::CaseInsensitive)) text.remove(0, 2);
  double value = 0;
  for (QChar c : text) {
    const int digit = c.isDigit() ? c.digitValue() : (c >= u'A' && c <= u'F') ? c.unicode() - u'A' + 10
                                                   : (c >= u'a' && c <= u'f') ? c.unicode() - u'a' + 10
                                                                              : -1;
    if (digit < 0 || c.unicode() > 0x7F) FailFunction();
    value = value * 16 + digit;
  }
  SetNumber(call, negative ? -value : value);
}

// Upper-case digits without a prefix; a negative number is its magnitude's digits after "-".
void FnToHex(FunctionCall& call) {
  const int32_t n = ToWhole32(WholeNumber(call));
  int64_t magnitude = n < 0 ? -int64_t{n} : n;
  QString digits;
  do {
    digits.prepend(QChar(u"0123456789ABCDEF"[magnitude % 16]));
    magnitude /= 16;
  } while (magnitude > 0);
  call.Result = n < 0 ? u'-' + digits : digits;
}

// ---- random numbers ------------------------------------------------------------------------

// Uniform in [0, 1), from 53 random bits.
double NextUniform() {
  std::mt19937& engine = RandomEngine();
  const uint64_t high = engine() >> 5, low = engine() >> 6;
  return static_cast<double>((high << 26) | low) / 9007199254740992.0;
}

void FnRandom(FunctionCall& call) {
  const double r = NextUniform();
  const QString value = EvaluateValue(call.Arguments);
  if (!IsNumeric(value)) FailFunction();
  const double count = std::nearbyint(NumericValue(value) + 1);
  if (!(count >= -2147483648.0 && count <= 2147483647.0)) {
    ShowError(Message::NumberTooLarge, Icon::Error);
    FailFunction();
  }
  SetNumber(call, std::floor(count * r));
}

// ---- number formats ------------------------------------------------------------------------

QString FormattedNumber(const FunctionCall& call, const QString& pattern) {
  const double x = WholeNumber(call);
  if (!std::isfinite(x)) FailFunction();
  return FormatWithPattern(FormatNumber(x), pattern);
}

void FnPercent(FunctionCall& call) { call.Result = FormattedNumber(call, QStringLiteral("#,##0.00%")); }

// The yen has no decimals.
void FnCurrency(FunctionCall& call) { call.Result = FormattedNumber(call, QStringLiteral("￥#,##0")); }

// Three significant digits, cut rather than rounded, in the largest unit that keeps the number
// below 1000.
QString ByteSizeText(double bytes) {
  static const char* const units[] = {"KB", "MB", "GB", "TB", "PB", "EB"};
  const QString sign = bytes < 0 ? QStringLiteral("-") : QString();
  bytes = std::fabs(bytes);
  if (bytes < 1024) return sign + QString::number(static_cast<int64_t>(bytes)) + QStringLiteral(" バイト");
  double v = bytes / 1024;
  int unit = 0;
  while (v >= 1000 && unit < 5) v /= 1024, ++unit;
  const int decimals = v >= 100 ? 0 : v >= 10 ? 1 : 2;
  const double scale = std::pow(10.0, decimals);
  return sign + QString::number(std::trunc(v * scale) / scale, 'f', decimals) + u' ' + QLatin1String(units[unit]);
}

// Short texts are read as 32-bit numbers, longer ones as 64-bit.
void FnByteSize(FunctionCall& call) {
  const QString text = EvaluateValue(call.Arguments);
  if (!IsNumeric(text)) FailFunction();
  const double value = NumericValue(text);
  if (text.size() < 10) return void(call.Result = ByteSizeText(ToWhole32(value)));
  const double whole = std::nearbyint(value);
  if (!(whole >= -9223372036854775808.0 && whole < 9223372036854775808.0)) FailOverflow();
  call.Result = ByteSizeText(whole);
}

constexpr FunctionBinding kBindings[] = {
    {u"パーセント", FnPercent},
    {u"通貨形式", FnCurrency},
    {u"１０進数", FnFromHex},
    {u"１０進", FnFromHex},
    {u"１６進数", FnToHex},
    {u"１６進", FnToHex},
    {u"切り捨て", FnTruncate},
    {u"小数切り捨て", FnFloor},
    {u"サイン", FnSin},
    {u"ＳＩＮ", FnSin},
    {u"コサイン", FnCos},
    {u"ＣＯＳ", FnCos},
    {u"タンジェント", FnTan},
    {u"ＴＡＮ", FnTan},
    {u"四捨五入", FnRound},
    {u"絶対値", FnAbs},
    {u"平方根", FnSqrt},
    {u"平方", FnSqrt},
    {u"べき乗", FnExp},
    {u"乱数", FnRandom},
    {u"ログ", FnLog},
    {u"ＬＯＧ", FnLog},
    {u"論理和", Bitwise<Or>},
    {u"ＯＲ", Bitwise<Or>},
    {u"論理包含", Bitwise<Imp>},
    {u"排他的論理和", Bitwise<Xor>},
    {u"ＸＯＲ", Bitwise<Xor>},
    {u"論理等価", Bitwise<Eqv>},
    {u"論理積", Bitwise<And>},
    {u"アークタンジェント", FnAtan},
    {u"ラジアン", FnRadians},
    {u"円周率", FnPi},
    {u"アークサイン", FnAsin},
    {u"アークコサイン", FnAcos},
    {u"切り上げ", FnRoundUp},
    {u"ファイルサイズ形式", FnByteSize},
};

}  // namespace

void BindNumberFunctions() {
  BindFunctions(kBindings);
  BindDateTimeFunctions();
}

}  // namespace vesko
