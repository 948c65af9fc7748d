#pragma once
// One seedable generator per run, so that a seeded run repeats exactly.
#include <cstdint>

namespace platform::Random {

void seed(uint64_t seed);
uint64_t currentSeed();

// Uniform float in [a, b], both ends included.
float range(float a, float b);
// Uniform int in [a, b), upper end excluded; a when b <= a.
int range(int a, int b);
// Uniform float in [0, 1].
float value();

}  // namespace platform::Random
