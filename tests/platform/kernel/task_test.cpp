// Task start, the previous instance across processes, module exports, procedure instances,
// resources and the pen extension.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/api/crtime.h"
#include "platform/api/windows.h"
#include "platform/base/clock.h"
#include "platform/base/file_lock.h"
#include "platform/kernel/api_call.h"
#include "platform/kernel/handle_table.h"
#include "platform/kernel/module.h"
#include "platform/kernel/pen_extension.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/profile_overlay.h"
#include "platform/kernel/resources.h"
#include "platform/kernel/state.h"
#include "platform/kernel/task.h"
#include "tests/platform/kernel/process_fixture.h"
#include "tests/platform/kernel/profile_fixture.h"
#include "tests/support/module_windir.h"

namespace {

using module_test::TempWindowsDir;

// What the entry saw, and what it should do while it runs.
struct EntryProbe {
    // Filled in by probe_entry before it calls body, so a body may read them from g_probe. The
    // values stay after the task has ended, which is how previous_seen and the first test look at
    // them.
    HINSTANCE instance = 0;
    HINSTANCE previous = 0;
    std::string tail;
    // Bodies capture locals by reference, so one left here after its test would hold dangling
    // references. The default ends the task at once with 0; the code that runs tasks in the test
    // process assigns a fresh EntryProbe first.
    std::function<int()> body = [] { return 0; };
} g_probe;

int PASCAL probe_entry(HINSTANCE instance, HINSTANCE previous, LPSTR tail, int)
{
    g_probe.instance = instance;
    g_probe.previous = previous;
    g_probe.tail = tail;
    // With "/s" the buffer becomes "Xs" after g_probe.tail took its copy; the caller's string must
    // still read "/s" afterwards. An empty tail just gets its terminator back, so nothing is
    // written past it.
    tail[0] = tail[0] ? 'X' : '\0';   // the tail is the task's own copy
    return g_probe.body();
}

// These two are never called here, only compared by address, so what matters is that they stay two
// distinct functions.
LRESULT CALLBACK proc_one(HWND, UINT, WPARAM, LPARAM) { return 1; }
BOOL CALLBACK proc_two(HWND, UINT, WPARAM, LPARAM) { return 2; }

// One name is all capitals and the other mixed, so the lookups of "procone" and "PROCTWO" show
// that case is ignored on either side of the comparison.
const kernel::ExportEntry kExports[] = {
    {1, "PROCONE", reinterpret_cast<FARPROC>(&proc_one)},
    {2, "ProcTwo", reinterpret_cast<FARPROC>(&proc_two)},
};
// The first text has 11 characters, more than the 6-byte limit it is loaded with below. The second
// starts with a byte above 127 that must come back unchanged; its escape ends before the n, which
// is no hex digit, so the text is 6 bytes long.
const kernel::StringResource kStrings[] = {{1000, "PWProtected"}, {1005, "\xC4ndere"}};
// One template is named by number and one by text, to cover both kinds of lookup. Tests compare
// results with the addresses of these elements, so the image has to refer to this vector and not
// to a copy.
const std::vector<kernel::DialogTemplate> kDialogs = [] {
    std::vector<kernel::DialogTemplate> d(2);
    d[0].name.id = 2003;
    d[1].name.text = "ABOUT";
    return d;
}();
const std::vector<kernel::IconResource> kIcons = [] {
    std::vector<kernel::IconResource> i(1);
    i[0].name.id = 100;
    return i;
}();

// Must stay below the tables: objects in one source file are initialized in the order of their
// definition, and the dialog and icon vectors are built at run time.
const kernel::ModuleImage kImage{"TEST-MODULE", "a test", 4000, 5000, &probe_entry, kExports, kStrings, kDialogs, kIcons};

TEST(Task, RunsTheEntryWithItsInstanceAndTheTail)
{
    const TempWindowsDir windir;
    g_probe = EntryProbe{};
    std::string tail = "/s";
    g_probe.body = [] { return 0x1234; };
    EXPECT_EQ(kernel::run_task(kImage, tail, 1), 0x34);   // the low 8 bits are the exit status
    EXPECT_EQ(kernel::handle_kind(g_probe.instance), kernel::HandleKind::Instance);
    EXPECT_EQ(g_probe.previous, 0);
    EXPECT_EQ(g_probe.tail, "/s");
    EXPECT_EQ(tail, "/s");
    EXPECT_EQ(kernel::current_instance(), 0);   // the task is over
    EXPECT_EQ(kernel::current_module_image(), nullptr);
}

// A child process runs the module and stays inside its entry until let go.
struct ChildTask : process_test::HeldChild {
    ChildTask()
        : HeldChild([](const Hold& hold) {
              // hold is called inside the entry, not after run_task, so the child still counts as
              // a running instance while the parent looks. Capturing it by reference is fine,
              // since run_task returns before the outer lambda does.
              g_probe.body = [&] {
                  hold(true);
                  return 0;
              };
              kernel::run_task(kImage, "", 0);
          })
    {
    }
};

// Runs one whole task with the default body and returns the previous instance it was given. The
// task is over on return, so two calls in a row do not see each other; a non-zero result means
// some other process is inside the module.
HINSTANCE previous_seen()
{
    g_probe = EntryProbe{};
    kernel::run_task(kImage, "", 0);
    return g_probe.previous;
}

TEST(Task, PreviousInstanceWhileAnotherProcessRunsTheModule)
{
    const TempWindowsDir windir;
    EXPECT_EQ(previous_seen(), 0);
    {
        ChildTask child;
        EXPECT_NE(previous_seen(), 0);
        child.let_go();
    }
    EXPECT_EQ(previous_seen(), 0);
    {
        ChildTask child;   // a crash leaves no lock behind
        EXPECT_NE(previous_seen(), 0);
        child.kill_hard();
    }
    EXPECT_EQ(previous_seen(), 0);
}

TEST(Task, AnotherWindowsDirectoryIsAnotherPlace)
{
    const TempWindowsDir first;
    ChildTask child;
    {
        // Created after the child was started, so the child goes on running under the first
        // directory while this process looks in the second. The same module name there must not
        // count as a previous instance.
        const TempWindowsDir second;
        EXPECT_EQ(previous_seen(), 0);
    }
    child.let_go();
}

TEST(Task, ProcessesStartingTogetherDoNotBothComeFirst)
{
    const TempWindowsDir windir;
    constexpr int kStarters = 6;
    // Two pipes: over results each child sends one byte from inside its entry, 'f' for first or
    // 'p' for a previous instance; on release it then blocks, so the first is still running when
    // the last one looks. Six starters should give one 'f' and five 'p'.
    int results[2];
    ASSERT_EQ(pipe(results), 0);
    int release[2];
    ASSERT_EQ(pipe(release), 0);
    std::vector<pid_t> pids;
    for (int i = 0; i < kStarters; ++i) {
        pid_t pid = fork();
        if (pid == 0) {
            close(results[0]);
            // Needed for the release to work: a read ends only when no process has the write end
            // open, so a child keeping its inherited copy would wait for itself forever.
            close(release[1]);
            g_probe.body = [&] {
                char c = g_probe.previous ? 'p' : 'f';
                (void)!write(results[1], &c, 1);
                (void)!read(release[0], &c, 1);   // stay running until all have started
                return 0;
            };
            kernel::run_task(kImage, "", 0);
            // Leaves without running destructors or exit handlers, so the child neither continues
            // the test loop nor cleans up objects that belong to the parent.
            _exit(0);
        }
        pids.push_back(pid);
    }
    // Without this the parent's own write end would keep the pipe open, and the reads below would
    // hang instead of returning 0 if the children died without answering.
    close(results[1]);
    close(release[0]);
    int firsts = 0;
    for (int i = 0; i < kStarters; ++i) {
        char c = 0;
        ASSERT_EQ(read(results[0], &c, 1), 1);
        firsts += c == 'f';
    }
    // Closing the last write end gives end of file to all waiting children at once, so no byte per
    // child is needed. It must come after the answers are read and before waitpid, which would
    // otherwise block.
    close(release[1]);
    for (pid_t pid : pids)
        waitpid(pid, nullptr, 0);
    close(results[0]);
    EXPECT_EQ(firsts, 1);
}

// Another process that keeps a lock of the instance test (the gate, or the instance file
// outside the gate, as no instance does) delays a start by the limit at most; the start then
// runs as the only instance, so a saver still comes up, and says why once.
TEST(Task, ALockKeptElsewhereDelaysTheStartOnlyToTheLimit)
{
    for (const char* file : {".TEST-MODULE.instance.gate", ".TEST-MODULE.instance"}) {
        SCOPED_TRACE(file);
        const TempWindowsDir windir;
        profile_test::Reports reports;   // a limit of 200 ms
        process_test::LockHolder holder(windir.path() + "/" + file);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(previous_seen(), 0);
        const auto waited = std::chrono::steady_clock::now() - start;
        // The lower bound shows that the start did wait for the lock. The upper one leaves room
        // for a slow machine but stays under the default limit of 3000 ms, so ignoring the 200 ms
        // set here would fail.
        EXPECT_GE(waited, std::chrono::milliseconds(200));
        EXPECT_LT(waited, std::chrono::milliseconds(2000));
        EXPECT_EQ(reports.take(), "another process has held " + windir.path() + "/" + file +
                                      " for 200 ms; starting as the only instance");
        holder.let_go();
        // With the lock free again the start must report nothing. The empty result also relies on
        // the earlier take having removed the first message.
        EXPECT_EQ(previous_seen(), 0);
        EXPECT_EQ(reports.take(), "");
    }
}

// SIGTERM while a start or a settings write waits for a lock someone else keeps: the run ends
// at once with 5, not when the wait would have given up (with the module's own 1, for the write).
TEST(Task, AStopSignalDuringALockWaitEndsTheRunAtOnce)
{
    struct Case { const char* lock; const char* tail; };
    // The first run meets its lock while starting; the second only when the Return at 100 ms
    // confirms the settings and they are written. Both must end with the same status.
    for (const Case& c : {Case{".KORVANE-SCRNSAVE.instance.gate", "/s"}, Case{".control.ini.lock", "c"}}) {
        SCOPED_TRACE(c.lock);
        const TempWindowsDir windir;
        const std::string lock = windir.path() + "/" + c.lock;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the process that reads it is started.
        std::ofstream(windir.path() + "/ok.txt") << "100 key RETURN\n";   // OK in the settings
        process_test::LockHolder holder(lock);
        const pid_t pid = process_test::start_together(
                              {{"--windir", windir.path(), "--realtime", "--input", windir.path() + "/ok.txt", c.tail}})
                              .front();
        ASSERT_GT(pid, 0);
        // Waiting: it has the lock file open (its stop signal is armed long before).
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Looks through the process's descriptors in Linux's /proc. The links there give resolved
        // paths, so the directory's path must contain no symbolic link to match. A descriptor
        // closed in the meantime yields an empty path, which equals no lock.
        auto has_lock_open = [&] {
            std::error_code ec;
            for (const auto& fd : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec))
                if (std::filesystem::read_symlink(fd.path(), ec) == lock)
                    return true;
            return false;
        };
        while (!has_lock_open() && std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(has_lock_open());
        // Taken after the polling, so the time spent on starting the process does not count
        // against the one second allowed for stopping.
        const auto start = std::chrono::steady_clock::now();
        kill(pid, SIGTERM);
        EXPECT_EQ(process_test::wait_bounded(pid), 5);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));   // the limit is 3 s
    }
}

