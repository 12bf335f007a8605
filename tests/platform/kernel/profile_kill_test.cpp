// Writers killed at any moment: never a torn or mixed profile file, never a temporary file that
// outlives the next write, and none that others could read while it lies there.
#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/api/winkernel.h"
#include "platform/kernel/task.h"
#include "tests/platform/kernel/process_fixture.h"
#include "tests/platform/kernel/profile_fixture.h"

namespace {

using profile_test::Reports;
using profile_test::TempWindir;

int PASCAL no_entry(HINSTANCE, HINSTANCE, LPSTR, int) { return 0; }
// The module keeps its password entry secret, so the file and every temporary copy stay private.
const kernel::ProfileSecret kSecrets[] = {{"ScreenSaver", "Password"}};
const kernel::ModuleImage kImage{"KILL-MODULE", "", 0, 0, &no_entry, {}, {}, {}, {}, kSecrets};
constexpr int kKeys = 7;

std::string key(int i) { return "K" + std::to_string(i); }

// A task writing the seven keys, all the same value, one transaction after the other.
[[noreturn]] void write_forever()
{
    kernel::TaskScope task(kImage);
    for (unsigned v = 1;; ++v) {
        for (int i = 0; i < kKeys; ++i)
            WritePrivateProfileString("S", key(i).c_str(), std::to_string(v).c_str(), "t.ini");
        kernel::task_yields();
    }
}

TEST(ProfileKill, KilledWritersLeaveWholeFilesAndNoLeftoverPastTheNextWrite)
{
    const std::string filler(32 * 1024, 'f');
    std::string ini = "[Keep]\nFiller=" + filler + "\n[ScreenSaver]\nPassword=XYZ\n[S]\n";
    for (int i = 0; i < kKeys; ++i)
        ini += key(i) + "=0\n";
    const TempWindir windir(ini);
    Reports reports;
    std::mt19937 random(12345);
    const int kills = process_test::count(150, 2000);
    int leftovers = 0;
    for (int round = 0; round < kills; ++round) {
        SCOPED_TRACE(round);
        pid_t pid = fork();
        if (pid == 0)
            write_forever();
        ASSERT_GT(pid, 0);   // kill(-1) would reach every process of the user
        std::this_thread::sleep_for(std::chrono::microseconds(500 + random() % 4000));
        kill(pid, SIGKILL);
        ASSERT_EQ(process_test::wait_bounded(pid), 128 + SIGKILL);

        char value[64];
        GetPrivateProfileString("Keep", "Filler", "", value, sizeof value, "t.ini");
        ASSERT_EQ(value, filler.substr(0, sizeof value - 1));
        ASSERT_GE(windir.bytes().size(), ini.size());
        GetPrivateProfileString("ScreenSaver", "Password", "", value, sizeof value, "t.ini");
        ASSERT_STREQ(value, "XYZ");
        GetPrivateProfileString("S", key(0).c_str(), "", value, sizeof value, "t.ini");
        const std::string first = value;
        for (int i = 1; i < kKeys; ++i) {
            GetPrivateProfileString("S", key(i).c_str(), "", value, sizeof value, "t.ini");
            ASSERT_EQ(value, first) << key(i) << " of one transaction, " << key(0) << " of another";
        }
        for (const std::string& name : windir.others()) {
            struct stat st;
            ASSERT_EQ(stat(windir.path(name).c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 077, 0u) << name;
            ++leftovers;
        }
        if (round % 10 == 9) {
            ASSERT_EQ(WritePrivateProfileString("Keep", "Round", std::to_string(round).c_str(), "t.ini"), TRUE);
            ASSERT_EQ(windir.others(), std::vector<std::string>{});
        }
    }
    EXPECT_TRUE(reports.lines().empty());
    std::cout << leftovers << " temporary files left by " << kills << " kills, each removed by the next write\n";
}

}  // namespace
