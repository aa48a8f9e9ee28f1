// Cursor numbers and shapes.
#include "objects/control_cursors.h"

#include <QCursor>
#include <QPixmap>
#include <QWidget>

#include "base/constant_tables.h"
#include "base/number_text.h"
#include "base/text_routines.h"
#include "engine/arguments.h"
#include "objects/picture_files.h"
#include "objects/script_object.h"

namespace vesko {
namespace {

// kCursorTable is the table NumberByKey searches for cursor names. kPictureCursor is the number
// CursorNumber returns for a picture and ApplyCursor recognises.
constexpr int kCursorTable = 207;
constexpr int kPictureCursor = 99;

// Numbers 0–15 index the array; anything else gives the arrow. For example, 3 gives the I-beam and
// 16 gives the arrow.
Qt::CursorShape CursorShape(int number) {
  static const Qt::CursorShape shapes[] = {
      Qt::ArrowCursor,   Qt::ArrowCursor,     Qt::CrossCursor,    Qt::IBeamCursor,     Qt::SizeAllCursor,
      Qt::SizeAllCursor, Qt::SizeBDiagCursor, Qt::SizeVerCursor,  Qt::SizeFDiagCursor, Qt::SizeHorCursor,
      Qt::UpArrowCursor, Qt::WaitCursor,      Qt::ForbiddenCursor, Qt::BusyCursor,     Qt::WhatsThisCursor,
      Qt::SizeAllCursor};
  return number >= 0 && number < 16 ? shapes[number] : Qt::ArrowCursor;
}

}  // namespace

// Tried in order: a nonzero number that fits int16 is returned as it stands. Next, text longer
// than three characters that loads as a picture is kept on the object and gives kPictureCursor.
// Otherwise a name lookup is used, where an unknown or negative result becomes 0.
int CursorNumber(const QString& givenText, ScriptObject* object) {
  const QString text = TrimBlanks(givenText);
  if (IsNumeric(text)) {
    int16_t number = 0;
    if (RoundToInt16(NumericValue(text), number) && number != 0) return number;
  }
  if (text.size() > 3 && !LoadPicture(text).isNull()) {
    if (object) {
      object->Settings.CursorPicture = text;
    }
    return kPictureCursor;
  }
  return qMax(NumberByKey(kCursorTable, text), 0);
}

// Zero unsets the widget's own cursor. The picture is loaded again from the description, and a
// failed load leaves the cursor as it was.
void ApplyCursor(QWidget& widget, int number, const QString& description) {
  if (number == 0) {
    widget.unsetCursor();
  } else if (number == kPictureCursor) {
    const QPixmap picture = LoadPicture(description);
    if (!picture.isNull()) widget.setCursor(QCursor(picture));
  } else {
    widget.setCursor(CursorShape(number));
  }
}

}  // namespace vesko
