// Installs the Qt desktop answers and the clipboard writer; call once the application exists.
#pragma once

namespace vesko {

void InstallQtDesktop();

}  // namespace vesko
