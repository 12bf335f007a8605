// Texts the platform handed a secret stay masked in the trace, and so do copies made of them.
#include <gtest/gtest.h>

#include <string>

#include "platform/api/windows.h"
#include "platform/kernel/api_call.h"

namespace {

TEST(SecretTrace, MarkedBytesAndTheirCopiesAreMaskedOthersAreShown)
{
    char secret[21] = "geheim";
    char copy[21] = "";
    char joined[40] = "x";
    char plain[21] = "/s";
    kernel::trace::mark_secret(secret, sizeof secret);
    lstrcpy(copy, secret);
    lstrcat(joined, secret);
    struct Case { const char* text; const char* shown; };
    const Case cases[] = {
        { secret, "\"***\"" },
        { secret + 3, "\"***\"" },   // inside the marked bytes
        { copy, "\"***\"" },
        { joined, "\"***\"" },
        { plain, "\"/s\"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        std::string out;
        kernel::append_arg(out, kernel::MaybeSecret{c.text});
        EXPECT_EQ(out, c.shown);
    }
}

}  // namespace
