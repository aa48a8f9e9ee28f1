// How much machine stack the main thread may use, so that runaway recursion in a script can be
// stopped before the process runs out of it.
#pragma once
#include <cstddef>

namespace vesko {

size_t MainThreadStackSize();

}  // namespace vesko
