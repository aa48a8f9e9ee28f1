// Numeric texts. The test and the value share one scanner so that they can never disagree.
#include "base/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace vesko {
namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Scans a numeric text; on success writes its value. Accepts exactly the numeric forms.
// A number begins, after its blanks, with a digit, a sign, a point, "&" or "(" (or their
// full-width forms).
bool MayStartNumber(const QString& text) {
  qsizetype i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  if (i == text.size()) return false;
  char16_t c = text[i].unicode();
  if (c >= 0xFF01 && c <= 0xFF5E) c -= 0xFEE0;
  return IsDigit(c) || c == u'+' || c == u'-' || c == u'.' || c == u'&' || c == u'(';
}

bool ScanNumeric(const QString& textIn, double* value) {
  // Most value texts are no number and show it at once; they are not folded (copied) below.
  if (!MayStartNumber(textIn)) return false;
  // Full-width digits, signs, commas and points read as their ASCII forms, as typed with an IME.
  QString folded;
  const QString* source = &textIn;
  for (QChar c : textIn) {
    if (c.unicode() >= 0xFF01 && c.unicode() <= 0xFF5E) {
      folded = textIn;
      for (QChar& f : folded)
        if (f.unicode() >= 0xFF01 && f.unicode() <= 0xFF5E) f = QChar(f.unicode() - 0xFEE0);
      source = &folded;
      break;
    }
  }
  const QString& text = *source;
  qsizetype a = 0, b = text.size();
  while (a < b && text[a] == u' ') ++a;
  while (b > a && text[b - 1] == u' ') --b;
  if (a == b) return false;
  // constData, not utf16: a text that views a table (QString::fromRawData) would be copied.
  const char16_t* s = reinterpret_cast<const char16_t*>(text.constData());

  // &H and &O forms.
  if (b - a >= 3 && s[a] == u'&') {
    const char16_t kind = s[a + 1] | 0x20;
    const int base = kind == u'h' ? 16 : kind == u'o' ? 8 : 0;
    if (base == 0) return false;
    uint64_t v = 0;
    for (qsizetype i = a + 2; i < b; ++i) {
      char16_t c = s[i];
      int d = IsDigit(c) ? c - u'0' : (base == 16 && (c | 0x20) >= u'a' && (c | 0x20) <= u'f') ? (c | 0x20) - u'a' + 10 : -1;
      if (d < 0 || d >= base) return false;
      v = v * base + d;
      if (v > 0xFFFFFFFFull) return false;
    }
    if (value) *value = static_cast<double>(v > 0x7FFFFFFFull ? static_cast<int64_t>(v) - 0x100000000ll : static_cast<int64_t>(v));
    return true;
  }

  // Accounting negative: a whole number in one pair of parentheses.
  const bool paren = (s[a] == u'(' && s[b - 1] == u')') || (s[a] == u'（' && s[b - 1] == u'）');
  if (paren) {
    if (b - a < 3) return false;
    double v = 0;
    for (qsizetype i = a + 1; i < b - 1; ++i) {
      if (!IsDigit(s[i])) return false;
      v = v * 10 + (s[i] - u'0');
    }
    if (value) *value = -v;
    return true;
  }

  std::string ascii;
  ascii.reserve(b - a);
  qsizetype i = a;
  if (s[i] == u'+' || s[i] == u'-') ascii += static_cast<char>(s[i++]);
  int intDigits = 0, groupLen = -1;  // groupLen: digits since the last comma, -1 before any comma
  uint64_t whole = 0;                // the digits as a whole number, exact up to 15 of them
  for (; i < b; ++i) {
    if (IsDigit(s[i])) {
      ascii += static_cast<char>(s[i]);
      whole = whole * 10 + (s[i] - u'0');
      ++intDigits;
      if (groupLen >= 0 && ++groupLen > 3) return false;
    } else if (s[i] == u',') {
      if (intDigits == 0 || (groupLen >= 0 && groupLen != 3) || (groupLen < 0 && intDigits > 3)) return false;
      groupLen = 0;
    } else {
      break;
    }
  }
  if (groupLen >= 0 && groupLen != 3) return false;
  int fracDigits = 0;
  if (i < b && s[i] == u'.') {
    ascii += '.';
    for (++i; i < b && IsDigit(s[i]); ++i, ++fracDigits) ascii += static_cast<char>(s[i]);
  }
  if (intDigits + fracDigits == 0) return false;
  if (i < b && ((s[i] | 0x20) == u'e' || (s[i] | 0x20) == u'd')) {
    ascii += 'e';
    ++i;
    if (i < b && (s[i] == u'+' || s[i] == u'-')) ascii += static_cast<char>(s[i++]);
    int expDigits = 0;
    for (; i < b && IsDigit(s[i]); ++i, ++expDigits) ascii += static_cast<char>(s[i]);
    if (expDigits == 0) return false;
  }
  if (i != b) return false;
  if (!value) return true;
  // A whole number of up to 15 digits is exact as a double: no need to go through strtod.
  if (fracDigits == 0 && intDigits <= 15 && ascii.find('e') == std::string::npos) {
    const double magnitude = static_cast<double>(whole);
    *value = ascii[0] == '-' ? -magnitude : magnitude;
  } else {
    *value = std::strtod(ascii.c_str(), nullptr);
  }
  return true;
}

}  // namespace

