// The message queue: retrieval order, timers on the virtual clock, the end of a run, hooks,
// registered messages.
#include <gtest/gtest.h>

#include "platform/kernel/api_call.h"
#include "platform/user/user.h"
#include "tests/support/user_env.h"

using namespace user_test;

namespace {

// Checks the message queue on a virtual clock, which advance_to moves by hand and which GetMessage
// carries on to the next tick when nothing is waiting. next_messages plays the message loop and
// notes each message with its time, so the expected times are exact. A loop stops in one of two
// ways: by WM_QUIT, or by the end of the run, when nothing more can happen or the set stop time is
// reached. Hooks and injected faults are checked through return values and the counts of live
// timers and hooks.
struct Got {
    UINT msg;
    WPARAM wParam;
    uint32_t time;
    friend bool operator==(const Got&, const Got&) = default;
};

// The next n messages GetMessage returns, dispatched as a message loop would.
std::vector<Got> next_messages(int n)
{
    std::vector<Got> out;
    MSG msg;
    // n is tested first, so no message beyond the n wanted is taken. The list comes out shorter
    // when GetMessage returns FALSE, at WM_QUIT or at the end of the run.
    while (n-- > 0 && GetMessage(&msg, 0, 0, 0)) {
        out.push_back({msg.message, msg.wParam, msg.time});
        DispatchMessage(&msg);
    }
    return out;
}

TEST(Queue, SentBeforePostedAndPaintAndTimerOnlyWhenNothingElse)
{
    UserEnv env(With::RecordingClasses);
    HWND w = make_popup(0, 0, 20, 20);
    pump();
    recorder().clear();
    SetTimer(w, 9, 100, nullptr);
    env.clock().advance_to(450);   // three intervals late: still only one WM_TIMER
    InvalidateRect(w, nullptr, TRUE);
    InvalidateRect(w, nullptr, FALSE);   // collapses into the same paint
    PostMessage(w, WM_USER + 1, 0, 0);
    // SendMessage calls the window procedure at once, so the recorder already has WM_USER + 2
    // while WM_USER + 1 still waits; it never shows up in the loop below.
    SendMessage(w, WM_USER + 2, 0, 0);
    EXPECT_EQ(recorder().messages(w, {WM_USER + 1, WM_USER + 2}), (std::vector<UINT>{WM_USER + 2}));
    PostMessage(w, WM_USER + 3, 0, 0);

    MSG msg;
    std::vector<UINT> order;
    // Room for five although four are expected: a second paint or tick would show up as the fifth.
    // The dispatch matters, since WM_PAINT comes back until the window's area has been validated.
    for (int i = 0; i < 5 && PeekMessage(&msg, 0, 0, 0, PM_REMOVE); ++i) {
        order.push_back(msg.message);
        DispatchMessage(&msg);
    }
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER + 1, WM_USER + 3, WM_PAINT, WM_TIMER}));
}

