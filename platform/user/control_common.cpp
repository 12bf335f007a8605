// Font, text and enabled-state messages shared by the button and static controls.
#include "control_common.h"

namespace user {

std::optional<LRESULT> common_control_message(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, HFONT& font,
                                              BOOL erase)
{
    switch (msg) {
    case WM_SETFONT:
        font = static_cast<HFONT>(wParam);
        if (lParam)
            InvalidateRect(hwnd, nullptr, erase);
        return 0;
    case WM_GETFONT:
        return font;
    case WM_SETTEXT: {
        const LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
        InvalidateRect(hwnd, nullptr, erase);
        return r;
    }
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, erase);
        return 0;
    }
    return std::nullopt;
}

}  // namespace user
