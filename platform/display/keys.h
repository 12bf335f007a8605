// Virtual keys as a display produces them: names, the character a key types, and the key a
// typed character comes from (a US layout with the German umlauts on their OEM keys).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace display {

namespace vk {
constexpr uint16_t Back = 0x08, Tab = 0x09, Return = 0x0D, Shift = 0x10, Control = 0x11, Menu = 0x12,
                   Escape = 0x1B, Space = 0x20, Prior = 0x21, Next = 0x22, End = 0x23, Home = 0x24, Left = 0x25,
                   Up = 0x26, Right = 0x27, Down = 0x28, Insert = 0x2D, Delete = 0x2E, Numpad0 = 0x60,
                   Multiply = 0x6A, Add = 0x6B, Subtract = 0x6D, Decimal = 0x6E, Divide = 0x6F, F1 = 0x70,
                   Oem1 = 0xBA, OemPlus = 0xBB, OemComma = 0xBC, OemMinus = 0xBD, OemPeriod = 0xBE, Oem2 = 0xBF,
                   Oem3 = 0xC0, Oem4 = 0xDB, Oem5 = 0xDC, Oem6 = 0xDD, Oem7 = 0xDE, Oem8 = 0xDF, Oem102 = 0xE2;
// A key Windows 3.1 has no virtual key for (Super, the context-menu key, media keys): a key press
// all the same, which ends a saver, but one that types nothing. The code is unassigned there.
constexpr uint16_t Unassigned = 0xFF;
}  // namespace vk

// "RETURN", "f1", "ALT" (another name for MENU): the key, or nullopt. Case does not matter.
std::optional<uint16_t> vk_from_name(std::string_view name);

// The Windows-1252 character a key press types with the given modifiers (0: none). ALT does not
// change it: the window gets it as a system character.
uint8_t char_for_key(uint16_t key, bool shift, bool control);

struct Keystroke {
    uint16_t vk;
    bool shift;
};
// How a user types the character; nullopt for control characters other than tab, return and
// backspace.
std::optional<Keystroke> keystroke_for_char(uint8_t ch);

}  // namespace display
