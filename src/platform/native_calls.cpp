// Shared libraries through dlopen, calls through libffi.
#include "platform/native_calls.h"

#include <dlfcn.h>
#include <ffi.h>
#include <QFile>
#include <QStringList>

namespace vesko {

NativeLibrary::NativeLibrary(const QString& name) {
  if (name.isEmpty()) return;
  const QStringList candidates{name, QStringLiteral("lib") + name + QStringLiteral(".so"), name + QStringLiteral(".so")};
  for (const QString& candidate : candidates) {
    handle_ = dlopen(QFile::encodeName(candidate).constData(), RTLD_NOW | RTLD_LOCAL);
    if (handle_) return;
  }
}

NativeLibrary::~NativeLibrary() {
  if (handle_) dlclose(handle_);
}

void* NativeLibrary::Find(const QString& function) const {
  if (!handle_ || function.isEmpty()) return nullptr;
  return dlsym(handle_, function.toUtf8().constData());
}

bool CallNativeFunction(void* address, std::vector<uint64_t>& words, int32_t& result) {
  std::vector<ffi_type*> types(words.size(), &ffi_type_uint64);
  std::vector<void*> values;
  values.reserve(words.size());
  for (uint64_t& w : words) values.push_back(&w);
  ffi_cif cif;
  if (ffi_prep_cif(&cif, FFI_DEFAULT_ABI, static_cast<unsigned>(words.size()), &ffi_type_sint32, types.data()) != FFI_OK)
    return false;
  ffi_arg returned = 0;
  ffi_call(&cif, FFI_FN(address), &returned, values.data());
  result = static_cast<int32_t>(returned);
  return true;
}

}  // namespace vesko
