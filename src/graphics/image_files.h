// Pictures from files and from other objects, and saving what a window or picture box shows.
// Files are read through Qt's image readers (PNG, JPEG, BMP, GIF, ICO …), whose header gives the
// size before anything is decoded, so that a picture far too large is refused before it takes
// memory; PNG, JPEG and BMP are written, JPEG with the quality and progressive switch a script set.
#pragma once
#include <QImage>
#include <QString>

namespace vesko {

class ScriptObject;

// Loads the picture that `text` describes into `target`: the name of an object (its picture is
// copied), or a file name optionally followed by an icon number and a size word (大, 小),
// separated by commas. A failure is reported once and leaves the target as it was.
// `keepIconHandle` makes an icon keep its transparency instead of being drawn onto the
// target's background colour.
bool LoadPictureInto(ScriptObject& target, const QString& text, bool keepIconHandle);
// Gives the object a picture: a window or picture box as its background picture (a picture box
// takes the picture's size when `resizeBox`), an image or turtle as what it shows.
void GivePicture(ScriptObject& object, const QImage& picture, bool resizeBox);
// The picture an object shows: a window's or picture box's drawing (over its background picture),
// an image's or turtle's picture; null for other objects.
QImage PictureOf(ScriptObject& object);
// The drawing of a window or picture box, or the picture of an image, as a file: PNG or JPEG by
// the extension, a bitmap file otherwise. False when the object has nothing to save or the file
// cannot be written.
bool SavePictureFile(ScriptObject& object, const QString& file);
// 保存 with a を argument that names a window, picture box or image.
bool SavePictureByName(const QString& name, const QString& file);

}  // namespace vesko
