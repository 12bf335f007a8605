// WM_CTLCOLOR: a control asks its parent for the brush and colours it paints with.
#pragma once

#include "platform/api/windows.h"

namespace user {

struct ControlColours {
    HBRUSH brush = 0;        // the background
    COLORREF text = 0;       // the DC's text colour after the answer
    COLORREF bk = 0;         // the DC's background colour, behind the text where it is opaque
    bool opaque = true;      // the DC's background mode
    COLORREF brush_colour = 0;   // the brush's own colour, for single pixels such as cut corners
};

// Sends WM_CTLCOLOR of that kind with hdc to ctl's parent (a window without one, such as a
// dialog erasing itself, asks itself). An answer that is no brush gets DefWindowProc's.
ControlColours control_colours(HWND ctl, HDC hdc, WORD kind);

}  // namespace user
