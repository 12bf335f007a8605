// Input inside USER: display events into messages, the cursor, and TranslateMessage's
// characters.
#pragma once

#include <cstdint>

#include "platform/api/windows.h"
#include "forward.h"

namespace user {

// Whether a press at pt and time comes close enough after one at first_pt and first_time, in
// time and place, to make the two a double click.
bool within_double_click(POINT first_pt, uint32_t first_time, POINT pt, uint32_t time);
void handle_input(const display::InputEvent& ev);
// The moves SetCursorPos made, and a window that has come to lie under the cursor: both heard
// before the next input.
void process_pending_input();
// Windows appeared, went, moved or changed places: the next look at the queue tells the window
// now under the cursor, when that is another one than before.
void note_layout_change();
POINT cursor_pos();
void use_system_arrow();
// The character a key-down message types: the one its display event carried.
bool last_key_char(const MSG& msg, uint8_t& ch);

}  // namespace user
