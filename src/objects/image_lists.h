// Image lists: the numbered lists of pictures that list views, tree views and toolbars show,
// kept per control by a holder. A list made with a size (16 or 32 pixels) scales its pictures to
// squares of that size and starts with the window's icon; one made without a size takes the
// size of its first picture. Pictures are keyed by text.
#pragma once
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <map>

#include "objects/script_object.h"

namespace vesko {

struct ImageList {
  QString Name;  // the component name: control, list number and "Img"
  int Size = 0;  // 0: the size of the first picture
  QList<QPixmap> Pictures;
  QStringList Keys;
  Colour MaskColour = RgbColour(128, 128, 0);
};

struct ImageListHolder {
  QPointer<ScriptWindow> Window;
  QPointer<ScriptObject> Control;
  std::map<int, ImageList> Lists;
};

// The holder of a control's image lists, made on first use.
ImageListHolder& ImageListsOf(ScriptObject& control);
// Makes list `number` of the holder (a size of 0 takes the first picture's size).
ImageList& MakeImageList(ImageListHolder& holder, int number, int size);
// Adds the picture a description names ("file", "file,icon number,小/大"); the index of the
// picture in the list (1-based), or of the one already keyed by the description; 0 on failure.
int AddImage(ImageListHolder& holder, int list, const QString& description, const QString& key);
// A list view's large and small icon of one description; the number of large icons, 0 when the
// picture cannot be loaded.
int AddIconPair(ScriptObject& listView, const QString& description);
// A tree view's image list: the window's icon and the closed and open folder pictures.
void GiveTreeViewImages(ScriptObject& treeView);

// 透明色 of a control's image list `number` (the default colour before the list exists).
Colour MaskColourOf(ScriptObject& control, int number);

// A picture description read as a pixmap of `size` pixels (0: its own size).
QPixmap LoadPictureDescription(const QString& description, int size);

}  // namespace vesko
