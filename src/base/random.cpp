// One generator for the process.
#include "base/random.h"

#include <chrono>

namespace vesko {

std::mt19937& RandomEngine() {
  static std::mt19937 engine;
  return engine;
}

void SeedRandomFromClock() {
  RandomEngine().seed(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

}  // namespace vesko
