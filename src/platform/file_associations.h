// File types of the user's desktop, in the freedesktop way: an extension gets a MIME type of its
// own in the user's MIME database ($XDG_DATA_HOME/mime/packages), a desktop entry that opens it
// ($XDG_DATA_HOME/applications) and the default-application line of $XDG_CONFIG_HOME/mimeapps.list.
// Every file is written here as data (escaped for its format); nothing a script gives is ever run
// or read by a shell. Removing the association takes back exactly these three.
#pragma once
#include <QString>

namespace vesko {

struct FileAssociation {
  QString Extension;    // without the dot: letters, digits, "_", "-", "+"
  QString Command;      // a program and its arguments; "%1" stands for the file
  QString Description;  // the file type's name as users see it
  QString Icon;         // a picture file or an icon name; empty: the program's name
};

// The MIME type the extension is registered under.
QString AssociationMimeType(const QString& extension);

// False with the reason in `error` when the extension or the command cannot be used or a file
// cannot be written.
bool RegisterFileAssociation(const FileAssociation& association, QString& error);
// Removes what RegisterFileAssociation wrote for the extension; false when nothing was there.
bool RemoveFileAssociation(const QString& extension);

}  // namespace vesko
