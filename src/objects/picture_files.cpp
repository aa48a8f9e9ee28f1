// Pictures from files, and how each kind of object shows one.
#include "objects/picture_files.h"

#include <QAbstractButton>
#include <QBitmap>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>

#include "base/file_paths.h"
#include "base/text_routines.h"
#include "engine/engine_state.h"
#include "engine/errors.h"
#include "graphics/image_files.h"
#include "objects/control_colours.h"
#include "objects/script_object.h"

namespace vesko {
namespace {

void ShowPicture(ScriptObject& object, QPixmap picture) {
  if (!picture.isNull() && object.Settings.MaskOn)
    picture.setMask(picture.createMaskFromColor(ToQColor(object.Settings.Mask), Qt::MaskInColor));
  QWidget* widget = object.Widget();
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    button->setIcon(QIcon(picture));
    if (!picture.isNull()) button->setIconSize(picture.size());
    return;
  }
  if (object.Kind() == ObjectKind::Image) {
    auto* label = qobject_cast<QLabel*>(widget);
    if (!label) return;
    if (picture.isNull()) {
      label->clear();
      return;
    }
    label->setPixmap(picture);
    // An image that does not stretch its picture takes the picture's size.
    if (!label->hasScaledContents()) label->resize(picture.size());
    return;
  }
}

// Windows and picture boxes keep their picture in their drawing surface, under what is drawn.
bool IsSurfaceKind(const ScriptObject& object) {
  return object.IsWindow() || object.Kind() == ObjectKind::Picture;
}

}  // namespace

QPixmap LoadPicture(const QString& description) {
  const QStringList parts = description.split(u',');
  QString file = TrimBlanks(parts.value(0));
  if (file.isEmpty()) return QPixmap();
  QImageReader reader(NativePath(file));
  // The number of a picture inside an icon file that holds several.
  const int number = TrimBlanks(parts.value(1)).toInt();
  if (number > 0 && !reader.jumpToImage(number)) return QPixmap();
  const QImage image = reader.read();
  return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

bool SetObjectPicture(ScriptObject& object, const QString& description) {
  // Restricted runs read no files for pictures.
  if (State().RestrictedMode) return false;
  if (IsSurfaceKind(object)) {
    if (TrimBlanks(description).isEmpty()) GivePicture(object, QImage(), false);
    else if (!LoadPictureInto(object, description, false)) return false;
    object.Settings.Picture = description;
    return true;
  }
  const QPixmap picture = LoadPicture(description);
  // A picture that cannot be read leaves the object as it was; a missing file is reported.
  if (picture.isNull() && !TrimBlanks(description).isEmpty()) {
    const QString file = TrimBlanks(description.section(u',', 0, 0));
    if (!QFileInfo::exists(NativePath(file))) ShowError(Message::NotFound, Icon::Error, file);
    return false;
  }
  object.Settings.Picture = description;
  ShowPicture(object, picture);
  return true;
}

void RefreshObjectPicture(ScriptObject& object) {
  // A surface's picture is part of its drawing: loading it again would erase the drawing.
  if (IsSurfaceKind(object)) return;
  if (!object.Settings.Picture.isEmpty()) ShowPicture(object, LoadPicture(object.Settings.Picture));
}

}  // namespace vesko
