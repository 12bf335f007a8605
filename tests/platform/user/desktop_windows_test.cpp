// Top-level windows on desktop windows of their own, as in configure mode on a desktop, here on
// the headless display's in-memory desktop: each top-level draws on its own surface, the desktop
// hears what USER decides, and what the desktop reports becomes what Windows does. The caption
// drag runs on both arrangements.
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "platform/display/window_set.h"
#include "platform/user/window.h"
#include "tests/support/user_env.h"

using namespace user_test;

namespace {

using Kind = display::InputEvent::Kind;
using Entry = display::WindowSet::Entry;

// The tests work in two directions: they call USER functions and read the WindowSet's entries, or
// they queue desktop events and read USER's state and the recorded messages. A window's
// desktop_window id links the two sides. Recorded messages pile up until cleared, so a test clears
// them before the step whose messages it counts.
constexpr uint32_t kWhite = 0x00FFFFFF;
constexpr uint32_t kBlack = 0x00000000;

using Corners = std::array<int, 4>;   // left, top, right, bottom

// Right and bottom are exclusive: a 30 by 20 window at (4, 4) gives {4, 4, 34, 24}.
Corners window_rect(HWND hwnd)
{
    RECT r;
    GetWindowRect(hwnd, &r);
    return {r.left, r.top, r.right, r.bottom};
}

class DesktopWindows : public testing::Test {
protected:
    UserEnv env{With::RecordingClasses};
    // Declared after env because it is initialised from it, and members are initialised in
    // declaration order. It also switches the display over before a test creates its first window.
    display::WindowSet& desk = env.display().use_desktop_windows();

    static display::WindowId id_of(HWND hwnd)
    {
        const user::Window* w = user::find_window(hwnd);
        // A handle without a window gives 0, which report uses for an activation that went to
        // another program.
        return w ? w->desktop_window : 0;
    }
    const Entry& entry(HWND hwnd)
    {
        const Entry* e = desk.find(id_of(hwnd));
        EXPECT_TRUE(e) << "no desktop window for " << hwnd;
        // A miss fails the test but still returns an empty entry, so the caller's next checks do
        // not go through a null pointer.
        static const Entry none;
        return e ? *e : none;
    }
    // What the desktop says, heard with the next look at the queue.
    void report(Kind kind, HWND about, int x = 0, int y = 0)
    {
        display::InputEvent e;
        e.kind = kind;
        e.window = id_of(about);
        e.x = x;
        e.y = y;
        e.time_ms = env.clock().now_ms();
        env.display().queue_input(e);
        // The event takes effect only in this pump, so callers can check the outcome as soon as
        // report returns.
        pump();
    }
    static size_t count(HWND hwnd, UINT msg) { return recorder().messages(hwnd, {msg}).size(); }
};

TEST_F(DesktopWindows, EachTopLevelDrawsOnItsOwnSurfaceAndNoneHidesAnother)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = 1;
    // Black sets the child apart from its white parent; DefWindowProc erases with this brush.
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = "Black";
    ASSERT_TRUE(RegisterClass(&wc));
    const HWND back = make_popup(4, 4, 30, 20);
    const HWND front = make_popup(10, 10, 30, 20);
    // At (2, 3) and 6 by 5 in size, the child covers columns 2 to 7 and rows 3 to 7. That makes
    // (7, 7) its last pixel, and (8, 8) belongs to the parent again.
    CreateWindow("Black", "", WS_CHILD | WS_VISIBLE, 2, 3, 6, 5, back, 0, 1, nullptr);
    pump();

