// How the standard controls look in the Windows 3.1 style: push buttons with bevels, check
// boxes with a cross, radio buttons, group boxes and edit frames, painted with a Painter.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/api/windows.h"
#include "forward.h"

namespace user {

struct ButtonLook {
    std::string_view text;      // with '&' mnemonic prefixes
    const gdi::Font* font = nullptr;
    bool pressed = false;
    bool focused = false;
    bool is_default = false;    // the thicker border
    bool enabled = true;
    int check = 0;              // check boxes and radio buttons: 0 off, 1 on, 2 indeterminate
    bool text_left = false;     // BS_LEFTTEXT: the text before the box
    COLORREF parent_bk = 0xFFFFFF;   // what shows at the cut-off corners and behind a group's title
    COLORREF ink = 0;                // the text, while enabled
    const COLORREF* text_bk = nullptr;   // what each text line stands on; none: the text is see-through
};

void paint_push_button(Painter& p, const gdi::Rect& client, const ButtonLook& look);
enum class CheckShape : uint8_t { Box, Radio };
// Check boxes and group boxes draw over a background their caller has filled.
void paint_check_box(Painter& p, const gdi::Rect& client, const ButtonLook& look, CheckShape shape);
void paint_group_box(Painter& p, const gdi::Rect& client, const ButtonLook& look);

// The size of the square a check box or radio button draws for a font.
int check_box_size(const gdi::Font& font);

}  // namespace user
