// The program's one random generator, shared by the intro and the animation.
#pragma once

#include <cstdint>

int SaverRandom();                   // 0 to 32767
void SeedSaverRandom(uint16_t seed);

// Each draw steps the state: state * RandomMultiplier + RandomIncrement, modulo 2^32.
constexpr uint32_t RandomMultiplier = 214013;
constexpr uint32_t RandomIncrement = 2531011;

struct RandomState {
    uint32_t state = 1;              // as at program start, before any seeding
};
extern RandomState RandomGenerator;
