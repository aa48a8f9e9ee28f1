// Mouse cursors by number: the shapes of the cursor table (0 standard … 15 size change) and 99, a
// cursor made from a picture file.
#pragma once
#include <QString>

class QWidget;

namespace vesko {

class ScriptObject;

// The cursor number a script's text gives: a number other than 0 as it is; a text longer than
// three characters that names a loadable picture file makes that picture the object's cursor
// (99); otherwise the cursor table's number for the text, or 0.
int CursorNumber(const QString& text, ScriptObject* object);
// Shows cursor `number` over `widget` (99: the picture of `description`).
void ApplyCursor(QWidget& widget, int number, const QString& description);

}  // namespace vesko
