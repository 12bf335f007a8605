// DefaultSaverProc on a window in process, for the messages no input script can send: the
// system commands it drops, the deactivation it refuses, and the quit message at destruction.
#include <gtest/gtest.h>

#include "module/frame/frame.h"
#include "tests/support/user_env.h"

namespace {

HWND MakeSaverLikeWindow()
{
    user_test::recorder().handler = [](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        return DefaultSaverProc(hwnd, msg, wParam, lParam);
    };
    HWND w = user_test::make_popup(0, 0, 64, 48);
    user_test::pump();
    return w;
}

}  // namespace

TEST(DefaultSaverProc, DropsCloseAndScreenSaveComparedWhole)
{
    struct Case { WPARAM command; bool survives; const char* why; };
    const Case cases[] = {
        { SC_CLOSE, true, "SC_CLOSE is dropped" },
        { SC_SCREENSAVE, true, "SC_SCREENSAVE is dropped" },
        { SC_CLOSE | 0x0001, false, "a low bit set: the default closes the window" },
        { SC_CLOSE | 0x0008, false, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        user_test::UserEnv env(user_test::With::RecordingClasses);
        HWND w = MakeSaverLikeWindow();
        EXPECT_EQ(SendMessage(w, WM_SYSCOMMAND, c.command, 0), 0);
        EXPECT_EQ(IsWindow(w) != 0, c.survives);
        if (!c.survives) {
            MSG msg;
            bool quit = false;
            while (!quit && PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
                quit = msg.message == WM_QUIT;
            EXPECT_TRUE(quit) << "WM_DESTROY posts the quit message";
        }
    }
}

TEST(DefaultSaverProc, RefusesToLoseTheCaptionActivationWhileNotClosing)
{
    user_test::UserEnv env(user_test::With::RecordingClasses);
    HWND w = MakeSaverLikeWindow();
    EXPECT_EQ(SendMessage(w, WM_NCACTIVATE, FALSE, 0), 0);
    EXPECT_NE(SendMessage(w, WM_NCACTIVATE, TRUE, 0), 0);
    DestroyWindow(w);
}

// One sequence, since the close attempt's state lasts for the life of the module: after it
// the module stays closing, so this and the test above each need a process of their own, as
// ctest gives every test. The cursor
// starts where every fresh screen puts it, so an origin that earlier windows of this process
// may have recorded is that same point.
TEST(DefaultSaverProc, LosingActivationCountsAsAMovementFromTheOrigin)
{
    user_test::UserEnv env(user_test::With::RecordingClasses);
    POINT base;
    GetCursorPos(&base);
    HWND w = MakeSaverLikeWindow();
    SaverWindow = w;
    auto closePosted = [&] {
        MSG msg;
        bool posted = false;
        while (PeekMessage(&msg, w, WM_CLOSE, WM_CLOSE, PM_REMOVE))
            posted = true;
        return posted;
    };
    SetCursorPos(base.x, base.y);
    SendMessage(w, WM_ACTIVATE, WA_INACTIVE, 0);      // records the origin, or finds it here
    EXPECT_FALSE(closePosted());
    SetCursorPos(base.x + 2, base.y + 1);
    SendMessage(w, WM_ACTIVATEAPP, 0, 0);              // 3 away: nothing
    EXPECT_FALSE(closePosted());
    SendMessage(w, WM_ACTIVATE, WA_ACTIVE, 0);         // gaining activation: nothing
    SetCursorPos(base.x + 4, base.y);
    EXPECT_FALSE(closePosted());
    SendMessage(w, WM_ACTIVATE, WA_INACTIVE, 0);      // 4 away, no protection: closes
    EXPECT_TRUE(closePosted());
    // Closing: further input starts nothing, and the caption may now be deactivated.
    EXPECT_EQ(SendMessage(w, WM_KEYDOWN, 'A', 0), 0);
    EXPECT_FALSE(closePosted());
    EXPECT_NE(SendMessage(w, WM_NCACTIVATE, FALSE, 0), 0);
    SaverWindow = 0;
    DestroyWindow(w);
}
