// Shared libraries and calls into them: loading a library by the name a script gives, finding a
// function, and calling it with one 64-bit machine word per argument and a 32-bit result.
#pragma once
#include <QString>
#include <cstdint>
#include <vector>

namespace vesko {

// A loaded library, released when it goes out of scope. The name is tried as given, then as a
// user would name it on this system: "lib" + name + ".so", name + ".so".
class NativeLibrary {
 public:
  explicit NativeLibrary(const QString& name);
  ~NativeLibrary();
  NativeLibrary(const NativeLibrary&) = delete;
  NativeLibrary& operator=(const NativeLibrary&) = delete;

  bool Loaded() const { return handle_ != nullptr; }
  void* Find(const QString& function) const;

 private:
  void* handle_ = nullptr;
};

// Calls the function with the platform's C calling convention; false when the call cannot be
// prepared.
bool CallNativeFunction(void* address, std::vector<uint64_t>& words, int32_t& result);

}  // namespace vesko
