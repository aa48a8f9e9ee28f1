// Fonts of controls. Scripts name the fonts of the desktop they were written on (ＭＳ ゴシック,
// ＭＳ Ｐ明朝, メイリオ …); each of these is drawn with an installed Japanese font of the same
// spacing, while the font keeps the name the script gave, so フォント名 reads back as set.
#pragma once
#include <QFont>
#include <QString>

namespace vesko {

// `font` with the family `name`; a known desktop font name gets its installed stand-in.
void SetFontFamily(QFont& font, const QString& name);
// The size in points (a font sized in pixels is converted at 96 dots per inch).
double FontPoints(const QFont& font);

}  // namespace vesko
