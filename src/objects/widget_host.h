// The windows layer's answer to the engine's host interface.
#pragma once

namespace vesko {

// Installs the host; call once at start-up.
void InstallWidgetHost();

}  // namespace vesko
