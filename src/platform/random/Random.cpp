#include "platform/random/Random.h"

namespace platform::Random {
namespace {

// xoshiro128** seeded by splitmix64: small, fast and identical on every platform
// (std:: distributions are not, which would break replays across builds).
struct Generator {
    uint32_t s[4];
    uint64_t seedValue = 0;

    void reseed(uint64_t v) {
        seedValue = v;
        uint64_t x = v;
        for (auto& word : s) {
            x += 0x9E3779B97F4A7C15ull;
            uint64_t z = x;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            word = static_cast<uint32_t>(z ^ (z >> 31));
        }
    }
    static uint32_t rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
    uint32_t next() {
        const uint32_t result = rotl(s[1] * 5, 7) * 9;
        const uint32_t t = s[1] << 9;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = rotl(s[3], 11);
        return result;
    }
};

Generator& gen() {
    static Generator g = [] {
        Generator x{};
        x.reseed(1);
        return x;
    }();
    return g;
}

}  // namespace

void seed(uint64_t v) {
    gen().reseed(v);
}
uint64_t currentSeed() {
    return gen().seedValue;
}

float value() {
    // 24 random bits over 2^24 - 1 so that 1.0 itself can come out.
    return static_cast<float>(gen().next() >> 8) / static_cast<float>((1u << 24) - 1);
}

float range(float a, float b) {
    return a + (b - a) * value();
}

int range(int a, int b) {
    if (b <= a) return a;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    return static_cast<int>(a + static_cast<int64_t>((static_cast<uint64_t>(gen().next()) * span) >> 32));
}

}  // namespace platform::Random