    const Entry& b = entry(back);
    const Entry& f = entry(front);
    EXPECT_EQ(b.rect, (surface::Rect{4, 4, 34, 24}));
    EXPECT_EQ(f.rect, (surface::Rect{10, 10, 40, 30}));
    EXPECT_TRUE(b.shown && f.shown);
    // The stacking order lists the topmost window first.
    EXPECT_EQ(desk.stacking(), (std::vector<display::WindowId>{id_of(front), id_of(back)}));
    // The back window is whole where the front one lies over it: that overlap is the desktop's.
    EXPECT_EQ(b.surface.pixel(20, 15), kWhite);
    // Surface coordinates start at the window's own corner: this last pixel lies at (33, 23) on
    // the desktop, under the front window.
    EXPECT_EQ(b.surface.pixel(29, 19), kWhite);
    EXPECT_EQ(f.surface.pixel(0, 0), kWhite);
    // A child draws at its place in its top-level's surface.
    EXPECT_EQ(b.surface.pixel(2, 3), kBlack);
    EXPECT_EQ(b.surface.pixel(7, 7), kBlack);
    EXPECT_EQ(b.surface.pixel(8, 8), kWhite);
    // The screen shows none of it; GetDC(NULL) still draws there.
    EXPECT_EQ(env.pixel(20, 15), kDesktopPixel);
    const HDC screen = GetDC(0);
    const RECT all{0, 0, 64, 48};
    FillRect(screen, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(0, screen);
    EXPECT_EQ(env.pixel(20, 15), kBlack);
    // Filling the whole screen leaves the window's own surface untouched.
    EXPECT_EQ(b.surface.pixel(20, 15), kWhite);
}

TEST_F(DesktopWindows, TheDesktopHearsWhatUserDecides)
{
    const HWND a = make_popup(4, 4, 30, 20);
    const HWND b = make_popup(10, 10, 30, 20);
    pump();
    // Drops the messages from creation and first painting, which would spoil the counts below.
    recorder().clear();

    // A move takes the desktop window along with its pixels: nothing to paint again.
    SetWindowPos(a, 0, 20, 8, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    pump();
    EXPECT_EQ(entry(a).rect, (surface::Rect{20, 8, 50, 28}));
    EXPECT_EQ(count(a, WM_PAINT) + count(a, WM_ERASEBKGND) + count(b, WM_PAINT), 0u);
    EXPECT_EQ(count(a, WM_MOVE), 1u);
    // A new size is a new surface, painted whole.
    SetWindowPos(a, 0, 0, 0, 12, 9, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    pump();
    EXPECT_EQ(entry(a).surface.width(), 12);
    // The last pixel of a 12 by 9 surface, so the painting reached its far corner.
    EXPECT_EQ(entry(a).surface.pixel(11, 8), kWhite);
    EXPECT_EQ(count(a, WM_PAINT), 1u);

    SetWindowText(a, "Titel \xC4");
    // The title arrives in the module's own bytes, not yet converted to UTF-8.
    EXPECT_EQ(entry(a).title, "Titel \xC4");
    SetActiveWindow(a);
    EXPECT_EQ(desk.active(), id_of(a));
    EXPECT_EQ(desk.stacking().front(), id_of(a));
    ShowWindow(a, SW_HIDE);
    EXPECT_FALSE(entry(a).shown);
    // Taken before the window is destroyed, since id_of could not find it afterwards.
    const display::WindowId gone = id_of(a);
    DestroyWindow(a);
    EXPECT_FALSE(desk.find(gone));
}

TEST_F(DesktopWindows, WhatTheDesktopReportsBecomesWhatWindowsDoes)
{
    const HWND a = make_popup(4, 4, 30, 20);
    const HWND b = make_popup(10, 10, 30, 20);
    pump();
    ASSERT_EQ(GetActiveWindow(), b);

    struct Case {
        const char* what;
        Kind kind;
        HWND about;
        int x, y;
        std::function<void()> check;
    };
    // The rows run in order on the same two windows, each from the state the last one left:
    // activation goes from b to a, then to no window, then back to a. The close comes last because
    // it destroys a.
    const Case cases[] = {
        {"a window manager's move", Kind::Moved, a, 40, 25,
         [&] {
             EXPECT_EQ(window_rect(a), (Corners{40, 25, 70, 45}));
             EXPECT_EQ(count(a, WM_MOVE), 1u);
             // Still the rectangle from creation: the entry changes when USER moves the window,
             // not when the desktop reports a move.
             EXPECT_EQ(entry(a).rect, (surface::Rect{4, 4, 34, 24})) << "the desktop is not told back";
             EXPECT_EQ(count(a, WM_PAINT), 0u);
         }},
        {"an expose", Kind::Exposed, a, 0, 0,
         [&] {
             EXPECT_EQ(count(a, WM_ERASEBKGND), 1u);
             EXPECT_EQ(count(a, WM_PAINT), 1u);
             EXPECT_EQ(count(b, WM_PAINT), 0u) << "only the window uncovered";
         }},
        {"the desktop's activation", Kind::Activated, a, 0, 0,
         [&] {
             EXPECT_EQ(GetActiveWindow(), a);
             EXPECT_EQ(recorder().messages(b, {WM_NCACTIVATE, WM_ACTIVATE}),
                       (std::vector<UINT>{WM_NCACTIVATE, WM_ACTIVATE}));
             // The set still names b, the last window USER activated itself; a call from USER
             // would have changed it to a.
             EXPECT_EQ(desk.active(), id_of(b)) << "the desktop gave it the keyboard itself: not told again";
         }},
        {"another program's activation", Kind::Activated, 0, 0, 0,
         [&] {
             EXPECT_EQ(GetActiveWindow(), HWND(0));
             EXPECT_EQ(GetFocus(), HWND(0));
             // Losing the activation to another program adds WM_ACTIVATEAPP to the two messages
             // that b got when a took over.
             EXPECT_EQ(recorder().messages(a, {WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP}),
                       (std::vector<UINT>{WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP}));
         }},
        {"the desktop's activation back", Kind::Activated, a, 0, 0,
         [&] {
             EXPECT_EQ(GetActiveWindow(), a);
             EXPECT_EQ(GetFocus(), a);
             EXPECT_EQ(count(a, WM_ACTIVATEAPP), 1u);
         }},
        {"a window manager's close", Kind::CloseRequest, a, 0, 0,
         [&] {
             const std::vector<Seen>& seen = recorder().seen;
             // Searches for the one message, because the default handling of the close records
             // others around it.
             EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [&](const Seen& s) {
                 return s.hwnd == a && s.msg == WM_SYSCOMMAND && s.wParam == SC_CLOSE;
             }));
             EXPECT_FALSE(IsWindow(a)) << "DefWindowProc's close";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder().clear();
        report(c.kind, c.about, c.x, c.y);
        c.check();
    }
}

TEST_F(DesktopWindows, AWindowAModalDialogDisabledHandsTheDesktopsDoingsToTheDialog)
{
    const HWND owner = make_popup(4, 4, 30, 20);
    const HWND modal = CreateWindowEx(0, "Rec", "", WS_POPUP | WS_VISIBLE, 10, 10, 20, 10, owner, 0, 1, nullptr);
    // Disabling the owner by hand puts it in the state a modal dialog leaves it in, without
    // running a dialog loop.
    EnableWindow(owner, FALSE);
    pump();
    ASSERT_EQ(GetActiveWindow(), modal);
    ASSERT_EQ(desk.active(), id_of(modal));
    recorder().clear();

    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"the desktop's activation", [&] { report(Kind::Activated, owner); }},
        {"a window manager's close", [&] { report(Kind::CloseRequest, owner); }},
        {"a click", [&] {
             display::InputEvent e;
             e.window = id_of(owner);
             // (6, 6) lies inside the owner but outside the dialog, which starts at (10, 10), so
             // the dialog does not get this click by position.
             e.x = 6;
             e.y = 6;
             e.time_ms = env.clock().now_ms();
             for (Kind k : {Kind::ButtonDown, Kind::ButtonUp}) {
                 e.kind = k;
                 env.display().queue_input(e);
             }
             pump();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        EXPECT_EQ(GetActiveWindow(), modal);
        EXPECT_EQ(desk.active(), id_of(modal)) << "the dialog takes the keyboard back";
        // An empty list means the disabled owner was neither activated, asked to close nor
        // clicked, not even for a moment.
        EXPECT_EQ(recorder().messages(owner, {WM_ACTIVATE, WM_NCACTIVATE, WM_SYSCOMMAND, WM_LBUTTONDOWN}),
                  std::vector<UINT>{});
        EXPECT_TRUE(IsWindow(owner));
    }
}

TEST_F(DesktopWindows, MouseEventsGoToTheWindowTheDesktopNames)
{
    const HWND back = make_popup(4, 4, 30, 20);
    const HWND front = make_popup(10, 10, 30, 20);
    pump();
    // back goes first, while front still lies above it, so choosing the window by position alone
    // would fail. The click makes back active, and front then has to win it back.
    for (HWND named : {back, front}) {
        SCOPED_TRACE(named == back ? "back" : "front");
        recorder().clear();
        display::InputEvent e;
        e.kind = Kind::ButtonDown;
        e.window = id_of(named);
        e.x = 20;   // where both lie
        e.y = 15;
        e.time_ms = env.clock().now_ms();
        env.display().queue_input(e);
        pump();
        EXPECT_EQ(count(named, WM_LBUTTONDOWN), 1u);
        EXPECT_EQ(count(named == back ? front : back, WM_LBUTTONDOWN), 0u);
        EXPECT_EQ(GetActiveWindow(), named);
    }
}

// The caption drag, on one screen and on desktop windows: the window keeps the grip under the
// pointer, and a click afterwards lands in it at its new place; Escape puts it back.
TEST(CaptionDrag, TheWindowFollowsThePointerUntilTheButtonComesUp)
{
    struct Case {
        const char* what;
        bool desktop_windows;
        bool escape;
        Corners expected;
    };
    // The pointer goes from (10, 6) to (30, 18), which is 20 right and 12 down, so the corner
    // moves from (2, 2) to (22, 14). The size stays 30 by 30, and Escape brings back the starting
    // rectangle.
    const Case cases[] = {
        {"one screen", false, false, {22, 14, 52, 44}},
        {"one screen, Escape", false, true, {2, 2, 32, 32}},
        {"desktop windows", true, false, {22, 14, 52, 44}},
        {"desktop windows, Escape", true, true, {2, 2, 32, 32}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserEnv env(With::RecordingClasses);
        // Switched before the window is created, so that the window gets a desktop window; on one
        // screen desk stays null and the id below is 0.
        display::WindowSet* desk = c.desktop_windows ? &env.display().use_desktop_windows() : nullptr;
        const HWND w = CreateWindow("Rec", "T", WS_POPUP | WS_CAPTION | WS_VISIBLE, 2, 2, 30, 30, 0, 0, 1, nullptr);
        pump();
        const display::WindowId id = desk ? user::find_window(w)->desktop_window : 0;
        uint32_t t = env.clock().now_ms();
        // t is captured by reference and rises by one with each event, so the events keep their
        // order in time.
        auto input = [&](Kind kind, int x, int y, uint16_t vk = 0) {
            display::InputEvent e;
            e.kind = kind;
            e.window = id;
            e.x = x;
            e.y = y;
            e.vk = vk;
            e.time_ms = t++;
            env.display().queue_input(e);
        };
        // The whole gesture, its ending included, is queued before the pump, because moving a
        // window by its caption runs a loop that ends only on the button coming up or on Escape.
        input(Kind::ButtonDown, 10, 6);   // on the caption
        input(Kind::MouseMove, 20, 12);
        input(Kind::MouseMove, 30, 18);
        if (c.escape)
            input(Kind::KeyDown, 0, 0, VK_ESCAPE);
        else
            input(Kind::ButtonUp, 30, 18);
        // Moves the clock past the last event's stamp, so none of them lies in the future when the
        // pump runs.
        env.clock().advance_to(t);
        pump();
        EXPECT_EQ(window_rect(w), c.expected);
        if (desk) {
            const surface::Rect r = desk->find(id)->rect;
            EXPECT_EQ((Corners{r.left, r.top, r.right, r.bottom}), c.expected) << "the desktop window went along";
        } else if (!c.escape) {
            // (3, 5) was inside the old rectangle and lies left of the new one, which starts at
            // 22.
            EXPECT_EQ(env.pixel(3, 5), kDesktopPixel) << "what it uncovered is the desktop again";
        }
        recorder().clear();
        // Five in from the left and three up from the bottom is below the caption, in the client
        // area. It is worked out from the expected place, so a window left elsewhere would get
        // other coordinates or miss the click.
        POINT at{static_cast<int16_t>(c.expected[0] + 5), static_cast<int16_t>(c.expected[3] - 3)};
        input(Kind::ButtonDown, at.x, at.y);
        env.clock().advance_to(t);
        pump();
        const std::vector<Seen>& seen = recorder().seen;
        const auto down = std::find_if(seen.begin(), seen.end(), [](const Seen& s) { return s.msg == WM_LBUTTONDOWN; });
        ASSERT_NE(down, seen.end()) << "the click lands in its client area";
        // Converts the point in place, so it must follow the input call, which needs screen
        // coordinates; WM_LBUTTONDOWN reports client ones.
        ScreenToClient(w, &at);
        EXPECT_EQ(down->lParam, MAKELPARAM(at.x, at.y));
    }
}

}  // namespace
