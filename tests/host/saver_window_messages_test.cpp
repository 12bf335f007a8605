// DefaultSaverProc on a window in process, for the messages no input script can send: the
// system commands it drops, the deactivation it refuses, and the quit message at destruction.
#include <gtest/gtest.h>

#include "host/host.h"
#include "tests/support/user_env.h"

namespace {

// Runs DefaultSaverProc as the handler of a recording popup and checks its replies and whether the
// window survives. Each test builds a UserEnv first, then the window, then sends its messages
// directly.
HWND MakeSaverLikeWindow()
{
    user_test::register_recording_classes();
    // Set before the window is made, so its creation messages pass through DefaultSaverProc too.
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
    // The last two cases send 0xF061 and 0xF068. Masked with 0xFFF0, both would become SC_CLOSE,
    // 0xF060, and be dropped.
    const Case cases[] = {
        { SC_CLOSE, true, "SC_CLOSE is dropped" },
        { SC_SCREENSAVE, true, "SC_SCREENSAVE is dropped" },
        { SC_CLOSE | 0x0001, false, "a low bit set: the default closes the window" },
        { SC_CLOSE | 0x0008, false, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        user_test::UserEnv env;
        HWND w = MakeSaverLikeWindow();
        EXPECT_EQ(SendMessage(w, WM_SYSCOMMAND, c.command, 0), 0);
        EXPECT_EQ(IsWindow(w) != 0, c.survives);
        if (!c.survives) {
            MSG msg;
            bool quit = false;
            // PeekMessage does not wait, so a missing WM_QUIT fails the test instead of hanging
            // it.
            while (!quit && PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
                quit = msg.message == WM_QUIT;
            EXPECT_TRUE(quit) << "WM_DESTROY posts the quit message";
        }
    }
}

TEST(DefaultSaverProc, RefusesToLoseTheCaptionActivationWhileNotClosing)
{
    user_test::UserEnv env;
    HWND w = MakeSaverLikeWindow();
    // Zero in answer to a FALSE wParam refuses the deactivation; activation must still get a
    // nonzero answer.
    EXPECT_EQ(SendMessage(w, WM_NCACTIVATE, FALSE, 0), 0);
    EXPECT_NE(SendMessage(w, WM_NCACTIVATE, TRUE, 0), 0);
    DestroyWindow(w);
}
