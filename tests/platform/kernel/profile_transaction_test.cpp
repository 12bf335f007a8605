// A task's profile writes between two waits for a message are one transaction against other
// processes: its own reads see them, the file is replaced once, the lock is held till then,
// a crash in between leaves the file as it was, and two dialogs confirming at once never mix.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/api/windows.h"
#include "platform/kernel/profile_file.h"
#include "platform/kernel/task.h"
#include "tests/platform/kernel/process_fixture.h"
#include "tests/platform/kernel/profile_fixture.h"
#include "tests/support/user_env.h"

namespace {

using profile_test::Reports;
using profile_test::TempWindir;

int PASCAL no_entry(HINSTANCE, HINSTANCE, LPSTR, int) { return 0; }
const kernel::ModuleImage kImage{"TX-MODULE", "", 0, 0, &no_entry, {}, {}, {}, {}};

ino_t inode_of(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Another process, started before the test's task, that writes S/Other=3 on request (outside
// any task, so at once) and answers whether the write succeeded.
class OtherWriter {
public:
    OtherWriter()
    {
        int ask[2], answer[2];
        EXPECT_EQ(pipe(ask), 0);
        EXPECT_EQ(pipe(answer), 0);
        m_pid = fork();
        if (m_pid == 0) {
            close(ask[1]);
            close(answer[0]);
            char c;
            while (read(ask[0], &c, 1) == 1) {
                c = WritePrivateProfileString("S", "Other", "3", "t.ini") ? 'y' : 'n';
                (void)!write(answer[1], &c, 1);
            }
            _exit(0);
        }
        close(ask[0]);
        close(answer[1]);
        m_ask = ask[1];
        m_answer = answer[0];
    }
    ~OtherWriter()
    {
        close(m_ask);
        close(m_answer);
        waitpid(m_pid, nullptr, 0);
    }
    bool write_succeeds()
    {
        char c = 'w';
        EXPECT_EQ(write(m_ask, &c, 1), 1);
        EXPECT_EQ(read(m_answer, &c, 1), 1);
        return c == 'y';
    }

private:
    pid_t m_pid = -1;
    int m_ask = -1, m_answer = -1;
};

TEST(ProfileTransaction, WritesUntilTheTaskWaitsForAMessageReplaceTheFileOnce)
{
    const TempWindir windir("[S]\nA=0\n");
    Reports reports;   // other writers give up after 200 ms
    OtherWriter other;
    user_test::UserEnv env;
    kernel::TaskScope task(kImage);
    const ino_t before = inode_of(windir.path());

    EXPECT_EQ(WritePrivateProfileString("S", "A", "1", "t.ini"), TRUE);
    EXPECT_EQ(WritePrivateProfileString("S", "B", "2", "t.ini"), TRUE);
    EXPECT_EQ(GetPrivateProfileInt("S", "A", 0, "t.ini"), 1u);   // the task sees its own writes
    EXPECT_EQ(GetPrivateProfileInt("s", "b", 0, windir.path().c_str()), 2u);   // by any name
    EXPECT_EQ(windir.bytes(), "[S]\nA=0\n");                     // the others do not, yet
    EXPECT_EQ(inode_of(windir.path()), before);                  // not replaced in between
    EXPECT_FALSE(other.write_succeeds());                         // the lock is the task's
    EXPECT_TRUE(reports.lines().empty());                        // the other process said it, not we

    MSG msg;
    EXPECT_EQ(PeekMessage(&msg, 0, 0, 0, PM_REMOVE), FALSE);     // nothing there: the task yields
    EXPECT_EQ(windir.bytes(), "[S]\nA=1\nB=2\n");
    EXPECT_TRUE(other.write_succeeds());
    EXPECT_EQ(windir.bytes(), "[S]\nA=1\nB=2\nOther=3\n");
}

TEST(ProfileTransaction, TheTasksEndCommitsAndACrashBeforeLeavesTheFile)
{
    const TempWindir windir("[S]\nA=0\n");
    Reports reports;
    pid_t pid = fork();
    if (pid == 0) {
        kernel::TaskScope task(kImage);
        WritePrivateProfileString("S", "A", "1", "t.ini");
        WritePrivateProfileString("S", "B", "1", "t.ini");
        kill(getpid(), SIGKILL);
        _exit(0);
    }
    ASSERT_EQ(process_test::wait_bounded(pid), 128 + SIGKILL);
    EXPECT_EQ(windir.bytes(), "[S]\nA=0\n");
    EXPECT_EQ(windir.others(), std::vector<std::string>{});
    {
        kernel::TaskScope task(kImage);   // the dead task's lock went with it
        EXPECT_EQ(WritePrivateProfileString("S", "A", "2", "t.ini"), TRUE);
        EXPECT_EQ(windir.bytes(), "[S]\nA=0\n");
    }
    EXPECT_EQ(windir.bytes(), "[S]\nA=2\n");
    EXPECT_TRUE(reports.lines().empty());
}

// A handler whose first write fails writes nothing at all, without waiting again for each
// write; after the next yield the task tries afresh.
TEST(ProfileTransaction, AFailedWriteFailsTheRestUntilTheTaskYields)
{
    const TempWindir windir("[S]\nA=0\n");
    Reports reports;
    // Another process holds the lock, in a transaction of its own that does not end.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t holder = fork();
    if (holder == 0) {
        kernel::TaskScope its_task(kImage);
        WritePrivateProfileString("S", "Held", "1", "t.ini");
        (void)!write(ready[1], "y", 1);
        pause();
        _exit(0);
    }
    ASSERT_GT(holder, 0);
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    close(ready[0]);
    close(ready[1]);
    kernel::TaskScope task(kImage);

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(WritePrivateProfileString("S", "A", "1", "t.ini"), FALSE);
    for (const char* key : {"B", "C", "D"})
        EXPECT_EQ(WritePrivateProfileString("S", key, "1", "t.ini"), FALSE);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));   // one wait, not four
    EXPECT_TRUE(reports.take().starts_with("gave up writing " + windir.path()));
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);

    EXPECT_EQ(WritePrivateProfileString("S", "E", "1", "t.ini"), FALSE);   // still the failed handler
    kernel::task_yields();
    EXPECT_EQ(WritePrivateProfileString("S", "F", "1", "t.ini"), TRUE);
    kernel::task_yields();
    EXPECT_EQ(windir.bytes(), "[S]\nA=0\nF=1\n");
}

