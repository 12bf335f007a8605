// The messages the button and static controls answer alike: their font, text and enabled state.
#pragma once

#include <optional>

#include "platform/api/winuser.h"

namespace user {

// WM_SETFONT keeps the font (repainting when lParam asks), WM_GETFONT gives it back, WM_SETTEXT
// and WM_ENABLE repaint; erase says whether a repaint erases first. nullopt for any other message.
std::optional<LRESULT> common_control_message(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, HFONT& font,
                                              BOOL erase);

}  // namespace user
