// The built program's own answers, before and around the module: help, bad usage, bad input
// files, and the statuses that end a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/display/png.h"
#include "tests/support/launcher_run.h"

namespace {

using launcher_test::LauncherRun;

// The answers a user of GNU tools expects: help and version on stdout with 0; bad usage on
// stderr in one line, then where to look, with 2.
TEST(LauncherProgram, HelpVersionAndBadUsageAnswerAsOtherToolsDo)
{
    const std::string try_help = "Try 'tessaring --help' for more information.\n";
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out_starts;
        std::string err;
    };
    const Case cases[] = {
        {{"--help"}, 0, "Usage: tessaring ", ""},
        {{"-h"}, 0, "Usage: tessaring ", ""},
        {{"--stop-at", "10", "-h", "/s"}, 0, "Usage: tessaring ", ""},
        {{"--version"}, 0, "tessaring " TESSARING_VERSION "\n", ""},
        {{"--bogus", "/s"}, 2, "", "tessaring: unknown option --bogus\n" + try_help},
        {{"--circles", "33", "/s"}, 2, "", "tessaring: --circles needs a whole number from 1 to 32, not '33'\n" + try_help},
        {{"--help=yes"}, 2, "", "tessaring: --help takes no value\n" + try_help},
    };
    LauncherRun run;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const auto r = run.run(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_TRUE(r.out.starts_with(c.out_starts)) << r.out;
        EXPECT_EQ(r.out.empty(), c.out_starts.empty());
        EXPECT_EQ(r.err, c.err);
    }
}

TEST(LauncherProgram, HelpFitsEightyColumnsAndPutsTheOptionsBeforeTheSettings)
{
    LauncherRun run;
    const std::string help = run.run({"--help"}).out;
    std::istringstream lines(help);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        EXPECT_LE(line.size(), 79u) << "line " << number << ": " << line;
        EXPECT_EQ(line.find('\t'), std::string::npos) << "line " << number;
    }
    const size_t options = help.find("\nOptions");
    const size_t settings = help.find("\nSettings for this run only");
    ASSERT_NE(options, std::string::npos);
    ASSERT_NE(settings, std::string::npos);
    EXPECT_LT(options, settings);
    // Every option of the platform is listed above the settings, and no setting above them.
    EXPECT_LT(help.find("  --version"), settings);
    EXPECT_LT(help.find("  -h, --help"), settings);
    EXPECT_GT(help.find("  --circles"), settings);
    EXPECT_NE(help.find("Exit status"), std::string::npos);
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
        {{"--stop-at"}, "", "--stop-at needs a value"},
        {{"--screen", "12", "/s"}, "", "--screen"},
        {{"--input", run.path("bad.txt"), "/s"}, "", run.path("bad.txt") + ":2: unknown key 'NOSUCHKEY'"},
        {{"--input", run.path("missing.txt"), "/s"}, "", run.path("missing.txt") + ":0:"},
        {{"--input", run.dir(), "/s"}, "", run.dir() + ":0: not an input script: it is a directory"},
        {{"/s"}, "5 move 1 2\n4 move 1 2\n", "input.txt:2: time 4 is before"},
        {{"--desktop", run.path("notpng.png"), "/s"}, "", "notpng.png"},
        {{"--trace", run.path("no-dir/trace.txt"), "/s"}, "", "trace.txt: No such file or directory"},
        {{"--trace", run.dir(), "/s"}, "", "--trace: cannot write " + run.dir() + ": Is a directory"},
        {{"--fail", "NoSuchFunction", "/s"}, "", "tessaring(6) lists those that can"},
        {{"--fail", "NoSuchFunction", "/s"}, "", "NoSuchFunction is not an API function that can be made to fail"},
        {{"--fail", "lstrlen:2", "/s"}, "", "lstrlen is not an API function"},
        // Input quoted in a message arrives escaped, never as raw control bytes.
        {{"--display", "x\x1b[2Jy"}, "", "'x\\x1B[2Jy'"},
        {{"/s"}, std::string("0 mo\0ve 1 2\n", 13), "input.txt:1: unknown event 'mo\\x00ve'"},
        {{"--desktop", run.path("b\x07" "ell.png"), "/s"}, "", "b\\x07ell.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const auto r = run.run(c.args, c.script);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.in_err), std::string::npos) << r.err;
        for (char ch : r.err)
            EXPECT_TRUE(ch == '\n' || static_cast<unsigned char>(ch) >= 0x20) << r.err;
    }
}

