// Neither a typed nor a stored password reaches the trace, in either dialog.
#include <gtest/gtest.h>

#include <cctype>

#include "tests/module/password/password_runs.h"

using module_test::RunOptions;
using module_test::RunResult;
using password_test::ProtectedIni;
using password_test::Stored;

TEST(PasswordTrace, NeitherTheTypedNorTheStoredPasswordReachesTheTrace)
{
    // Typed text and the stored form pass through the text functions; only they are masked.
    const std::string stored = Stored("Geheim");
    struct Case { const char* why; std::string ini; std::string input; const char* tail; };
    const Case cases[] = {
        { "unlocking", ProtectedIni("Password=" + stored + "\n"),
          "500 key A\n700 char gEhEiM\n900 key RETURN\n", "/s" },
        { "a wrong password first", ProtectedIni("Password=" + stored + "\n"),
          "500 key A\n700 char geheimnis\n900 key RETURN\n1000 key RETURN\n", "/s" },
        { "setting the first password", "", "100 key ALT+K\n200 key ALT+S\n300 char Geheim\n400 key TAB\n"
                                             "500 char Geheim\n600 key RETURN\n700 key RETURN\n", "c" },
        { "the system keys and an open menu before the typing", ProtectedIni("Password=" + stored + "\n"),
          "500 key A\n550 key ALT+F4\n560 key CONTROL+ESCAPE\n570 key ALT+SPACE\n580 char geheim\n590 key ESCAPE\n"
          "700 char gEhEiM\n900 key RETURN\n", "/s" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        RunOptions o;
        o.tail = c.tail;
        o.control_ini = c.ini;
        o.input = c.input;
        o.stop_at_ms = 3000;
        RunResult r = module_test::run(o);
        ASSERT_FALSE(r.trace.empty());
        for (const std::string& line : r.trace) {
            std::string lower = line;
            for (char& ch : lower)
                ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            EXPECT_EQ(lower.find("geheim"), std::string::npos) << line;
            EXPECT_EQ(line.find(stored), std::string::npos) << line;
            // A call that saw a secret shows no result or out-value: a length or a comparison's
            // sign gives a password away too.
            if (line.find("\"***\"") == std::string::npos)
                continue;
            const size_t result = line.find(") = ");
            if (result != std::string::npos) {
                EXPECT_EQ(line.compare(result + 4, 3, "***"), 0) << line;
            }
            for (size_t at = line.find(" ; "); at != std::string::npos; at = line.find(", ", at + 1)) {
                const size_t eq = line.find('=', at);
                ASSERT_NE(eq, std::string::npos) << line;
                const std::string value = line.substr(eq + 1, line.find(", ", eq) - eq - 1);
                EXPECT_TRUE(value == "***" || value == "\"***\"") << line;
            }
        }
        EXPECT_GE(r.count("lstrlen", "(\"***\") = ***"), 1u);
        // Masking is not blanket: the tail's comparisons still show what they compared.
        const std::string tail = std::string("\"") + c.tail + "\"";
        EXPECT_EQ(r.count("lstrcmpi", "(" + tail + ", " + tail + ") = 0"), 1u);
    }
}
