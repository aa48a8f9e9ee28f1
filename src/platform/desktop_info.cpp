/*
 * Keeps the installed DesktopInfo in a function-local static that starts with the base class's
 * empty answers; SetDesktop swaps it, and a null pointer restores those defaults.
 */
#include "platform/desktop_info.h"

namespace vesko {
namespace {

std::unique_ptr<DesktopInfo>& Installed() {
  static std::unique_ptr<DesktopInfo> desktop = std::make_unique<DesktopInfo>();
  return desktop;
}

}  // namespace

const DesktopInfo& Desktop() { return *Installed(); }

void SetDesktop(std::unique_ptr<DesktopInfo> desktop) {
  Installed() = desktop ? std::move(desktop) : std::make_unique<DesktopInfo>();
}

}  // namespace vesko
