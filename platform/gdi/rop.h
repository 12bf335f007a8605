// Ternary raster operations: the boolean function of pattern, source and destination that a
// ROP code names in its third byte.
#pragma once

#include <cstdint>

#include "platform/api/windef.h"

namespace gdi {

// Bit i of the function byte is the result for pattern = i>>2&1, source = i>>1&1, dest = i&1.
struct Rop3 {
    uint8_t f = 0xCC;
    uint32_t m[8] = {};

    explicit Rop3(DWORD rop = 0x00CC0020) : f(static_cast<uint8_t>((rop >> 16) & 0xFF))
    {
        for (int i = 0; i < 8; ++i)
            m[i] = (f >> i) & 1 ? 0xFFFFFFFFu : 0u;
    }
    bool uses_source() const { return ((f >> 2) & 0x33) != (f & 0x33); }
    bool uses_pattern() const { return (f >> 4) != (f & 0x0F); }
    bool uses_dest() const { return ((f >> 1) & 0x55) != (f & 0x55); }

    uint32_t apply(uint32_t p, uint32_t s, uint32_t d) const
    {
        uint32_t np = ~p, ns = ~s, nd = ~d;
        return ((p & s & d & m[7]) | (p & s & nd & m[6]) | (p & ns & d & m[5]) | (p & ns & nd & m[4]) |
                (np & s & d & m[3]) | (np & s & nd & m[2]) | (np & ns & d & m[1]) | (np & ns & nd & m[0])) &
               0xFFFFFF;
    }
};

// The function bytes with a loop of their own.
enum RopByte : uint8_t {
    kBlackness = 0x00,
    kDstInvert = 0x55,
    kPatInvert = 0x5A,
    kSrcInvert = 0x66,
    kSrcAnd = 0x88,
    kDst = 0xAA,
    kMergeCopy = 0xC0,
    kSrcCopy = 0xCC,
    kSrcPaint = 0xEE,
    kPatCopy = 0xF0,
    kWhiteness = 0xFF,
};

}  // namespace gdi
