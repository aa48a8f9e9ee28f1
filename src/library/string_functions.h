// The string functions' one link outward: the command "置き換え" opens the replace dialog over a
// text box, which the dialogs module provides by installing an opener here.
#pragma once
#include <QString>

namespace vesko {

// Opens the replace dialog over the text box or rich text box named `objectName`, with the
// search and replacement texts filled in, and returns when it closes. Returns false, showing
// nothing, when the name does not name such an object.
using ReplaceDialogOpener = bool (*)(const QString& objectName, const QString& search, const QString& replacement);
void SetReplaceDialogOpener(ReplaceDialogOpener opener);

}  // namespace vesko
