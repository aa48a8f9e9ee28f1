// Colour texts and colour values. A colour is a 32-bit value with red in the lowest byte, then
// green, then blue (0x00BBGGRR). A value with the top bit set is a system colour: the desktop
// theme's colour for the role whose index is in the low byte; it stays symbolic until something
// draws with it (RgbOf). Scripts write colours as names of table 206 ("赤", "さくら色"), palette
// numbers 0-15, system-colour numbers 16-22, "&h" with red-green-blue digits, or "#" with a raw
// value; ColorToHex writes what ParseColour reads back.
#pragma once
#include <QString>
#include <cstdint>

namespace vesko {

using Colour = int32_t;

constexpr Colour RgbColour(int red, int green, int blue) {
  return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
}

// The system colour of a role index (the top bit set).
constexpr Colour SystemColour(int index) {
  return static_cast<Colour>(0x80000000u | static_cast<uint32_t>(index & 0xFF));
}

constexpr bool IsSystemColour(Colour colour) { return colour < 0; }

// A colour text as written (the engine's ParseColour evaluates it first). Never fails: what
// cannot be read is black (0).
Colour ColourFromText(const QString& text);

// "&h" and red, green, blue as two upper-case hexadecimal digits each; a system colour as "&h"
// and its eight digits.
QString ColorToHex(Colour colour);

// Colour n (0-15) of the 16-colour palette; black outside it.
Colour PaletteColour(int n);

// The red-green-blue value of a system colour role, from a fixed light desktop theme (the
// library does not ask the window system); black for an unknown role.
Colour SystemColourRgb(int index);

// The red-green-blue value to draw with: system colours resolved, other values without their
// top byte.
Colour RgbOf(Colour colour);

}  // namespace vesko
