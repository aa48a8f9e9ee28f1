// The running program's own file, and whether another process runs the same file.
#pragma once
#include <QString>

namespace vesko {

// The program file this process runs (links resolved); empty when the system does not say.
QString ExecutablePath();

bool AnotherInstanceRunning();

}  // namespace vesko
