// The desktop's close request: it reaches a window as Windows' own close from the frame would.
#include <gtest/gtest.h>

#include "platform/user/user.h"
#include "tests/support/user_env.h"

using namespace user_test;

namespace {

// Queues a close request that names no window and checks which one USER picks to receive
// WM_SYSCOMMAND with SC_CLOSE. The event carries the test clock's time, and the pump delivers it
// before returning, so the recorder can be read straight afterwards.
void ask_to_close(UserEnv& env)
{
    display::InputEvent e;
    e.kind = display::InputEvent::Kind::CloseRequest;
    e.time_ms = env.clock().now_ms();
    env.display().queue_input(e);
    pump();
}

TEST(CloseRequest, TheActiveWindowGetsScCloseWhichItMayRefuse)
{
    UserEnv env;
    register_recording_classes();
    HWND below = make_popup(0, 0, 20, 20);
    HWND active = make_popup(30, 0, 20, 20);
    ASSERT_EQ(GetActiveWindow(), active);
    bool refuse = true;   // as the saver does
    // A returned value answers the message, while nullopt passes it on to the default handling.
    // refuse is captured by reference, so changing it later changes the answer.
    recorder().handler = [&](HWND, UINT msg, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_SYSCOMMAND && wp == SC_CLOSE && refuse)
            return 0;
        return std::nullopt;
    };
    recorder().clear();
    ask_to_close(env);
    // No WM_CLOSE appears, because it comes from the default handling of SC_CLOSE, which the
    // refusal skipped.
    EXPECT_EQ(recorder().messages(active, {WM_SYSCOMMAND, WM_CLOSE}), std::vector<UINT>{WM_SYSCOMMAND});
    EXPECT_TRUE(recorder().messages(below, {WM_SYSCOMMAND}).empty()) << "only the active window is asked";
    EXPECT_TRUE(IsWindow(active));

    refuse = false;   // the default: WM_CLOSE, and the window goes
    ask_to_close(env);
    EXPECT_FALSE(IsWindow(active));
}

TEST(CloseRequest, WithNoActiveWindowTheFrontmostVisibleOneIsAsked)
{
    UserEnv env;
    register_recording_classes();
    HWND back = make_popup(0, 0, 20, 20, 0, WS_POPUP);
    HWND front = make_popup(0, 0, 20, 20, 0, WS_POPUP);
    // SW_SHOWNA shows the window without activating it. front, created later, stays hidden.
    ShowWindow(back, SW_SHOWNA);
    SetActiveWindow(0);
    ASSERT_EQ(GetActiveWindow(), HWND(0));
    recorder().clear();
    ask_to_close(env);
    EXPECT_EQ(recorder().messages(back, {WM_SYSCOMMAND}), std::vector<UINT>{WM_SYSCOMMAND});
    EXPECT_TRUE(recorder().messages(front, {WM_SYSCOMMAND}).empty()) << "a hidden window is not asked";
}

}  // namespace