bool IsNumeric(const QString& text) { return ScanNumeric(text, nullptr); }

double NumericValue(const QString& text) {
  double v = 0;
  return ScanNumeric(text, &v) ? v : 0.0;
}

double LeadingNumber(const QString& text) {
  std::string ascii;
  qsizetype i = 0, n = text.size();
  while (i < n && text[i] == u' ') ++i;
  if (i < n && (text[i] == u'+' || text[i] == u'-')) ascii += static_cast<char>(text[i++].unicode());
  int digits = 0;
  for (; i < n && IsDigit(text[i].unicode()); ++i, ++digits) ascii += static_cast<char>(text[i].unicode());
  if (i < n && text[i] == u'.') {
    ascii += '.';
    for (++i; i < n && IsDigit(text[i].unicode()); ++i, ++digits) ascii += static_cast<char>(text[i].unicode());
  }
  if (digits == 0) return 0.0;
  if (i < n && (text[i] == u'e' || text[i] == u'E' || text[i] == u'd' || text[i] == u'D')) {
    std::string exp = "e";
    qsizetype j = i + 1;
    if (j < n && (text[j] == u'+' || text[j] == u'-')) exp += static_cast<char>(text[j++].unicode());
    int expDigits = 0;
    for (; j < n && IsDigit(text[j].unicode()); ++j, ++expDigits) exp += static_cast<char>(text[j].unicode());
    if (expDigits > 0) ascii += exp;
  }
  return std::strtod(ascii.c_str(), nullptr);
}

int HexDigit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'a' && u <= u'f') return u - u'a' + 10;
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  return -1;
}

namespace {

// A whole number below 1e15 written from the end of `buf` (20 places); returns where it starts.
int WholeDigits(double value, char16_t (&buf)[20]) {
  int i = 20;
  auto n = static_cast<int64_t>(std::fabs(value));
  do {
    buf[--i] = static_cast<char16_t>(u'0' + n % 10);
    n /= 10;
  } while (n > 0);
  if (value < 0) buf[--i] = u'-';
  return i;
}

// The texts of 0 to 9999, four places each with the digits at the right: counters, indexes and
// small results are handed out as views of this table, without allocating a text each time.
constexpr int kSmallTexts = 10000;
struct SmallTextTable {
  char16_t Places[kSmallTexts * 4] = {};
  constexpr SmallTextTable() {
    for (int n = 0; n < kSmallTexts; ++n)
      for (int k = 3, m = n; k >= 0; --k, m /= 10) Places[n * 4 + k] = static_cast<char16_t>(u'0' + m % 10);
  }
};
constexpr SmallTextTable kSmallTextTable;

bool IsSmallWhole(double value) { return value >= 0 && value < kSmallTexts && value == std::trunc(value); }

QString SmallText(double value) {
  const int n = static_cast<int>(value);
  const qsizetype length = n < 10 ? 1 : n < 100 ? 2 : n < 1000 ? 3 : 4;
  const char16_t* digits = kSmallTextTable.Places + n * 4 + (4 - length);
  return QString::fromRawData(reinterpret_cast<const QChar*>(digits), length);
}

}  // namespace

void WriteNumber(QString& out, double value) {
  if (IsSmallWhole(value)) {
    out = SmallText(value);
    return;
  }
  if (value != 0 && std::fabs(value) < 1e15 && value == std::trunc(value)) {
    char16_t buf[20];
    const int i = WholeDigits(value, buf);
    // Written into the text's own storage when it is not shared: a counter costs no allocation.
    out.resize(20 - i);
    std::copy(buf + i, buf + 20, reinterpret_cast<char16_t*>(out.data()));
    return;
  }
  out = FormatNumber(value);
}

QString FormatNumber(double value) {
  if (value == 0) return QStringLiteral("0");
  if (IsSmallWhole(value)) return SmallText(value);
  // Whole numbers of up to 15 digits are the common case (counters, indexes): written directly.
  if (std::fabs(value) < 1e15 && value == std::trunc(value)) {
    char16_t buf[20];
    const int i = WholeDigits(value, buf);
    return QString(reinterpret_cast<const QChar*>(buf + i), 20 - i);
  }
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.15G", value);
  return QString::fromLatin1(buf);
}

}  // namespace vesko
