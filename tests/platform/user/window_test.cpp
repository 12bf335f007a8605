// Windows: creation and destruction sequences, classes, window words, stale handles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/gdi/surface.h"
#include "platform/kernel/api_call.h"
#include "platform/user/user.h"
#include "tests/support/user_env.h"

using namespace user_test;

namespace {

// Creates and destroys windows through the API and checks the messages they receive, their stored
// data and what is refused. Most tests use a recording window procedure: recorder() keeps the
// messages seen, filters them by window and message list, and can be given a handler that answers
// a message itself. UserEnv sets the scene for a test, and user::reset_for_tests() clears the
// state between rounds, after which the recording classes have to be registered again. The last
// tests check that this reset leaves nothing behind.
const std::vector<UINT> kLifeMessages = {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW,
                                         WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS,
                                         WM_DESTROY, WM_NCDESTROY};

TEST(Window, CreationSendsItsMessagesInsideTheCall)
{
    UserEnv env(With::RecordingClasses);
    struct Case {
        const char* name;
        DWORD style;
        std::vector<UINT> expected;
    };
    const Case cases[] = {
        {"hidden popup", WS_POPUP, {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}},
        {"visible popup",
         WS_POPUP | WS_VISIBLE,
         {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW, WM_ACTIVATEAPP, WM_NCACTIVATE,
          WM_ACTIVATE, WM_SETFOCUS}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        user::reset_for_tests();
        // The reset has dropped the classes, so without this the second case could not create its
        // window.
        register_recording_classes();
        recorder().clear();
        HWND hwnd = CreateWindowEx(0, "Rec", "Title", c.style, 1, 2, 30, 20, 0, 0, 1, nullptr);
        ASSERT_NE(hwnd, 0);
        // The filter also lists WM_KILLFOCUS and the destroy messages, so one of them turning up
        // during creation would fail the comparison.
        EXPECT_EQ(recorder().messages(hwnd, kLifeMessages), c.expected);
        char text[16] = "garbage";
        // The returned length leaves out the closing zero: five for "Title".
        EXPECT_EQ(GetWindowText(hwnd, text, sizeof text), 5);
        EXPECT_STREQ(text, "Title");
    }
}

TEST(Window, CreateParametersReachWmCreate)
{
    UserEnv env(With::RecordingClasses);
    int marker = 0;
    CREATESTRUCT seen{};
    // A handler that returns a value answers the message with it; std::nullopt leaves the message
    // to the usual handling.
    recorder().handler = [&](HWND, UINT msg, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
        // Copied out during the message, as the structure is only lent for the time of the call.
        if (msg == WM_CREATE)
            seen = *FarPtr<CREATESTRUCT>(lp);
        return std::nullopt;
    };
    HWND parent = make_popup(10, 10, 40, 30);
    // For a child window the menu argument holds the control id, here 77.
    HWND child = CreateWindowEx(0, "Rec", "c", WS_CHILD | WS_VISIBLE, 3, 4, 5, 6, parent, 77, 1, &marker);
    ASSERT_NE(child, 0);
    EXPECT_EQ(seen.lpCreateParams, &marker);
    EXPECT_EQ(seen.hwndParent, parent);
    EXPECT_EQ(seen.x, 3);
    EXPECT_EQ(seen.y, 4);
    EXPECT_EQ(seen.cx, 5);
    EXPECT_EQ(seen.cy, 6);
    EXPECT_EQ(GetWindowWord(child, GWW_ID), 77);
    RECT r;
    GetWindowRect(child, &r);
    // The parent stands at 10,10 and the child at 3,4 inside it, which gives 13,14 on the screen.
    EXPECT_EQ(r.left, 13);   // child coordinates are relative to the parent's client area
    EXPECT_EQ(r.top, 14);
}

TEST(Window, MinusOneFromWmCreateDestroysAndFails)
{
    UserEnv env(With::RecordingClasses);
    recorder().handler = [](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // Minus one from WM_CREATE tells the system to give up on the window.
        if (msg == WM_CREATE)
            return -1;
        return std::nullopt;
    };
    EXPECT_EQ(make_popup(0, 0, 10, 10), 0);
    // Creation returned no handle to ask for, so the query passes 0 in its place.
    EXPECT_EQ(recorder().messages(0, {WM_CREATE, WM_DESTROY, WM_NCDESTROY}),
              (std::vector<UINT>{WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
    EXPECT_EQ(user::live_windows(), 0u);
}

TEST(Window, DestroySendsDestroyTopDownAndNcDestroyBottomUp)
{
    UserEnv env(With::RecordingClasses);
    HWND parent = make_popup(0, 0, 40, 40);
    // The tree is parent with c1 and c2, and gc inside c1, so both the depth and the order among
    // siblings show in the result.
    HWND c1 = CreateWindow("Rec", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent, 1, 1, nullptr);
    HWND gc = CreateWindow("Rec", "", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, c1, 1, 1, nullptr);
    HWND c2 = CreateWindow("Rec", "", WS_CHILD | WS_VISIBLE, 10, 10, 10, 10, parent, 2, 1, nullptr);
    // Never killed by the test: it has to disappear together with its window.
    UINT timer = SetTimer(c1, 5, 100, nullptr);
    ASSERT_NE(timer, 0);
    recorder().clear();
    ASSERT_TRUE(DestroyWindow(parent));
    std::vector<std::pair<HWND, UINT>> order;
    for (const Seen& s : recorder().seen)
        if (s.msg == WM_DESTROY || s.msg == WM_NCDESTROY)
            order.emplace_back(s.hwnd, s.msg);
    // WM_DESTROY reaches a window before its children, so c1 and gc come before c2. WM_NCDESTROY
    // reaches it after them, so gc comes before c1 and the parent is last.
    const std::vector<std::pair<HWND, UINT>> expected = {
        {parent, WM_DESTROY}, {c1, WM_DESTROY},   {gc, WM_DESTROY},   {c2, WM_DESTROY},
        {gc, WM_NCDESTROY},   {c1, WM_NCDESTROY}, {c2, WM_NCDESTROY}, {parent, WM_NCDESTROY},
    };
    EXPECT_EQ(order, expected);
    for (HWND h : {parent, c1, gc, c2})
        EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(user::live_windows(), 0u);
    EXPECT_EQ(user::live_timers(), 0u);
    EXPECT_EQ(GetFocus(), 0);
    EXPECT_EQ(GetActiveWindow(), 0);
}

TEST(Window, DestroyingItselfInsideAMessageIsSafe)
{
    UserEnv env(With::RecordingClasses);
    // Starts at -1 so that the 0 expected later can only have come from GetWindowLong.
    LONG after = -1;
    recorder().handler = [&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_USER) {
            DestroyWindow(hwnd);
            DestroyWindow(hwnd);   // a second time from the same handler changes nothing
            after = GetWindowLong(hwnd, GWL_STYLE);
            return 7;
        }
        return std::nullopt;
    };
    HWND hwnd = make_popup(0, 0, 10, 10);
    // The handler's answer still has to reach the sender although the window was destroyed on the
    // way.
    EXPECT_EQ(SendMessage(hwnd, WM_USER, 0, 0), 7);
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(IsWindow(hwnd));
    // One WM_NCDESTROY, so the second DestroyWindow did not run the sequence again.
    EXPECT_EQ(recorder().messages(hwnd, {WM_NCDESTROY}).size(), 1u);
    EXPECT_EQ(user::live_windows(), 0u);
}

TEST(Window, StaleAndForeignHandlesAreRefused)
{
    UserEnv env(With::RecordingClasses);
    HWND dead = make_popup(0, 0, 10, 10);
    DestroyWindow(dead);
    const HWND foreign = 0x3001;   // a pen's handle kind
    // The same calls are made for a destroyed window, another kind of handle and a number no
    // window was given. Each must fail with its own zero result.
    for (HWND h : {dead, foreign, HWND(0x1FFF)}) {
        SCOPED_TRACE(h);
        EXPECT_FALSE(IsWindow(h));
        EXPECT_FALSE(DestroyWindow(h));
        EXPECT_FALSE(PostMessage(h, WM_USER, 0, 0));
        EXPECT_EQ(SendMessage(h, WM_USER, 0, 0), 0);
        EXPECT_EQ(GetWindowLong(h, GWL_STYLE), 0);
        EXPECT_EQ(SetTimer(h, 1, 100, nullptr), 0);
        EXPECT_EQ(GetDC(h), 0);
        EXPECT_FALSE(ShowWindow(h, SW_SHOW));
        EXPECT_EQ(SetFocus(h), 0);
        // Has no result to check; it just has to come back.
        SetWindowText(h, "x");
        char buf[4] = "abc";
        EXPECT_EQ(GetWindowText(h, buf, sizeof buf), 0);
    }
    // A dead parent makes the creation fail instead of giving a child without one.
    EXPECT_EQ(CreateWindow("Rec", "", WS_CHILD, 0, 0, 1, 1, dead, 0, 1, nullptr), 0);
    EXPECT_EQ(CreateWindow("NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 1, nullptr), 0);
}

TEST(Window, WindowWordsAndLongs)
{
    UserEnv env;
    WNDCLASS wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.hInstance = 3;
    // Six extra bytes, at offsets 0 to 5: room for one long at 0 and one word at 4, which is how
    // the checks below use them.
    wc.cbWndExtra = 6;
    wc.lpszClassName = "Extra";
    ASSERT_NE(RegisterClass(&wc), 0);
    // Registered for instance 3, because owner is created for that instance and classes are looked
    // up per instance.
    register_recording_classes(3);
    HWND owner = CreateWindow("Rec", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 3, nullptr);
    HWND popup = CreateWindow("Extra", "", WS_POPUP, 0, 0, 10, 10, owner, 0, 3, nullptr);
    HWND child = CreateWindow("Extra", "", WS_CHILD, 0, 0, 5, 5, popup, 42, 3, nullptr);
    ASSERT_TRUE(popup && child);

    EXPECT_EQ(GetWindowWord(popup, GWW_HINSTANCE), 3);
    EXPECT_EQ(GetWindowWord(popup, GWW_HWNDPARENT), owner);   // a popup's owner
    EXPECT_EQ(GetWindowWord(child, GWW_HWNDPARENT), popup);   // a child's parent
    EXPECT_EQ(GetParent(popup), owner);
    EXPECT_EQ(GetWindowWord(child, GWW_ID), 42);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(child, GWL_STYLE)) & WS_CHILD, WS_CHILD);
    EXPECT_TRUE(IsChild(popup, child));
    // Owning a popup does not make it a child.
    EXPECT_FALSE(IsChild(owner, popup));

    // The setters return the previous value, so the zeros here also show that the extra bytes
    // start out cleared.
    EXPECT_EQ(SetWindowWord(popup, 4, 0xBEEF), 0);
    EXPECT_EQ(GetWindowWord(popup, 4), 0xBEEF);
    EXPECT_EQ(SetWindowLong(popup, 0, 0x12345678), 0);
    EXPECT_EQ(GetWindowLong(popup, 0), 0x12345678);
    // Stored low word first: 0x5678 at offset 0 and 0x1234 at offset 2.
    EXPECT_EQ(GetWindowWord(popup, 2), 0x1234);   // the long's high word
    // Past the extra bytes: refused.
    EXPECT_EQ(SetWindowLong(popup, 4, 1), 0);
    EXPECT_EQ(GetWindowWord(popup, 6), 0);
    EXPECT_EQ(GetWindowLong(owner, 0), 0);

    // The procedure is handed out as a LONG and has to turn back into the same function.
    const LONG proc = GetWindowLong(popup, GWL_WNDPROC);
    EXPECT_EQ(FarProc<WNDPROC>(proc), &RecordingProc);
}

TEST(Window, ClassesAreCheckedAndKeptPerInstance)
{
    UserEnv env;
    WNDCLASS wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.hInstance = 1;
    wc.lpszClassName = "Dup";
    const ATOM atom = RegisterClass(&wc);
    EXPECT_NE(atom, 0);
    // Refused for the same name and instance. The later calls reuse wc and change one field or
    // two, so each refusal has a single cause.
    EXPECT_EQ(RegisterClass(&wc), 0);   // same name, same instance
    wc.hInstance = 2;
    EXPECT_NE(RegisterClass(&wc), 0);   // another instance has its own
    wc.lpszClassName = "";
    EXPECT_EQ(RegisterClass(&wc), 0);
    wc.lpszClassName = "NoProc";
    wc.lpfnWndProc = nullptr;
    EXPECT_EQ(RegisterClass(&wc), 0);

    WNDCLASS info{};
    EXPECT_TRUE(GetClassInfo(1, "dup", &info));   // names ignore case
    EXPECT_EQ(info.lpfnWndProc, &RecordingProc);
    HWND w = CreateWindow("Dup", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 1, nullptr);
    char name[8];
    EXPECT_EQ(GetClassName(w, name, sizeof name), 3);
    EXPECT_STREQ(name, "Dup");
    EXPECT_FALSE(UnregisterClass("Dup", 1));   // a window still uses it
    DestroyWindow(w);
    EXPECT_TRUE(UnregisterClass("Dup", 1));
    // Instance 2 still has its own Dup, and that one must not be found for instance 1.
    EXPECT_FALSE(GetClassInfo(1, "Dup", &info));
}

TEST(Window, FaultInjectionFailsCreation)
{
    UserEnv env;
    WNDCLASS wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.hInstance = 1;
    wc.lpszClassName = "Rec";
    // Arms the named call so that its first use fails; the one after it works normally.
    kernel::faults::arm("RegisterClass", 1);
    EXPECT_EQ(RegisterClass(&wc), 0);
    // This also registers the class that make_popup needs, so its failure below comes from the
    // armed fault and not from a missing class.
    EXPECT_NE(RegisterClass(&wc), 0);   // only the first call was to fail
    kernel::faults::arm("CreateWindowEx", 1);
    EXPECT_EQ(make_popup(0, 0, 5, 5), 0);
    EXPECT_TRUE(recorder().seen.empty());   // no message reached a window that never was
    EXPECT_NE(make_popup(0, 0, 5, 5), 0);
}

TEST(Window, FindWindowAndWindowFromPoint)
{
    UserEnv env(With::RecordingClasses);
    // The first window covers 0 to 30 both ways; the second covers 20 to 50 across and 20 to 40
    // down and lies on top, as it was created later.
    HWND a = CreateWindow("Rec", "Alpha", WS_POPUP | WS_VISIBLE, 0, 0, 30, 30, 0, 0, 1, nullptr);
    HWND b = CreateWindow("Rec", "Beta", WS_POPUP | WS_VISIBLE, 20, 20, 30, 20, 0, 0, 1, nullptr);
    HWND child = CreateWindow("Rec", "", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, b, 1, 1, nullptr);
    EXPECT_EQ(FindWindow("rec", "beta"), b);
    // A null class name matches any class.
    EXPECT_EQ(FindWindow(nullptr, "Alpha"), a);
    EXPECT_EQ(FindWindow("Rec", "Gamma"), 0);
    struct Case {
        int16_t x, y;
        HWND expected;
    };
    // At 22,22 all three windows overlap and the child wins. At 25,28 the child has ended, since
    // it covers 20 to 24, and the upper popup is found.
    const Case cases[] = {
        {5, 5, a}, {22, 22, child}, {25, 28, b}, {60, 45, GetDesktopWindow()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(WindowFromPoint(POINT{c.x, c.y}), c.expected);
    }
    EnableWindow(child, FALSE);
    EXPECT_EQ(WindowFromPoint(POINT{22, 22}), b);   // disabled windows are passed over
}

TEST(Window, TextCopiesStopOneShortOfTheBufferAndEndWithAZero)
{
    UserEnv env(With::RecordingClasses);
    HWND plain = CreateWindow("Rec", "Kreise", WS_POPUP, 0, 0, 10, 10, 0, 0, 1, nullptr);
    // An edit control keeps its text through its own class procedure, so the same limits are
    // checked on a second path.
    HWND field = CreateWindow("EDIT", "Kreise", WS_CHILD, 0, 0, 10, 10, plain, 1, 1, nullptr);
    ASSERT_TRUE(plain && field);
    struct Case { const char* what; int size; int expected; const char* text; };
    const Case cases[] = {
        {"whole", 16, 6, "Kreise"},
        {"exact", 7, 6, "Kreise"},
        {"one short", 6, 5, "Kreis"},
        {"room for the zero only", 1, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (HWND h : {plain, field}) {
            char buf[24];
            // Filled with x so that a byte written past the given size can be seen.
            std::memset(buf, 'x', sizeof buf);
            EXPECT_EQ(GetWindowText(h, buf, c.size), c.expected);
            EXPECT_STREQ(buf, c.text);
            EXPECT_EQ(buf[c.size], 'x');   // nothing written past the buffer
        }
        char name[16];
        std::memset(name, 'x', sizeof name);
        // The class name has three letters: size 16 gives min(15, 3) = 3, and size 1 gives 0.
        const int n = std::min(c.size - 1, 3);
        EXPECT_EQ(GetClassName(plain, name, c.size), n);
        EXPECT_EQ(std::string(name), std::string("Rec").substr(0, static_cast<size_t>(n)));
    }
    char untouched[4] = "abc";
    // With size 0 there is no room even for the closing zero, so the buffer must stay as it is.
    EXPECT_EQ(GetWindowText(plain, untouched, 0), 0);
    EXPECT_STREQ(untouched, "abc");
}

TEST(Window, SystemClassesWorkBeforeAnyDialogAndOutliveTheReset)
{
    UserEnv env;
    // The reset at the end of the first round removes the recording classes, which are registered
    // anew. The system classes are not registered here, so the second round works only if the
    // reset keeps or restores them.
    for (const char* round : {"at start", "after a reset"}) {
        SCOPED_TRACE(round);
        register_recording_classes();
        const HWND top = CreateWindow("Rec", "Titel", WS_POPUP | WS_VISIBLE | WS_CAPTION, 0, 0, 60, 40, 0, 0, 1, nullptr);
        const HWND check = CreateWindow("button", "&Kreis", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 2, 2, 50, 10,
                                        top, 1, 1, nullptr);
        const HWND edit = CreateWindow("EDIT", "12", WS_CHILD | WS_VISIBLE | WS_BORDER, 2, 14, 30, 10, top, 2, 1, nullptr);
        const HWND label = CreateWindow("Static", "ms", WS_CHILD | WS_VISIBLE, 34, 14, 20, 10, top, 3, 1, nullptr);
        ASSERT_TRUE(top && check && edit && label);
        // Each answers with its own class's procedure.
        SendMessage(check, BM_SETCHECK, 1, 0);
        EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), 1);
        SendMessage(edit, EM_LIMITTEXT, 3, 0);
        EXPECT_EQ(GetWindowTextLength(edit), 2);
        EXPECT_EQ(GetWindowTextLength(label), 2);
        WNDCLASS wc{};
        // System classes are asked for with instance 0; #32770 is the class name of dialogs.
        EXPECT_TRUE(GetClassInfo(0, "#32770", &wc));
        EXPECT_EQ(wc.cbWndExtra, DLGWINDOWEXTRA);
        // The caption painter is there too: the title shows in the caption text colour.
        pump();
        const uint32_t xrgb = gdi::xrgb_from_colorref(GetSysColor(COLOR_CAPTIONTEXT));
        RECT bar;
        GetWindowRect(top, &bar);
        // Counts the pixels in the caption strip that have the caption text colour. One is enough,
        // so the test does not depend on the shape of the letters.
        int title = 0;
        for (int y = bar.top; y < bar.top + GetSystemMetrics(SM_CYCAPTION); ++y)
            for (int x = bar.left; x < bar.right; ++x)
                title += env.pixel(x, y) == xrgb;
        EXPECT_GT(title, 0);
        user::reset_for_tests();
    }
}

TEST(Window, ASystemMenuDoesNotOutliveTheReset)
{
    UserEnv env(With::RecordingClasses);
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    const HWND first = CreateWindow("Rec", "", style, 0, 0, 40, 30, 0, 0, 1, nullptr);
    // Leaves a mark on the first window's menu that would show up if the menu were found again
    // later.
    EnableMenuItem(GetSystemMenu(first, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    user::reset_for_tests();
    register_recording_classes();
    const HWND again = CreateWindow("Rec", "", style, 0, 0, 40, 30, 0, 0, 1, nullptr);
    // The check after this means something only if the handle is reused, as a menu remembered
    // under the old handle would then be picked up.
    ASSERT_EQ(again, first);   // the same handle, as the table starts over
    EXPECT_EQ(GetMenuState(GetSystemMenu(again, FALSE), SC_CLOSE, MF_BYCOMMAND), 0u);
}

TEST(Window, AResetForgetsEverythingTheRunLeftBehind)
{
    UserEnv env(With::RecordingClasses);
    const HWND w = make_popup(0, 0, 20, 20);
    SetCapture(w);
    SetTimer(w, 1, 10, nullptr);
    SetTimer(0, 0, 10, nullptr);
    SetWindowsHook(WH_MSGFILTER, [](int, WPARAM, LPARAM) -> DWORD { return 0; });
    // The first name registered gets the first number. After the reset the other name must receive
    // that same number, which shows that the table was emptied.
    const UINT registered = RegisterWindowMessage("Tessaring.Test");
    RegisterWindowMessage("Tessaring.Other");
    ShowCursor(FALSE);
    PostQuitMessage(3);
    PostMessage(w, WM_USER, 0, 0);
    // Leaves the run marked as ended, which run_ended() must no longer report after the reset.
    user::end_run_requested("the test ends it", 7);
    // Makes sure there is a focus to forget before the reset is tested.
    ASSERT_EQ(GetFocus(), w);

    user::reset_for_tests();
    EXPECT_EQ(user::live_windows(), 0u);
    EXPECT_EQ(user::live_timers(), 0u);
    EXPECT_EQ(user::live_hooks(), 0u);
    EXPECT_FALSE(user::run_ended());
    EXPECT_EQ(GetFocus(), 0);
    EXPECT_EQ(GetActiveWindow(), 0);
    EXPECT_EQ(GetCapture(), 0);
    // The earlier ShowCursor(FALSE) took the count to -1, so without a reset this call would
    // return 0.
    EXPECT_EQ(ShowCursor(TRUE), 1);   // the count starts over at 0
    EXPECT_EQ(RegisterWindowMessage("Tessaring.Other"), registered);   // numbering starts over
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));   // neither the quit nor the post is left
    EXPECT_EQ(SetTimer(0, 0, 10, nullptr), 1u);            // task timers count from 1 again
}

}  // namespace
