// Input inside USER: display events into messages, the cursor, and TranslateMessage's
// characters.
#pragma once

#include <cstdint>

#include "platform/api/windows.h"
#include "forward.h"

namespace user {

constexpr uint32_t kDoubleClickMs = 500;   // the longest time between the presses of a double click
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
