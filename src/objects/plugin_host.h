// What ormica hands every plug-in object (set_vesk_class): the evaluator, the statement's
// particle texts, the error routine, event procedures and the event pump. Each callback keeps
// failures on its own side: nothing thrown inside the engine crosses back into plug-in code.
#pragma once
#include "include/vesko_plugin.h"

namespace vesko {

const vesko_host& PluginHostTable();

}  // namespace vesko