TEST(Queue, PeekWithoutRemoveLeavesTheMessage)
{
    UserEnv env(With::RecordingClasses);
    HWND w = make_popup(0, 0, 10, 10);
    pump();
    PostMessage(w, WM_USER, 5, 6);
    MSG msg{};
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessage(&msg, w, WM_USER, WM_USER, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 5);
    EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
    // A filter for another window or range leaves a message where it is.
    PostMessage(w, WM_USER, 0, 0);
    EXPECT_FALSE(PeekMessage(&msg, 0, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
    EXPECT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
}

TEST(Timer, TicksArriveOnTheVirtualClockUntilKilled)
{
    UserEnv env(With::RecordingClasses);
    HWND w = make_popup(0, 0, 10, 10);
    pump();
    ASSERT_EQ(SetTimer(w, 200, 100, nullptr), 200);
    const std::vector<Got> ticks = next_messages(3);
    EXPECT_EQ(ticks, (std::vector<Got>{{WM_TIMER, 200, 100}, {WM_TIMER, 200, 200}, {WM_TIMER, 200, 300}}));
    // The same id on the same window replaces the timer, restarting its interval.
    ASSERT_EQ(SetTimer(w, 200, 250, nullptr), 200);
    // Restarted at 300, the time of the last tick, so the next comes at 300 + 250 = 550; the old
    // interval would have given 400.
    EXPECT_EQ(next_messages(1), (std::vector<Got>{{WM_TIMER, 200, 550}}));
    EXPECT_EQ(user::live_timers(), 1u);
    EXPECT_TRUE(KillTimer(w, 200));
    EXPECT_FALSE(KillTimer(w, 200));
    // Nothing left to happen on a virtual clock: the run ends and GetMessage says so.
    EXPECT_TRUE(next_messages(1).empty());
    EXPECT_TRUE(user::run_ended());
}

TEST(Timer, ALateTickComesOnceAndTheScheduleIsKept)
{
    UserEnv env(With::RecordingClasses);
    HWND w = make_popup(0, 0, 10, 10);
    pump();
    ASSERT_EQ(SetTimer(w, 7, 100, nullptr), 7);
    struct Case { uint32_t pump_at; uint32_t next_tick; const char* why; };
    // Each case starts at the tick the one before ended on. At 470 the ticks for 300 and 400 are
    // overdue: one message comes, stamped 470, and the next is due at 500, not at 570.
    const Case cases[] = {
        { 130, 200, "30 ms late: the next tick is not pushed back" },
        { 470, 500, "two periods missed: one tick, then the next on the schedule" },
        { 10'050, 10'100, "a hundred periods missed" },
        { 10'300, 10'400, "late by exactly one period: still one tick" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        env.clock().advance_to(c.pump_at);
        MSG msg;
        ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
        EXPECT_EQ(msg.message, WM_TIMER);
        EXPECT_EQ(msg.time, c.pump_at);
        EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));   // no second WM_TIMER for the missed ones
        EXPECT_EQ(next_messages(1), (std::vector<Got>{{WM_TIMER, 7, c.next_tick}}));
    }
}

TEST(Timer, ShortIntervalsAreKeptAndZeroMeansOneMillisecond)
{
    UserEnv env(With::RecordingClasses);
    HWND w = make_popup(0, 0, 10, 10);
    pump();
    SetTimer(w, 1, 0, nullptr);
    EXPECT_EQ(next_messages(2), (std::vector<Got>{{WM_TIMER, 1, 1}, {WM_TIMER, 1, 2}}));
    KillTimer(w, 1);
    // The clock stands at 2 after the two ticks above, hence 2 + 50 = 52 and then 102.
    SetTimer(w, 2, 50, nullptr);   // the spin control's repeat: 50 ms, not a system tick
    EXPECT_EQ(next_messages(2), (std::vector<Got>{{WM_TIMER, 2, 52}, {WM_TIMER, 2, 102}}));
}

// A timer procedure is a plain function and cannot capture, so its calls go to a global list,
// which the test clears before use.
std::vector<std::pair<HWND, UINT>> g_proc_calls;
void CALLBACK TickProc(HWND hwnd, UINT, UINT id, DWORD) { g_proc_calls.emplace_back(hwnd, id); }

TEST(Timer, TimerProcedureIsCalledByDispatch)
{
    UserEnv env(With::RecordingClasses);
    HWND w = make_popup(0, 0, 10, 10);
    pump();
    g_proc_calls.clear();
    recorder().clear();
    SetTimer(w, 4, 100, TickProc);
    const UINT task_timer = SetTimer(0, 999, 150, TickProc);
    EXPECT_NE(task_timer, 0);
    EXPECT_NE(SetTimer(0, 999, 150, TickProc), task_timer);   // a window-less timer gets a fresh id
    // Takes the tick of w at 100 and the first one at 150. The third timer is due at 150 as well,
    // but comes after the one set before it.
    next_messages(2);
    EXPECT_EQ(g_proc_calls, (std::vector<std::pair<HWND, UINT>>{{w, 4}, {0, task_timer}}));
    EXPECT_TRUE(recorder().messages(w, {WM_TIMER}).empty());   // the procedure took the ticks
}

TEST(Timer, FaultInjectionFailsSetTimer)
{
    UserEnv env(With::RecordingClasses);
    HWND w = make_popup(0, 0, 10, 10);
    // The number says which call of SetTimer is to fail; none has been made here yet, so it is the
    // first. The failed call leaves no timer behind and the next one works.
    kernel::faults::arm("SetTimer", 1);
    EXPECT_EQ(SetTimer(w, 200, 100, nullptr), 0);
    EXPECT_EQ(user::live_timers(), 0u);
    EXPECT_EQ(SetTimer(w, 200, 100, nullptr), 200);
}

TEST(Queue, QuitEndsTheLoopWithItsCode)
{
    UserEnv env(With::RecordingClasses);
    HWND w = make_popup(0, 0, 10, 10);
    PostMessage(w, WM_USER, 0, 0);
    PostQuitMessage(3);
    MSG msg;
    EXPECT_TRUE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, WM_USER);   // what was posted before still comes first
    while (GetMessage(&msg, 0, 0, 0))
        DispatchMessage(&msg);
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3);
    // Leaving a loop through WM_QUIT does not count as the end of the run.
    EXPECT_FALSE(user::run_ended());
}

