// Key names of keyboard events: a key is named by its virtual-key code on the Japanese 106-key
// layout (65 for A, 13 for Enter, 226 for the ろ key …) and the modifiers held, as scripts know
// them (コントロール＋シフト＋A).
#pragma once
#include <QString>

class QKeyEvent;

namespace vesko {

// The virtual-key code of a key event (0 when the key has none).
int VirtualKeyCode(const QKeyEvent& event);
// Modifier bits of a key event: 1 shift, 2 control, 4 alt.
int ModifierBits(const QKeyEvent& event);
// The text of 押したキー for a code and modifier bits.
QString KeyName(int code, int modifiers);

}  // namespace vesko
