// Image lists of rich controls: the tree view's folder pictures, pictures keyed by their
// description, a list view's large and small icons.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "objects/image_lists.h"
#include "objects/object_creation.h"
#include "objects/object_state.h"

namespace vesko {
namespace {

TEST(ImageLists, TreeViewFolderPicturesAndDescriptionKeys) {
  InitObjects();
  QString name = QStringLiteral("ツリービュー1");
  ScriptObject* tree = NewNamedObject(name, QString(), true);
  ASSERT_NE(tree, nullptr);
  ImageListHolder& holder = ImageListsOf(*tree);
  ASSERT_EQ(holder.Lists.count(0), 1u);
  const ImageList& list = holder.Lists[0];
  // The window's icon first, then the closed and the open folder.
  EXPECT_EQ(list.Pictures.size(), 3);
  EXPECT_EQ(list.Keys.mid(1), QStringList({QStringLiteral("Folder1"), QStringLiteral("Folder2")}));
  EXPECT_EQ(list.Pictures[1].width(), 16);

  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("p.png"));
  QImage(40, 20, QImage::Format_RGB32).save(file);
  const int first = AddImage(holder, 0, file, QString());
  EXPECT_EQ(first, 4);
  EXPECT_EQ(AddImage(holder, 0, file, QString()), first) << "the same description is kept once";
  EXPECT_EQ(holder.Lists[0].Pictures[3].width(), 16) << "scaled into the list's squares";
  EXPECT_EQ(AddImage(holder, 0, dir.filePath(QStringLiteral("missing.png")), QString()), 0);
  EXPECT_EQ(AddImage(holder, 7, file, QString()), 0) << "no such list";

  QString viewName = QStringLiteral("リストビュー1");
  ScriptObject* view = NewNamedObject(viewName, QString(), true);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(AddIconPair(*view, file + QStringLiteral(",0,x")), 2) << "window icon and the new one";
  EXPECT_EQ(ImageListsOf(*view).Lists[1].Pictures.last().width(), 16);
  EXPECT_EQ(AddIconPair(*view, QString()), 0);
  ReleaseObjects();
}

}  // namespace
}  // namespace vesko
