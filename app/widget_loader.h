// The widget layer (windows, controls, pictures, sound, dialogs) is a module of its own: a console
// script that opens no window never loads it, nor the window-system libraries it links. It is
// loaded the first time a script needs it: a name of its modules met, a name with "の" asked
// about, a desktop question, or at once when windows are asked for.
#pragma once

namespace vesko {

// Installs the stand-ins that load the layer on first use, and the prompts: with `windows` the
// layer is loaded now and its prompts are windows; otherwise (or when it cannot be loaded) they
// are the console's.
void InstallWidgetLoader(int& argc, char** argv, bool windows);
// Loads the layer (once); false when it cannot be found or does not start, which leaves its
// names answering that they are not available.
bool LoadWidgetLayer();
// Ends the widget stack when it started.
void StopWidgetLayer();

}  // namespace vesko
