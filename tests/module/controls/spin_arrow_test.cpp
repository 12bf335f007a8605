// The spin-arrow control in process: halves and the dividing row, notifications with their
// repeats, Shift, the ignored other button, dragging, and the odd-width helper.
#include <gtest/gtest.h>

#include "module/controls/spin_arrow.h"
#include "module/frame/frame.h"
#include "platform/kernel/api_call.h"
#include "platform/kernel/task.h"
#include "platform/user/user.h"
#include "tests/support/module_windir.h"
#include "tests/support/user_env.h"

using display::InputEvent;
using Kind = display::InputEvent::Kind;

namespace {

// Passed as the child's menu handle, which makes it the control's identifier; codes() expects it
// back in each notification.
constexpr int SpinId = 7;
constexpr int Top = 100;   // window rectangle rows 100 to 114

// The module as the running task, so that procedure instances can be made for it; its
// Windows directory (the instance lock) is a private temporary one.
struct Fixture {
    // Members are built in the order written and destroyed in reverse: the directory exists before
    // the task starts, and env goes away while the task still stands.
    module_test::TempWindowsDir windir;
    kernel::TaskScope task{ tessaring_module_image() };
    std::vector<uint32_t> times;   // of each WM_VSCROLL the parent got, on the virtual clock
    user_test::UserEnv env{ 200, 200, user_test::With::RecordingClasses };
    HWND parent = 0;
    HWND spin = 0;
    // The instance must be set before the class is registered and the window created, as both take
    // it.
    Fixture()
    {
        ModuleInstance = task.instance();
        RegisterSpinControl(ModuleInstance);
        parent = user_test::make_popup(0, 0, 200, 200);
        spin = CreateWindow("cpArrow", "", WS_CHILD | WS_VISIBLE, 10, Top, 15, 15, parent,
                            static_cast<HMENU>(SpinId), ModuleInstance, nullptr);
        // Delivers what creating the windows left queued, so that clearing the recorder afterwards
        // gives each test an empty list to start from.
        user_test::pump();
        user_test::recorder().clear();
        // Only notes the time; returning no value leaves the answer to the recorder. The entries
        // in times therefore pair up with the WM_VSCROLL messages that codes() later picks out.
        user_test::recorder().handler = [this](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (hwnd == parent && msg == WM_VSCROLL)
                times.push_back(env.clock().now_ms());
            return std::nullopt;
        };
    }
    Fixture(const Fixture&) = delete;   // the recorder's handler holds this
    Fixture& operator=(const Fixture&) = delete;
    // Coordinates are those of the screen, not of the control: x 15 lies inside its columns 10 to
    // 24, and y 103 is its row 3. Events wait in the display's queue until run_until works through
    // them.
    void queue(Kind kind, int x, int y, uint32_t t, display::Button button = display::Button::Left)
    {
        InputEvent e;
        e.kind = kind;
        e.x = x;
        e.y = y;
        e.button = button;
        e.time_ms = t;
        env.display().queue_input(e);
    }
    void key(Kind kind, uint16_t vk, uint32_t t)
    {
        InputEvent e;
        e.kind = kind;
        e.vk = vk;
        e.time_ms = t;
        env.display().queue_input(e);
    }
    // Runs the loop until the clock reaches the time, then what is left.
    void run_until(uint32_t ms)
    {
        MSG msg;
        // The time is tested before each fetch, so the message that brings the clock to the limit
        // is still dispatched. WM_QUIT also ends the loop.
        while (env.clock().now_ms() < ms && GetMessage(&msg, 0, 0, 0))
            DispatchMessage(&msg);
        user_test::pump();
    }
    // The scroll codes the parent got, each with its time.
    std::vector<std::pair<int, uint32_t>> timed_codes() const
    {
        const std::vector<int> all = codes();
        // A function that returns a value cannot use ASSERT, so a mismatch is recorded here and
        // the loop below stops at the shorter list.
        EXPECT_EQ(all.size(), times.size());
        std::vector<std::pair<int, uint32_t>> out;
        for (size_t i = 0; i < all.size() && i < times.size(); ++i)
            out.emplace_back(all[i], times[i]);
        return out;
    }
    // The scroll codes the parent got, in order; each names the control.
    std::vector<int> codes() const
    {
        std::vector<int> out;
        for (const user_test::Seen& s : user_test::recorder().seen) {
            if (s.hwnd == parent && s.msg == WM_VSCROLL) {
                // The low word of lParam carries the identifier and the high word the control's
                // window handle.
                EXPECT_EQ(LOWORD(static_cast<DWORD>(s.lParam)), SpinId);
                EXPECT_EQ(HIWORD(static_cast<DWORD>(s.lParam)), spin);
                out.push_back(s.wParam);
            }
        }
        return out;
    }
};

}  // namespace

