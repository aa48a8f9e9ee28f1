// The message hook of control-type plug-ins: the plug-in hears each message of its host window
// (mouse, keys, characters, size, place, focus, closing) before the window handles it, and a
// message it handles goes no further.
#pragma once
#include <memory>

namespace vesko {

class PluginInstance;
class ScriptWindow;

// Hooks the window's messages for the object; the hook lets go of it when the object goes.
void HookWindowMessages(ScriptWindow& window, const std::shared_ptr<PluginInstance>& instance);

}  // namespace vesko
