// System libraries that only a few commands need (archives, downloads, readings) are opened on
// first use instead of at start-up: loading and relocating them costs a script that never uses
// them more than running it. A module lists the functions it calls in a table of pointers typed
// from the library's own header, and resolves them all at once.
#pragma once

namespace vesko {

class SystemLibrary {
 public:
  // Opens the library by its file name ("libcurl.so.4"); Loaded() says whether that worked.
  explicit SystemLibrary(const char* fileName);
  ~SystemLibrary();
  SystemLibrary(const SystemLibrary&) = delete;
  SystemLibrary& operator=(const SystemLibrary&) = delete;

  bool Loaded() const { return handle_ != nullptr; }

  // Sets `function` to the library's symbol `name`; false (and null) when it has none.
  template <typename Function>
  bool Resolve(Function& function, const char* name) const {
    function = reinterpret_cast<Function>(Find(name));
    return function != nullptr;
  }

 private:
  void* Find(const char* name) const;
  void* handle_ = nullptr;
};

}  // namespace vesko
