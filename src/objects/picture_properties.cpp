// Picture boxes: sizing to a loaded picture, the border, keeping the drawing, the drawing mode and
// line style, and the coordinate unit in which the controls inside it are placed.
#include <QEvent>
#include <QFrame>

#include "base/number_text.h"
#include "base/text_routines.h"
#include "objects/property_table.h"

namespace vesko {
namespace {

// The frame is found again by this name among the picture's direct children, so switching the
// border on twice makes no second frame and switching it off finds the frame to delete.
const char* const kBorderName = "vesko-border";

// A word's position in this list is the number kept in Settings.Unit and read back by 座標, so
// reordering the list changes the meaning of every stored unit.
const QStringList& UnitWords() {
  static const QStringList words = {QStringLiteral("標準"), QStringLiteral("印刷用"), QStringLiteral("ミリメートル"),
                                    QStringLiteral("センチメートル")};
  return words;
}

// The single border: a frame over the picture's edge that lets the mouse through and follows the
// picture's size.
class BorderFrame : public QFrame {
 public:
  explicit BorderFrame(QWidget* picture) : QFrame(picture) {
    setObjectName(QString::fromLatin1(kBorderName));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    // Clicks pass through the frame to the picture box and its controls underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(picture->rect());
    // The filter on the picture box lets the frame follow every resize of it.
    picture->installEventFilter(this);
    show();
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Resize) {
      // Raising keeps the frame over children of the picture box that were added after it.
      setGeometry(parentWidget()->rect());
      raise();
    }
    // False lets the picture box handle its own resize as usual.
    return false;
  }
};

bool SetBorder(ScriptObject& o, const PropertyItem& item) {
  const int border = static_cast<int>(item.Number);
  // Any other number is ignored but still reported as done; for example 2 leaves the border as it
  // was.
  if (border != 0 && border != 1) return true;
  o.Settings.Border = border;
  QWidget* picture = o.Widget();
  auto* frame = picture->findChild<QFrame*>(QString::fromLatin1(kBorderName), Qt::FindDirectChildrenOnly);
  // The frame is a child of the picture box, so deleting it removes it from the box, and deleting
  // null when no frame exists does nothing.
  if (border == 0) delete frame;
  else if (!frame) new BorderFrame(picture);
  return true;
}

bool SetUnit(ScriptObject& o, const PropertyItem& item) {
  // An unknown word gives -1 from indexOf and leaves the unit unchanged.
  const int unit = static_cast<int>(UnitWords().indexOf(TrimBlanks(item.Value)));
  if (unit >= 0) o.Settings.Unit = unit;
  return true;
}

constexpr PropertyRow kRows[] = {
    {u"自動調整", [](ScriptObject& o, QString& r) { return Answer(r, Flag(o.Settings.AutoSize)); },
     [](ScriptObject& o, const PropertyItem& item) {
       o.Settings.AutoSize = item.Number != 0;
       return true;
     }},
    {u"枠", [](ScriptObject& o, QString& r) { return Answer(r, FormatNumber(o.Settings.Border)); }, SetBorder},
    {u"再描画", [](ScriptObject& o, QString& r) { return Answer(r, Flag(o.Settings.KeepsDrawing)); },
     [](ScriptObject& o, const PropertyItem& item) {
       o.Settings.KeepsDrawing = item.Number != 0;
       return true;
     }},
    {u"描画モード", [](ScriptObject& o, QString& r) { return Answer(r, FormatNumber(std::abs(o.Settings.DrawMode))); },
     [](ScriptObject& o, const PropertyItem& item) {
       o.Settings.DrawMode = static_cast<int>(item.Number);
       return true;
     }},
    {u"描画スタイル", [](ScriptObject& o, QString& r) { return Answer(r, FormatNumber(std::abs(o.Settings.DrawStyle))); },
     [](ScriptObject& o, const PropertyItem& item) {
       o.Settings.DrawStyle = static_cast<int>(item.Number);
       return true;
     }},
    {u"座標", [](ScriptObject& o, QString& r) { return Answer(r, UnitWords().value(o.Settings.Unit)); }, SetUnit},
};

bool PictureProperty(PropertyMode mode, ScriptObject& object, const PropertyItem& item, QString& result) {
  return CommonThenRows(kRows, mode, object, item, result);
}

}  // namespace

void BindPictureProperties() { RegisterPropertyHandler(ObjectKind::Picture, PictureProperty); }

}  // namespace vesko
