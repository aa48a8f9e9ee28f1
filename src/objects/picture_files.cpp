// Pictures from files, and how each kind of object shows one.
#include "objects/picture_files.h"

#include <QAbstractButton>
#include <QBitmap>
#include <QImageReader>
#include <QLabel>

#include "base/file_paths.h"
#include "base/text_routines.h"
#include "objects/control_colours.h"
#include "objects/script_object.h"

namespace vesko {
namespace {

// The label that shows a picture box's or window's picture under its controls.
const char* const kPictureLayer = "vesko-picture";

QLabel* PictureLayer(QWidget& surface, bool create) {
  auto* layer = surface.findChild<QLabel*>(QString::fromLatin1(kPictureLayer), Qt::FindDirectChildrenOnly);
  if (!layer && create) {
    layer = new QLabel(&surface);
    layer->setObjectName(QString::fromLatin1(kPictureLayer));
    layer->setAttribute(Qt::WA_TransparentForMouseEvents);
    layer->move(0, 0);
  }
  return layer;
}

QWidget* Surface(ScriptObject& object) {
  if (ScriptWindow* window = AsWindow(&object)) return window->Client();
  return object.Widget();
}

void ShowOnSurface(ScriptObject& object, const QPixmap& picture) {
  QWidget* surface = Surface(object);
  if (!surface) return;
  if (picture.isNull()) {
    delete PictureLayer(*surface, false);
    return;
  }
  QLabel* layer = PictureLayer(*surface, true);
  layer->setPixmap(picture);
  layer->resize(picture.size());
  layer->lower();
  layer->show();
  if (object.Kind() == ObjectKind::Picture && object.Settings.AutoSize) {
    const int border = object.Settings.Border != 0 ? 2 : 0;
    surface->resize(picture.width() + border, picture.height() + border);
  }
}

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
  if (object.IsWindow() || object.Kind() == ObjectKind::Picture) ShowOnSurface(object, picture);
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
  const QPixmap picture = LoadPicture(description);
  // A picture that cannot be read leaves the object as it was.
  if (picture.isNull() && !TrimBlanks(description).isEmpty()) return false;
  object.Settings.Picture = description;
  ShowPicture(object, picture);
  return true;
}

void KeepPictureBelow(QWidget& surface) {
  if (QLabel* layer = PictureLayer(surface, false)) layer->lower();
}

void RefreshObjectPicture(ScriptObject& object) {
  if (!object.Settings.Picture.isEmpty()) ShowPicture(object, LoadPicture(object.Settings.Picture));
}

}  // namespace vesko
