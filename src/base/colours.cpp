// Colour texts: the reading order of a colour text (name, number, "&h", "#", palette or system
// colour) and the fixed colours it can select. The engine evaluates a script's text first.
#include "base/colours.h"

#include <array>

#include "base/constant_tables.h"
#include "base/number_text.h"

namespace vesko {
namespace {

constexpr int kColourTable = 206;

constexpr std::array<Colour, 16> kPalette = {
    RgbColour(0, 0, 0),       RgbColour(0, 0, 128),     RgbColour(0, 128, 0),     RgbColour(0, 128, 128),
    RgbColour(128, 0, 0),     RgbColour(128, 0, 128),   RgbColour(128, 128, 0),   RgbColour(192, 192, 192),
    RgbColour(128, 128, 128), RgbColour(0, 0, 255),     RgbColour(0, 255, 0),     RgbColour(0, 255, 255),
    RgbColour(255, 0, 0),     RgbColour(255, 0, 255),   RgbColour(255, 255, 0),   RgbColour(255, 255, 255),
};

// Numbers 16 to 22 of a colour text name these roles: button face, window text, desktop,
// tool-tip background, active title bar, inactive title bar, selection.
constexpr std::array<int, 7> kNumberedRoles = {15, 8, 1, 24, 2, 3, 13};

// A light desktop theme, by role index.
constexpr std::array<Colour, 31> kSystemRgb = {
    RgbColour(200, 200, 200),  // 0 scroll bar
    RgbColour(0, 0, 0),        // 1 desktop
    RgbColour(153, 180, 209),  // 2 active title bar
    RgbColour(191, 205, 219),  // 3 inactive title bar
    RgbColour(240, 240, 240),  // 4 menu
    RgbColour(255, 255, 255),  // 5 window
    RgbColour(100, 100, 100),  // 6 window frame
    RgbColour(0, 0, 0),        // 7 menu text
    RgbColour(0, 0, 0),        // 8 window text
    RgbColour(0, 0, 0),        // 9 title text
    RgbColour(180, 180, 180),  // 10 active border
    RgbColour(244, 247, 252),  // 11 inactive border
    RgbColour(171, 171, 171),  // 12 application workspace
    RgbColour(0, 120, 215),    // 13 selection
    RgbColour(255, 255, 255),  // 14 selected text
    RgbColour(240, 240, 240),  // 15 button face
    RgbColour(160, 160, 160),  // 16 button shadow
    RgbColour(109, 109, 109),  // 17 disabled text
    RgbColour(0, 0, 0),        // 18 button text
    RgbColour(0, 0, 0),        // 19 inactive title text
    RgbColour(255, 255, 255),  // 20 button highlight
    RgbColour(105, 105, 105),  // 21 dark 3-D shadow
    RgbColour(227, 227, 227),  // 22 3-D light
    RgbColour(0, 0, 0),        // 23 tool-tip text
    RgbColour(255, 255, 225),  // 24 tool-tip background
    RgbColour(0, 0, 0),        // 25 (unused)
    RgbColour(0, 102, 204),    // 26 hot-tracked item
    RgbColour(185, 209, 234),  // 27 active title gradient
    RgbColour(215, 228, 242),  // 28 inactive title gradient
    RgbColour(51, 153, 255),   // 29 menu highlight
    RgbColour(240, 240, 240),  // 30 menu bar
};

// One colour part of an "&h" text: the one or two hexadecimal digits there; false when none.
bool HexPart(const QString& part, int& value) {
  if (part.isEmpty()) return false;
  value = 0;
  for (QChar c : part) {
    const int d = HexDigit(c);
    if (d < 0) return false;
    value = value * 16 + d;
  }
  return true;
}

Colour FromHexText(const QString& text, int32_t n) {
  // Eight digits write a whole value, which is how system colours are written.
  if (text.size() == 10) return n;
  int red = 0, green = 0, blue = 0;
  if (!HexPart(text.mid(2, 2), red) || !HexPart(text.mid(4, 2), green) || !HexPart(text.mid(6, 2), blue))
    return 0;
  return RgbColour(red, green, blue);
}

// A colour name of table 206, also written with "色" or "いろ" after it; "" when none.
QString ColourByName(const QString& text) {
  QString found = TextByKey(kColourTable, text);
  if (found.isEmpty() && text.endsWith(u'色')) found = TextByKey(kColourTable, text.chopped(1));
  if (found.isEmpty() && text.endsWith(QStringLiteral("いろ"))) found = TextByKey(kColourTable, text.chopped(2));
  return found;
}

}  // namespace

Colour ColourFromText(const QString& colourText) {
  QString text = colourText;
  if (!IsNumeric(text)) {
    const QString found = ColourByName(text);
    if (!found.isEmpty()) text = found;
  }
  int32_t n = 0;
  if (!WholeNumberOf(text, n)) n = 0;
  if (text.startsWith(QStringLiteral("&h"), Qt::CaseInsensitive)) return FromHexText(text, n);
  if (text.startsWith(u'#')) {
    int32_t raw = 0;
    return WholeNumberOf(text.mid(1), raw) ? raw : 0;
  }
  if (n >= 16 && n <= 22) return SystemColour(kNumberedRoles[n - 16]);
  return PaletteColour(n);
}

QString ColorToHex(Colour colour) {
  if (IsSystemColour(colour))
    return QStringLiteral("&h") + QString::number(static_cast<uint32_t>(colour), 16).toUpper();
  const auto part = [colour](int shift) {
    return QStringLiteral("%1").arg((colour >> shift) & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
  };
  return QStringLiteral("&h") + part(0) + part(8) + part(16);
}

Colour PaletteColour(int n) { return n >= 0 && n < static_cast<int>(kPalette.size()) ? kPalette[n] : 0; }

Colour SystemColourRgb(int index) {
  return index >= 0 && index < static_cast<int>(kSystemRgb.size()) ? kSystemRgb[index] : 0;
}

Colour RgbOf(Colour colour) { return IsSystemColour(colour) ? SystemColourRgb(colour & 0xFF) : colour & 0xFFFFFF; }

}  // namespace vesko