// The 15 rows split into 7, 1 and 7: rows 100 to 106, the divider at 107, and rows 108 to 114.
// Codes 0, 1 and 8 are line up, line down and end scroll. A press on the divider must not leave
// the mouse captured either.
TEST(SpinArrow, TheRowsOfEachHalfAndTheDividingRow)
{
    struct Case { int y; std::vector<int> codes; const char* why; };
    const Case cases[] = {
        { 100, { 0, 8 }, "top row: upper half" },
        { 106, { 0, 8 }, "last row of the upper half" },
        { 107, {}, "the dividing row belongs to neither half: no press" },
        { 108, { 1, 8 }, "first row of the lower half" },
        { 114, { 1, 8 }, "bottom row" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Fixture f;
        f.queue(Kind::ButtonDown, 15, c.y, 10);
        f.queue(Kind::ButtonUp, 15, c.y, 20);   // released before any repeat
        f.run_until(30);
        EXPECT_EQ(f.codes(), c.codes);
        EXPECT_EQ(GetCapture(), 0);
    }
}

// The first two codes come from the ordinary left click, the last two from the double click sent
// after it. The half chosen by the click decides between top and bottom, or between the two thumb
// codes for the right button.
TEST(SpinArrow, ADoubleClickSendsTheEndCodesOfTheHalfThePressRecorded)
{
    struct Case { UINT msg; int y; std::vector<int> codes; };
    const Case cases[] = {
        { WM_LBUTTONDBLCLK, 103, { SB_LINEUP, SB_ENDSCROLL, SB_TOP, SB_ENDSCROLL } },
        { WM_LBUTTONDBLCLK, 110, { SB_LINEDOWN, SB_ENDSCROLL, SB_BOTTOM, SB_ENDSCROLL } },
        { WM_RBUTTONDBLCLK, 103, { SB_LINEUP, SB_ENDSCROLL, SB_THUMBPOSITION, SB_ENDSCROLL } },
        { WM_RBUTTONDBLCLK, 110, { SB_LINEDOWN, SB_ENDSCROLL, SB_THUMBTRACK, SB_ENDSCROLL } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        Fixture f;
        f.queue(Kind::ButtonDown, 15, c.y, 10);
        f.queue(Kind::ButtonUp, 15, c.y, 20);
        f.run_until(30);
        // The class has no CS_DBLCLKS, so only a sender can deliver one; it reads the
        // position of the last message, the release.
        SendMessage(f.spin, c.msg, 0, MAKELPARAM(5, static_cast<WORD>(c.y - Top)));
        EXPECT_EQ(f.codes(), c.codes);
        EXPECT_EQ(GetCapture(), 0);
    }
}

TEST(SpinArrow, AHeldButtonRepeatsAfter200ThenEvery50)
{
    struct Case { display::Button button; int y; int code; };
    const Case cases[] = {
        { display::Button::Left, 103, SB_LINEUP },
        { display::Button::Left, 110, SB_LINEDOWN },
        { display::Button::Right, 103, SB_PAGEUP },
        { display::Button::Right, 110, SB_PAGEDOWN },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Fixture f;
        f.queue(Kind::ButtonDown, 15, c.y, 10, c.button);
        f.queue(Kind::ButtonUp, 15, c.y, 520, c.button);
        f.run_until(530);
        // One at the press, the first repeat 200 ms later, then one every 50 ms; the end at the release.
        std::vector<std::pair<int, uint32_t>> expected;
        // Pressed at 10, so the first repeat falls at 210 and the eighth code at 510. The next
        // would be due at 560, after the release at 520.
        for (uint32_t t : { 10u, 210u, 260u, 310u, 360u, 410u, 460u, 510u })
            expected.emplace_back(c.code, t);
        expected.emplace_back(SB_ENDSCROLL, 520u);
        EXPECT_EQ(f.timed_codes(), expected);
        // The release must also stop the repeat timer, not just send the end code.
        EXPECT_EQ(user::live_timers(), 0u);
    }
}

// The button stays down for 590 ms, long enough for many repeats, yet one code and the end are
// expected.
TEST(SpinArrow, ShiftSendsTheEndCodesAtOnceWithoutRepeats)
{
    struct Case { display::Button button; int y; int code; };
    const Case cases[] = {
        { display::Button::Left, 103, SB_TOP },
        { display::Button::Left, 110, SB_BOTTOM },
        { display::Button::Right, 103, SB_THUMBPOSITION },
        { display::Button::Right, 110, SB_THUMBTRACK },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Fixture f;
        // Shift goes down before the press and comes up after the release, so it is held for the
        // whole press.
        f.key(Kind::KeyDown, VK_SHIFT, 5);
        f.queue(Kind::ButtonDown, 15, c.y, 10, c.button);
        f.queue(Kind::ButtonUp, 15, c.y, 600, c.button);
        f.key(Kind::KeyUp, VK_SHIFT, 610);
        f.run_until(620);
        EXPECT_EQ(f.codes(), (std::vector<int>{ c.code, SB_ENDSCROLL }));
    }
}

TEST(SpinArrow, DraggingMovesTheInversionAndTheCodes)
{
    Fixture f;
    // Both halves are sampled before the press; later samples at the same points are compared with
    // these to tell inverted from normal.
    const uint32_t upper = f.env.pixel(17, 103);
    const uint32_t lower = f.env.pixel(17, 110);
    f.queue(Kind::ButtonDown, 15, 103, 10);
    // Stops before the first repeat, so the inversion seen comes from the press itself.
    f.run_until(15);
    EXPECT_NE(f.env.pixel(17, 103), upper) << "the pressed half shows inverted";
    f.queue(Kind::MouseMove, 15, 110, 300);
    // Column 60 is right of the control, which ends at column 24, while the button is still held.
    f.queue(Kind::MouseMove, 60, 110, 500);
    f.queue(Kind::ButtonUp, 60, 110, 800);
    f.run_until(310);
    EXPECT_EQ(f.env.pixel(17, 103), upper);
    EXPECT_NE(f.env.pixel(17, 110), lower);
    f.run_until(510);
    EXPECT_EQ(f.env.pixel(17, 110), lower) << "outside both halves nothing is inverted";
    f.run_until(810);
    std::vector<int> codes = f.codes();
    // Also keeps codes.size() - 1 below from wrapping round on an empty list.
    ASSERT_GE(codes.size(), 4u);
    // Up codes, then down codes while over the lower half, nothing outside, the end at release.
    size_t i = 0;
    while (i < codes.size() && codes[i] == SB_LINEUP)
        ++i;
    EXPECT_GE(i, 2u);
    size_t downs = 0;
    while (i < codes.size() && codes[i] == SB_LINEDOWN)
        ++i, ++downs;
    EXPECT_GE(downs, 2u);
    // Over the lower half from 300 to 500, an unbroken 50 ms rhythm gives repeats at 310, 360, 410
    // and 460; the bounds leave room around those four.
    EXPECT_LE(downs, 5u);
    // Exactly one code may remain after the ups and downs, so the time spent outside, from 500 to
    // 800, must have added none.
    ASSERT_EQ(i, codes.size() - 1);
    EXPECT_EQ(codes.back(), static_cast<int>(SB_ENDSCROLL));
}

// Right goes down and up while left is held. Had it counted as a press of its own, a page code or
// a second end code would appear. The left release at 100 comes before the first repeat is due.
TEST(SpinArrow, TheOtherButtonsReleaseIsIgnoredDuringAPress)
{
    Fixture f;
    f.queue(Kind::ButtonDown, 15, 103, 10);
    f.queue(Kind::ButtonDown, 15, 103, 20, display::Button::Right);
    f.queue(Kind::ButtonUp, 15, 103, 30, display::Button::Right);
    f.queue(Kind::ButtonUp, 15, 103, 100);
    f.run_until(110);
    EXPECT_EQ(f.codes(), (std::vector<int>{ SB_LINEUP, SB_ENDSCROLL }));
}

// The result tells whether the width was odd already: 20 gives 0 and grows to 21, while 21 gives 1
// and stays. The left edge and the height must not move.
TEST(SpinArrow, MakeSpinWidthOddWidensAnEvenControlToTheRight)
{
    struct Case { int width; int result; int after; };
    const Case cases[] = { { 20, 0, 21 }, { 21, 1, 21 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        Fixture f;
        MoveWindow(f.spin, 10, Top, c.width, 15, FALSE);
        EXPECT_EQ(MakeSpinWidthOdd(f.spin), c.result);
        RECT r;
        GetWindowRect(f.spin, &r);
        EXPECT_EQ(r.left, 10);
        EXPECT_EQ(r.right - r.left, c.after);
        EXPECT_EQ(r.bottom - r.top, 15);
    }
}

TEST(SpinArrow, WithoutATimerProcedureThePressEndsAtOnce)
{
    Fixture f;
    // Armed only after the fixture is built, so the setup does not use up the fault. The button is
    // then held for 590 ms, where a working timer would have added repeats.
    kernel::faults::arm("MakeProcInstance", 1);
    f.queue(Kind::ButtonDown, 15, 103, 10);
    f.queue(Kind::ButtonUp, 15, 103, 600);
    f.run_until(610);
    EXPECT_EQ(f.codes(), (std::vector<int>{ SB_LINEUP, SB_ENDSCROLL }));
    EXPECT_EQ(GetCapture(), 0);
}

// Here the procedure instance is available and the timer is what fails. The press still sends its
// first code, no repeats follow, and the end code arrives once.
TEST(SpinArrow, WithoutATimerThePressEndsAtTheRelease)
{
    Fixture f;
    kernel::faults::arm("SetTimer", 1);
    f.queue(Kind::ButtonDown, 15, 110, 10);
    f.queue(Kind::ButtonUp, 15, 110, 600);
    f.run_until(610);
    EXPECT_EQ(f.codes(), (std::vector<int>{ SB_LINEDOWN, SB_ENDSCROLL }));
}