// Twenty savers started at the same instant, in real time: exactly one runs, the others end
// at once with 0 while it does.
TEST(Task, TwentySaversStartedAtOnceRunExactlyOne)
{
    const int rounds = process_test::count(1, 20);
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        const TempWindowsDir windir;
        std::vector<std::vector<std::string>> runs(20, {"--windir", windir.path(), "--realtime", "/s"});
        std::vector<pid_t> running = process_test::start_together(runs);
        for (pid_t pid : running)
            ASSERT_GT(pid, 0);
        int zeros = 0;
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // Collects ended processes until one is left. waitpid with WNOHANG returns 0 for a process
        // still running, so this never blocks, and the deadline ends the loop if two or more keep
        // running.
        while (running.size() > 1 && std::chrono::steady_clock::now() < give_up) {
            for (auto it = running.begin(); it != running.end();) {
                int status = 0;
                if (waitpid(*it, &status, WNOHANG) == *it) {
                    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
                    ++zeros;
                    // erase already returns the next element, so the iterator is advanced only in
                    // the other branch.
                    it = running.erase(it);
                } else {
                    ++it;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_EQ(zeros, 19);
        // One pass of the inner loop can remove the last process too, if all have ended; front()
        // below needs at least one.
        ASSERT_FALSE(running.empty());
        // Gives the remaining saver time to end by mistake, so the check below does not pass
        // merely because it was asked too early.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        int status = 0;
        EXPECT_EQ(waitpid(running.front(), &status, WNOHANG), 0) << "the one saver still runs";
        // Normally a single process, but after a timeout several may be left, and all of them have
        // to be stopped before the directory goes.
        for (pid_t pid : running) {
            kill(pid, SIGTERM);
            EXPECT_EQ(process_test::wait_bounded(pid), 5);   // interrupted, as a saver ends on SIGTERM
        }
    }
}

// Runs fn inside a task of kImage, with its instance.
void in_task(const std::function<void(HINSTANCE)>& fn)
{
    const TempWindowsDir windir;
    g_probe = EntryProbe{};
    g_probe.body = [&] {
        // Runs inside the entry because the instance is valid only while the task runs. An ASSERT
        // failing in fn returns from fn alone; the task then still ends normally.
        fn(g_probe.instance);
        return 0;
    };
    kernel::run_task(kImage, "", 0);
}

TEST(Module, ExportsByNameAndOrdinal)
{
    in_task([](HINSTANCE instance) {
        HMODULE module = GetModuleHandle("test-module");
        EXPECT_NE(module, 0);
        EXPECT_EQ(GetModuleHandle("TEST-MODULE.EXE"), module);
        EXPECT_EQ(GetModuleHandle("OTHER"), 0);
        auto one = reinterpret_cast<FARPROC>(&proc_one);
        auto two = reinterpret_cast<FARPROC>(&proc_two);
        struct Case { HANDLE h; LPCSTR name; FARPROC expected; };
        // Ordinals travel in the pointer itself, so such a name must not be printed or read as
        // text. Ordinal 3 lies past the two exports, and the last handle has the right kind but
        // belongs to no module.
        const Case cases[] = {
            {module, "PROCONE", one},
            {module, "procone", one},     // names ignore case
            {instance, "PROCTWO", two},   // the instance names the module too
            {module, MAKEINTRESOURCE(2), two},
            {module, MAKEINTRESOURCE(3), nullptr},
            {module, "Missing", nullptr},
            {0, "PROCONE", nullptr},
            {kernel::make_handle(kernel::HandleKind::Module, 7), "PROCONE", nullptr},
        };
        for (const Case& c : cases)
            EXPECT_EQ(GetProcAddress(c.h, c.name), c.expected);
        char name[256];
        EXPECT_GT(GetModuleFileName(instance, name, sizeof name), 0);
        EXPECT_EQ(GetModuleFileName(0, name, sizeof name), 0);
    });
}

TEST(Module, ProcInstancesAreCountedUntilFreed)
{
    in_task([](HINSTANCE instance) {
        auto one = reinterpret_cast<FARPROC>(&proc_one);
        // Live instances are compared with this starting count, so the check does not depend on
        // what ran before.
        size_t before = kernel::live_proc_instances();
        FARPROC a = MakeProcInstance(one, instance);
        FARPROC b = MakeProcInstance(one, instance);
        EXPECT_EQ(a, one);
        // Both calls return the function's own address, so a and b are equal and the count is kept
        // per function: 2 here, 1 after the first free, 0 after the second, and still 0 after the
        // third.
        EXPECT_EQ(kernel::live_proc_instances(one), 2u);
        EXPECT_EQ(MakeProcInstance(one, 0), nullptr);
        EXPECT_EQ(MakeProcInstance(nullptr, instance), nullptr);
        FreeProcInstance(a);
        FreeProcInstance(b);
        FreeProcInstance(b);   // one free too many changes nothing
        EXPECT_EQ(kernel::live_proc_instances(), before);

        kernel::faults::clear();
        // Makes the next call fail although its arguments are good; a failed call must not add to
        // the count. The rule is cleared afterwards so that later tests do not inherit it.
        kernel::faults::arm("MakeProcInstance", 1);
        EXPECT_EQ(MakeProcInstance(one, instance), nullptr);
        EXPECT_EQ(kernel::live_proc_instances(), before);
        kernel::faults::clear();
    });
}

TEST(Resources, StringsDialogsAndIconsOfTheRunningModule)
{
    in_task([](HINSTANCE instance) {
        char buf[8] = "garbage";
        // The size includes the terminator: 6 bytes hold "PWPro" and the zero, and the result
        // counts the 5 characters without it.
        EXPECT_EQ(LoadString(instance, 1000, buf, 6), 5);
        EXPECT_STREQ(buf, "PWPro");
        EXPECT_EQ(LoadString(instance, 1005, buf, sizeof buf), 6);
        EXPECT_STREQ(buf, "\xC4ndere");
        // An unknown id must also empty the buffer, which still holds the text of the previous
        // load.
        EXPECT_EQ(LoadString(instance, 999, buf, sizeof buf), 0);
        EXPECT_STREQ(buf, "");
        EXPECT_EQ(LoadString(0, 1000, buf, sizeof buf), 0);

        EXPECT_EQ(kernel::find_dialog(instance, MAKEINTRESOURCE(2003)), &kDialogs[0]);
        EXPECT_EQ(kernel::find_dialog(instance, "#2003"), &kDialogs[0]);
        EXPECT_EQ(kernel::find_dialog(instance, "about"), &kDialogs[1]);
        EXPECT_EQ(kernel::find_dialog(instance, MAKEINTRESOURCE(150)), nullptr);
        EXPECT_EQ(kernel::find_dialog(0, MAKEINTRESOURCE(2003)), nullptr);
        EXPECT_EQ(kernel::find_icon(instance, MAKEINTRESOURCE(100)), &kIcons[0]);
        EXPECT_EQ(kernel::find_icon(instance, "#101"), nullptr);

        EXPECT_NE(FindResource(instance, MAKEINTRESOURCE(2003), RT_DIALOG), 0);
        EXPECT_NE(FindResource(instance, MAKEINTRESOURCE(100), RT_GROUP_ICON), 0);
        // Strings are stored in blocks of 16, numbered from 1: 1005 / 16 is 62, so the block is
        // 63, covering ids 992 to 1007 and thus 1000 as well.
        EXPECT_NE(FindResource(instance, MAKEINTRESOURCE(1005 / 16 + 1), RT_STRING), 0);
        // 2003 exists, but as a dialog: the type has to match as well as the name.
        EXPECT_EQ(FindResource(instance, MAKEINTRESOURCE(2003), RT_ICON), 0);
    });
}

// Counts over the whole process and is not reset, so the check for exactly 1 holds only while
// nothing else calls the fake.
int g_pen_calls = 0;
void WINAPI fake_register_pen_app(WORD, BOOL) { ++g_pen_calls; }

TEST(PenExtension, AbsentUnlessInstalled)
{
    in_task([](HINSTANCE) {
        EXPECT_EQ(kernel::pen_extension_module(), 0);
        EXPECT_EQ(GetProcAddress(0, "RegisterPenApp"), nullptr);
        kernel::install_pen_extension(&fake_register_pen_app);
        HMODULE pen = kernel::pen_extension_module();
        ASSERT_NE(pen, 0);
        FARPROC entry = GetProcAddress(pen, "RegisterPenApp");
        ASSERT_EQ(entry, reinterpret_cast<FARPROC>(&fake_register_pen_app));
        // GetProcAddress returns a generic function pointer; it has to be cast back to the
        // function's real type before the call.
        reinterpret_cast<REGISTERPENAPP>(entry)(RPA_DEFAULT, TRUE);
        EXPECT_EQ(g_pen_calls, 1);
        EXPECT_EQ(GetProcAddress(pen, "PROCONE"), nullptr);   // the task's exports are not the extension's
        kernel::remove_pen_extension();
        EXPECT_EQ(kernel::pen_extension_module(), 0);
        // The old handle is used on purpose: once the extension is removed, a handle kept from
        // before must find nothing.
        EXPECT_EQ(GetProcAddress(pen, "RegisterPenApp"), nullptr);
    });
}

TEST(Time, ReadsTheRunsClock)
{
    base::VirtualClock clock(1'000'000);
    base::set_clock(&clock);
    // The clock starts at 1,000,000 seconds and moves on by 2500 ms. The tick functions give the
    // 2500 ms, while time counts whole seconds: 1,000,000 + 2 = 1,000,002.
    clock.advance_to(2500);
    EXPECT_EQ(GetCurrentTime(), 2500u);
    EXPECT_EQ(GetTickCount(), 2500u);
    int32_t out = 0;
    EXPECT_EQ(crt::time(&out), 1'000'002);
    EXPECT_EQ(out, 1'000'002);
    // The clock is a local object, so it has to be taken out before the function returns and
    // destroys it.
    base::set_clock(nullptr);
}

}  // namespace

// One reset puts every part of KERNEL back where a fresh process starts it.
TEST(KernelState, OneResetStartsEveryPartAfresh)
{
    // Read before anything is changed, as the value the reset has to bring back.
    const std::string fresh_dir = kernel::windows_directory();
    kernel::set_windows_directory("/nowhere/windows");
    kernel::set_profile_override("control.ini", "Screen Saver", "Speed", "5");
    kernel::install_pen_extension(&fake_register_pen_app);
    ASSERT_TRUE(kernel::faults::arm_from_text("MakeProcInstance:1+"));
    // These arguments are refused with or without a fault rule, so the null proves nothing about
    // the rule; the call is here to raise the counter that the reset must clear.
    EXPECT_EQ(MakeProcInstance(nullptr, 0), nullptr);
    ASSERT_EQ(kernel::faults::calls("MakeProcInstance"), 1u);
    base::set_lock_wait_limit(std::chrono::milliseconds(1));

    kernel::reset_for_tests();
    EXPECT_EQ(base::lock_wait_limit(), std::chrono::milliseconds(3000));   // the base with it
    EXPECT_EQ(kernel::windows_directory(), fresh_dir);
    // Starts empty, so an override that survived the reset would show up as text in it.
    kernel::IniDocument doc("");
    kernel::apply_profile_overrides(*kernel::resolve_profile_path("control.ini"), doc);
    EXPECT_EQ(doc.bytes(), "");
    EXPECT_EQ(kernel::pen_extension_module(), 0);
    EXPECT_EQ(kernel::faults::calls("MakeProcInstance"), 0u);
    EXPECT_EQ(kernel::current_instance(), 0);
    in_task([](HINSTANCE instance) {   // the rule is gone with the rest
        const auto one = reinterpret_cast<FARPROC>(&proc_one);
        FARPROC made = MakeProcInstance(one, instance);
        EXPECT_EQ(made, one);
        FreeProcInstance(made);
    });
}
