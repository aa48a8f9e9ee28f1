// Pictures that objects show (絵, custom cursors), read from a description as scripts write one:
// a file name, optionally followed by a comma and the number of the picture inside an icon file.
// The description is what the object remembers and what 絵 reads back.
#pragma once
#include <QPixmap>
#include <QString>

namespace vesko {

class ScriptObject;

// The picture of `description`; a null pixmap when it cannot be read.
QPixmap LoadPicture(const QString& description);

// Loads the picture of `description` into the object, or removes its picture for an empty one:
// a button, check or option button shows it beside its caption, an image shows it (sized to it
// unless stretched), a picture box or window shows it at its top-left corner (a picture box
// that sizes itself grows to it), and the description is remembered. False, and nothing
// changed, when the picture cannot be read.
bool SetObjectPicture(ScriptObject& object, const QString& description);
// Puts a surface's picture back under its controls (after a control was sent to the back).
void KeepPictureBelow(QWidget& surface);
// Shows the object's remembered picture again (after its mask colour or stretching changed).
void RefreshObjectPicture(ScriptObject& object);

}  // namespace vesko
