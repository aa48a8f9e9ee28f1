// The installed object host and the throttled event pump.
#include "engine/object_host.h"

#include <chrono>

namespace vesko {
namespace {

std::unique_ptr<ObjectHost>& Installed() {
  static std::unique_ptr<ObjectHost> host = std::make_unique<ObjectHost>();
  return host;
}

}  // namespace

ObjectHost& Host() { return *Installed(); }

void SetObjectHost(std::unique_ptr<ObjectHost> host) {
  Installed() = host ? std::move(host) : std::make_unique<ObjectHost>();
}

void PumpEvents(bool now) {
  using Clock = std::chrono::steady_clock;
  static Clock::time_point last;
  static unsigned calls = 0;
  if (!now) {
    if (++calls % 64 != 0) return;  // even reading the clock shows in a tight loop
    const Clock::time_point t = Clock::now();
    if (t - last < std::chrono::milliseconds(10)) return;
    last = t;
  } else {
    last = Clock::now();
  }
  Host().ProcessEvents();
}

}  // namespace vesko
