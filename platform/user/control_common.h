// What the standard controls share: the font they were given, and the font, text and
// enabled-state messages that the button and static controls answer alike.
#pragma once

#include <optional>

#include "platform/api/winuser.h"
#include "forward.h"
#include "paint.h"

namespace user {

// The font a control was given with WM_SETFONT (0: the system font).
const gdi::Font& font_of(HFONT font);

// WM_SETFONT keeps the font (repainting when lParam asks), WM_GETFONT gives it back, WM_SETTEXT
// and WM_ENABLE repaint; erase says whether a repaint erases first. nullopt for any other message.
std::optional<LRESULT> common_control_message(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, HFONT& font,
                                              Erase erase);

}  // namespace user
