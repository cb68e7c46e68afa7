/*
 * Draws from a single Mersenne Twister that all callers share, seeded from the clock on first use;
 * no lock guards it.
 */
#include "platform/rtl/random.h"

#include <chrono>
#include <random>

namespace kv {

namespace {
std::mt19937& generator() {
    static std::mt19937 g(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return g;
}
} // namespace

int32_t Random(int32_t Range) {
    if (Range <= 0) return 0;
    // Both ends are inclusive, hence Range - 1: a Range of 6 gives 0 to 5.
    return std::uniform_int_distribution<int32_t>(0, Range - 1)(generator());
}

void Randomize() {
    generator().seed(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

void RandSeed(uint32_t Seed) { generator().seed(Seed); }

} // namespace kv
