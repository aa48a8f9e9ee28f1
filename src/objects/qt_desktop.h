// The Qt desktop answers (screen, mouse, clipboard, fonts); they start the widget stack when
// first asked.
#pragma once
#include <memory>

#include "platform/desktop_info.h"

namespace vesko {

std::unique_ptr<DesktopInfo> MakeQtDesktop();
void InstallQtDesktop();

}  // namespace vesko
