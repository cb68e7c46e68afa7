#pragma once
// The program's one random generator, seeded once at start.

#include <cstdint>

namespace kv {

/// A value in [0, Range); 0 when Range <= 0.
int32_t Random(int32_t Range);
/// Seeds the generator from the clock (done once at program start).
void Randomize();
/// Seeds the generator with a fixed value (tests).
void RandSeed(uint32_t Seed);

} // namespace kv
