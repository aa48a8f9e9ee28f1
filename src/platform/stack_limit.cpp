// The main thread's stack is as large as the stack resource limit (8 MiB when unlimited).
#include "platform/stack_limit.h"

#include <sys/resource.h>

namespace vesko {

size_t MainThreadStackSize() {
  rlimit limit{};
  if (getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) return limit.rlim_cur;
  return size_t{8} << 20;
}

}  // namespace vesko
