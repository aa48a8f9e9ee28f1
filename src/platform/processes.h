// Other processes: whether one started by us is still running.
#pragma once
#include <QString>
#include <QtGlobal>

namespace vesko {

// A process number is alive while it exists and has not ended as a zombie nobody collected.
bool ProcessAlive(qint64 pid);

// A path that opens the running program's own executable file, whatever name started it.
QString OwnExecutableFile();

}  // namespace vesko
