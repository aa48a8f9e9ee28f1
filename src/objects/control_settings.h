// What a script sets on an object that its widget does not keep as the script wrote it: colours
// as 32-bit values (a system colour stays symbolic, so it reads back as "&h8000000F" and follows
// the theme), the descriptions that pictures and cursors were loaded from, the free text, and the
// switches of the kinds whose widgets have no such setting. The widget keeps the rest (place,
// size, caption, font, visibility) and is read directly.
#pragma once
#include <QString>

#include "base/colours.h"
#include "objects/object_kinds.h"

namespace vesko {

struct ControlSettings {
  Colour Fore = SystemColour(18);  // button text
  Colour Back = SystemColour(15);  // button face
  Colour Mask = 0;                 // 透明色: pixels of this colour in the picture are not drawn
  bool MaskOn = false;
  Colour Fill = 0;                 // 塗りつぶし色 of shapes
  bool FillSolid = false;          // a shape fills its inside once given a fill colour
  bool BackOpaque = false;         // a shape paints its back colour once given one
  QString Picture;                 // the description 絵 was loaded from
  int Cursor = 0;                  // cursor table number; 99 a picture cursor
  QString CursorPicture;
  QString Info;                    // 情報
  int Dock = 0;                    // 配置: 0 none, 1 top, 2 bottom, 3 left, 4 right
  int Charset = 1;                 // 文字セット, kept for read-back
  int ImeMode = 0;                 // ＩＭＥの状態 0-8
  QString PasswordChar;            // 隠し文字 of a multi-line box, whose widget has no echo mode
  int MaxLength = 0;               // 制限文字数 of a multi-line box (0 unlimited)
  bool Sorted = false;             // ソート of lists
  bool AutoSize = false;           // 自動調整 of labels and picture boxes
  bool Transparent = false;        // 透明化 of labels
  bool Mnemonic = true;            // アクセスキー of labels
  // Picture boxes: coordinate unit (0 pixels, 1 points, 2 mm, 3 cm) and drawing settings.
  int Unit = 0;
  bool KeepsDrawing = true;
  int DrawMode = 13;
  int DrawStyle = 0;
  int Border = 0;
  // Shapes and lines.
  int Shape = 0;  // 0 rectangle … 5 rounded square
  int BorderWidth = 1;
  int BorderStyle = 1;  // 0 none, 1 solid, 2 dash, 3 dot, 4 dash-dot, 5 dash-dot-dot, 6 inside solid
  Colour BorderColour = SystemColour(8);
  // Handles handed to scripts: numbers of our own, given on first request (0 none yet).
  int Handle = 0;
  int DrawingHandle = 0;
};

// The settings a new object of `kind` starts with (the colours its kind shows by default).
ControlSettings DefaultSettings(ObjectKind kind);

}  // namespace vesko
