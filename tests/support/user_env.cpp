// USER test environment: headless display, virtual clock and the recording window class.
#include "user_env.h"

#include "platform/base/state.h"
#include "platform/display/display.h"
#include "platform/kernel/api_call.h"
#include "platform/user/user.h"

namespace user_test {

namespace {
// Sets up and tears down the process-wide state USER tests share: the current display, the clock,
// the injected faults, USER itself and one Recorder. Messages to a "Rec" or "RecDbl" window arrive
// in RecordingProc, which logs them before the Recorder's handler or DefWindowProc answers. Since
// this state is global, two UserEnv objects must not overlap.
surface::Surface desktop_picture(int w, int h) { return surface::Surface(w, h, kDesktopPixel); }
}  // namespace

UserEnv::UserEnv(int width, int height, With with)
{
    m_display.emplace(width, height, m_clock, desktop_picture(width, height));
    base::set_clock(&m_clock);
    display::set_current(&*m_display);
    kernel::faults::clear();
    user::reset_for_tests();
    recorder() = Recorder{};
    if (with == With::RecordingClasses)
        register_recording_classes();
}

UserEnv::~UserEnv()
{
    // USER is reset while the display and clock are still installed. Both pointers are dropped in
    // this body because m_display and m_clock are destroyed right after it.
    user::reset_for_tests();
    kernel::faults::clear();
    recorder() = Recorder{};
    display::set_current(nullptr);
    base::reset_for_tests();
}

Recorder& recorder()
{
    static Recorder r;
    return r;
}

std::vector<UINT> Recorder::messages(HWND hwnd, std::vector<UINT> filter) const
{
    std::vector<UINT> out;
    for (const Seen& s : seen) {
        if (hwnd && s.hwnd != hwnd)
            continue;
        if (!filter.empty() && std::find(filter.begin(), filter.end(), s.msg) == filter.end())
            continue;
        out.push_back(s.msg);
    }
    return out;
}

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Recorder& r = recorder();
    // Logged before the handler runs, so messages the handler itself sends appear after this one.
    r.seen.push_back({hwnd, msg, wParam, lParam});
    if (r.handler)
        if (std::optional<LRESULT> answer = r.handler(hwnd, msg, wParam, lParam))
            return *answer;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

void register_recording_classes(HINSTANCE instance)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.hInstance = instance;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "Rec";
    RegisterClass(&wc);
    wc.style = CS_DBLCLKS;
    wc.lpszClassName = "RecDbl";
    RegisterClass(&wc);
}

HWND make_popup(int x, int y, int cx, int cy, DWORD ex_style, DWORD style)
{
    return CreateWindowEx(ex_style, "Rec", "", style, x, y, cx, cy, 0, 0, 1, nullptr);
}

void pump()
{
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        // PM_REMOVE has already taken WM_QUIT off the queue, so a later pump() does not see it
        // again.
        if (msg.message == WM_QUIT)
            break;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

}  // namespace user_test