// Files named on the command line are looked at before they are opened: a FIFO nobody
// writes to or reads from ends the run at once with one line, never a hang at the open.
TEST(LauncherProgram, FifosAreRefusedBeforeTheyAreOpened)
{
    LauncherRun run;
    ASSERT_EQ(mkfifo(run.path("fifo").c_str(), 0600), 0);
    struct Case { const char* option; std::string err; };
    const Case cases[] = {
        {"--desktop", "tessaring: --desktop " + run.path("fifo") + ": it is not a regular file\n"},
        {"--input", "tessaring: " + run.path("fifo") + ":0: not an input script: it is not a regular file\n"},
        {"--trace", "tessaring: --trace: not writing " + run.path("fifo") + ": it is neither a regular file nor a terminal\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        const auto r = run.run({c.option, run.path("fifo"), "--stop-at", "100", "/s"}, {}, 10);
        EXPECT_FALSE(r.timed_out);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, c.err);
    }
}

// The trace, the snapshots and a recording are new files, renamed into place: through the
// user's own links, never through one another user planted in a shared directory, and the
// trace private.
TEST(LauncherProgram, TraceAndSnapshotsAreNewFilesAndFollowOnlyTheUsersOwnLinks)
{
    LauncherRun run;
    run.write_file("trace.txt", "old");
    ASSERT_EQ(chmod(run.path("trace.txt").c_str(), 0644), 0);
    ASSERT_EQ(symlink(run.path("shot-target.png").c_str(), run.path("shot.png").c_str()), 0);
    auto r = run.run({"--trace", run.path("trace.txt"), "--snapshot", "50:" + run.path("shot.png"), "--stop-at", "100",
                      "/s"});
    EXPECT_EQ(r.status, 3) << r.err;
    struct stat st;
    ASSERT_EQ(stat(run.path("trace.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_NE(run.read_file("trace.txt").value_or("").find("WinMain"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_symlink(run.path("shot.png")));
    EXPECT_TRUE(run.snapshot("shot-target.png"));

    if (geteuid() != 0)
        GTEST_SKIP() << "only root can make a link owned by another user";
    run.write_file("victim.txt", "the victim's");
    for (const char* name : {"planted.txt", "planted.png", "planted.webp"}) {
        ASSERT_EQ(symlink(run.path("victim.txt").c_str(), run.path(name).c_str()), 0);
        ASSERT_EQ(lchown(run.path(name).c_str(), 65534, 65534), 0);
    }
    r = run.run({"--trace", run.path("planted.txt"), "--stop-at", "100", "/s"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "tessaring: --trace: not writing " + run.path("planted.txt") + ": " + run.path("planted.txt") +
                         " is a symbolic link owned by another user (uid 65534)\n");
    r = run.run({"--snapshot", "50:" + run.path("planted.png"), "--stop-at", "100", "/s"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("is a symbolic link owned by another user (uid 65534)"), std::string::npos) << r.err;
    r = run.run({"--record", run.path("planted.webp"), "--stop-at", "100", "/s"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("is a symbolic link owned by another user (uid 65534)"), std::string::npos) << r.err;
    EXPECT_EQ(run.read_file("victim.txt"), "the victim's");
}

// A binary file given as the input script: one short line, quoting little of it.
TEST(LauncherProgram, ABinaryInputScriptGetsOneShortLine)
{
    LauncherRun run;
    std::string binary;
    for (int i = 0; i < 2000; ++i)
        binary += static_cast<char>(i * 37 % 256 == '\n' ? 0 : i * 37 % 256);
    run.write_file("binary.bin", binary);
    const auto r = run.run({"--input", run.path("binary.bin"), "/s"});
    EXPECT_EQ(r.status, 2);
    ASSERT_TRUE(r.err.starts_with("tessaring: " + run.path("binary.bin") + ":1: '")) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_LT(r.err.size(), run.path("binary.bin").size() + 60 * 4 + 80) << r.err;   // 60 bytes, each escaped at most
}

}  // namespace
