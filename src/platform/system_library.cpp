// Opening system libraries on demand through the dynamic loader.
#include "platform/system_library.h"

#include <dlfcn.h>

namespace vesko {

SystemLibrary::SystemLibrary(const char* fileName) : handle_(dlopen(fileName, RTLD_NOW | RTLD_LOCAL)) {}

// A library once opened stays for the process: pointers into it may be held anywhere.
SystemLibrary::~SystemLibrary() = default;

void* SystemLibrary::Find(const char* name) const { return handle_ ? dlsym(handle_, name) : nullptr; }

}  // namespace vesko
