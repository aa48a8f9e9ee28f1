// What a rich-text box refuses as the user types: changes to protected text and text beyond its
// character limit.
#pragma once
#include <QTextEdit>

namespace vesko {

// Installs the guard on the box (once).
void GuardRichText(QTextEdit& edit);

}  // namespace vesko
