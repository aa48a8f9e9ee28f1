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
// unless stretched), a picture box or window takes it as the background picture of its drawing
// surface (which erases the drawing), and the description is remembered. False, and nothing
// changed, when the picture cannot be read or the run is restricted.
bool SetObjectPicture(ScriptObject& object, const QString& description);
// Shows the object's remembered picture again (after its mask colour or stretching changed).
void RefreshObjectPicture(ScriptObject& object);

}  // namespace vesko
