// System metrics and the Windows 3.1 default colour scheme, with its brushes.
#include <array>
#include <utility>

#include "platform/kernel/api_call.h"
#include "platform/kernel/pen_extension.h"
#include "colours.h"
#include "geometry.h"
#include "state.h"
#include "user.h"

namespace user {

namespace {

// Answers what the system looks like: one constant table supplies the colours, and
// GetSystemMetrics the sizes. sys_colour reads the table directly, while system_brush makes a
// brush from it on first use and keeps it in the shared USER state, where later calls find it.
// class_brush maps a window class's background onto those brushes, and release_system_brushes
// deletes them.
constexpr int kColours = kSystemColours;

// The position in the table is the COLOR_ index, so entries must keep this order; a missing one at
// the end would silently become black.
constexpr std::array<COLORREF, kColours> kDefaultColours = {
    RGB(192, 192, 192),   // COLOR_SCROLLBAR
    RGB(192, 192, 192),   // COLOR_BACKGROUND
    RGB(0, 0, 128),       // COLOR_ACTIVECAPTION
    RGB(255, 255, 255),   // COLOR_INACTIVECAPTION
    RGB(255, 255, 255),   // COLOR_MENU
    RGB(255, 255, 255),   // COLOR_WINDOW
    RGB(0, 0, 0),         // COLOR_WINDOWFRAME
    RGB(0, 0, 0),         // COLOR_MENUTEXT
    RGB(0, 0, 0),         // COLOR_WINDOWTEXT
    RGB(255, 255, 255),   // COLOR_CAPTIONTEXT
    RGB(192, 192, 192),   // COLOR_ACTIVEBORDER
    RGB(192, 192, 192),   // COLOR_INACTIVEBORDER
    RGB(255, 255, 232),   // COLOR_APPWORKSPACE
    RGB(0, 0, 128),       // COLOR_HIGHLIGHT
    RGB(255, 255, 255),   // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192),   // COLOR_BTNFACE
    RGB(128, 128, 128),   // COLOR_BTNSHADOW
    RGB(128, 128, 128),   // COLOR_GRAYTEXT
    RGB(0, 0, 0),         // COLOR_BTNTEXT
    RGB(0, 0, 0),         // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),   // COLOR_BTNHIGHLIGHT
};

}  // namespace

// An index out of range gives 0, which is also plain black; a caller cannot tell the two apart.
COLORREF sys_colour(int index)
{
    return index >= 0 && index < kColours ? kDefaultColours[static_cast<size_t>(index)] : COLORREF(0);
}

HBRUSH system_brush(int index)
{
    if (index < 0 || index >= kColours)
        return 0;
    // The reference is to the slot itself, so the assignment below caches the brush. If creation
    // fails the slot stays 0 and the next call tries again.
    HBRUSH& b = state().system_brushes[static_cast<size_t>(index)];
    if (!b)
        b = CreateSolidBrush(kDefaultColours[static_cast<size_t>(index)]);
    return b;
}

void release_system_brushes()
{
    // Each slot is cleared as its brush is deleted, so a second release does nothing and a later
    // system_brush creates a new one. Handles given out earlier are no longer valid.
    for (HBRUSH& b : state().system_brushes)
        if (b)
            DeleteObject(std::exchange(b, HBRUSH(0)));
}

// COLOR_WINDOW is 5, so a background of 6 yields system_brush(5). Zero and values above the range
// pass through unchanged.
HBRUSH class_brush(HBRUSH background)
{
    // A class names a system colour by its index plus one, in place of a brush.
    if (background >= 1 && background <= kColours)
        return system_brush(background - 1);
    return background;
}

}  // namespace user

using namespace user;

int WINAPI GetSystemMetrics(int index)
{
    kernel::ApiCall call("GetSystemMetrics", index);
    const gdi::Rect screen = screen_bounds();
    int v = 0;
    switch (index) {
    case SM_CXSCREEN: v = screen.width(); break;
    case SM_CYSCREEN: v = screen.height(); break;
    case SM_CXVSCROLL: v = 17; break;
    case SM_CYHSCROLL: v = 17; break;
    case SM_CYCAPTION: v = 20; break;
    case SM_CXBORDER:
    case SM_CYBORDER: v = 1; break;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: v = 4; break;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: v = 32; break;
    // Also the row height of menu pop-ups, whose separators take half of it.
    case SM_CYMENU: v = 18; break;
    case SM_CXFULLSCREEN: v = screen.width(); break;
    // The 20 matches SM_CYCAPTION above and has to change with it: a screen 480 high gives 460.
    case SM_CYFULLSCREEN: v = screen.height() - 20; break;
    case SM_MOUSEPRESENT: v = 1; break;
    case SM_SWAPBUTTON: v = 0; break;
    case SM_CXMIN: v = 100; break;
    case SM_CYMIN: v = 27; break;
    case SM_CXSIZE:
    case SM_CYSIZE: v = 18; break;
    case SM_CXFRAME:
    case SM_CYFRAME: v = 4; break;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: v = 4; break;
    case SM_PENWINDOWS: v = kernel::pen_extension_module(); break;
    case SM_DBCSENABLED: v = 0; break;
    // An unknown index gives 0, the same answer as a metric that really is 0.
    default: v = 0; break;
    }
    return call.ret(v);
}

DWORD WINAPI GetSysColor(int index)
{
    kernel::ApiCall call("GetSysColor", index);
    return call.ret(static_cast<DWORD>(sys_colour(index)));
}
