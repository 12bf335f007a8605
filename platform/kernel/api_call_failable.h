// The one list of API functions that fault injection can make fail; a name's place is its id.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace kernel::faults {

// Every function here tests ApiCall::fail() and then returns its Windows failure value; every
// function the module's failure paths depend on is here. Sorted, so a look-up can bisect.
inline constexpr std::string_view kFailable[] = {
    "BeginPaint", "BitBlt", "CombineRgn", "CreateBitmap", "CreateBrushIndirect", "CreateCompatibleBitmap",
    "CreateCompatibleDC", "CreateDialog", "CreateFont", "CreateFontIndirect", "CreateHatchBrush", "CreatePen",
    "CreatePenIndirect", "CreateRectRgn", "CreateRectRgnIndirect", "CreateSolidBrush", "CreateWindow",
    "CreateWindowEx", "DPtoLP", "DeleteDC", "DeleteObject", "DestroyWindow", "DialogBox", "DialogBoxParam",
    "DrawText", "Ellipse", "ExcludeClipRect", "ExtTextOut", "FillRect", "FrameRect", "GetBkColor", "GetBkMode",
    "GetClassInfo", "GetClipBox", "GetCurrentPosition", "GetDC", "GetDeviceCaps", "GetMapMode", "GetObject",
    "GetPixel", "GetPolyFillMode", "GetPrivateProfileInt", "GetPrivateProfileString", "GetProcAddress",
    "GetROP2", "GetRgnBox", "GetStockObject", "GetStretchBltMode", "GetSystemMenu", "GetTextColor",
    "GetTextExtent", "GetTextFace", "GetTextMetrics", "GetViewportExt", "GetViewportOrg", "GetWindowDC",
    "GetWindowExt", "GetWindowOrg", "IntersectClipRect", "LPtoDP", "LineTo", "LoadCursor", "LoadIcon",
    "LoadString", "MakeProcInstance", "MessageBox", "MoveTo", "MoveWindow", "OffsetRgn", "PatBlt", "Polygon",
    "Polyline", "PostMessage", "PtInRegion", "Rectangle", "RedrawWindow", "RegisterClass",
    "RegisterWindowMessage", "RestoreDC", "SaveDC", "SelectClipRgn", "SelectObject", "SendMessage", "SetBkColor",
    "SetBkMode", "SetMapMode", "SetParent", "SetPixel", "SetPolyFillMode", "SetROP2", "SetRectRgn",
    "SetStretchBltMode", "SetTextColor", "SetTimer", "SetViewportExt", "SetViewportOrg", "SetWindowExt",
    "SetWindowLong", "SetWindowOrg", "SetWindowPos", "SetWindowWord", "SetWindowsHook", "StretchBlt", "TextOut",
    "UnregisterClass", "WinHelp", "WritePrivateProfileString", "WriteProfileString",
};
// Ids are indexes from 0 up, so -1 can't collide with one.
inline constexpr int kNotFailable = -1;
inline constexpr size_t kFailableCount = std::size(kFailable);

// Bisects kFailable and returns the index of the match. "BeginPaint" gives 0, so callers must
// compare the result with kNotFailable rather than test it for truth. The comparison is by byte
// value and therefore case-sensitive, which is also why "DPtoLP" sorts before "DeleteDC": 'P'
// comes before 'e'.
constexpr int failable_id(std::string_view name)
{
    // The candidates are the half-open range from lo up to but not including hi. A name that is in
    // the list stays inside it, and an empty range means it is absent.
    size_t lo = 0, hi = kFailableCount;
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        if (kFailable[mid] == name)
            return static_cast<int>(mid);
        // mid itself has been ruled out, so lo must step past it: with lo = 0 and hi = 1, mid is
        // 0, and lo = mid would loop forever.
        if (kFailable[mid] < name)
            lo = mid + 1;
        else
            hi = mid;
    }
    return kNotFailable;
}

// Compares each name with its predecessor. The strict less-than refuses equal neighbours as well
// as misplaced names.
consteval bool failable_is_sorted()
{
    for (size_t i = 1; i < kFailableCount; ++i)
        if (!(kFailable[i - 1] < kFailable[i]))
            return false;
    return true;
}
// A misplaced or repeated name stops the build here instead of making failable_id miss entries at
// run time. Inserting a name in its sorted place shifts the id of every name after it.
static_assert(failable_is_sorted(), "the bisection needs kFailable sorted and without duplicates");

// Position i in this span is the id failable_id returns for that name.
inline std::span<const std::string_view> failable() { return kFailable; }

}  // namespace kernel::faults
