// What the real program makes of a Windows directory it must not or cannot use: a refused
// start, one line on stderr for a write that could not be made, no hang on a FIFO.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>

#include "tests/support/launcher_run.h"

namespace {

using launcher_test::LauncherRun;

constexpr char kTypeAndConfirm[] = "200 char 250\n300 key RETURN\n";

// The program's own lines on stderr (a sanitizer build adds its summary after them).
std::string said(const std::string& err)
{
    std::string out;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("tessaring: "))
            out += line + "\n";
    return out;
}

TEST(ProfileProgram, AWindowsDirectoryOthersCanWriteRefusesTheRun)
{
    for (mode_t mode : {0777, 01777}) {
        for (const char* tail : {"/s", "c"}) {
            SCOPED_TRACE(testing::Message() << std::oct << mode << " " << tail);
            LauncherRun run;
            run.write_file("windir/control.ini", "[Screen Saver.Korvane Tsrg]\nPWProtected=0\n");
            ASSERT_EQ(chmod(run.windir().c_str(), mode), 0);
            char mode_text[8];
            std::snprintf(mode_text, sizeof mode_text, "%04o", static_cast<unsigned>(mode));
            auto r = run.run({"--stop-at", "5000", tail});
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(said(r.err), "tessaring: refusing the Windows directory " + run.windir() +
                                 ": it can be written by other users (mode " + mode_text +
                                 "); make it private with chmod go-w " + run.windir() + "\n");
            std::error_code ec;
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(run.windir(), ec), std::filesystem::directory_iterator()), 1)
                << "nothing but control.ini: no lock or instance file was made";
        }
    }
}

// The module is told nothing (as on Windows), but the user hears once which file and why.
TEST(ProfileProgram, AReadOnlyWindowsDirectorySaysOnceWhatCouldNotBeWritten)
{
    LauncherRun run;
    run.write_file("windir/control.ini", "[Other]\nx=1\n");
    ASSERT_EQ(chmod(run.windir().c_str(), 0555), 0);
    auto r = run.run({"--stop-at", "5000", "c"}, kTypeAndConfirm);
    EXPECT_EQ(r.status, 1);   // the dialog ended with OK, as it would with the file written
    EXPECT_EQ(said(r.err), "tessaring: cannot write " + run.windir() + "/control.ini: Permission denied\n");
    chmod(run.windir().c_str(), 0700);
    EXPECT_EQ(run.read_file("windir/control.ini"), "[Other]\nx=1\n");
}

TEST(ProfileProgram, AFifoForControlIniDoesNotHangTheStart)
{
    LauncherRun run;
    ASSERT_EQ(mkfifo((run.windir() + "/control.ini").c_str(), 0600), 0);
    auto r = run.run({"--stop-at", "2000", "/s"}, "", 20);
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.status, 3);   // the saver ran, on its defaults, to the bound
    const std::string path = run.windir() + "/control.ini";
    EXPECT_EQ(said(r.err), "tessaring: not reading " + path + ": it is not a regular file; its settings read as the defaults\n"
                     "tessaring: not writing " + path + ": it is not a regular file\n");
}

}  // namespace
