// The module entry end to end: the command tail chooses the run mode and the exit status; the
// shared set-up and its teardown; the failure rows of the entry and the saver window.
#include <gtest/gtest.h>

#include "tests/support/module_run.h"

using module_test::RunOptions;
using module_test::RunResult;

namespace {

// Runs the whole module once per case with a command tail, scripted input and optionally a list of
// API calls to fail, then judges it from outside by exit status and by the calls in its trace. A
// count of zero matters as much as a positive one, since it shows where a run stopped. The last
// test bypasses this helper, because it needs one run still alive while a second starts beside it.
RunResult RunTail(const std::string& tail, const std::string& input, std::vector<std::string> fails = {})
{
    RunOptions o;
    o.tail = tail;
    o.input = input;
    o.fails = std::move(fails);
    return module_test::run(o);
}

}  // namespace

TEST(RunMode, TheWholeTailChoosesTheModeAndTheExitStatus)
{
    // Owned and Unowned both show the settings dialog; they differ in whether the active window is
    // asked for first.
    enum class Mode { Saver, Owned, Unowned };
    struct Case { const char* tail; Mode mode; };
    // The tail is compared whole and without regard to case: "/S" is the saver, but "/s " with a
    // trailing blank, or " /s" with a leading one, falls through to the unowned settings.
    const Case cases[] = {
        { "/s", Mode::Saver }, { "-s", Mode::Saver }, { "s", Mode::Saver },
        { "/S", Mode::Saver }, { "-S", Mode::Saver }, { "S", Mode::Saver },
        { "/c", Mode::Owned }, { "-c", Mode::Owned }, { "c", Mode::Owned }, { "/C", Mode::Owned },
        { "", Mode::Unowned }, { "/x", Mode::Unowned }, { "/s ", Mode::Unowned },
        { "/s x", Mode::Unowned }, { " /s", Mode::Unowned }, { "/c ", Mode::Unowned }, { "/p 1234", Mode::Unowned },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("tail \"") + c.tail + "\"");
        // A key ends the saver; Escape ends the settings dialog.
        RunResult r = RunTail(c.tail, "300 key ESCAPE\n");
        if (c.mode == Mode::Saver) {
            EXPECT_EQ(r.status, 0) << r.output;
            EXPECT_EQ(r.count("CreateWindowEx"), 1u);
            EXPECT_EQ(r.count("DialogBox"), 0u);
            EXPECT_GE(r.count("PostMessage", "WM_CLOSE"), 1u);
        } else {
            // Escape cancels the dialog, yet the status is 1: it says that the dialog ran, not how
            // it was answered.
            EXPECT_EQ(r.status, 1) << r.output;
            EXPECT_EQ(r.count("CreateWindowEx"), 0u);
            ASSERT_EQ(r.count("DialogBox"), 1u);
            EXPECT_GE(r.count("DialogBox", "#2003"), 1u);
            EXPECT_EQ(r.count("GetActiveWindow"), c.mode == Mode::Owned ? 1u : 0u);
        }
    }
}

TEST(RunMode, SetUpAndTeardownFrameBothModes)
{
    for (const char* tail : { "/s", "/c" }) {
        SCOPED_TRACE(tail);
        RunResult r = RunTail(tail, "300 key ESCAPE\n");
        ASSERT_FALSE(r.trace.empty());
        // The pen extension is looked up even when there is none, and then nothing is called.
        EXPECT_GE(r.count("GetSystemMetrics", "GetSystemMetrics(41)"), 1u);
        EXPECT_GE(r.count("GetProcAddress", "RegisterPenApp"), 1u);
        EXPECT_GE(r.count("LoadString", "1007"), 1u);
        EXPECT_GE(r.count("RegisterWindowMessage", "Screen Saver.Korvane Tsrg"), 1u);
        // The -1 is WH_MSGFILTER, the hook that sees messages inside dialog and menu loops.
        EXPECT_GE(r.count("SetWindowsHook", "SetWindowsHook(-1, proc)"), 1u);
        // Teardown: the hook goes, then its procedure instance.
        ASSERT_EQ(r.count("UnhookWindowsHook"), 1u);
        // Searches backwards for the index of the last matching line. The last one counts because
        // a run can have more than one procedure instance: the settings dialog needs its own
        // besides the hook's.
        auto last = [&](std::string_view call) {
            for (size_t i = r.trace.size(); i-- > 0;)
                if (r.trace[i].find(call) != std::string::npos)
                    return i;
            return r.trace.size();
        };
        EXPECT_LT(last(" UnhookWindowsHook("), last(" FreeProcInstance("));
    }
}

TEST(RunMode, FailuresOfTheEntryEndQuietlyWithTheirStatus)
{
    // The call in absent is the step that would have followed the failed one. The status depends
    // on how far the run got: with "/c", a missing dialog procedure gives 0, but a missing help
    // message only costs the hook, so the dialog still runs and gives 1.
    struct Case { const char* tail; const char* fail; int status; const char* absent; const char* why; };
    const Case cases[] = {
        { "/s", "RegisterClass", 0, "CreateWindowEx", "no class: no window, no loop" },
        { "/s", "CreateWindowEx", 0, "GetMessage", "no window: no loop" },
        { "/c", "MakeProcInstance:2", 0, "DialogBox", "no procedure instance for the settings dialog" },
        { "/s", "RegisterWindowMessage", 0, "SetWindowsHook", "no help message: no hook" },
        { "/s", "SetTimer", 0, "KillTimer", "no timer: no ticks, and none to kill" },
        { "/s", "SetTimer", 0, "Ellipse", "" },
        { "/c", "RegisterWindowMessage", 1, "UnhookWindowsHook", "no hook is installed, none removed" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        RunResult r = RunTail(c.tail, "300 key ESCAPE\n", { c.fail });
        EXPECT_EQ(r.status, c.status) << r.output;
        EXPECT_EQ(r.count(c.absent), 0u);
    }
}

TEST(RunMode, ASaverStartBesideARunningInstanceEndsAtOnce)
{
    for (const char* running : { "/s", "/c" }) {
        SCOPED_TRACE(std::string("running: ") + running);
        RunOptions first;
        first.tail = running;
        module_test::BackgroundRun other(first);
        // Without this wait the second run could start before the first is up and would then find
        // nothing beside it.
        ASSERT_TRUE(other.wait_until_running());
        RunOptions second;
        second.tail = "/s";
        RunResult r = other.run_beside(second);
        EXPECT_EQ(r.status, 0) << r.output;
        // Status 0 is also what a normal saver run returns, so the missing class and window are
        // what show the early end.
        EXPECT_EQ(r.count("RegisterClass"), 0u);
        EXPECT_EQ(r.count("CreateWindowEx"), 0u);
        EXPECT_EQ(r.count("UnhookWindowsHook"), 1u);   // the teardown still runs
    }
}
