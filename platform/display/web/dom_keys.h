// DOM keyboard events as the platform's keys: a KeyboardEvent's code names the key (whatever
// the layout), its key the character typed.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace display {

// "KeyA", "Digit1", "Enter", "ArrowLeft", "F5", "Semicolon": the virtual key; nullopt for a key
// Windows 3.1 has no code for.
std::optional<uint16_t> vk_from_dom_code(std::string_view code);

// The Windows-1252 character a key press types: the DOM key when it is one character the code
// page has (any layout's letters, umlauts included) and no Ctrl is held, else what the US layout
// types for the virtual key (Enter, Tab, Backspace, Esc, Ctrl+letter); 0: none.
uint8_t char_for_dom_key(uint16_t vk, std::string_view key, bool shift, bool control);

}  // namespace display
