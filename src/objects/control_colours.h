// Colours of controls. The script's value is kept as it was given (ControlSettings); what the
// widget shows is that value as a QColor, where a system colour becomes the colour of the matching
// role of the application's palette, so that it follows the desktop theme as it does elsewhere.
#pragma once
#include <QColor>

#include "base/colours.h"

namespace vesko {

class ScriptObject;

QColor ToQColor(Colour colour);

// 色, 背景 as read; a window's back colour is its background.
Colour ForeColour(const ScriptObject& object);
Colour BackColour(const ScriptObject& object);
void SetForeColour(ScriptObject& object, Colour colour);
void SetBackColour(ScriptObject& object, Colour colour);

}  // namespace vesko
