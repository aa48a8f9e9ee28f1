// System information: colours made from parts, the environment, the program's own version and
// file, the operating system, the command line's files, and what the desktop reports.
#include <QDateTime>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QSysInfo>
#include <algorithm>

#include "base/colours.h"
#include "base/text_routines.h"
#include "engine/engine_state.h"
#include "engine/functions.h"
#include "engine/vesk.h"
#include "library/date_time.h"
#include "platform/desktop_info.h"
#include "platform/instances.h"

namespace vesko {
namespace {

constexpr int kHlsMax = 240;
constexpr int kRgbMax = 255;

// One channel of the hue-luminance-saturation conversion, on the 0-240 scale.
int HueToChannel(int low, int high, int hue) {
  if (hue < 0) hue += kHlsMax;
  if (hue > kHlsMax) hue -= kHlsMax;
  if (hue < kHlsMax / 6) return low + ((high - low) * hue + kHlsMax / 12) / (kHlsMax / 6);
  if (hue < kHlsMax / 2) return high;
  if (hue < kHlsMax * 2 / 3) return low + ((high - low) * (kHlsMax * 2 / 3 - hue) + kHlsMax / 12) / (kHlsMax / 6);
  return low;
}

int ToRgbScale(int channel) { return (channel * kRgbMax + kHlsMax / 2) / kHlsMax; }

// Parts outside 0-240 are held at the nearest end so that every channel stays a byte.
Colour HlsColour(int hue, int luminance, int saturation) {
  hue = std::clamp(hue, 0, kHlsMax);
  luminance = std::clamp(luminance, 0, kHlsMax);
  saturation = std::clamp(saturation, 0, kHlsMax);
  if (saturation == 0) {
    const int grey = luminance * kRgbMax / kHlsMax;
    return RgbColour(grey, grey, grey);
  }
  const int high = luminance <= kHlsMax / 2
                       ? (luminance * (kHlsMax + saturation) + kHlsMax / 2) / kHlsMax
                       : luminance + saturation - (luminance * saturation + kHlsMax / 2) / kHlsMax;
  const int low = 2 * luminance - high;
  return RgbColour(ToRgbScale(HueToChannel(low, high, hue + kHlsMax / 3)),
                   ToRgbScale(HueToChannel(low, high, hue)),
                   ToRgbScale(HueToChannel(low, high, hue - kHlsMax / 3)));
}

void FnRgb(FunctionCall& call) {
  const ArgumentList args(call.Arguments, true);
  call.Result = ColorToHex(RgbColour(args.Int16(0), args.Int16(1), args.Int16(2)));
}

void FnHls(FunctionCall& call) {
  const ArgumentList args(call.Arguments, true);
  call.Result = ColorToHex(HlsColour(args.Int16(0), args.Int16(1), args.Int16(2)));
}

void FnEnvironment(FunctionCall& call) {
  const QString name = ArgumentList(call.Arguments, true).Text(0);
  // A name with "=" or NUL would read a different variable, or none, through the C library.
  if (name.isEmpty() || name.contains(u'=') || name.contains(QChar(0))) return;
  call.Result = qEnvironmentVariable(name.toLocal8Bit().constData());
}

void FnVersion(FunctionCall& call) {
  call.Result = QStringLiteral("1.1.") + QString::fromLatin1(Vesk::kRevision);
}

// The running program's own file: there are no separate library or screen-saver forms of it to
// prefer here.
QString ProgramPath() {
  return ExecutablePath();
}

void FnLastModified(FunctionCall& call) {
  const QFileInfo file(ProgramPath());
  if (!file.exists()) return;
  const QDateTime modified = file.lastModified();
  const QTime t = modified.time();
  call.Result = DateText(QDateTime(modified.date(), QTime(t.hour(), t.minute(), t.second())));
}

// The kernel's version numbers ("6.8.0-45-generic" → 6, 8, 0).
QStringList KernelNumbers() {
  const QString version = QSysInfo::kernelVersion();
  QStringList numbers;
  QString current;
  for (const QChar c : version) {
    if (c.isDigit()) {
      current += c;
    } else {
      if (current.isEmpty()) break;
      numbers << current;
      current.clear();
      if (c != u'.' || numbers.size() == 3) break;
    }
  }
  if (!current.isEmpty() && numbers.size() < 3) numbers << current;
  return numbers;
}

void FnSystemVersion(FunctionCall& call) {
  const QStringList numbers = KernelNumbers();
  if (numbers.size() >= 2) call.Result = numbers[0] + u'.' + numbers[1];
}

void FnSystemBuild(FunctionCall& call) {
  const QStringList numbers = KernelNumbers();
  if (numbers.size() >= 3) call.Result = QString::number(numbers[2].toULongLong() & 0xFFFF);
}

// Only the Windows families have a name here.
void FnSystemKind(FunctionCall&) {}

// The command line's items split at blanks outside double quotes, each without its quotes.
void FnSelectedFiles(FunctionCall& call) {
  const QString& line = State().CommandLine;
  QStringList items;
  QString current;
  bool quoted = false;
  for (const QChar c : line) {
    if (c == u'"') quoted = !quoted;
    if (c == u' ' && !quoted) {
      items << StripPair(current, u'"', u'"');
      current.clear();
    } else {
      current += c;
    }
  }
  items << StripPair(current, u'"', u'"');
  call.Result = JoinList(items, QStringLiteral(","));
}

// Windows of scripts, their events, and drag and drop do not exist yet: nothing was pressed,
// nothing dropped, and no window has seen the mouse.
void FnNothing(FunctionCall&) {}

void FnClipboard(FunctionCall& call) { call.Result = Desktop().ClipboardText(); }
void FnScreenWidth(FunctionCall& call) { call.Result = QString::number(Desktop().ScreenSize().width()); }
void FnScreenHeight(FunctionCall& call) { call.Result = QString::number(Desktop().ScreenSize().height()); }
void FnCursorX(FunctionCall& call) { call.Result = QString::number(Desktop().CursorPosition().x()); }
void FnCursorY(FunctionCall& call) { call.Result = QString::number(Desktop().CursorPosition().y()); }
void FnActiveWindow(FunctionCall& call) { call.Result = Desktop().ActiveWindowTitle().left(255); }

void FnFonts(FunctionCall& call) {
  QStringList names;
  for (const QString& name : Desktop().FontFamilies())
    if (!name.isEmpty() && !name.startsWith(u'@')) names << name;
  call.Result = names.join(u',');
}

// The window system gives no key state of the whole desktop, so no key is ever seen down.
void FnKeyState(FunctionCall& call) { call.Result = QStringLiteral("0"); }

constexpr FunctionBinding kBindings[] = {
    {u"ＲＧＢ", FnRgb},
    {u"ＨＬＳ", FnHls},
    {u"環境変数", FnEnvironment},
    {u"Veskのバージョン", FnVersion},
    {u"Veskの最終更新日", FnLastModified},
    {u"ウィンドウズのバージョン", FnSystemVersion},
    {u"ウィンドウズのビルド番号", FnSystemBuild},
    {u"ウィンドウズの種類", FnSystemKind},
    {u"選択されたファイル", FnSelectedFiles},
    {u"起動中プログラム一覧", FnNothing},
    {u"キー状態", FnKeyState},
    {u"貼り付け", FnClipboard},
    {u"画面の幅", FnScreenWidth},
    {u"画面の高さ", FnScreenHeight},
    {u"画面のマウスの横", FnCursorX},
    {u"画面のマウスの縦", FnCursorY},
    {u"アクティブウィンドウの名前", FnActiveWindow},
    {u"フォント一覧", FnFonts},
};

}  // namespace

void BindSystemFunctions() { BindFunctions(kBindings); }

}  // namespace vesko