TEST(Queue, EndOfRunUnwindsEveryNestedLoop)
{
    UserEnv env(With::RecordingClasses);
    env.display().set_stop_at(1000);
    HWND w = make_popup(0, 0, 10, 10);
    int inner_ticks = 0;
    bool inner_returned = false;
    recorder().handler = [&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_USER) {
            // A modal loop inside a message: it ends when the run does, not by a WM_QUIT.
            MSG m;
            // Runs inside the outer loop's DispatchMessage, so the outer loop takes no message
            // until this one returns. The end of the run makes GetMessage return FALSE in both.
            while (GetMessage(&m, 0, 0, 0)) {
                if (m.message == WM_TIMER)
                    ++inner_ticks;
                DispatchMessage(&m);
            }
            inner_returned = true;
            return 0;
        }
        (void)hwnd;
        return std::nullopt;
    };
    SetTimer(w, 1, 100, nullptr);
    PostMessage(w, WM_USER, 0, 0);
    MSG msg;
    int outer = 0;
    while (GetMessage(&msg, 0, 0, 0)) {
        ++outer;
        DispatchMessage(&msg);
    }
    EXPECT_TRUE(inner_returned);
    EXPECT_EQ(inner_ticks, 9);   // 100..900; the stop at 1000 comes first
    EXPECT_TRUE(user::run_ended());
    EXPECT_EQ(user::run_end_status(), env.display().end_status());
    EXPECT_FALSE(user::run_end_reason().empty());
    EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
    // A loop built on PeekMessage does not see GetMessage's FALSE, so it is given a WM_QUIT once
    // the run is over.
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
}

TEST(Queue, RegisteredMessagesAreSharedByName)
{
    UserEnv env;
    const UINT a = RegisterWindowMessage("Screen Saver.Korvane Tsrg");
    EXPECT_GE(a, 0xC000);
    EXPECT_EQ(RegisterWindowMessage("SCREEN SAVER.korvane tsrg"), a);
    const UINT b = RegisterWindowMessage("Other");
    EXPECT_GE(b, 0xC000);
    EXPECT_NE(b, a);
    EXPECT_EQ(RegisterWindowMessage(""), 0);
    EXPECT_EQ(RegisterWindowMessage(nullptr), 0);
    // Calls are numbered as they are made, so the next one is the count so far plus one.
    kernel::faults::arm("RegisterWindowMessage", kernel::faults::calls("RegisterWindowMessage") + 1);
    EXPECT_EQ(RegisterWindowMessage("Third"), 0);
}

// Hooks record their calls; the order they were called in shows the chain.
std::vector<int> g_hook_calls;
// Each hook keeps the procedure installed before it: SetWindowsHook returns it, and DefHookProc
// takes its address to go on down the chain.
HOOKPROC g_next_a = nullptr;
HOOKPROC g_next_b = nullptr;
DWORD CALLBACK HookA(int code, WPARAM wp, LPARAM lp)
{
    g_hook_calls.push_back(1);
    const MSG* m = FarPtr<const MSG>(lp);
    // Returning without DefHookProc ends the chain here, and the 1 travels back through HookB to
    // make CallMsgFilter return TRUE.
    if (m && m->message == WM_USER + 7)
        return 1;   // eats this one
    return DefHookProc(code, wp, lp, &g_next_a);
}
DWORD CALLBACK HookB(int code, WPARAM wp, LPARAM lp)
{
    g_hook_calls.push_back(2);
    return DefHookProc(code, wp, lp, &g_next_b);
}

TEST(Hook, ChainRunsNewestFirstAndDefHookProcCallsTheNext)
{
    UserEnv env;
    g_hook_calls.clear();
    g_next_a = SetWindowsHook(WH_MSGFILTER, HookA);
    EXPECT_EQ(g_next_a, nullptr);
    g_next_b = SetWindowsHook(WH_MSGFILTER, HookB);
    EXPECT_EQ(g_next_b, &HookA);
    EXPECT_EQ(user::live_hooks(), 2u);

    MSG msg{};
    msg.message = WM_KEYDOWN;
    EXPECT_FALSE(CallMsgFilter(&msg, MSGF_DIALOGBOX));
    EXPECT_EQ(g_hook_calls, (std::vector<int>{2, 1}));
    g_hook_calls.clear();
    msg.message = WM_USER + 7;
    EXPECT_TRUE(CallMsgFilter(&msg, MSGF_DIALOGBOX));
    EXPECT_EQ(g_hook_calls, (std::vector<int>{2, 1}));

    g_hook_calls.clear();
    EXPECT_TRUE(UnhookWindowsHook(WH_MSGFILTER, HookA));
    EXPECT_FALSE(UnhookWindowsHook(WH_MSGFILTER, HookA));
    // B still names A as its next; the chain knows A is gone.
    EXPECT_FALSE(CallMsgFilter(&msg, MSGF_DIALOGBOX));
    EXPECT_EQ(g_hook_calls, (std::vector<int>{2}));
    EXPECT_TRUE(UnhookWindowsHook(WH_MSGFILTER, HookB));
    EXPECT_FALSE(CallMsgFilter(&msg, MSGF_DIALOGBOX));
    kernel::faults::arm("SetWindowsHook", kernel::faults::calls("SetWindowsHook") + 1);
    EXPECT_EQ(SetWindowsHook(WH_MSGFILTER, HookA), nullptr);
    EXPECT_EQ(user::live_hooks(), 0u);
}

}  // namespace
