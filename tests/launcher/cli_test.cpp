// The built program's own answers, before and around the module: help, bad usage, bad input
// files, and the statuses that end a run.
#include <gtest/gtest.h>

#include "platform/display/png.h"
#include "tests/support/launcher_run.h"

namespace {

using launcher_test::LauncherRun;

#define REQUIRE_BINARY()                                                  \
    if (launcher_test::launcher_binary().empty())                          \
    GTEST_SKIP() << "no tessaring program in this build"

TEST(LauncherProgram, HelpListsTheStatusesAndExitsWithZero)
{
    REQUIRE_BINARY();
    LauncherRun run;
    const auto r = run.run({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("Exit status"), std::string::npos);
    EXPECT_EQ(r.err, "");
}

TEST(LauncherProgram, BadUsageAndBadFilesExitWithTwoAndSayWhy)
{
    REQUIRE_BINARY();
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
        {{"/s"}, "5 move 1 2\n4 move 1 2\n", "input.txt:2: time 4 is before"},
        {{"--desktop", run.path("notpng.png"), "/s"}, "", "notpng.png"},
        {{"--trace", run.path("no-dir/trace.txt"), "/s"}, "", "--trace"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const auto r = run.run(c.args, c.script);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.in_err), std::string::npos) << r.err;
    }
}

}  // namespace
