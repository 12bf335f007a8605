// Profile writes that cannot be tricked: links of other users, directories others can write,
// files that are no regular files or too large, locks another process holds, crash leftovers,
// the modes of temporary files and of files holding the password.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/api/winkernel.h"
#include "platform/base/file_lock.h"
#include "platform/kernel/module_image.h"
#include "platform/kernel/profile_file.h"
#include "platform/kernel/task.h"
#include "tests/platform/kernel/process_fixture.h"
#include "tests/platform/kernel/profile_fixture.h"

namespace {

using profile_test::Reports;
using profile_test::TempWindir;

constexpr uid_t kOtherUser = 65534;

mode_t mode_of(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(ProfileSafety, WritesGoThroughTheUsersOwnLinksOnly)
{
    const TempWindir windir;
    Reports reports;
    const std::string victim = windir.root() + "/victim.ini";
    std::ofstream(victim) << "[Private]\nSecret=1\n";

    // The user's own link is followed: the target gets the text, the link stays a link.
    ASSERT_EQ(symlink(victim.c_str(), windir.path("own.ini").c_str()), 0);
    EXPECT_EQ(WritePrivateProfileString("S", "K", "1", "own.ini"), TRUE);
    EXPECT_TRUE(std::filesystem::is_symlink(windir.path("own.ini")));
    EXPECT_EQ(windir.bytes("../victim.ini"), "[Private]\nSecret=1\n\n[S]\nK=1\n");
    EXPECT_EQ(reports.take(), "");

    if (geteuid() != 0)
        GTEST_SKIP() << "only root can make a link owned by another user";
    // A link another user planted, directly or behind one of the user's own.
    ASSERT_EQ(symlink(victim.c_str(), windir.path("control.ini").c_str()), 0);
    ASSERT_EQ(lchown(windir.path("control.ini").c_str(), kOtherUser, kOtherUser), 0);
    ASSERT_EQ(symlink(windir.path("control.ini").c_str(), windir.path("chain.ini").c_str()), 0);
    for (const char* name : {"control.ini", "chain.ini"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(WritePrivateProfileString("S", "K", "2", name), FALSE);
        std::string line = reports.take();
        EXPECT_TRUE(contains(line, windir.path("control.ini") + " is a symbolic link owned by another user (uid 65534)"))
            << line;
    }
    EXPECT_EQ(windir.bytes("../victim.ini"), "[Private]\nSecret=1\n\n[S]\nK=1\n");
    EXPECT_TRUE(std::filesystem::is_symlink(windir.path("control.ini")));
    EXPECT_EQ(GetPrivateProfileInt("Private", "Secret", 0, "control.ini"), 1u);   // reading is harmless
}

TEST(ProfileSafety, DirectoriesOthersCanWriteAreRefused)
{
    // Group and owner cases need root: a group of others to give the directory to, a group
    // known to hold the user alone (root's own), and another user to give it to.
    const bool root = geteuid() == 0;
    struct Case { mode_t mode; bool foreign_group; bool foreign_owner; bool refused; };
    const Case cases[] = {{0777, false, false, true}, {01777, false, false, true}, {0757, false, false, true},
                          {0755, false, false, false}, {0700, false, false, false}, {0770, true, false, true},
                          {0720, true, false, true}, {0770, false, false, false}, {0755, false, true, true},
                          {0500, false, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::oct << c.mode << (c.foreign_group ? " foreign group" : "")
                                        << (c.foreign_owner ? " foreign owner" : ""));
        if (((c.mode & S_IWGRP) || c.foreign_owner) && !root)
            continue;
        const TempWindir windir("");
        Reports reports;
        ASSERT_EQ(chmod(windir.dir().c_str(), c.mode), 0);
        if (c.foreign_group || c.foreign_owner) {
            ASSERT_EQ(chown(windir.dir().c_str(), c.foreign_owner ? kOtherUser : 0, c.foreign_group ? kOtherUser : 0), 0);
        }
        EXPECT_EQ(WritePrivateProfileString("S", "K", "1", "t.ini"), c.refused ? FALSE : TRUE);
        EXPECT_EQ(windir.bytes(), c.refused ? "" : "[S]\nK=1\n");
        EXPECT_EQ(std::filesystem::exists(windir.path(".t.ini.lock")), !c.refused) << "not even a lock file";
        const std::string line = reports.take();
        const base::Result<void> windir_fine = kernel::check_windows_directory();
        EXPECT_EQ(!windir_fine, c.refused);
        if (c.refused) {
            const std::string why = c.foreign_owner ? " belongs to another user (uid 65534)" : " can be written by other users";
            EXPECT_TRUE(contains(line, "not writing " + windir.path() + ": its directory " + windir.dir() + why)) << line;
            const std::string& problem = windir_fine.error().message;
            EXPECT_TRUE(contains(problem, c.foreign_owner ? "--windir" : "chmod go-w " + windir.dir())) << problem;
        }
        chmod(windir.dir().c_str(), 0700);
    }
    // A directory that does not exist yet is made private, so it is no problem.
    const TempWindir missing("", false);
    EXPECT_TRUE(kernel::check_windows_directory());
}

// Settings root keeps for everyone (a read-only shared directory) are read by any user; only
// writing them fails, as the directory's mode says.
TEST(ProfileSafety, ARootOwnedDirectoryOfSharedSettingsIsRead)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can make a directory of root's and be another user";
    const TempWindir windir("[S]\nK=7\n");
    ASSERT_EQ(chmod(windir.root().c_str(), 0755), 0);
    ASSERT_EQ(chmod(windir.dir().c_str(), 0755), 0);
    ASSERT_EQ(chmod(windir.path().c_str(), 0644), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        Reports reports;
        if (setgid(kOtherUser) != 0 || setuid(kOtherUser) != 0)
            _exit(10);
        if (!kernel::check_windows_directory())
            _exit(11);
        if (GetPrivateProfileInt("S", "K", 0, "t.ini") != 7)
            _exit(12);
        if (WritePrivateProfileString("S", "K", "8", "t.ini") ||
            reports.take() != "cannot write " + windir.path() + ": Permission denied")
            _exit(13);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: no other user, 11: refused, 12: not read, 13: the write";
    EXPECT_EQ(windir.bytes(), "[S]\nK=7\n");
}

// A link of the user's own is followed, but the lock goes beside the name the user gave, and
// only after the target has been found to be a file that may be written: a link to a device
// or a FIFO leaves nothing behind where it points.
TEST(ProfileSafety, ALinksLockIsBesideTheLinkAndMadeOnlyOnceItsTargetIsAFile)
{
    const TempWindir windir;
    Reports reports;
    const std::string elsewhere = windir.root() + "/elsewhere";
    ASSERT_TRUE(std::filesystem::create_directory(elsewhere));
    std::ofstream(elsewhere + "/real.ini") << "[S]\nK=1\n";
    ASSERT_EQ(mkfifo((elsewhere + "/fifo.ini").c_str(), 0600), 0);
    ASSERT_EQ(symlink((elsewhere + "/real.ini").c_str(), windir.path("own.ini").c_str()), 0);
    ASSERT_EQ(symlink((elsewhere + "/fifo.ini").c_str(), windir.path("pipe.ini").c_str()), 0);

    EXPECT_EQ(WritePrivateProfileString("S", "K", "2", "own.ini"), TRUE);
    EXPECT_EQ(windir.bytes("../elsewhere/real.ini"), "[S]\nK=2\n");
    EXPECT_TRUE(std::filesystem::exists(windir.path(".own.ini.lock")));

    EXPECT_EQ(WritePrivateProfileString("S", "K", "2", "pipe.ini"), FALSE);
    EXPECT_EQ(reports.take(), "not writing " + elsewhere + "/fifo.ini: it is not a regular file");
    std::vector<std::string> there;
    for (const auto& e : std::filesystem::directory_iterator(elsewhere))
        there.push_back(e.path().filename().string());
    std::sort(there.begin(), there.end());
    EXPECT_EQ(there, (std::vector<std::string>{"fifo.ini", "real.ini"}));
}

// What read and write make of a control.ini that is no settings file: the defaults and one
// line on stderr, never a hang (FIFO) or an endless read (/dev/zero); the thing itself stays.
TEST(ProfileSafety, OnlyRegularFilesWithinTheCapAreProfiles)
{
    const TempWindir windir;
    Reports reports;
    ASSERT_EQ(mkfifo(windir.path("fifo.ini").c_str(), 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", windir.path("zero.ini").c_str()), 0);
    std::filesystem::create_directory(windir.path("dir.ini"));
    {
        std::ofstream(windir.path("big.ini")) << "[S]\nK=7\n";
        std::filesystem::resize_file(windir.path("big.ini"), kernel::kMaxProfileBytes + 1);
        std::ofstream(windir.path("max.ini")) << "[S]\nK=7\n";
        std::filesystem::resize_file(windir.path("max.ini"), kernel::kMaxProfileBytes);
    }
    struct Case { std::string file; const char* why; };
    const Case cases[] = {
        {"fifo.ini", "it is not a regular file"},
        {"zero.ini", "it is not a regular file"},
        {"/dev/zero", "it is not a regular file"},
        {"dir.ini", "it is not a regular file"},
        {"big.ini", "it is larger than 1 MiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = c.file[0] == '/' ? c.file : windir.path(c.file);
        EXPECT_EQ(GetPrivateProfileInt("S", "K", 42, c.file.c_str()), 42u);
        EXPECT_EQ(reports.take(), "not reading " + path + ": " + c.why + "; its settings read as the defaults");
        if (c.file == "/dev/zero")
            continue;   // its directory is not the user's to write
        EXPECT_EQ(WritePrivateProfileString("S", "K", "1", c.file.c_str()), FALSE);
        EXPECT_TRUE(contains(reports.take(), c.why));
    }
    ASSERT_EQ(symlink("loop.ini", windir.path("loop.ini").c_str()), 0);
    EXPECT_EQ(GetPrivateProfileInt("S", "K", 42, "loop.ini"), 42u);
    EXPECT_EQ(reports.take(), "cannot read " + windir.path("loop.ini") +
                                  ": Too many levels of symbolic links; its settings read as the defaults");
    EXPECT_TRUE(std::filesystem::is_fifo(windir.path("fifo.ini")));
    EXPECT_EQ(std::filesystem::file_size(windir.path("big.ini")), kernel::kMaxProfileBytes + 1);
    EXPECT_EQ(GetPrivateProfileInt("S", "K", 42, "max.ini"), 7u);   // the cap itself is still a profile
    EXPECT_EQ(reports.take(), "");
}

TEST(ProfileSafety, ALockHeldElsewhereFailsTheWriteAtTheLimit)
{
    const TempWindir windir("[S]\nK=1\n");
    Reports reports;   // a limit of 200 ms
    process_test::LockHolder holder(windir.path(".t.ini.lock"));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(WritePrivateProfileString("S", "K", "2", "t.ini"), FALSE);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(200));
    EXPECT_LT(waited, std::chrono::milliseconds(2000));
    EXPECT_EQ(reports.take(), "gave up writing " + windir.path() + ": another process has held its lock " +
                                  windir.path(".t.ini.lock") + " for 200 ms");
    EXPECT_EQ(GetPrivateProfileInt("S", "K", 0, "t.ini"), 1u);   // reads do not wait
    holder.let_go();
    EXPECT_EQ(WritePrivateProfileString("S", "K", "3", "t.ini"), TRUE);
    EXPECT_EQ(windir.bytes(), "[S]\nK=3\n");
}

// Writers of a busy moment take the lock again and again: that is no hang, and a write waits
// for as long as the lock keeps changing hands, past the limit.
TEST(ProfileSafety, ALockThatKeepsChangingHandsIsWaitedForPastTheLimit)
{
    const TempWindir windir("[S]\nK=1\n");
    Reports reports;   // a limit of 200 ms
    const std::string lock = windir.path(".t.ini.lock");
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const int fd = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        for (int round = 0; round < 40; ++round) {   // 800 ms of 20 ms holds, taken again at once
            if (base::lock_within_limit(fd, LOCK_EX) != base::LockWait::Taken)
                _exit(1);
            usleep(20'000);
            flock(fd, LOCK_UN);
        }
        _exit(0);
    }
    usleep(50'000);   // the other process holds it by now
    EXPECT_EQ(WritePrivateProfileString("S", "K", "2", "t.ini"), TRUE);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(reports.lines().empty()) << reports.take();
    EXPECT_EQ(windir.bytes(), "[S]\nK=2\n");
}

// The hand counter is written by whoever holds the lock: a holder that keeps bumping it
// without ever letting go is given up on at the ceiling all the same.
TEST(ProfileSafety, AHolderThatOnlyBumpsTheCounterIsGivenUpOnAtTheCeiling)
{
    const TempWindir windir("[S]\nK=1\n");
    Reports reports;   // a limit of 200 ms, a ceiling of 1 s
    const std::string lock = windir.path(".t.ini.lock");
    process_test::HeldChild holder([&](const process_test::HeldChild::Hold& hold) {
        const int fd = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        hold(fd >= 0 && flock(fd, LOCK_EX) == 0);
        for (uint64_t n = 1; n < 200; ++n) {   // 10 s of a lock that seems to change hands
            (void)!pwrite(fd, &n, sizeof n, 0);
            usleep(50'000);
        }
    });
    ASSERT_TRUE(holder.held_ok());
    holder.go_on();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(WritePrivateProfileString("S", "K", "2", "t.ini"), FALSE);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(1000));
    EXPECT_LT(waited, std::chrono::milliseconds(3000));
    EXPECT_EQ(reports.take(), "gave up writing " + windir.path() + ": another process has held its lock " + lock +
                                  " for 1 s");
    holder.kill_hard();
}

// A stop signal that comes while a write waits for its lock ends the wait at once.
TEST(ProfileSafety, AStopEndsALockWaitAtOnce)
{
    const TempWindir windir("[S]\nK=1\n");
    Reports reports;
    process_test::LockHolder holder(windir.path(".t.ini.lock"));
    int stop[2];
    ASSERT_EQ(pipe(stop), 0);
    base::set_lock_wait_stop(stop[0]);
    std::thread signal([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        (void)!write(stop[1], "x", 1);
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(WritePrivateProfileString("S", "K", "2", "t.ini"), FALSE);
    const auto waited = std::chrono::steady_clock::now() - start;
    signal.join();
    base::set_lock_wait_stop(-1);
    close(stop[0]);
    close(stop[1]);
    EXPECT_LT(waited, std::chrono::milliseconds(150));   // not the limit's 200 ms
    EXPECT_EQ(reports.take(), "not writing " + windir.path() + ": stopped while waiting for its lock " +
                                  windir.path(".t.ini.lock"));
    EXPECT_EQ(windir.bytes(), "[S]\nK=1\n");
}

TEST(ProfileSafety, ReadOnlyDirectoryFailsTheWriteAndSaysWhy)
{
    const TempWindir windir("[S]\nK=1\n");
    Reports reports;
    ASSERT_EQ(chmod(windir.dir().c_str(), 0500), 0);   // read-only even for root: its owner says so
    EXPECT_EQ(WritePrivateProfileString("S", "K", "2", "t.ini"), FALSE);
    EXPECT_EQ(WritePrivateProfileString("S", "L", "2", "t.ini"), FALSE);
    EXPECT_EQ(reports.take(), "cannot write " + windir.path() + ": Permission denied");   // once
    chmod(windir.dir().c_str(), 0700);
    EXPECT_EQ(windir.bytes(), "[S]\nK=1\n");
}

// A writer that dies between making its temporary file and the rename (here: killed by the
// file-size limit in the middle of writing it) leaves the old file, and a temporary file that
// is private even though the file is not; the next write removes it, and only it.
TEST(ProfileSafety, CrashLeftoversArePrivateAndTheNextWriteRemovesThem)
{
    const std::string filler(64 * 1024, 'f');
    const TempWindir windir("[S]\nK=1\nFiller=" + filler + "\n");
    Reports reports;
    ASSERT_EQ(chmod(windir.path().c_str(), 0644), 0);
    pid_t pid = fork();
    if (pid == 0) {
        rlimit none{0, 0};
        setrlimit(RLIMIT_CORE, &none);
        rlimit small{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &small);
        WritePrivateProfileString("S", "K", "2", "t.ini");
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    EXPECT_EQ(windir.bytes(), "[S]\nK=1\nFiller=" + filler + "\n");
    std::vector<std::string> leftovers = windir.others();
    ASSERT_EQ(leftovers.size(), 1u);
    EXPECT_EQ(mode_of(windir.path(leftovers[0])), 0600u);

    // Names that only look alike, and a leftover of another user, stay.
    std::vector<std::string> kept = {".t.ini.backup", ".t.ini.tmp-abc", ".t.ini.tmp-abc1234", ".u.ini.tmp-abc123"};
    for (const std::string& name : kept)
        std::ofstream(windir.path(name)) << "x";
    if (geteuid() == 0) {
        std::ofstream(windir.path(".t.ini.tmp-OTHER1")) << "x";
        ASSERT_EQ(chown(windir.path(".t.ini.tmp-OTHER1").c_str(), kOtherUser, kOtherUser), 0);
        kept.push_back(".t.ini.tmp-OTHER1");
    }
    EXPECT_EQ(WritePrivateProfileString("S", "K", "3", "t.ini"), TRUE);
    std::vector<std::string> after = windir.others();
    std::sort(after.begin(), after.end());
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(after, kept);
    EXPECT_EQ(mode_of(windir.path()), 0644u);
    EXPECT_EQ(reports.take(), "");
}

TEST(ProfileSafety, AFileHoldingThePasswordLosesGroupAndOtherAccess)
{
    struct Case { const char* before; mode_t mode; const char* section; const char* key; const char* value; mode_t after; };
    const Case cases[] = {
        {"[S]\n", 0644, "ScreenSaver", "Password", "XY", 0600},
        {"[ScreenSaver]\nPassword=XY\n", 0664, "S", "K", "1", 0600},    // any write of such a file
        {"[ScreenSaver]\nPassword=XY\n", 0744, "S", "K", "1", 0700},    // the owner keeps their bits
        {"[S]\n", 0644, "S", "K", "1", 0644},                          // no password: the mode stays
        {"[S]\n", 0644, "ScreenSaver", "Password", "", 0644},          // an empty one holds no secret
    };
    // The entry is secret because the module says so, as its module definition does.
    const kernel::ProfileSecret secrets[] = {{"ScreenSaver", "Password"}};
    kernel::ModuleImage module{};
    module.name = "SECRETS";
    module.profile_secrets = secrets;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        const TempWindir windir(c.before);
        ASSERT_EQ(chmod(windir.path().c_str(), c.mode), 0);
        {
            const kernel::TaskScope task(module, false);
            EXPECT_EQ(WritePrivateProfileString(c.section, c.key, c.value, "t.ini"), TRUE);
        }   // the task's end commits its writes
        EXPECT_EQ(mode_of(windir.path()), c.after);
    }
}

}  // namespace
