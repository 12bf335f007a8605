// SDL's keys as virtual keys, and the Windows-1252 character a key press types.
#pragma once

#include <cstdint>
#include <string_view>

namespace display {

// vk::Unassigned for a key Windows 3.1 has no virtual key for.
uint16_t vk_from_sdl_key(int32_t keycode);

// What a key-down types: the text SDL's layout-aware input gave for it (empty: none), else only
// what the key means whatever the layout (control characters; with ALT the plain character).
// Nothing with the Super key held: Super+letter is the desktop's shortcut, no letter.
uint8_t char_for_sdl_keydown(uint16_t vk, uint16_t modifiers, std::string_view text);

}  // namespace display
