// The stored form of a password: the single step's accepted set and the two passes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "module/password/scramble.h"
#include "tests/module/password/password_runs.h"

using password_test::Stored;

// Checks the scrambling at two levels, first a single byte and then whole passwords through
// Stored, which scrambles a copy of the typed text. A step XORs the byte with the low byte of k
// and keeps the result only if it is accepted; otherwise the byte stays as it was. So 0x41 with 1
// becomes 0x40, while 0x3C with 1 would give '=' and stays 0x3C. The password tests build on this:
// refused results are what keep the length and the stored line intact.
TEST(ScrambleStep, TakesTheCandidateOnlyWhenItIsAnAcceptedByte)
{
    // Several rows sit in pairs on the edges of the accepted ranges: 32 and 33, 126 and 127, 144
    // and 145, 146 and 147. A changed bound fails at its own row.
    struct Case { int c, k, expected; const char* why; };
    const Case cases[] = {
        { 0x41, 1, 0x40, "A becomes @" },
        { 0x3C, 1, 0x3C, "candidate '=' refused" },
        { 0x5A, 1, 0x5A, "candidate '[' refused" },
        { 0x5C, 1, 0x5C, "candidate ']' refused" },
        { 0x20, 1, 0x21, "the blank becomes '!'" },
        { 0x41, 65, 0x41, "candidate 0 refused" },
        { 0x41, 0x141, 0x41, "only the low 8 bits of k count" },
        { 0x90, 0x01, 0x91, "candidate 145 taken" },
        { 0x90, 0x02, 0x92, "candidate 146 taken" },
        { 0x91, 0x01, 0x91, "candidate 144 refused" },
        { 0x92, 0x01, 0x92, "candidate 147 refused" },
        { 0xA1, 0x01, 0xA0, "candidate 160 taken" },
        { 0x7E, 0x01, 0x7E, "candidate 127 refused" },
        { 0x7F, 0x01, 0x7E, "candidate 126 taken" },
        { 0x60, 0x40, 0x60, "candidate 32 refused" },
        { 0x61, 0x40, 0x21, "candidate 33 taken" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(ScrambleStep(static_cast<BYTE>(c.c), c.k), c.expected);
    }
}

TEST(ScramblePassword, ShortTextsAndHandWorkedForms)
{
    struct Case { const char* typed; const char* stored; const char* why; };
    // The text is put in capitals before the passes, so "ab" starts as AB. Its expected form needs
    // both passes: stopping after the first would leave CA.
    const Case cases[] = {
        { "", "", "the empty text stays empty" },
        { "a", "@", "one byte: forward pass only (n = 1, then the end character refuses 0x0B)" },
        { "ab", "AC", "forward gives CA, backward gives AC" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(Stored(c.typed), c.stored);
    }
}

TEST(ScramblePassword, IgnoresLetterCaseAndKeepsLengthAndLineSafety)
{
    const char* const pairs[][2] = {
        { "geheim", "GEHEIM" },
        { "Kennwort123", "kENNWORT123" },
        { "\xE4pfel", "\xC4PFEL" },              // a with umlaut and its capital
        { "zwanzig zeichen lang", "ZWANZIG ZEICHEN LANG" },
    };
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair[0]);
        const std::string a = Stored(pair[0]);
        EXPECT_EQ(a, Stored(pair[1]));
        // Stored returns a C string, so a zero byte produced inside would show up as a shorter
        // result. The 20-character row also requires that the length limit does not cut it.
        EXPECT_EQ(a.size(), std::strlen(pair[0]));
    }
    // Every rewritten byte is one a profile value can hold; the rest keep their capitals.
    for (int first = 1; first < 256; ++first) {
        // The second bytes mix refused values (blank, '=', '[') with ordinary letters, so both
        // outcomes of a step occur beside every possible first byte.
        for (int second : { 0x20, 0x3D, 0x41, 0x5B, 0xE4 }) {
            const char typed[] = { static_cast<char>(first), static_cast<char>(second), 'x', 0 };
            char upper[sizeof typed];
            std::memcpy(upper, typed, sizeof typed);
            // Scrambling starts from the capitals, so a byte counts as changed only against this
            // copy, not against what was typed.
            AnsiUpper(upper);
            const std::string stored = Stored(typed);
            ASSERT_EQ(stored.size(), 3u);
            for (size_t i = 0; i < stored.size(); ++i) {
                const BYTE b = static_cast<BYTE>(stored[i]);
                const bool changed = b != static_cast<BYTE>(upper[i]);
                // Only a changed byte is held to this set. A typed '=' may stay '=' when its
                // candidate is refused.
                const bool unsafe = b <= 0x20 || b == '=' || b == '[' || b == ']' || (b >= 0x7F && b <= 0x90)
                                 || (b >= 0x93 && b <= 0x9F);
                EXPECT_FALSE(changed && unsafe) << "byte " << i << " of " << first << "/" << second;
            }
        }
    }
}
