// What the platform does not do yet: a call asking for it fails, is said once on stderr and each
// time in the trace, and changes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/diagnostics.h"
#include "platform/gdi/dc.h"
#include "platform/kernel/api_call.h"
#include "platform/user/user.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/user_env.h"

using namespace user_test;

namespace {

size_t count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST(Fixme, AnUndeclaredFlagFailsTheCallAndIsReportedOnce)
{
    UserEnv env(With::RecordingClasses);
    const HWND shown = make_popup(0, 0, 20, 20);
    pump();
    const HDC hdc = GetDC(shown);
    const HMENU menu = GetSystemMenu(CreateWindow("Rec", "", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 20, 20, 0, 0,
                                                  1, nullptr),
                                     FALSE);
    ASSERT_TRUE(hdc && menu);
    size_t objects = 0;   // GDI's live objects before a call that must make none
    struct Case {
        const char* report;               // the start of the line that says what is missing
        std::function<bool()> failed;     // the call, true when it answered with its failure
        std::function<bool()> untouched;  // nothing of what it asked was done
    };
    const Case cases[] = {
        {"SetWindowPos: flags 0x0020",
         [&] { return !SetWindowPos(shown, 0, 5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER | 0x0020); },
         [&] { RECT r; GetWindowRect(shown, &r); return r.left == 0 && r.top == 0; }},
        {"ShowWindow: show command 6",   // SW_MINIMIZE: there are no minimised windows
         [&] { return !ShowWindow(shown, SW_MINIMIZE); },   // though it was visible
         [&] { return IsWindowVisible(shown) != FALSE; }},
        {"RedrawWindow: flags 0x0002",   // RDW_INTERNALPAINT
         [&] { return !RedrawWindow(shown, nullptr, 0, RDW_INVALIDATE | RDW_INTERNALPAINT); },
         [&] { return !GetUpdateRect(shown, nullptr, FALSE); }},
        {"PeekMessage: flags 0x0002",    // PM_NOYIELD
         [&] { PostMessage(shown, WM_USER, 0, 0); MSG m; return !PeekMessage(&m, 0, 0, 0, PM_REMOVE | PM_NOYIELD); },
         [&] { MSG m; return PeekMessage(&m, 0, 0, 0, PM_REMOVE) && m.message == WM_USER; }},
        {"DrawText: flags 0x2000",
         [&] { RECT r{0, 0, 20, 20}; return DrawText(hdc, "x", 1, &r, DT_CALCRECT | 0x2000) == 0; },
         [] { return true; }},
        {"MessageBox: flags 0x2000",     // MB_TASKMODAL: no box, no modal loop
         [] { return MessageBox(0, "Text", "Titel", MB_OK | MB_TASKMODAL) == 0; },
         [] { return user::live_windows() == 2; }},
        {"MessageBox: type 0x0006",      // no such set of buttons
         [] { return MessageBox(0, "Text", "Titel", 6) == 0; },
         [] { return user::live_windows() == 2; }},
        {"EnableMenuItem: flags 0x0008", // MF_CHECKED
         [&] { return EnableMenuItem(menu, SC_CLOSE, MF_GRAYED | MF_CHECKED) == -1; },
         [&] { return GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND) == 0; }},
        {"SetWindowsHook: hook type 2",  // WH_KEYBOARD
         [] { return !SetWindowsHook(WH_KEYBOARD, [](int, WPARAM, LPARAM) -> DWORD { return 0; }); },
         [] { return user::live_hooks() == 0; }},
        {"CreateBrushIndirect: pattern brushes",   // GDI reports the same way
         [&] {
             objects = gdi::live_gdi_objects();
             const LOGBRUSH pattern{BS_PATTERN, 0, 0};
             return !CreateBrushIndirect(&pattern);
         },
         [&] { return gdi::live_gdi_objects() == objects; }},
    };
    std::vector<std::string> reported;
    base::set_report_sink([&](const std::string& line) { reported.push_back(line); });
    const test_support::ScratchDir dir("tess-fixme");
    const std::string trace = dir.file("trace.txt");
    ASSERT_TRUE(base::trace::open(trace));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        reported.clear();
        EXPECT_TRUE(c.failed());
        EXPECT_TRUE(c.failed());   // asked again: failed again, but not said again
        EXPECT_TRUE(c.untouched());
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_EQ(reported[0].rfind(c.report, 0), 0u) << reported[0];
        EXPECT_NE(reported[0].find("not supported"), std::string::npos) << reported[0];
    }
    (void)base::trace::close();
    base::set_report_sink(nullptr);
    std::ifstream in(trace);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const Case& c : cases)
        EXPECT_EQ(count(text, std::string("# ") + c.report), 2u) << c.report;   // the trace has each one
    ReleaseDC(shown, hdc);
}

}  // namespace
