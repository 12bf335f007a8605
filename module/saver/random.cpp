// The random generator: a 32-bit linear congruence whose draws are bits 16 to 30 of the state.
#include "module/saver/random.h"

RandomState RandomGenerator;

int SaverRandom()
{
    RandomGenerator.state = RandomGenerator.state * RandomMultiplier + RandomIncrement;   // modulo 2^32
    return static_cast<int>((RandomGenerator.state >> 16) & 0x7FFF);
}

void SeedSaverRandom(uint16_t seed)
{
    RandomGenerator.state = seed;
}
