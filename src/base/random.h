// The language's random-number generator, seeded from the clock at the start of every run.
#pragma once
#include <cstdint>
#include <random>

namespace vesko {

std::mt19937& RandomEngine();
void SeedRandomFromClock();

}  // namespace vesko
