// The WM_MOUSEMOVE a window hears when it comes to lie under a cursor that has not moved.
#include <gtest/gtest.h>

#include <functional>

#include "tests/support/user_env.h"

using namespace user_test;

namespace {

struct Heard {
    HWND hwnd;
    int x, y;   // client coordinates from lParam
    friend bool operator==(const Heard&, const Heard&) = default;
};

std::vector<Heard> mouse_moves()
{
    std::vector<Heard> out;
    for (const Seen& s : recorder().seen)
        if (s.msg == WM_MOUSEMOVE)
            out.push_back({s.hwnd, static_cast<int16_t>(LOWORD(static_cast<DWORD>(s.lParam))),
                           static_cast<int16_t>(HIWORD(static_cast<DWORD>(s.lParam)))});
    return out;
}

TEST(MouseUnderWindows, TheWindowNowUnderTheRestingCursorHearsWhereItIs)
{
    // The cursor rests in the middle of the 64 x 48 screen, at 32, 24, and never moves. "back" covers
    // the screen; "front" lies over the middle, at 20, 14, so the cursor is at 12, 10 in it.
    struct Windows { HWND back, front; };
    enum class Hearer { None, Back, Front, Other };
    struct Case {
        const char* what;
        bool front_shown;
        std::function<HWND(const Windows&)> change;   // returns the window made, if any
        Hearer hearer;
        int x, y;
    };
    const Case cases[] = {
        {"front shown", false, [](const Windows& w) { ShowWindow(w.front, SW_SHOWNA); return HWND(0); }, Hearer::Front, 12, 10},
        {"front hidden", true, [](const Windows& w) { ShowWindow(w.front, SW_HIDE); return HWND(0); }, Hearer::Back, 32, 24},
        {"front moved away", true,
         [](const Windows& w) { SetWindowPos(w.front, 0, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE); return HWND(0); },
         Hearer::Back, 32, 24},
        {"front shrunk", true,
         [](const Windows& w) { SetWindowPos(w.front, 0, 0, 0, 5, 5, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE); return HWND(0); },
         Hearer::Back, 32, 24},
        {"front destroyed", true, [](const Windows& w) { DestroyWindow(w.front); return HWND(0); }, Hearer::Back, 32, 24},
        {"back raised over front", true,
         [](const Windows& w) { SetWindowPos(w.back, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE); return HWND(0); },
         Hearer::Back, 32, 24},
        {"a child shown under it", false,
         [](const Windows& w) { return CreateWindow("Rec", "", WS_CHILD | WS_VISIBLE, 30, 20, 8, 8, w.back, 1, 1, nullptr); },
         Hearer::Other, 2, 4},
        // The window under the cursor stays the same: nothing to tell.
        {"front moved but still under it", true,
         [](const Windows& w) { MoveWindow(w.front, 21, 15, 24, 20, TRUE); return HWND(0); }, Hearer::None, 0, 0},
        {"a window shown elsewhere", true, [](const Windows&) { return make_popup(0, 0, 8, 8); }, Hearer::None, 0, 0},
        {"front hidden while off the cursor", true,
         [](const Windows& w) {
             MoveWindow(w.front, 0, 0, 8, 8, TRUE);
             pump();
             recorder().clear();
             ShowWindow(w.front, SW_HIDE);
             return HWND(0);
         },
         Hearer::None, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserEnv env(With::RecordingClasses);
        Windows w;
        w.back = make_popup(0, 0, 64, 48);
        w.front = make_popup(20, 14, 24, 20, 0, WS_POPUP | (c.front_shown ? WS_VISIBLE : 0));
        pump();
        ASSERT_FALSE(mouse_moves().empty());   // the first window under the cursor heard of it
        recorder().clear();
        pump();
        ASSERT_TRUE(mouse_moves().empty());    // nothing changed: nothing more

        const HWND made = c.change(w);
        pump();
        const HWND hearer = c.hearer == Hearer::Back ? w.back : c.hearer == Hearer::Front ? w.front : made;
        if (c.hearer == Hearer::None) {
            EXPECT_EQ(mouse_moves(), std::vector<Heard>{});
            continue;
        }
        EXPECT_EQ(mouse_moves(), (std::vector<Heard>{{hearer, c.x, c.y}}));
        // Through the usual mouse path: the cursor shape is asked for first.
        EXPECT_EQ(recorder().messages(hearer, {WM_SETCURSOR, WM_MOUSEMOVE}), (std::vector<UINT>{WM_SETCURSOR, WM_MOUSEMOVE}));
    }
}

}  // namespace
