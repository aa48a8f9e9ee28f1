// The user's and the system's well-known folders, as this platform has them: each ends with "/".
#pragma once
#include <QString>

namespace vesko {

enum class SpecialFolder {
  System,       // the operating system's own folder
  SystemFiles,  // its programs
  Temporary,
  Desktop,
  Documents,
  Favourites,
  StartMenu,
  Programs,     // the start menu's programs
  Startup,      // programs started at log-in
  SendTo,       // the file manager's "send to" scripts
  ProgramFiles, // installed applications
};

// The folder's path with "/" at the end; nothing is created.
QString SpecialFolderPath(SpecialFolder folder);

}  // namespace vesko
