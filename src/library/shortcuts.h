// Shortcuts on a freedesktop desktop: a ".desktop" entry that starts a program with its
// arguments in a working folder, or opens a file or folder.
#pragma once
#include <QString>

namespace vesko {

// Writes the entry at `linkPath` (".desktop" is added unless it ends so; a ".lnk" ending is
// replaced); false when it cannot be written.
bool CreateShortcut(const QString& linkPath, const QString& target, const QString& workingFolder,
                    const QString& arguments);

}  // namespace vesko
