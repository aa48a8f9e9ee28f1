// Other processes: whether one started by us is still running.
#pragma once
#include <QtGlobal>

namespace vesko {

// A process number is alive while it exists and has not ended as a zombie nobody collected.
bool ProcessAlive(qint64 pid);

}  // namespace vesko
