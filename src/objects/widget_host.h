// The windows layer's answer to the engine's host interface.
#pragma once
#include <memory>

#include "engine/object_host.h"

namespace vesko {

std::unique_ptr<ObjectHost> MakeWidgetHost();
// Installs the host; call once at start-up.
void InstallWidgetHost();

}  // namespace vesko
