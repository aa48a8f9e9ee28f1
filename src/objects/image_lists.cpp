// Image lists of rich controls.
#include "objects/image_lists.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>

#include "base/file_paths.h"
#include "base/text_routines.h"
#include "objects/object_state.h"
#include "objects/window_frame.h"

namespace vesko {
namespace {

// Pictures of the system's icon library on the desktop this runs on: the few the controls use
// (closed and open folders, a document, a program).
QIcon SystemLibraryIcon(int number) {
  QStyle* style = QApplication::style();
  switch (number) {
    case 3: return style->standardIcon(QStyle::SP_DirClosedIcon);
    case 4: return style->standardIcon(QStyle::SP_DirOpenIcon);
    case 1: return style->standardIcon(QStyle::SP_FileIcon);
    case 2: return style->standardIcon(QStyle::SP_DesktopIcon);
    default: return style->standardIcon(QStyle::SP_FileIcon);
  }
}

// A size of 0 or below, or a null picture, comes back unchanged. Otherwise the picture is fitted
// into a size×size square with its aspect ratio kept, so a 64×32 picture at size 16 becomes 16×8.
QPixmap Scaled(const QPixmap& picture, int size) {
  if (size <= 0 || picture.isNull()) return picture;
  return picture.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// The frame's own icon comes first, then the application's icon, then the style's computer
// picture. A null window skips straight to the application icon, so a window without an icon still
// gives a picture.
QPixmap WindowIcon(const ScriptWindow* window, int size) {
  QIcon icon = window ? window->Frame()->windowIcon() : QIcon();
  if (icon.isNull()) icon = QApplication::windowIcon();
  if (icon.isNull()) icon = QApplication::style()->standardIcon(QStyle::SP_ComputerIcon);
  return icon.pixmap(size, size);
}

}  // namespace

// The description is split on commas into file, icon number and size word. The size word only
// fills in a size when the caller passed 0 or less; a positive size from the caller wins. For
// example, "shell32.dll,3,小" with size 0 gives a 16-pixel closed folder. An empty file part gives
// a null pixmap, which every caller here reads as failure.
QPixmap LoadPictureDescription(const QString& description, int size) {
  const QStringList parts = description.split(u',');
  const QString file = TrimBlanks(parts.value(0));
  if (file.isEmpty()) return QPixmap();
  const QString sizeWord = TrimBlanks(parts.value(2));
  if (sizeWord == u"小") size = size > 0 ? size : 16;
  if (sizeWord == u"大") size = size > 0 ? size : 32;
  const QString lower = file.toLower();
  // Any program file other than shell32.dll gives a null pixmap. For shell32.dll the second field
  // picks the picture, and a non-number reads as 0, which gives the file picture. A size still at
  // 0 here becomes 32.
  if (lower.endsWith(QStringLiteral(".dll")) || lower.endsWith(QStringLiteral(".exe"))) {
    // Icons inside program files: only the system library's well-known ones exist here.
    if (!lower.endsWith(QStringLiteral("shell32.dll"))) return QPixmap();
    return SystemLibraryIcon(TrimBlanks(parts.value(1)).toInt()).pixmap(size > 0 ? size : 32);
  }
  // Other files are loaded through their native path. A file that fails to load gives a null
  // pixmap, which Scaled passes through unchanged.
  QPixmap picture(NativePath(file));
  return Scaled(picture, size);
}

ImageListHolder& ImageListsOf(ScriptObject& control) {
  // operator[] makes a default holder on the first lookup. The stored Control is a QPointer that
  // turns null when its control is destroyed, so the comparison below also catches a stale holder
  // at a reused address.
  ImageListHolder& holder = Objects().imageListHolders[&control];
  // A holder left by a removed control whose address came round again starts afresh.
  if (holder.Control != &control) {
    holder = ImageListHolder{};
    holder.Control = &control;
    holder.Window = control.Window();
  }
  return holder;
}

ImageList& MakeImageList(ImageListHolder& holder, int number, int size) {
  // Making a list number again replaces the old list, dropping its pictures and keys.
  ImageList& list = holder.Lists[number];
  list = ImageList{};
  const QString control = holder.Control ? holder.Control->ComponentName : QString();
  list.Name = control + QString::number(number) + QStringLiteral("Img");
  list.Size = size;
  // A sized list starts with the window's icon under an empty key. So the first picture added to
  // it gets index 2.
  if (size > 0) {
    list.Pictures << WindowIcon(holder.Window, size);
    list.Keys << QString();
  }
  return list;
}

int AddImage(ImageListHolder& holder, int number, const QString& description, const QString& key) {
  const auto it = holder.Lists.find(number);
  if (it == holder.Lists.end()) return 0;
  ImageList& list = it->second;
  // The lookup matches the description against the stored keys. An entry stored under its own
  // description is therefore found again without reloading the file. An entry stored under an
  // explicit key is found only if that key equals the description.
  if (const int existing = list.Keys.indexOf(description); existing >= 0) return existing + 1;
  QPixmap picture = LoadPictureDescription(description, list.Size);
  if (picture.isNull()) return 0;
  // An unsized, empty list takes the longer side of its first picture as its size: a 48×24 picture
  // makes the list 48. Every later picture is then scaled to 48.
  if (list.Size == 0 && list.Pictures.isEmpty()) list.Size = qMax(picture.width(), picture.height());
  // An explicit key that already exists replaces that entry. The old picture is removed and the
  // new one is appended at the end, so the indexes of the pictures after the old one drop by one.
  if (!key.isEmpty()) {
    if (const int old = list.Keys.indexOf(key); old >= 0) {
      list.Keys.removeAt(old);
      list.Pictures.removeAt(old);
    }
  }
  list.Pictures << Scaled(picture, list.Size);
  list.Keys << (key.isEmpty() ? description : key);
  // The appended picture is last, so its 1-based index is the list's length.
  return static_cast<int>(list.Pictures.size());
}

int AddIconPair(ScriptObject& listView, const QString& description) {
  if (TrimBlanks(description).isEmpty()) return 0;
  ImageListHolder& holder = ImageListsOf(listView);
  // Lists 0 (32 pixels) and 1 (16 pixels) are made together on first use, so both start with the
  // window's icon.
  if (!holder.Lists.count(0)) {
    MakeImageList(holder, 0, 32);
    MakeImageList(holder, 1, 16);
  }
  const QStringList parts = description.split(u',');
  // Only the file and icon number of the description are kept; the size word is replaced by each
  // list's own.
  const QString base = parts.value(0) + u',' + parts.value(1) + u',';
  // When the large picture fails, 0 comes back before the small one is tried. The small one's
  // result is not used.
  if (AddImage(holder, 0, base + QStringLiteral("大"), QString()) == 0) return 0;
  AddImage(holder, 1, base + QStringLiteral("小"), QString());
  // The count includes the window's icon, so the first pair returns 2.
  return static_cast<int>(holder.Lists[0].Pictures.size());
}

Colour MaskColourOf(ScriptObject& control, int number) {
  ImageListHolder& holder = ImageListsOf(control);
  // The count guard keeps operator[] from making an empty list. A list that does not exist yet
  // gives ImageList's default mask colour.
  return holder.Lists.count(number) ? holder.Lists[number].MaskColour : ImageList{}.MaskColour;
}

void GiveTreeViewImages(ScriptObject& treeView) {
  ImageListHolder& holder = ImageListsOf(treeView);
  // An existing list 0 is kept as it is, so repeated calls from FolderChain and AddTreeNodes add
  // nothing.
  if (holder.Lists.count(0)) return;
  ImageList& list = MakeImageList(holder, 0, 16);
  // The name takes a running counter from the shared object state, so each tree's list gets a
  // different name.
  list.Name = QStringLiteral("ExIL") + QString::number(Objects().imageListCounter++);
  // The keys Folder1 and Folder2 are what FolderChain and SwapFolderPicture look up. After the
  // window's icon they sit at indexes 2 and 3.
  AddImage(holder, 0, QStringLiteral("shell32.dll,3,小"), QStringLiteral("Folder1"));
  AddImage(holder, 0, QStringLiteral("shell32.dll,4,小"), QStringLiteral("Folder2"));
}

}  // namespace vesko
