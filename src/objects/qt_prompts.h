// Prompts shown with Qt widgets (message boxes, input boxes, file dialogs).
#pragma once
#include <memory>

#include "platform/prompts.h"

namespace vesko {

std::unique_ptr<Prompts> MakeQtPrompts();

}  // namespace vesko
