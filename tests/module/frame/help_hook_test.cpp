// The F1 message-filter hook in process: which filter codes and messages it turns into the help
// message, and which window receives it.
#include <gtest/gtest.h>

#include "module/frame/exports.h"
#include "module/frame/frame.h"
#include "module/frame/internal.h"
#include "tests/support/user_env.h"

namespace {

// Calls the help hook directly with hand-built messages, one per table row, so no real dialog loop
// runs. Each row is judged three ways: the value the hook returns, how often the next hook ran,
// and which window the help message waits for in the queue. The windows, the registered message
// number and the chain are set up once and shared by the rows, while the call counter and the
// queue are emptied for each row.
constexpr UINT TestHelpMessage = 0xC123;

struct Windows {
    HWND dialog = 0;
    HWND control = 0;
    HWND grandchild = 0;
};

// The grandchild sits two levels below the dialog, so its row passes only if the search climbs
// past the first parent.
Windows MakeWindows()
{
    Windows w;
    w.dialog = user_test::make_popup(0, 0, 60, 40);
    w.control = CreateWindow("Rec", "", WS_CHILD | WS_VISIBLE, 2, 2, 20, 10, w.dialog, 0, 1, nullptr);
    w.grandchild = CreateWindow("Rec", "", WS_CHILD | WS_VISIBLE, 1, 1, 5, 5, w.control, 0, 1, nullptr);
    user_test::pump();
    return w;
}

// The next hook of the chain: its mark in the result shows that a message was passed on.
constexpr DWORD ChainedResult = 0x77;
int g_chain_calls = 0;
DWORD CALLBACK NextInChain(int, WPARAM, LPARAM)
{
    ++g_chain_calls;
    return ChainedResult;
}

// Whom the hook posted the help message to, if anyone.
HWND HelpPostedTo()
{
    MSG msg;
    HWND target = 0;
    // Drains the whole queue, not just the help message, so nothing is left to be mistaken for the
    // next row's result. If several were posted, the last one counts.
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
        if (msg.message == TestHelpMessage)
            target = msg.hwnd;
    return target;
}

}  // namespace

TEST(HelpHook, F1InADialogLoopBecomesTheHelpMessageForTheDialog)
{
    user_test::UserEnv env(user_test::With::RecordingClasses);
    Windows w = MakeWindows();
    HelpMessage = TestHelpMessage;
    SetWindowsHook(WH_MSGFILTER, NextInChain);
    NextHelpHook = NextInChain;
    // The rows hold window handles, so the table has to come after MakeWindows.
    struct Case { int code; UINT message; WPARAM key; HWND from; DWORD result; HWND target; const char* why; };
    const Case cases[] = {
        { MSGF_DIALOGBOX, WM_KEYDOWN, VK_F1, w.control, 1, w.dialog, "from a control: to its dialog, consumed" },
        { MSGF_DIALOGBOX, WM_KEYDOWN, VK_F1, w.grandchild, 1, w.dialog, "up through every child" },
        { MSGF_DIALOGBOX, WM_KEYDOWN, VK_F1, w.dialog, 1, w.dialog, "the dialog itself" },
        { MSGF_DIALOGBOX, WM_KEYDOWN, VK_F2, w.control, ChainedResult, 0, "another key: passed on" },
        { MSGF_DIALOGBOX, WM_KEYUP, VK_F1, w.control, ChainedResult, 0, "the release: passed on" },
        { MSGF_DIALOGBOX, WM_KEYDOWN, VK_F1, 0, ChainedResult, 0, "no window: nothing posted, passed on" },
        { MSGF_MENU, WM_KEYDOWN, VK_F1, w.control, 0, 0, "a menu's loop: neither help nor the chain" },
        { MSGF_MESSAGEBOX, WM_KEYDOWN, VK_F1, w.control, 0, 0, "a message box's loop" },
        { -1, WM_KEYDOWN, VK_F1, w.control, ChainedResult, 0, "negative codes go to the chain" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        MSG msg{};
        msg.hwnd = c.from;
        msg.message = c.message;
        msg.wParam = c.key;
        g_chain_calls = 0;
        EXPECT_EQ(HELPMESSAGEFILTERHOOKFUNCTION(c.code, 0, FarFromPtr(&msg)), c.result);
        // The expected count follows from the result: 0x77 can only come from NextInChain, so it
        // means one call, while 1 (consumed) and 0 (ignored) mean none.
        EXPECT_EQ(g_chain_calls, c.result == ChainedResult ? 1 : 0);
        EXPECT_EQ(HelpPostedTo(), c.target);
    }
    // These are globals that outlive the test, so they are put back for whatever runs next in the
    // process.
    UnhookWindowsHook(WH_MSGFILTER, NextInChain);
    NextHelpHook = nullptr;
    HelpMessage = 0;
}