// A write that would take the file past what a read takes fails, and with it the handler's
// other writes: every later start would otherwise read the defaults and refuse to write.
TEST(ProfileTransaction, AWriteThatWouldPassTheReadLimitFailsTheHandlersWrites)
{
    const std::string head = "[S]\nA=0\nFiller=";
    const std::string filler(kernel::kMaxProfileBytes - head.size() - 8, 'f');
    const std::string before = head + filler + "\n";   // 7 bytes below the limit
    const TempWindir windir(before);
    Reports reports;
    {
        kernel::TaskScope task(kImage);
        EXPECT_EQ(WritePrivateProfileString("S", "A", "1", "t.ini"), TRUE);       // same size
        EXPECT_EQ(WritePrivateProfileString("S", "B", "12345", "t.ini"), FALSE);  // 8 bytes more
        EXPECT_EQ(WritePrivateProfileString("S", "C", "1", "t.ini"), FALSE);      // the same handler
        EXPECT_EQ(reports.take(), "not writing " + windir.path() + ": it would be larger than 1 MiB, more than a "
                                                                    "profile is read to");
        kernel::task_yields();
        EXPECT_EQ(WritePrivateProfileString("S", "B", "1234", "t.ini"), TRUE);    // up to the limit itself
    }
    EXPECT_EQ(windir.bytes().size(), kernel::kMaxProfileBytes);
    EXPECT_EQ(GetPrivateProfileInt("S", "A", 9, "t.ini"), 0u);
    EXPECT_EQ(GetPrivateProfileInt("S", "B", 9, "t.ini"), 1234u);
    EXPECT_EQ(reports.take(), "");
}

TEST(ProfileTransaction, AnotherFileOrTheFlushFormCommitsFirst)
{
    const TempWindir windir("[S]\n");
    kernel::TaskScope task(kImage);
    EXPECT_EQ(WritePrivateProfileString("S", "A", "1", "t.ini"), TRUE);
    EXPECT_EQ(WritePrivateProfileString("S", "B", "1", "u.ini"), TRUE);   // one file's lock at a time
    EXPECT_EQ(windir.bytes(), "[S]\nA=1\n");
    EXPECT_EQ(windir.bytes("u.ini"), "");
    EXPECT_EQ(WritePrivateProfileString(nullptr, nullptr, nullptr, "u.ini"), TRUE);
    EXPECT_EQ(windir.bytes("u.ini"), "[S]\nB=1\n");
}

// Two settings dialogs in two processes, both confirmed at the same moment: every key of the
// result comes from one of them (and nothing else in the file is lost).
TEST(ProfileTransaction, TwoDialogsConfirmingAtOnceNeverMix)
{
    const TempWindir windir;
    const char* const keys[] = {"Speed", "xPosition", "yPosition", "xVelocity", "yVelocity", "usedObjects"};
    const std::vector<std::string> typed[2] = {{"111", "11", "12", "13", "14", "15"},
                                               {"222", "21", "22", "23", "24", "25"}};
    // In real time, so that both press OK at the same moment after their common start.
    std::vector<std::vector<std::string>> runs;
    for (int d = 0; d < 2; ++d) {
        std::string script;
        for (int i = 0; i < 6; ++i)
            script += std::to_string(20 + 20 * i) + " char " + typed[d][i] + "\n" +
                      std::to_string(30 + 20 * i) + " key TAB\n";
        script += "150 key RETURN\n";
        const std::string path = windir.root() + "/dialog" + std::to_string(d) + ".txt";
        std::ofstream(path) << script;
        runs.push_back({"--windir", windir.dir(), "--input", path, "--realtime", "--stop-at", "30000", "c"});
    }
    const int rounds = process_test::count(15, 300);
    int wins[2] = {0, 0};
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        std::ofstream(windir.path("control.ini"), std::ios::trunc) << "[Other]\nKeep=1\n";
        for (pid_t pid : process_test::start_together(runs))
            ASSERT_EQ(process_test::wait_bounded(pid), 1);
        const std::string ini = windir.bytes("control.ini");
        std::string from;
        for (int i = 0; i < 6; ++i) {
            char value[16];
            GetPrivateProfileString("Screen Saver.Korvane Tsrg", keys[i], "", value, sizeof value, "control.ini");
            const std::string who = value == typed[0][i] ? "0" : value == typed[1][i] ? "1" : "?";
            from += who;
        }
        ASSERT_TRUE(from == "000000" || from == "111111") << from << "\n" << ini;
        ++wins[from[0] - '0'];
        EXPECT_EQ(GetPrivateProfileInt("Other", "Keep", 0, "control.ini"), 1u);
    }
    std::cout << "dialog 0 won " << wins[0] << ", dialog 1 won " << wins[1] << " of " << rounds << " rounds\n";
}

}  // namespace
