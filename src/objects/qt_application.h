// The widget stack starts on demand. A console script that opens no window never loads Qt's
// window system: start-up stays as light as a QtCore program's. The first window, desktop
// question or Qt dialog starts it.
#pragma once

namespace vesko {

// Keeps the process arguments for the application object made later (they must outlive it).
void SetApplicationArguments(int& argc, char** argv);

// Makes the QApplication when none exists yet; true when one exists afterwards.
bool EnsureWidgetStack();

// Deletes the application made by EnsureWidgetStack (at the end of main).
void ShutDownWidgetStack();

}  // namespace vesko
