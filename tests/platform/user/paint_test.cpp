// Painting: erase and paint DCs, clipping by the windows above, uncovering, frames.
#include <gtest/gtest.h>

#include <functional>

#include "platform/gdi/dc.h"
#include "platform/user/user.h"
#include "tests/support/user_env.h"

using namespace user_test;

namespace {

// Paints windows on the test screen and reads single pixels back to see how far the painting
// reached. Windows erase to white and the handlers fill with black, so a pixel's colour tells who
// painted it last. Recorded messages and a kept PAINTSTRUCT show which erase and paint steps ran.
// Invalidating only marks an area, so pixels are read after pump() or after a call that paints at
// once. Where DCs are used directly, the test ends by checking that none is left alive.
constexpr uint32_t kWhite = 0x00FFFFFF;
constexpr uint32_t kBlack = 0x00000000;
constexpr uint32_t kNavy = 0x00000080;

void fill_client_black(HWND hwnd, HDC hdc)
{
    RECT rc;
    GetClientRect(hwnd, &rc);
    // Asks for the whole client area each time; whatever stays white was held back by the clipping
    // of the DC, which is what the tests measure.
    FillRect(hdc, &rc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

TEST(Paint, EraseDcIsClippedToTheAreaBeingErased)
{
    UserEnv env(With::RecordingClasses);
    HWND w = make_popup(0, 0, 40, 30);
    pump();
    ASSERT_EQ(env.pixel(20, 20), kWhite);
    std::optional<LRESULT> erase_answer = 1;
    PAINTSTRUCT seen{};
    // BeginPaint sends WM_ERASEBKGND, so this handler is entered again from its own WM_PAINT
    // branch. erase_answer is read by reference at each call, which lets the cases below change
    // it.
    recorder().handler = [&](HWND hwnd, UINT msg, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_ERASEBKGND) {
            fill_client_black(hwnd, wp);
            return erase_answer;
        }
        if (msg == WM_PAINT) {
            BeginPaint(hwnd, &seen);
            EndPaint(hwnd, &seen);
            return 0;
        }
        return std::nullopt;
    };
    // Right and bottom are exclusive: 9, 9 is the last pixel turned black and 10, 10 stays white.
    RECT r{5, 5, 10, 10};
    InvalidateRect(w, &r, TRUE);
    pump();
    EXPECT_EQ(env.pixel(5, 5), kBlack);
    EXPECT_EQ(env.pixel(9, 9), kBlack);
    EXPECT_EQ(env.pixel(4, 4), kWhite);
    EXPECT_EQ(env.pixel(10, 10), kWhite);
    EXPECT_EQ(seen.rcPaint.left, 5);
    EXPECT_EQ(seen.rcPaint.bottom, 10);
    EXPECT_FALSE(seen.fErase);

    struct Case {
        const char* name;
        BOOL erase;
        std::optional<LRESULT> answer;
        bool erase_sent;
        BOOL fErase;
    };
    // A nonzero answer to WM_ERASEBKGND means erased, so fErase is FALSE; 0 hands the job on to
    // the painter through fErase. With no erase asked for, the answer is never used.
    const Case cases[] = {
        {"erase done", TRUE, 1, true, FALSE},
        {"erase left to the paint", TRUE, 0, true, TRUE},
        {"no erase asked", FALSE, 1, false, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder().clear();
        erase_answer = c.answer;
        // Cleared so that a case in which no paint comes cannot pass on the values left by the one
        // before.
        seen = PAINTSTRUCT{};
        InvalidateRect(w, &r, c.erase);
        pump();
        EXPECT_EQ(!recorder().messages(w, {WM_ERASEBKGND}).empty(), c.erase_sent);
        EXPECT_EQ(seen.fErase, c.fErase);
    }
    EXPECT_EQ(gdi::live_dcs(), 0u);
}

TEST(Paint, GetDcIsClippedByTheWindowsAbove)
{
    UserEnv env(With::RecordingClasses);
    HWND below = make_popup(0, 0, 64, 48);
    HWND above = make_popup(10, 10, 20, 20, WS_EX_TOPMOST);
    ASSERT_TRUE(below && above);
    pump();
    // Activating the lower window cannot lift it over a topmost one.
    SetActiveWindow(below);
    pump();
    HDC hdc = GetDC(below);
    ASSERT_NE(hdc, 0);
    fill_client_black(below, hdc);
    ReleaseDC(below, hdc);
    EXPECT_EQ(env.pixel(5, 5), kBlack);
    EXPECT_EQ(env.pixel(63, 47), kBlack);
    // The popup covers 10 to 29 in both directions, so the three points are its first pixel, its
    // last and the one just past it.
    EXPECT_EQ(env.pixel(10, 10), kWhite);   // under the topmost popup: untouched
    EXPECT_EQ(env.pixel(29, 29), kWhite);
    EXPECT_EQ(env.pixel(30, 30), kBlack);

    // Uncovering: only the area the popup leaves is painted again, below.
    recorder().clear();
    PAINTSTRUCT seen{};
    recorder().handler = [&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // Only WM_PAINT is answered here, so the erase goes to the default handling, which fills
        // with the white class brush.
        if (msg == WM_PAINT && hwnd == below) {
            BeginPaint(hwnd, &seen);
            EndPaint(hwnd, &seen);
            return 0;
        }
        return std::nullopt;
    };
    DestroyWindow(above);
    pump();
    EXPECT_EQ(seen.rcPaint.left, 10);
    EXPECT_EQ(seen.rcPaint.top, 10);
    EXPECT_EQ(seen.rcPaint.right, 30);
    EXPECT_EQ(seen.rcPaint.bottom, 30);
    EXPECT_TRUE(seen.fErase == FALSE);   // the class brush erased it
    EXPECT_EQ(env.pixel(15, 15), kWhite);
    EXPECT_EQ(env.pixel(5, 5), kBlack);   // not painted again
    EXPECT_EQ(gdi::live_dcs(), 0u);
}

TEST(Paint, TheDesktopShowsItsPictureWhereAWindowWas)
{
    UserEnv env(With::RecordingClasses);
    HWND w = make_popup(5, 5, 20, 10);
    pump();
    EXPECT_EQ(env.pixel(10, 10), kWhite);
    EXPECT_EQ(env.pixel(30, 30), kDesktopPixel);
    ShowWindow(w, SW_HIDE);
    pump();
    EXPECT_EQ(env.pixel(10, 10), kDesktopPixel);
    ShowWindow(w, SW_SHOW);
    pump();
    EXPECT_EQ(env.pixel(10, 10), kWhite);
    MoveWindow(w, 30, 30, 20, 10, TRUE);
    pump();
    EXPECT_EQ(env.pixel(10, 10), kDesktopPixel);
    EXPECT_EQ(env.pixel(35, 35), kWhite);
}

TEST(Paint, AChildsFrameIsPaintedAgainAfterItsParentPaintsOverIt)
{
    // The parent, without WS_CLIPCHILDREN, erases white over the black border of its child.
    struct Case {
        const char* name;
        DWORD parent_clip;
        bool painted_first;   // the first paint done before the repaint
        std::function<void(HWND parent)> repaint;
    };
    // The first case paints parent and child together for the first time. The third and fourth
    // never pump, so the child's frame has to be back before UpdateWindow or RedrawWindow returns.
    const Case cases[] = {
        {"shown with its child", 0, false, [](HWND) { pump(); }},
        {"parent invalidated", 0, true, [](HWND p) { InvalidateRect(p, nullptr, TRUE); pump(); }},
        {"parent updated at once", 0, true, [](HWND p) { InvalidateRect(p, nullptr, TRUE); UpdateWindow(p); }},
        {"parent erased at once", 0, true,
         [](HWND p) { RedrawWindow(p, nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW); }},
        {"parent clipping its children", WS_CLIPCHILDREN, true, [](HWND p) { InvalidateRect(p, nullptr, TRUE); pump(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserEnv env(With::RecordingClasses);
        HWND parent = make_popup(0, 0, 40, 30, 0, WS_POPUP | WS_VISIBLE | c.parent_clip);
        HWND child = CreateWindow("Rec", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 8, 20, 12, parent, 1, 1, nullptr);
        if (c.painted_first)
            pump();
        recorder().clear();
        c.repaint(parent);
        // The child covers 10 to 29 across and 8 to 19 down; these are the corners and then a
        // point on each edge of its border.
        for (const auto& [x, y] : {std::pair{10, 8}, {29, 8}, {10, 19}, {29, 19}, {20, 8}, {20, 19}, {10, 14}, {29, 14}})
            EXPECT_EQ(env.pixel(x, y), kBlack) << x << "," << y;
        EXPECT_EQ(env.pixel(20, 14), kWhite);   // the child's own client area
        std::vector<UINT> order;
        // Keeps just the parent's erase and the child's frame paint. The erase has to come first,
        // or it would wipe the frame out.
        for (const Seen& s : recorder().seen)
            if ((s.hwnd == parent && s.msg == WM_ERASEBKGND) || (s.hwnd == child && s.msg == WM_NCPAINT))
                order.push_back(s.msg);
        // With WS_CLIPCHILDREN nothing of the child was painted over, so its frame is not owed.
        const std::vector<UINT> expected = c.parent_clip ? std::vector<UINT>{WM_ERASEBKGND}
                                                         : std::vector<UINT>{WM_ERASEBKGND, WM_NCPAINT};
        EXPECT_EQ(order, expected);
    }
}

TEST(Paint, FramesFollowTheStyleAndTheActivation)
{
    UserEnv env(With::RecordingClasses);
    struct Case {
        const char* name;
        DWORD style;
        DWORD ex_style;
        RECT client;   // in window coordinates
    };
    // The caption adds 19 rows to the top of the frame: 1 + 19 = 20 with the thin border, 4 + 19 =
    // 23 with the dialog frame.
    const Case cases[] = {
        {"border", WS_POPUP | WS_BORDER, 0, {1, 1, 39, 29}},
        {"caption", WS_POPUP | WS_CAPTION, 0, {1, 20, 39, 29}},
        {"modal dialog frame", WS_POPUP | WS_CAPTION, WS_EX_DLGMODALFRAME, {4, 23, 36, 26}},
        {"sizing frame", WS_POPUP | WS_THICKFRAME, 0, {4, 4, 36, 26}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND w = CreateWindowEx(c.ex_style, "Rec", "", c.style, 0, 0, 40, 30, 0, 0, 1, nullptr);
        RECT rc;
        GetClientRect(w, &rc);
        // The window stands at 0, 0 on the screen, so the screen position of its client origin is
        // also the thickness of the frame. The client rectangle itself starts at 0, 0, so in the
        // border case rc.right is 39 - 1 = 38.
        POINT origin{0, 0};
        ClientToScreen(w, &origin);
        EXPECT_EQ(origin.x, c.client.left);
        EXPECT_EQ(origin.y, c.client.top);
        EXPECT_EQ(rc.right, c.client.right - c.client.left);
        EXPECT_EQ(rc.bottom, c.client.bottom - c.client.top);
        DestroyWindow(w);
    }

    HWND a = CreateWindowEx(WS_EX_DLGMODALFRAME, "Rec", "", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 40, 30, 0, 0, 1,
                            nullptr);
    pump();
    EXPECT_EQ(env.pixel(0, 0), kBlack);    // outer line
    EXPECT_EQ(env.pixel(2, 15), kNavy);    // the active dialog frame's band
    EXPECT_EQ(env.pixel(20, 10), kNavy);   // caption bar
    EXPECT_EQ(env.pixel(20, 22), kBlack);  // line under the caption
    EXPECT_EQ(env.pixel(20, 24), kWhite);  // client area
    // b lies clear of a, so a's pixels can change only because it lost the activation.
    HWND b = make_popup(50, 40, 10, 5);
    pump();
    ASSERT_EQ(GetActiveWindow(), b);
    EXPECT_EQ(env.pixel(20, 10), kWhite);  // inactive caption
    EXPECT_EQ(env.pixel(2, 15), kWhite);
    (void)a;
}

}  // namespace
