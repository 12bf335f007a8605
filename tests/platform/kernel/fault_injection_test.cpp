// Fault injection keeps its word: every function it can make fail does fail, with its Windows
// failure value, and the trace tags exactly the calls that failed so.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/api/windows.h"
#include "platform/kernel/api_call.h"
#include "platform/kernel/module_image.h"
#include "platform/kernel/task.h"
#include "tests/support/module_windir.h"
#include "tests/support/user_env.h"

namespace {

// Checks a table of API calls against the fault rules of kernel::faults and the output of
// base::trace. Each row of cases() is one call on the handles of a single shared Fixture. The
// first test makes the call unarmed, then again with a rule aimed at it, comparing result and
// trace line each time; modal rows get only the armed pass. Since all rows share the handles, a
// row's prepare step restores whatever state its call needs. The second test covers the text form
// of the rules and their call counting. value_of brings handles, pointers and numbers to one type
// so that a single comparison fits all rows.
template <class T>
long long value_of(T v)
{
    // The branch must be chosen at compile time, as static_cast cannot turn a pointer into an
    // integer. Unsigned results are widened without sign, so a 32-bit 0xFFFFFFFF becomes
    // 4294967295 and stays distinct from the -1 of DialogBox.
    if constexpr (std::is_pointer_v<T>)
        return static_cast<long long>(reinterpret_cast<uintptr_t>(v));
    else
        return static_cast<long long>(v);
}

// Leaves every message to the default handling, which also answers WM_GETTEXTLENGTH from the
// window's title; the SendMessage row depends on that.
LRESULT CALLBACK plain_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(hwnd, msg, wParam, lParam);
}
// Returning FALSE leaves each message to the dialog's default handling. The MakeProcInstance row
// also uses it, just as an address.
BOOL CALLBACK quiet_dialog(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
// Two distinct hooks are needed: hook_a is installed by the prepare step, so that installing
// hook_b has a previous hook to return.
DWORD CALLBACK hook_a(int, WPARAM, LPARAM) { return 0; }
DWORD CALLBACK hook_b(int, WPARAM, LPARAM) { return 0; }

// One of everything the calls need, made before any rule is armed.
struct Fixture {
    // Declaration order matters: members are built top to bottom and instance is read from task.
    // They are destroyed in reverse after the destructor's body, so the clean-up calls there still
    // have the environment and the task.
    module_test::TempWindowsDir windir;
    user_test::UserEnv env{64, 48};
    kernel::TaskScope task{tessaring_module_image()};
    HINSTANCE instance = task.instance();
    // spare_window is not made by the constructor: the CreateDialog row and the prepare step of
    // DestroyWindow fill it in.
    HWND hwnd = 0, framed = 0, child = 0, spare_window = 0;
    HDC dc = 0, mem = 0, spare_dc = 0;
    HBITMAP bitmap = 0;
    HPEN pen = 0;
    HBRUSH brush = 0;
    // spare_object keeps only the latest object a Create row made, 0 after an injected failure.
    // The DeleteObject row therefore makes its own pen first instead of relying on what is left
    // here.
    HGDIOBJ spare_object = 0, black_pen = 0;
    HRGN rgn_a = 0, rgn_b = 0, rgn_out = 0;
    // The level SaveDC returned in the prepare step of the RestoreDC row, which then restores to
    // it.
    int saved = 0;
    // Only ever counts up, so no class name is registered twice; a duplicate would make
    // RegisterClass fail without any rule.
    int class_serial = 0;
    // Owns the characters that fresh_class() returns and names the class that the UnregisterClass
    // row removes.
    std::string class_name;

    Fixture()
    {
        // The values differ from the defaults the rows pass, so a real read is told from a failed
        // one: Number gives 9 against the default 5, and Text gives 5 characters against the 4 of
        // "dflt".
        std::ofstream(windir.path() + "/control.ini") << "[S]\nNumber=9\nText=hello\n";
        WNDCLASS wc{};
        wc.lpfnWndProc = plain_proc;
        // Room for two rows that do not overlap: SetWindowLong uses bytes 0 to 3 and SetWindowWord
        // bytes 4 and 5.
        wc.cbWndExtra = 8;
        wc.hInstance = instance;
        wc.lpszClassName = "Fx";
        RegisterClass(&wc);
        // The title must not be empty: its length, 3, is the success value of the SendMessage row,
        // whose failure value is 0.
        hwnd = CreateWindow("Fx", "abc", WS_POPUP | WS_VISIBLE, 0, 0, 32, 32, 0, 0, instance, nullptr);
        // Has a caption and WS_SYSMENU because the GetSystemMenu row needs a window with a system
        // menu.
        framed = CreateWindow("Fx", "", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 32, 32, 0, 0, instance, nullptr);
        // Already a child of hwnd, so SetParent has a previous parent to return, which is not 0.
        child = CreateWindow("Fx", "", WS_CHILD, 0, 0, 4, 4, hwnd, 0, instance, nullptr);
        dc = GetDC(hwnd);
        mem = CreateCompatibleDC(dc);
        bitmap = CreateCompatibleBitmap(dc, 16, 16);
        // A new memory DC holds a 1x1 bitmap, where the point (1, 1) lies outside and GetPixel
        // would return 0xFFFFFFFF, its failure value. The 16x16 bitmap puts that point inside.
        SelectObject(mem, bitmap);
        pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
        brush = CreateSolidBrush(RGB(1, 2, 3));
        black_pen = GetStockObject(BLACK_PEN);
        rgn_a = CreateRectRgn(0, 0, 8, 8);
        rgn_b = CreateRectRgn(4, 4, 12, 12);
        rgn_out = CreateRectRgn(0, 0, 1, 1);
    }
    ~Fixture()
    {
        // The casts give the list a single element type, which the loop needs to deduce it.
        // black_pen is left out because it is a stock object, not one made here.
        for (HGDIOBJ o : {HGDIOBJ(pen), HGDIOBJ(brush), HGDIOBJ(rgn_a), HGDIOBJ(rgn_b), HGDIOBJ(rgn_out)})
            DeleteObject(o);
        // The DC goes first: the bitmap is still selected into it, and a bitmap cannot be deleted
        // while a DC holds it.
        DeleteDC(mem);
        DeleteObject(bitmap);
        ReleaseDC(hwnd, dc);
    }
    // The returned pointer is valid only until the next call, which rewrites class_name.
    const char* fresh_class()
    {
        class_name = "FxClass" + std::to_string(++class_serial);
        return class_name.c_str();
    }
    // Serves both as the call of the RegisterClass row and as the prepare step of UnregisterClass.
    // The name advances even when registration fails: the first row uses FxClass1 and, armed,
    // FxClass2, so UnregisterClass works on FxClass3 and then FxClass4.
    ATOM register_fresh()
    {
        WNDCLASS wc{};
        wc.lpfnWndProc = plain_proc;
        wc.hInstance = instance;
        wc.lpszClassName = fresh_class();
        return RegisterClass(&wc);
    }
};

struct Case {
    const char* name;
    // Wide enough to hold -1 and 0xFFFFFFFF as different values.
    long long failure;                              // the Windows failure value
    // A second call of the same function in here would escape the rule, which is aimed at one call
    // number.
    std::function<long long(Fixture&)> call;        // exactly one call of the function
    // Often makes the success value differ from the failure value. SetWindowLong returns the old
    // value, for example, so 7 is stored first; a fresh 0 would look like a failure. Other steps
    // replace what the previous call used up, such as a deleted object.
    std::function<void(Fixture&)> prepare = {};     // before each call, unarmed
    bool modal = false;                             // unarmed it would run a modal loop: not tried
};

// Commas inside parentheses stay within the one macro argument, but those in a braced initializer
// or a declaration would split it, so rows needing a local struct write out their lambda. The cast
// to void covers expressions that do not use f.
#define CALL(expr) [](Fixture& f) { (void)f; return value_of(expr); }

std::vector<Case> cases()
{
    // Static, so the lambdas can use them without a capture and they outlive this function.
    // GetClipBox and GetRgnBox overwrite r, so the rows that read it as input stand before them.
    static const POINT pts[3] = {{0, 0}, {5, 0}, {0, 5}};
    static RECT r{0, 0, 8, 8};
    static char buf[64];
    static POINT pt[1] = {{1, 1}};
    return {
        {"BeginPaint", 0, [](Fixture& f) {
             PAINTSTRUCT ps;
             HDC d = BeginPaint(f.hwnd, &ps);
             // Only a successful BeginPaint has a paint to end. EndPaint is another function, so
             // it does not disturb the count for BeginPaint.
             if (d)
                 EndPaint(f.hwnd, &ps);
             return value_of(d);
         }, [](Fixture& f) { InvalidateRect(f.hwnd, nullptr, TRUE); }},
        {"BitBlt", FALSE, CALL(BitBlt(f.dc, 0, 0, 4, 4, f.mem, 0, 0, SRCCOPY))},
        {"CombineRgn", ERROR, CALL(CombineRgn(f.rgn_out, f.rgn_a, f.rgn_b, RGN_OR))},
        {"CreateBitmap", 0, CALL(f.spare_object = CreateBitmap(4, 4, 1, 1, nullptr))},
        {"CreateBrushIndirect", 0, [](Fixture& f) {
             LOGBRUSH lb{BS_SOLID, RGB(1, 2, 3), 0};
             return value_of(f.spare_object = CreateBrushIndirect(&lb));
         }},
        {"CreateCompatibleBitmap", 0, CALL(f.spare_object = CreateCompatibleBitmap(f.dc, 4, 4))},
        {"CreateCompatibleDC", 0, CALL(f.spare_dc = CreateCompatibleDC(f.dc))},
        {"CreateDialog", 0, CALL(f.spare_window = CreateDialog(f.instance, MAKEINTRESOURCE(150), f.hwnd, quiet_dialog))},
        {"CreateFont", 0, CALL(f.spare_object = CreateFont(12, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial"))},
        {"CreateFontIndirect", 0, [](Fixture& f) {
             LOGFONT lf{};
             lf.lfHeight = 12;
             return value_of(f.spare_object = CreateFontIndirect(&lf));
         }},
        {"CreateHatchBrush", 0, CALL(f.spare_object = CreateHatchBrush(HS_CROSS, RGB(1, 2, 3)))},
        {"CreatePen", 0, CALL(f.spare_object = CreatePen(PS_SOLID, 1, 0))},
        {"CreatePenIndirect", 0, [](Fixture& f) {
             LOGPEN lp{PS_SOLID, {1, 0}, 0};
             return value_of(f.spare_object = CreatePenIndirect(&lp));
         }},
        {"CreateRectRgn", 0, CALL(f.spare_object = CreateRectRgn(0, 0, 4, 4))},
        {"CreateRectRgnIndirect", 0, CALL(f.spare_object = CreateRectRgnIndirect(&r))},
        {"CreateSolidBrush", 0, CALL(f.spare_object = CreateSolidBrush(0))},
        {"CreateWindow", 0, CALL(CreateWindow("Fx", "", WS_POPUP, 0, 0, 4, 4, 0, 0, f.instance, nullptr))},
        {"CreateWindowEx", 0, CALL(CreateWindowEx(0, "Fx", "", WS_POPUP, 0, 0, 4, 4, 0, 0, f.instance, nullptr))},
        {"DPtoLP", FALSE, CALL(DPtoLP(f.mem, pt, 1))},
        {"DeleteDC", FALSE, CALL(DeleteDC(f.spare_dc)), [](Fixture& f) { f.spare_dc = CreateCompatibleDC(f.dc); }},
        {"DeleteObject", FALSE, CALL(DeleteObject(f.spare_object)),
         [](Fixture& f) { f.spare_object = CreatePen(PS_SOLID, 1, 0); }},
        {"DestroyWindow", FALSE, CALL(DestroyWindow(f.spare_window)), [](Fixture& f) {
             f.spare_window = CreateWindow("Fx", "", WS_POPUP, 0, 0, 4, 4, 0, 0, f.instance, nullptr);
         }},
        {"DialogBox", -1, CALL(DialogBox(f.instance, MAKEINTRESOURCE(150), f.hwnd, quiet_dialog)), {}, true},
        {"DialogBoxParam", -1, CALL(DialogBoxParam(f.instance, MAKEINTRESOURCE(150), f.hwnd, quiet_dialog, 0)), {},
         true},
        {"DrawText", 0, CALL(DrawText(f.dc, "abc", -1, &r, DT_LEFT))},
        {"Ellipse", FALSE, CALL(Ellipse(f.dc, 0, 0, 6, 6))},
        {"ExcludeClipRect", ERROR, CALL(ExcludeClipRect(f.mem, 0, 0, 1, 1))},
        {"ExtTextOut", FALSE, CALL(ExtTextOut(f.dc, 0, 0, 0, nullptr, "a", 1, nullptr))},
        {"FillRect", 0, CALL(FillRect(f.dc, &r, f.brush))},
        {"FrameRect", 0, CALL(FrameRect(f.dc, &r, f.brush))},
        {"GetBkColor", 0, CALL(GetBkColor(f.dc))},
        {"GetBkMode", 0, CALL(GetBkMode(f.dc))},
        {"GetClassInfo", FALSE, [](Fixture& f) {
             WNDCLASS wc;
             return value_of(GetClassInfo(f.instance, "Fx", &wc));
         }},
        {"GetClipBox", ERROR, CALL(GetClipBox(f.dc, &r))},
        {"GetCurrentPosition", 0, CALL(GetCurrentPosition(f.dc)), [](Fixture& f) { MoveTo(f.dc, 3, 3); }},
        {"GetDC", 0, [](Fixture& f) {
             HDC d = GetDC(f.hwnd);
             // Balances the successful call; after an injected failure there is no DC to release.
             // The handle's value is still fine to compare afterwards.
             if (d)
                 ReleaseDC(f.hwnd, d);
             return value_of(d);
         }},
        {"GetDeviceCaps", 0, CALL(GetDeviceCaps(f.dc, HORZRES))},
        {"GetMapMode", 0, CALL(GetMapMode(f.dc))},
        {"GetObject", 0, [](Fixture& f) {
             LOGPEN lp;
             return value_of(GetObject(f.pen, sizeof lp, &lp));
         }},
        {"GetPixel", 0xFFFFFFFF, CALL(GetPixel(f.mem, 1, 1))},
        {"GetPolyFillMode", 0, CALL(GetPolyFillMode(f.dc))},
        {"GetPrivateProfileInt", 5, CALL(GetPrivateProfileInt("S", "Number", 5, "control.ini"))},
        // The failure reads like a missing file: the default, "dflt", 4 bytes.
        {"GetPrivateProfileString", 4, CALL(GetPrivateProfileString("S", "Text", "dflt", buf, sizeof buf, "control.ini"))},
        {"GetProcAddress", 0, CALL(GetProcAddress(kernel::current_module(), "SCREENSAVERPROC"))},
        {"GetROP2", 0, CALL(GetROP2(f.dc))},
        {"GetRgnBox", ERROR, CALL(GetRgnBox(f.rgn_a, &r))},
        {"GetStockObject", 0, CALL(GetStockObject(BLACK_PEN))},
        {"GetStretchBltMode", 0, CALL(GetStretchBltMode(f.dc))},
        {"GetSystemMenu", 0, CALL(GetSystemMenu(f.framed, FALSE))},
        {"GetTextColor", 0, CALL(GetTextColor(f.dc)), [](Fixture& f) { SetTextColor(f.dc, RGB(1, 2, 3)); }},
        {"GetTextExtent", 0, CALL(GetTextExtent(f.dc, "ab", 2))},
        {"GetTextFace", 0, CALL(GetTextFace(f.dc, sizeof buf, buf))},
        {"GetTextMetrics", FALSE, [](Fixture& f) {
             TEXTMETRIC tm;
             return value_of(GetTextMetrics(f.dc, &tm));
         }},
        {"GetViewportExt", 0, CALL(GetViewportExt(f.mem))},
        {"GetViewportOrg", 0, CALL(GetViewportOrg(f.mem)), [](Fixture& f) { SetViewportOrg(f.mem, 1, 1); }},
        {"GetWindowDC", 0, [](Fixture& f) {
             HDC d = GetWindowDC(f.hwnd);
             if (d)
                 ReleaseDC(f.hwnd, d);
             return value_of(d);
         }},
        {"GetWindowExt", 0, CALL(GetWindowExt(f.mem))},
        {"GetWindowOrg", 0, CALL(GetWindowOrg(f.mem)), [](Fixture& f) { SetWindowOrg(f.mem, 1, 1); }},
        {"IntersectClipRect", ERROR, CALL(IntersectClipRect(f.mem, 0, 0, 8, 8))},
        {"LPtoDP", FALSE, CALL(LPtoDP(f.mem, pt, 1))},
        {"LineTo", FALSE, CALL(LineTo(f.dc, 3, 3))},
        {"LoadCursor", 0, CALL(LoadCursor(0, IDC_ARROW))},
        {"LoadIcon", 0, CALL(LoadIcon(0, IDI_HAND))},
        {"LoadString", 0, CALL(LoadString(f.instance, 1007, buf, sizeof buf))},
        {"MakeProcInstance", 0, [](Fixture& f) {
             FARPROC p = MakeProcInstance(reinterpret_cast<FARPROC>(quiet_dialog), f.instance);
             if (p)
                 FreeProcInstance(p);
             return value_of(p);
         }},
        {"MessageBox", 0, CALL(MessageBox(f.hwnd, "text", "caption", MB_OK)), {}, true},
        {"MoveTo", 0, CALL(MoveTo(f.dc, 1, 1)), [](Fixture& f) { MoveTo(f.dc, 2, 2); }},
        {"MoveWindow", FALSE, CALL(MoveWindow(f.hwnd, 0, 0, 30, 30, TRUE))},
        {"OffsetRgn", ERROR, CALL(OffsetRgn(f.rgn_out, 0, 0))},
        {"PatBlt", FALSE, CALL(PatBlt(f.dc, 0, 0, 2, 2, PATCOPY))},
        {"Polygon", FALSE, CALL(Polygon(f.dc, pts, 3))},
        {"Polyline", FALSE, CALL(Polyline(f.dc, pts, 3))},
        {"PostMessage", FALSE, CALL(PostMessage(f.hwnd, WM_USER, 0, 0))},
        {"PtInRegion", FALSE, CALL(PtInRegion(f.rgn_a, 1, 1))},
        {"Rectangle", FALSE, CALL(Rectangle(f.dc, 0, 0, 6, 6))},
        {"RedrawWindow", FALSE, CALL(RedrawWindow(f.hwnd, nullptr, 0, RDW_INVALIDATE))},
        {"RegisterClass", 0, CALL(f.register_fresh())},
        {"RegisterWindowMessage", 0, CALL(RegisterWindowMessage("FxMessage"))},
        {"RestoreDC", FALSE, CALL(RestoreDC(f.mem, f.saved)), [](Fixture& f) { f.saved = SaveDC(f.mem); }},
        {"SaveDC", 0, CALL(SaveDC(f.mem))},
        {"SelectClipRgn", ERROR, CALL(SelectClipRgn(f.mem, f.rgn_a))},
        {"SelectObject", 0, CALL(SelectObject(f.dc, f.black_pen))},
        {"SendMessage", 0, CALL(SendMessage(f.hwnd, WM_GETTEXTLENGTH, 0, 0))},
        {"SetBkColor", 0x80000000, CALL(SetBkColor(f.dc, RGB(1, 2, 3)))},
        {"SetBkMode", 0, CALL(SetBkMode(f.dc, OPAQUE))},
        {"SetMapMode", 0, CALL(SetMapMode(f.mem, MM_TEXT))},
        {"SetParent", 0, CALL(SetParent(f.child, f.hwnd))},
        {"SetPixel", 0xFFFFFFFF, CALL(SetPixel(f.mem, 1, 1, RGB(1, 2, 3)))},
        {"SetPolyFillMode", 0, CALL(SetPolyFillMode(f.dc, ALTERNATE))},
        {"SetROP2", 0, CALL(SetROP2(f.dc, R2_COPYPEN))},
        {"SetRectRgn", FALSE, CALL(SetRectRgn(f.rgn_out, 0, 0, 2, 2))},
        {"SetStretchBltMode", 0, CALL(SetStretchBltMode(f.dc, BLACKONWHITE))},
        {"SetTextColor", 0x80000000, CALL(SetTextColor(f.dc, RGB(1, 2, 3)))},
        {"SetTimer", 0, CALL(SetTimer(f.hwnd, 1, 100, nullptr))},
        {"SetViewportExt", 0, CALL(SetViewportExt(f.mem, 1, 1))},
        {"SetViewportOrg", 0, CALL(SetViewportOrg(f.mem, 1, 1)), [](Fixture& f) { SetViewportOrg(f.mem, 2, 2); }},
        {"SetWindowExt", 0, CALL(SetWindowExt(f.mem, 1, 1))},
        {"SetWindowLong", 0, CALL(SetWindowLong(f.hwnd, 0, 5)), [](Fixture& f) { SetWindowLong(f.hwnd, 0, 7); }},
        {"SetWindowOrg", 0, CALL(SetWindowOrg(f.mem, 1, 1)), [](Fixture& f) { SetWindowOrg(f.mem, 2, 2); }},
        {"SetWindowPos", FALSE, CALL(SetWindowPos(f.hwnd, 0, 0, 0, 20, 20, SWP_NOZORDER))},
        {"SetWindowWord", 0, CALL(SetWindowWord(f.hwnd, 4, 5)), [](Fixture& f) { SetWindowWord(f.hwnd, 4, 6); }},
        // Its result is the previous hook of the chain, so only a second hook tells failure apart.
        {"SetWindowsHook", 0, CALL(SetWindowsHook(WH_MSGFILTER, hook_b)),
         [](Fixture&) { SetWindowsHook(WH_MSGFILTER, hook_a); }},
        {"StretchBlt", FALSE, CALL(StretchBlt(f.dc, 0, 0, 4, 4, f.mem, 0, 0, 8, 8, SRCCOPY))},
        {"TextOut", FALSE, CALL(TextOut(f.dc, 0, 0, "a", 1))},
        {"UnregisterClass", FALSE, CALL(UnregisterClass(f.class_name.c_str(), f.instance)),
         [](Fixture& f) { f.register_fresh(); }},
        {"WinHelp", FALSE, CALL(WinHelp(f.hwnd, "x.hlp", HELP_QUIT, 0))},
        {"WritePrivateProfileString", FALSE, CALL(WritePrivateProfileString("S", "W", "1", "control.ini"))},
        {"WriteProfileString", FALSE, CALL(WriteProfileString("S", "W", "1"))},
    };
}

// The trace line of the call of this function that the traced call made.
std::string traced_line(const std::string& path, const std::string& name)
{
    // The space and the parenthesis delimit the name: " TextOut(" does not match ExtTextOut, nor
    // does " CreateWindow(" match CreateWindowEx. The first match wins.
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
        if (line.find(" " + name + "(") != std::string::npos)
            return line;
    // Also the result when the file cannot be opened; the unarmed pass checks for it.
    return {};
}

TEST(FaultInjection, EveryFailableFunctionFailsWithItsFailureValueAndOnlyThenIsTagged)
{
    Fixture f;
    const std::string trace = f.windir.path() + "/trace.txt";
    std::set<std::string> covered;
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        // Recorded for modal rows too, since the comparison with the registry at the end needs
        // every name.
        covered.insert(c.name);
        if (!c.modal) {
            // An empty std::function tests false, and calling it would throw.
            if (c.prepare)
                c.prepare(f);
            // Opened after prepare, whose calls may be of the same function, as with MoveTo;
            // traced_line would otherwise find that line first.
            ASSERT_TRUE(base::trace::open(trace));
            const long long unarmed = c.call(f);
            EXPECT_TRUE(base::trace::close());
            EXPECT_NE(unarmed, c.failure) << "the call must succeed unarmed, or its failure proves nothing";
            const std::string line = traced_line(trace, c.name);
            EXPECT_NE(line, "");
            EXPECT_EQ(line.find("[injected failure]"), std::string::npos) << line;
        }
        // Runs again because the unarmed call may have used up its state: DestroyWindow, for one,
        // needs a new window. It must come before arming, or its own call could take the failure.
        if (c.prepare)
            c.prepare(f);
        // Aims at the very next call: with 2 calls counted so far, the rule names the 3rd. It is
        // an ASSERT because going on without a rule would let a modal row open its dialog and
        // wait.
        ASSERT_TRUE(kernel::faults::arm(c.name, kernel::faults::calls(c.name) + 1));
        ASSERT_TRUE(base::trace::open(trace));
        EXPECT_EQ(c.call(f), c.failure);
        EXPECT_TRUE(base::trace::close());
        EXPECT_NE(traced_line(trace, c.name).find("[injected failure]"), std::string::npos)
            << traced_line(trace, c.name);
        // Without this the rule would still be armed during the next row's prepare step and
        // unarmed call.
        kernel::faults::clear();
    }
    // The table is the registry: a function added to one and not the other fails here.
    const std::set<std::string> registry(kernel::faults::failable().begin(), kernel::faults::failable().end());
    EXPECT_EQ(covered, registry);
}

TEST(FaultInjection, RulesCountModuleCallsAndRefuseFunctionsThatCannotFail)
{
    user_test::UserEnv env;
    struct Rule { const char* text; bool accepted; };
    // The count runs from 1 to 4294967295, the largest 32-bit value; 0 and 4294967296 are refused
    // at either end. A colon must be followed by a number, so a lone "+" is refused too.
    const Rule rules[] = {
        {"SetTimer", true},
        {"SetTimer:3", true},
        {"WritePrivateProfileString:2+", true},
        {"SetTimer:4294967295+", true},   // any count the call counter reaches
        {"NoSuchFunction", false},
        {"lstrlen", false},        // traced, but it has no way to fail
        {"settimer", false},       // names are exact
        {"SetTimer:0", false},
        {"SetTimer:x", false},
        {"SetTimer:4294967296", false},
        {"SetTimer:+", false},
        {"Set Timer", false},
        {"", false},
    };
    for (const Rule& r : rules) {
        SCOPED_TRACE(r.text);
        // Each text starts with no rule left from the one before.
        kernel::faults::clear();
        EXPECT_EQ(kernel::faults::arm_from_text(r.text), r.accepted);
    }

    // "N+" fails the Nth call and every later one; calls before it and other functions go on.
    kernel::faults::clear();
    ASSERT_TRUE(kernel::faults::arm_from_text("CreatePen:2+"));
    std::vector<bool> made;
    for (int i = 0; i < 4; ++i) {
        HPEN pen = CreatePen(PS_SOLID, 1, 0);
        // Call 1 succeeds and calls 2, 3 and 4 fail, giving true, false, false, false.
        made.push_back(pen != 0);
        DeleteObject(pen);
    }
    EXPECT_EQ(made, (std::vector<bool>{true, false, false, false}));
    // Made while the CreatePen rule is still armed, to show that a rule acts on its own function
    // only.
    HBRUSH brush = CreateSolidBrush(0);
    EXPECT_NE(brush, 0);
    DeleteObject(brush);
    // Failed calls are counted as well: 4 calls, though only one pen was made.
    EXPECT_EQ(kernel::faults::calls("CreatePen"), 4u);
    EXPECT_EQ(kernel::faults::calls("lstrlen"), 0u);
}

}  // namespace
