// The built program's own answers, before and around the module: help, bad usage, bad input
// files, and the statuses that end a run.
#include <gtest/gtest.h>

#include "platform/display/png.h"
#include "tests/support/launcher_run.h"

namespace {

using launcher_test::LauncherRun;

// The error stream must stay empty too: help that was asked for is output, not a complaint.
TEST(LauncherProgram, HelpListsTheStatusesAndExitsWithZero)
{
    LauncherRun run;
    const auto r = run.run({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("Exit status"), std::string::npos);
    EXPECT_EQ(r.err, "");
}

TEST(LauncherProgram, BadUsageAndBadFilesExitWithTwoAndSayWhy)
{
    LauncherRun run;
    run.write_file("bad.txt", "0 move 1 2\n10 key NOSUCHKEY\n");
    run.write_file("notpng.png", "plain text");
    struct Case {
        std::vector<std::string> args;
        std::string script;
        std::string in_err;
    };
    const Case cases[] = {
        {{"--bogus", "/s"}, "", "unknown option --bogus"},
        {{"--stop-at"}, "", "--stop-at needs a value"},
        {{"--screen", "12", "/s"}, "", "--screen"},
        {{"--input", run.path("bad.txt"), "/s"}, "", run.path("bad.txt") + ":2: unknown key 'NOSUCHKEY'"},
        {{"--input", run.path("missing.txt"), "/s"}, "", run.path("missing.txt") + ":0:"},
        {{"--input", run.dir(), "/s"}, "", run.dir() + ":0: is a directory, not an input script"},
        {{"/s"}, "5 move 1 2\n4 move 1 2\n", "input.txt:2: time 4 is before"},
        {{"--desktop", run.path("notpng.png"), "/s"}, "", "notpng.png"},
        {{"--trace", run.path("no-dir/trace.txt"), "/s"}, "", "--trace"},
        {{"--fail", "NoSuchFunction", "/s"}, "", "NoSuchFunction is not an API function that can be made to fail"},
        {{"--fail", "lstrlen:2", "/s"}, "", "lstrlen is not an API function"},
        // Input quoted in a message arrives escaped, never as raw control bytes.
        {{"--display", "x\x1b[2Jy"}, "", "'x\\x1B[2Jy'"},
        {{"/s"}, std::string("0 mo\0ve 1 2\n", 13), "input.txt:1: unknown event 'mo\\x00ve'"},
        {{"--desktop", run.path("b\x07" "ell.png"), "/s"}, "", "b\\x07ell.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        // The script arrives under the name input.txt, which is why the cases that use one expect
        // that name.
        const auto r = run.run(c.args, c.script);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.in_err), std::string::npos) << r.err;
        // The cast matters where char is signed: a byte such as 0xC3 would be negative there and
        // fail the comparison, although only values below 0x20 other than the newline are meant to
        // be caught.
        for (char ch : r.err)
            EXPECT_TRUE(ch == '\n' || static_cast<unsigned char>(ch) >= 0x20) << r.err;
    }
}

}  // namespace
